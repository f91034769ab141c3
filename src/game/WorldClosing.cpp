/*
 * Closes a world in one timed sequence: bring it into view if another is shown, pause, play its
 * closing animation, slide down to the next world if there is one, then finish. The steps run on
 * an entity of their own and share one state object with that entity's disposal. The last step or
 * the loss of the entity, whichever comes first, clears the closing flags; the new egg, the save
 * and the finishing signals belong to the last step alone.
 */
#include "game/WorldClosing.h"

#include <memory>
#include <string>
#include <vector>

#include "core/Handle.h"
#include "core/Log.h"
#include "engine/ActionBuilders.h"
#include "engine/ActionRunner.h"
#include "engine/CallFunction.h"
#include "engine/Delay.h"
#include "engine/Disposer.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Sequence.h"
#include "game/ConfigValue.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/StoreHooks.h"
#include "game/World.h"
#include "game/WorldChange.h"

namespace plimora {

namespace {

using engine::call;
using engine::wait;

using Json = platform::Json;

// What one close has done so far; shared by its steps and by its runner's disposal.
struct CloseState {
    int index = 0;
    int old = 0;
    std::uint64_t token = 0;
    bool ended = false;
    core::Handle<engine::Entity> runner;

    // The flags of a close; cleared once, by its end or by the loss of its runner.
    void release() {
        // `finish` disposes the runner, and that disposal calls this again. Without the guard the
        // second call could clear flags that a newer close, started by a listener in between, has
        // just set.
        if (ended) return;
        ended = true;
        GameScene::isPreventMidroll = false;
        GameScene::isClosingWorld = false;
        WorldChange::end(token);
    }
};

// The record of a closed world holds no presents either.
void emptyPresents(int index) {
    Json& worlds = GameContext::gameState["worlds"];
    // The sign is checked before the cast, since -1 would turn into a huge position. A missing or
    // shorter list is left as it is.
    if (!worlds.is_array() || index < 0 || static_cast<std::size_t>(index) >= worlds.size()) return;
    Json& record = worlds[static_cast<std::size_t>(index)];
    if (!record.is_object()) return;
    record["presents"] = 0;
    record["specialPresents"] = Json::array();
}

void finish(const std::shared_ptr<CloseState>& state) {
    if (state->ended) return;
    // The flags go first, so the egg, the listeners and the save below run with the close already
    // over.
    state->release();
    const int next = state->index + 1;
    const bool hasNext = WorldChange::isConfiguredWorld(next);
    // With 5 configured worlds and 2 packs claimed, closing world 1 asks for an egg for world 2. A
    // count of 5 or more names no world and brings no egg, and neither does closing the last
    // world, 4.
    const int claimed = ConfigValue::integer(GameContext::gameState, "achievementsPacksClaimed", 0);
    if (hasNext && WorldChange::isConfiguredWorld(claimed)) {
        (void)GameScene::generateNewEgg(claimed, true);
    }
    GameScene::worldChanged.emit(state->old, hasNext ? next : state->index);
    GameScene::toggleTouch(true);
    if (engine::Entity* runner = state->runner.get()) runner->dispose();
    (void)GameContext::save();
    GameScene::worldClosed.emit(state->index);
}

}  // namespace

engine::ActionPtr WorldClosing::closingAnimation(World& world) {
    // The record is closed and emptied here, when the animation is built, not when it plays.
    engine::ActionPtr animation = world.closeWorld();
    emptyPresents(world.index);
    return animation;
}

bool WorldClosing::start(int index) {
    if (GameScene::isClosingWorld) {
        core::Log::info("WorldClosing: a world is closing already; closing " + std::to_string(index) +
                        " is ignored");
        return false;
    }
    if (!WorldChange::isConfiguredWorld(index)) {
        core::Log::error("WorldClosing: world " + std::to_string(index) + " is not one of the " +
                         std::to_string(GameContext::get_maxWorld()) + " configured worlds; nothing closes");
        return false;
    }
    if (!GameScene::director) {
        core::Log::error("WorldClosing: no play scene to close a world in");
        return false;
    }

    // Both flags are up before the signal, so a listener that asks for a change or a second close
    // is refused.
    GameScene::isPreventMidroll = true;
    GameScene::isClosingWorld = true;
    GameScene::worldClosing.emit(index);

    auto state = std::make_shared<CloseState>();
    state->index = index;
    state->old = GameScene::currentWorldIndex;
    GameScene::toggleTouch(false);
    const int next = index + 1;
    const bool hasNext = WorldChange::isConfiguredWorld(next);
    if (!hasNext)
        core::Log::info("WorldClosing: world " + std::to_string(index) +
                        " is the last; the view stays on it");
    // A fresh token keeps the timer of an ordinary change still under way from clearing the
    // changing flag in the middle of the close.
    state->token = WorldChange::begin();
    GameScene::worldChanging.emit(state->old, hasNext ? next : index);

    std::vector<engine::ActionPtr> steps;
    if (index != GameScene::currentWorldIndex) {
        // Calls `slide` directly, because `WorldChange::start` refuses while `isClosingWorld` is
        // set.
        WorldChange::slide(index, SLIDE_SECONDS);
        steps.push_back(wait(SLIDE_SECONDS));
    }
    steps.push_back(wait(PAUSE_SECONDS));
    // Asked for only after the slide above; earlier, it would be the world leaving the view that
    // gets closed.
    if (World* shown = GameScene::currentWorld()) {
        steps.push_back(closingAnimation(*shown));
    } else {
        core::Log::error("WorldClosing: no world on screen to close");
    }
    steps.push_back(wait(AFTER_ANIMATION_SECONDS));
    steps.push_back(call([index, next, hasNext] {
        if (!hasNext) return;
        WorldChange::slideDown(next, SLIDE_SECONDS);
        // The world the view left writes itself back as it was shown; closed, it holds no presents.
        emptyPresents(index);
    }));
    // This wait also runs after the last world, when nothing slides.
    steps.push_back(wait(SLIDE_SECONDS));
    steps.push_back(call([state] { finish(state); }));

    // The runner hangs under the root rather than in a world, since the slides replace the shown
    // world while the sequence is still going.
    engine::Entity& runner =
        engine::Engine::current().root().addChild(engine::Entity::create("world_closing"));
    state->runner = runner.handle();
    // A runner lost before the end (the scene torn down) must not leave saves and input switched off.
    engine::Disposer::of(runner).add(std::function<void()>([state] { state->release(); }));
    runner.emplace<engine::ActionRunner>().run(std::make_unique<engine::Sequence>(std::move(steps)));

    StoreHooks::installed.reloadStoreItems();
    return true;
}

}  // namespace plimora
