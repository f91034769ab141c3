/*
 * Runs a move between worlds from the request to the settled view. `start` turns down what it
 * cannot carry out before it touches any shared flag, then raises the changing flag, announces the
 * move, settles the interstitial, puts the new world in place and leaves a timer to finish.
 * Overlapping moves are told apart by a rising token, so the end of an earlier move leaves the
 * flags of a later one alone. The world closing uses the token and the slides without going
 * through `start`.
 */
#include "game/WorldChange.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "core/Log.h"
#include "engine/Director.h"
#include "engine/Easing.h"
#include "engine/Engine.h"
#include "engine/Pointer.h"
#include "engine/SlideTransition.h"
#include "engine/Timers.h"
#include "game/GameContext.h"
#include "game/GameScene.h"

namespace plimora {

namespace {

constexpr int kReleaseWatchDelayMs = 50;

void playSound(const char* name) {
    if (GameScene::ctx) GameScene::ctx->playSound(name);
}

void show(int index, std::unique_ptr<engine::Transition> transition) {
    engine::EntityPtr world = GameScene::createWorld(index);
    // `start` has checked the director, but the closing sequence slides from a delayed step, when
    // the play scene may already be gone.
    if (world && GameScene::director)
        GameScene::director->unwindToScene(std::move(world), std::move(transition));
}

std::unique_ptr<engine::Transition> slideFrom(engine::SlideFrom side, double duration) {
    return std::make_unique<engine::SlideTransition>(static_cast<float>(duration), &engine::Easing::backInOut,
                                                     side);
}

// The first pointer release after the change clears its idle-time interstitial, unless a later change
// has armed its own by then.
void watchRelease(std::uint64_t token) {
    // Listening begins 50 ms after the change, so a release within that gap, such as the end of
    // the press that asked for the change, does not count.
    engine::Engine::current().timers().delayedCall(core::Milliseconds(kReleaseWatchDelayMs), [token] {
        engine::Pointer& pointer = engine::Engine::current().pointer();
        auto clear = std::make_shared<bool>(false);
        auto onRelease = [token, clear] {
            // Releases arrive through two signals, each with its own one-shot connection. The
            // shared flag lets the first one decide and turns the other, which may fire much
            // later, into a no-op.
            if (*clear) return;
            *clear = true;
            if (WorldChange::isLatest(token)) GameScene::shouldShowAdForThisWorldChanged = false;
        };
        pointer.up.connectOnce([onRelease](const engine::PointerEvent&) { onRelease(); });
        pointer.touchUp.connectOnce([onRelease](const engine::Pointer::TouchPoint&) { onRelease(); });
    });
}

}  // namespace

bool WorldChange::isConfiguredWorld(int index) { return index >= 0 && index < GameContext::get_maxWorld(); }

std::uint64_t WorldChange::begin() {
    GameScene::isWorldChanging = true;
    return ++latest_;
}

void WorldChange::end(std::uint64_t token) {
    if (isLatest(token)) GameScene::isWorldChanging = false;
}

void WorldChange::slide(int index, double duration) {
    const int from = GameScene::currentWorldIndex;
    if (index == from) return show(index, nullptr);
    const bool lower = index < from;
    playSound(lower ? "switch_regions_down" : "switch_regions_up");
    show(index, slideFrom(lower ? engine::SlideFrom::Bottom : engine::SlideFrom::Top, duration));
}

void WorldChange::slideDown(int index, double duration) {
    playSound("switch_regions_down");
    show(index, slideFrom(engine::SlideFrom::Top, duration));
}

bool WorldChange::start(int index, double duration) {
    if (!isConfiguredWorld(index)) {
        core::Log::error("WorldChange: world " + std::to_string(index) + " is not one of the " +
                         std::to_string(GameContext::get_maxWorld()) + " configured worlds; no change");
        return false;
    }
    if (GameScene::isClosingWorld) {
        core::Log::info("WorldChange: a world is closing; the change to " + std::to_string(index) +
                        " is ignored");
        return false;
    }
    if (!GameScene::director) {
        core::Log::error("WorldChange: no play scene to change the world in");
        return false;
    }
    // Catches NaN, infinity and negative values, which would give no usable delay below; 0 is kept
    // and finishes on a zero delay.
    if (!std::isfinite(duration) || duration < 0) duration = DEFAULT_DURATION;
    // Read before `slide` replaces the shown world, so the report and both signals name the same
    // source.
    const int old = GameScene::currentWorldIndex;
    GameContext::services.report("change_world",
                                 {{"source_world_index", old}, {"target_world_index", index}});

    const std::uint64_t token = begin();
    GameScene::worldChanging.emit(old, index);

    if (GameContext::showAdOnWorldChangeToFirst && index == 0) {
        (void)GameContext::showMidrollIfPossible();
    } else {
        GameScene::shouldShowAdForThisWorldChanged = GameContext::showAdOnWorldChangeAndNoAction3Sec;
        watchRelease(token);
    }
    GameScene::worldChangedDT = 0;

    slide(index, duration);
    GameScene::setWorldMusic();

    // The default 0.4 becomes 400 ms, counted alongside the slide.
    const auto ms = core::Milliseconds(static_cast<long long>(duration * 1000));
    engine::Engine::current().timers().delayedCall(ms, [token, old, index] {
        // If changes with tokens 7 and 8 overlap, the timer of 7 leaves the changing flag set and
        // the timer of 8 clears it; `worldChanged` is still emitted for both.
        end(token);
        GameScene::worldChanged.emit(old, index);
    });
    return true;
}

}  // namespace plimora
