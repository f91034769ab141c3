// World: the first-time hints that teach the three gestures (tap an egg, drag a creature onto another
// of its level, hold a present).
#include <cmath>
#include <exception>

#include "additions/PngSequenceImageSprite.h"
#include "core/Log.h"
#include "engine/ActionBuilders.h"
#include "engine/ActionRunner.h"
#include "engine/AnimateTo.h"
#include "engine/CallFunction.h"
#include "engine/Delay.h"
#include "engine/Disposer.h"
#include "engine/Engine.h"
#include "engine/ImageSprite.h"
#include "engine/Parallel.h"
#include "engine/Sequence.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/Creature.h"
#include "game/CreatureEgg.h"
#include "game/GameContext.h"
#include "game/TargetWatch.h"
#include "game/World.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using engine::call;
using engine::wait;

using engine::ActionPtr;

bool flagSet(const char* key) {
    return ConfigValue::isTrue(ConfigValue::member(GameContext::gameState, key));
}

// Writes nothing while the game state is not an object, so a hint finished then leaves no mark in
// the document.
void setFlag(const char* key) {
    if (GameContext::gameState.is_object()) GameContext::gameState[key] = true;
}

// Top-left corner of a hint over the centre of its target: a quarter of the hint's width to the left,
// half its height up, from the bottom of the place the target rests on.
engine::Vec2 hintCorner(const engine::Sprite& target, const engine::Sprite& hint) {
    const auto* element = dynamic_cast<const WorldElement*>(&target);
    const float base = element ? element->depth : target.y.get();
    // Example: x 300, anchorX 50, target width 100 and hint width 80 give 300 - 50 + 50 - 20 =
    // 280. A depth of 500, anchorY 100, target height 100 and hint height 60 give 500 - 100 + 50 -
    // 30 = 420.
    return {target.x - target.anchorX + target.naturalWidth() / 2 - hint.naturalWidth() / 4,
            base - target.anchorY + target.naturalHeight() / 2 - hint.naturalHeight() / 2};
}

// A looping hand of the main atlas, or null (logged) when its frames are missing.
std::unique_ptr<PngSequenceImageSprite> handSequence(const std::string& name) {
    // A failed load becomes null here, so the callers only have to test the pointer and return
    // before any hint entity is made.
    try {
        auto hand = std::make_unique<PngSequenceImageSprite>(name, -1, 4, GameContext::atlas);
        // The hand lies over the very thing the player has to press; if it took pointer events it
        // could catch the press meant for the target.
        hand->setPointerEnabled(false);
        return hand;
    } catch (const std::exception& e) {
        core::Log::error(std::string("World: the hint is not shown: ") + e.what());
        return nullptr;
    }
}

}  // namespace

// The front entity owns the hint and hints_ keeps handles only, so a hint may dispose itself at
// any time. Callers must go on with the returned reference, since their own pointer has been moved
// away.
engine::Entity& World::addHint(engine::EntityPtr hint) {
    engine::Entity& ref = _frontEntity->addChild(std::move(hint));
    // Handles of hints already gone are dropped on each call, so the list does not grow with every
    // hint shown.
    std::erase_if(hints_, [](const auto& h) { return !h.get(); });
    hints_.push_back(ref.handle());
    return ref;
}

// Puts the hand over the sprite once, at the place it has now, and waits for the first press on
// it. That press removes the hint and runs onTap; onTap may be empty. If the sprite goes without
// being pressed, onTap does not run.
void World::showTapTutorial(engine::Sprite& sprite, const std::function<void()>& onTap) {
    _isShowingEggTutorial = true;
    auto hand = handSequence("tutorial_click");
    if (!hand) return;
    const engine::Vec2 at = hintCorner(sprite, *hand);
    hand->setXY(at.x, at.y);
    auto entity = engine::Entity::create("tutorial_tap");
    entity->add(std::move(hand));
    entity->emplace<TargetWatch>(std::vector<core::Handle<engine::Component>>{&sprite});
    engine::Entity& hint = addHint(std::move(entity));
    // The press can come after the hint is gone, so the callback keeps a handle and looks the
    // entity up again instead of holding a reference.
    const core::Handle<engine::Entity> self = hint.handle();
    // The connection ends with the hint; a target disposed first takes its signal along, harmlessly.
    engine::Disposer::of(hint).add(sprite.pointerDown.connectOnce([self, onTap](const engine::PointerEvent&) {
        if (engine::Entity* e = self.get()) e->dispose();
        if (onTap) onTap();
    }));
}

// The callback captures nothing and touches only the game context, so it does not depend on the
// egg still being there after the tap.
void World::showTapEggTutorial(CreatureEgg& egg) {
    showTapTutorial(egg, [] {
        setFlag("isFirstEggTutorialDone");
        GameContext::services.report("tutorial_egg_done");
    });
}

void World::maybeStartMergeTutorial() {
    if (isFake || restoring_ || _isShowingMergeTutorial || flagSet("isFirstMergeTutorialDone")) return;
    std::vector<Creature*> list;
    // Creatures are gathered in the order of elements; "first" and "second" below mean that order.
    for (WorldElement* e : elements)
        if (auto* c = dynamic_cast<Creature*>(e)) list.push_back(c);
    if (list.size() < 2) return;
    // A pair that can really merge shows the gesture best; without one, the second onto the first.
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t j = i + 1; j < list.size(); ++j)
            if (list[i]->level == list[j]->level) {
                // The later creature is dragged onto the earlier one. With levels 1, 2, 3, 2 the
                // match is i = 1, j = 3, so the hand goes from the fourth to the second.
                showMergeTutorial(*list[j], *list[i]);
                return;
            }
    showMergeTutorial(*list[1], *list[0]);
}

// The hint entity stays for the whole lesson, while each pass of mergeTutorialCycle gives it a new
// hand as a child. Raising the flag first makes maybeStartMergeTutorial return early from now on.
// Both creatures are stopped because a pass reads their places only once, at its start.
void World::showMergeTutorial(Creature& c1, Creature& c2) {
    _isShowingMergeTutorial = true;
    c1.removeAnimations();
    c2.removeAnimations();
    auto entity = engine::Entity::create("tutorial_merge");
    entity->emplace<engine::ActionRunner>();
    engine::Entity& hint = addHint(std::move(entity));
    const core::Handle<engine::Entity> self = hint.handle();
    // One watch for the hint's life: a release after the first merge, while a hand shows, ends it.
    engine::Disposer::of(hint).connect(
        engine::Engine::current().pointer().up, [self](const engine::PointerEvent&) {
            engine::Entity* e = self.get();
            // The flag is only read here, and a release before it is set changes nothing. Without
            // a child no hand is on show, and the release is not counted as the end of the lesson.
            if (!e || !flagSet("isFirstMergeTutorialDone") || e->children().empty()) return;
            e->dispose();
            GameContext::services.report("tutorial_merge_done");
        });
    mergeTutorialCycle(self, &c1, &c2);
}

// Plays one pass of the gesture: the hand appears raised over c1, presses, slides to c2, lifts and
// goes. The last step calls this method again, so the places are read afresh for each pass. The
// chain stops when the hint is gone, either creature is gone, a picture is missing or the merge
// flag is set.
void World::mergeTutorialCycle(const core::Handle<engine::Entity>& hint,
                               const core::Handle<engine::Component>& c1,
                               const core::Handle<engine::Component>& c2) {
    engine::Entity* hintEntity = hint.get();
    // The casts are unchecked: both handles must have been made from creatures, as
    // showMergeTutorial does. A handle whose creature is gone gives null, which is tested below.
    const auto* from = static_cast<const Creature*>(c1.get());
    const auto* to = static_cast<const Creature*>(c2.get());
    auto raised = GameContext::atlas ? GameContext::atlas->getTexture("tutorial_click0", false) : nullptr;
    auto pressing = GameContext::atlas ? GameContext::atlas->getTexture("tutorial_click1", false) : nullptr;
    if (!hintEntity) return;
    if (!from || !to || !raised || !pressing) {
        if (!raised || !pressing) core::Log::error("World: the merge hint's hand pictures are missing");
        hintEntity->dispose();
        return;
    }
    auto handEntity = engine::Entity::create("hand");
    auto& hand = handEntity->emplace<engine::ImageSprite>(raised);
    hand.setPointerEnabled(false);
    const engine::Vec2 start = hintCorner(*from, hand);
    const engine::Vec2 target = hintCorner(*to, hand);
    hand.setXY(start.x, start.y);
    // The hand covers 0.4 of the layout width per second, whatever the distance. With a WIDTH of
    // 1000, a way of 200 takes 200 / 400 = 0.5 seconds.
    const float seconds =
        std::hypot(target.x - start.x, target.y - start.y) / (static_cast<float>(Consts::WIDTH) * 0.4f);
    // The steps use this plain pointer only after handHandle has shown that the hand's entity
    // still exists.
    engine::ImageSprite* h = &hand;
    engine::Entity& handRef = hintEntity->addChild(std::move(handEntity));
    const core::Handle<engine::Entity> handHandle = handRef.handle();
    std::vector<ActionPtr> move;
    move.push_back(
        std::make_unique<engine::AnimateTo>(hand.x, target.x, seconds, &engine::Easing::sineInOut));
    move.push_back(
        std::make_unique<engine::AnimateTo>(hand.y, target.y, seconds, &engine::Easing::sineInOut));
    std::vector<ActionPtr> steps;
    steps.push_back(wait(0.2f));
    steps.push_back(call([handHandle, h, pressing] {
        if (handHandle.get()) h->setTexture(pressing);
    }));
    steps.push_back(wait(0.1f));
    // Both axes run together with the same duration and easing, so the hand moves in a straight
    // line.
    steps.push_back(std::make_unique<engine::Parallel>(std::move(move)));
    steps.push_back(wait(0.1f));
    steps.push_back(call([handHandle, h, raised] {
        if (handHandle.get()) h->setTexture(raised);
    }));
    steps.push_back(wait(0.2f));
    steps.push_back(call([this, hint, handHandle, c1, c2] {
        if (engine::Entity* e = handHandle.get()) e->dispose();
        if (!hint.get()) return;
        if (flagSet("isFirstMergeTutorialDone")) {
            hint.get()->dispose();  // the cycle ended by itself: nothing is reported
            return;
        }
        // A creature that has merged away or been removed meanwhile is noticed at the start of the
        // next pass, which then disposes the hint.
        mergeTutorialCycle(hint, c1, c2);
    }));
    // The script runs on the hand's own entity, not on the hint, so each pass brings its own
    // runner and takes it along when the hand goes.
    handRef.emplace<engine::ActionRunner>().run(std::make_unique<engine::Sequence>(std::move(steps)));
}

// The lesson counts as done when a press on the present is followed by a release that finds the
// present gone. A release that finds it still there only clears the pressed mark, and the next
// press starts a new try.
void World::showLongTapTutorial(WorldElement& present) {
    _isShowingPresentTutorial = true;
    present.removeAnimations();
    auto hand = handSequence("tutorial_hold");
    if (!hand) return;
    // The place is taken from x and y directly, not from hintCorner. With the present at 300, 500
    // and a hand of 80 by 60, the corner is at 280, 470.
    hand->setXY(present.x - hand->naturalWidth() / 4, present.y - hand->naturalHeight() / 2);
    auto entity = engine::Entity::create("tutorial_hold");
    entity->add(std::move(hand));
    const core::Handle<engine::Component> target(&present);
    // A present gone without a press of the player ends the hint unmarked; during a press it waits for
    // the release, which tells whether the hold opened it.
    auto pressed = std::make_shared<bool>(false);
    // The pressed mark is shared by this watch and the two pointer callbacks, so all of them see
    // the same value for as long as one of them lives.
    entity->emplace<TargetWatch>(std::vector<core::Handle<engine::Component>>{target},
                                 [pressed] { return *pressed; });
    engine::Entity& hint = addHint(std::move(entity));
    const core::Handle<engine::Entity> self = hint.handle();
    // The release is taken from the engine's pointer because the present, and its own signals with
    // it, may be gone by then.
    engine::Pointer* pointer = &engine::Engine::current().pointer();
    engine::Disposer::of(hint).connect(
        present.pointerDown, [self, target, pointer, pressed](const engine::PointerEvent&) {
            engine::Entity* e = self.get();
            // A second press during the first, such as another finger, must not add a second
            // release callback.
            if (!e || *pressed) return;
            *pressed = true;
            engine::Disposer::of(*e).add(
                pointer->up.connectOnce([self, target, pressed](const engine::PointerEvent&) {
                    *pressed = false;
                    engine::Entity* hintEntity = self.get();
                    if (!hintEntity || target.get()) return;  // released before it opened: the hint stays
                    hintEntity->dispose();
                    setFlag("isFirstPresentTutorialDone");
                    GameContext::services.report("tutorial_present_done");
                }));
        });
}

}  // namespace plimora
