#include "platform/SimulatedGameServices.h"

namespace platform {

SimulatedGameServices::SimulatedGameServices(ServiceQueue& queue, GameServicesBehaviour behaviour)
    : queue_(queue), behaviour_(std::move(behaviour)) {
    signedIn_ = behaviour_.supported && behaviour_.signedInAtStart;
}

bool SimulatedGameServices::isSupported() {
    calls_.add("isSupported");
    return behaviour_.supported;
}

void SimulatedGameServices::signIn() {
    calls_.add("signIn");
    if (!behaviour_.supported) {
        queue_.post([this] { signInFailed.emit("game services not available"); });
        return;
    }
    if (signedIn_) {
        queue_.post(behaviour_.signIn.delay, [this] { signedIn.emit(); });
        return;
    }
    // The sign-in dialog is already up: a second request joins it.
    if (signingIn_ || behaviour_.signIn.answer == Answer::Never) return;
    signingIn_ = true;
    queue_.post(behaviour_.signIn.delay, [this, ok = behaviour_.signIn.answer == Answer::Ok] {
        signingIn_ = false;
        signedIn_ = ok;
        if (ok) {
            signedIn.emit();
        } else {
            signInFailed.emit("sign-in failed");
        }
    });
}

bool SimulatedGameServices::isSignedIn() { return signedIn_; }

std::optional<std::string> SimulatedGameServices::playerId() {
    if (!signedIn_) return std::nullopt;
    return behaviour_.playerId;
}

std::optional<std::string> SimulatedGameServices::playerName() {
    if (!signedIn_) return std::nullopt;
    return behaviour_.playerName;
}

void SimulatedGameServices::signOut() {
    if (!signedIn_) return;
    signedIn_ = false;
    queue_.post([this] { signedOut.emit(); });
}

void SimulatedGameServices::achievement(const std::string& id, const Reply& reply,
                                        std::set<std::string>& into, core::Signal<const std::string&>& done,
                                        core::Signal<const std::string&, const std::string&>& failed) {
    if (!signedIn_) {
        queue_.post([&failed, id] { failed.emit(id, "not signed in"); });
        return;
    }
    if (reply.answer == Answer::Never) return;
    queue_.post(reply.delay, [&into, &done, &failed, id, ok = reply.answer == Answer::Ok] {
        if (ok) {
            into.insert(id);
            done.emit(id);
        } else {
            failed.emit(id, "service error");
        }
    });
}

void SimulatedGameServices::unlockAchievement(const std::string& id) {
    calls_.add("unlockAchievement", {{"id", id}});
    achievement(id, behaviour_.unlock, unlocked_, achievementUnlocked, unlockFailed);
}

void SimulatedGameServices::revealAchievement(const std::string& id) {
    calls_.add("revealAchievement", {{"id", id}});
    achievement(id, behaviour_.reveal, revealed_, achievementRevealed, revealFailed);
}

}  // namespace platform
