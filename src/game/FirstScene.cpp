/*
 * Picks the first screen after loading, with a timed wait deciding between two answers that race
 * each other. startGameScene opens the wait and asks for the attribution data; whichever of the
 * data and the timeout comes first settles it. The wait object and two flags are static, so they
 * hold for the whole run until reset clears them.
 */
#include "game/FirstScene.h"

#include <memory>

#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/FadeTransition.h"
#include "game/ConfigValue.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/LoadGameStateScene.h"
#include "game/PreloaderScene.h"
#include "game/TimedWait.h"
#include "liveops/Ravelo.h"

namespace plimora {

namespace {

using Json = platform::Json;
constexpr const char* kAskKey = "shouldAskForLoadGameStateFromRavelo";

// Null until a wait starts and again once data have settled it. After a timeout it may still be
// set, but answer() then refuses.
std::shared_ptr<TimedWait> attributionWait;

}  // namespace

std::optional<std::string> FirstScene::savedStateKey(const Json& data) {
    const Json& key = ConfigValue::member(data, "af_sub5");
    if (key.is_string() && !key.get_ref<const std::string&>().empty()) return key.get<std::string>();
    if (!key.is_null() && !key.is_string()) {
        core::Log::error("install attribution: \"af_sub5\" is " + ConfigValue::describe(key) +
                         ", not a text; taken as no saved-state key");
    }
    return std::nullopt;
}

bool FirstScene::startPlayScene(GameContext& ctx) {
    if (playStarted_) {
        core::Log::warning("first scene: the play scene has already started; not started again");
        return false;
    }
    // Raised before the scene is built, so a call made during that work is refused too.
    playStarted_ = true;
    ctx.unwindToScene(GameScene::create(ctx), std::make_unique<engine::FadeTransition>(FADE_SECONDS));
    return true;
}

void FirstScene::onAttributionData(GameContext& ctx, const Json& data) {
    if (!attributionWait || !attributionWait->answer()) return;  // late or repeated: the choice is made
    attributionWait.reset();
    if (const auto key = savedStateKey(data)) {
        ctx.unwindToScene(LoadGameStateScene::create(ctx, *key),
                          std::make_unique<engine::FadeTransition>(FADE_SECONDS));
        return;
    }
    // Data without a key settle the question for good: the saved false lets later runs go straight
    // to the play scene. The branch above leaves the flag alone.
    GameContext::gameState[kAskKey] = false;
    (void)GameContext::save();
    startPlayScene(ctx);
}

void FirstScene::startGameScene(GameContext& ctx, bool firstTimePlayed) {
    if (choiceStarted_) return;
    choiceStarted_ = true;
    engine::Timers& timers = engine::Engine::current().timers();
    if (firstTimePlayed) {
        timers.delayedCall(SECOND_WORLD_DELAY, [] { PreloaderScene::loadBufferWorld(1); });
    }
    Json& doc = GameContext::gameState;
    if (!doc.is_object()) doc = GameContext::createDefaultGameState();
    const Json& ask = ConfigValue::member(doc, kAskKey);
    if (ask.is_null()) {
        doc[kAskKey] = true;
    } else if (!ask.is_boolean()) {
        core::Log::error("game state: \"" + std::string(kAskKey) + "\" is " + ConfigValue::describe(ask) +
                         ", not true or false; asking again");
        doc[kAskKey] = true;
    }
    // The checks above guarantee a boolean here; get would throw on another kind.
    if (doc[kAskKey].get<bool>()) {
        GameContext* context = &ctx;
        // The wait must be in place before the data are requested, or data delivered at once would
        // be dropped as late.
        attributionWait =
            TimedWait::start(timers, ATTRIBUTION_WAIT, "install attribution", [context](TimedWait::End how) {
                // The ask flag is not cleared on a timeout, so it still asks for the data on a
                // later run.
                if (how == TimedWait::End::TimedOut) startPlayScene(*context);
            });
        // Stays connected: data that come after the wait find it ended and change nothing.
        Ravelo::withAppsFlyerConversionData(
            [context](const Json& data) { onAttributionData(*context, data); });
    } else {
        startPlayScene(ctx);
    }
    if (ConfigValue::isTrue(ConfigValue::member(GameContext::gameState, "isMigrated"))) {
        GameContext::gameState["isMigrated"] = false;
    }
}

void FirstScene::reset() {
    attributionWait.reset();
    choiceStarted_ = false;
    playStarted_ = false;
}

}  // namespace plimora
