/*
 * Wraps the platform's game services in static calls and turns their answers into Boolean signals.
 * useServices hands the service over, then init takes it into instance and connects its results to
 * the handlers; before that, calls are dropped or answered with false or an empty value. A sign-in
 * runs from signIn to endSignIn, which both the service's answer and the time-out timer can reach,
 * and the shared signingIn flag lets just the first of them emit signedIn. After reset,
 * useServices and init are needed again.
 */
#include "game/StoreAppGames.h"

#include <vector>

#include "core/Log.h"
#include "engine/Timers.h"

namespace plimora {

namespace {

platform::GameServices* device = nullptr;
engine::Timers* waitTimers = nullptr;
std::chrono::milliseconds signInTimeout{0};
std::vector<core::ScopedConnection> results;
// True from signIn until endSignIn or reset. An answer or timer that finds it false has come too
// late and emits nothing.
bool signingIn = false;
engine::TimerHandle signInTimer;

}  // namespace

void StoreAppGames::useServices(platform::GameServices& service, engine::Timers& timers,
                                std::chrono::milliseconds timeout) {
    device = &service;
    waitTimers = &timers;
    signInTimeout = timeout;
}

void StoreAppGames::init() {
    if (!device || !device->isSupported()) return;
    platform::GameServices& service = *device;
    instance = &service;
    // Dropping the earlier connections first keeps a second init from having one result handled
    // twice.
    results.clear();
    results.emplace_back(service.signedIn.connect(onSignedIn));
    results.emplace_back(service.signInFailed.connect(onSignInFailed));
    results.emplace_back(service.signedOut.connect(onSignedOut));
    results.emplace_back(service.achievementUnlocked.connect(onUnlockedAchievement));
    results.emplace_back(service.unlockFailed.connect(onUnlockAchievementFailed));
    results.emplace_back(service.achievementRevealed.connect(onRevaledAchievement));
    results.emplace_back(service.revealFailed.connect(onRevealAchievementFailed));
}

// A sign-in still waiting gets no outcome: its timer is cancelled and the signal's listeners are
// disconnected without being told.
void StoreAppGames::reset() {
    results.clear();
    signInTimer.cancel();
    signInTimer = {};
    signingIn = false;
    instance = nullptr;
    device = nullptr;
    waitTimers = nullptr;
    signInTimeout = std::chrono::milliseconds(0);
    signedIn.disconnectAll();
    revealedAchievement.disconnectAll();
    unlockedAchievement.disconnectAll();
}

void StoreAppGames::signIn() {
    if (!instance) {
        signedIn.emit(false);
        return;
    }
    if (!signingIn) {
        // Set before the service is asked, so an answer that arrives inside instance->signIn()
        // already counts.
        signingIn = true;
        if (waitTimers) {
            signInTimer = waitTimers->delayedCall(signInTimeout, [] {
                if (!signingIn) return;
                core::Log::warning("game services: no sign-in answer within " +
                                   std::to_string(signInTimeout.count()) + " ms; going on signed out");
                endSignIn(false);
            });
        }
    }
    instance->signIn();
}

void StoreAppGames::signInThen(std::function<void(bool)> answer) {
    signedIn.connectOnce(std::move(answer));
    signIn();
}

void StoreAppGames::endSignIn(bool ok) {
    if (!signingIn) {
        core::Log::info(std::string("game services: a sign-in answer (") + (ok ? "signed in" : "failed") +
                        ") came after its wait had ended");
        return;
    }
    // Cleared before the emit, so a listener may call signIn again at once and start a fresh wait
    // with its own timer.
    signingIn = false;
    signInTimer.cancel();
    signedIn.emit(ok);
}

bool StoreAppGames::isSignedIn() { return instance && instance->isSignedIn(); }

void StoreAppGames::unlockAchievement(const std::string& id) {
    // isSignedIn is false for a null instance, so the pointer needs no check of its own here.
    if (isSignedIn()) instance->unlockAchievement(id);
}

void StoreAppGames::revealAchievement(const std::string& id) {
    if (isSignedIn()) instance->revealAchievement(id);
}

std::optional<std::string> StoreAppGames::getPlayerId() {
    if (!isSignedIn()) return std::nullopt;
    return instance->playerId();
}

std::optional<std::string> StoreAppGames::getPlayerName() {
    if (!isSignedIn()) return std::nullopt;
    return instance->playerName();
}

void StoreAppGames::onSignedIn() { endSignIn(true); }

void StoreAppGames::onSignInFailed(const std::string& reason) {
    onGamesError(reason);
    endSignIn(false);
}

void StoreAppGames::onSignedOut() {}

void StoreAppGames::onUnlockedAchievement(const std::string&) { unlockedAchievement.emit(true); }

void StoreAppGames::onUnlockAchievementFailed(const std::string&, const std::string& reason) {
    onGamesError(reason);
    unlockedAchievement.emit(false);
}

void StoreAppGames::onRevaledAchievement(const std::string&) { revealedAchievement.emit(true); }

void StoreAppGames::onRevealAchievementFailed(const std::string&, const std::string& reason) {
    onGamesError(reason);
    revealedAchievement.emit(false);
}

void StoreAppGames::onGamesError(const std::string&) {}

}  // namespace plimora
