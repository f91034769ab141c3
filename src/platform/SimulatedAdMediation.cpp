#include "platform/SimulatedAdMediation.h"

#include <algorithm>

namespace platform {

std::string_view toString(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Video:
            return "video";
        case AdKind::Rewarded:
            return "rewarded";
    }
    return "?";
}

std::string_view toString(AdNotice notice) {
    switch (notice) {
        case AdNotice::Shown:
            return "shown";
        case AdNotice::Clicked:
            return "clicked";
        case AdNotice::Hidden:
            return "hidden";
        case AdNotice::Failed:
            return "failed";
        case AdNotice::Available:
            return "available";
        case AdNotice::FetchFailed:
            return "fetch_failed";
        case AdNotice::Completed:
            return "completed";
        case AdNotice::ClosedEarly:
            return "closed_early";
    }
    return "?";
}

SimulatedAdMediation::SimulatedAdMediation(ServiceQueue& queue, AdsBehaviour behaviour)
    : queue_(queue), behaviour_(behaviour) {
    for (AdKind kind : {AdKind::Interstitial, AdKind::Video, AdKind::Rewarded}) {
        state(kind).ready = this->behaviour(kind).availableAtStart;
    }
}

AdKindBehaviour& SimulatedAdMediation::behaviour(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return behaviour_.interstitial;
        case AdKind::Video:
            return behaviour_.video;
        case AdKind::Rewarded:
            break;
    }
    return behaviour_.rewarded;
}

SimulatedAdMediation::KindState& SimulatedAdMediation::state(AdKind kind) {
    return states_[static_cast<int>(kind)];
}

void SimulatedAdMediation::notify(AdKind kind, AdNotice what) {
    if (started_) notice.emit(kind, what);
}

void SimulatedAdMediation::start(const std::string& publisherId, int flags) {
    calls_.add("start", {{"publisherId", publisherId}, {"flags", flags}});
    started_ = true;
}

bool SimulatedAdMediation::isAvailable(AdKind kind) {
    calls_.add("isAvailable", {{"kind", toString(kind)}});
    return state(kind).ready && !showing_;
}

std::optional<SimulatedAdMediation::ShowingAd> SimulatedAdMediation::showingAd() const {
    if (!showing_) return std::nullopt;
    return ShowingAd{showingKind_, std::max(milliseconds(0), showEnds_ - queue_.now())};
}

void SimulatedAdMediation::makeAvailable(AdKind kind) {
    if (state(kind).ready) return;
    state(kind).ready = true;
    notify(kind, AdNotice::Available);
}

void SimulatedAdMediation::load(AdKind kind, Reply reply) {
    if (state(kind).loading || reply.answer == Answer::Never) return;
    state(kind).loading = true;
    queue_.post(reply.delay, [this, kind, answer = reply.answer] {
        state(kind).loading = false;
        if (answer == Answer::Ok) {
            state(kind).ready = true;
            notify(kind, AdNotice::Available);
        } else {
            notify(kind, AdNotice::FetchFailed);
        }
    });
}

void SimulatedAdMediation::fetch(AdKind kind) {
    calls_.add("fetch", {{"kind", toString(kind)}});
    if (state(kind).ready) {
        // Already loaded: the service answers at once that it is available.
        queue_.post(behaviour(kind).fetch.delay, [this, kind] {
            if (state(kind).ready) notify(kind, AdNotice::Available);
        });
        return;
    }
    load(kind, behaviour(kind).fetch);
}

void SimulatedAdMediation::show(AdKind kind) {
    calls_.add("show", {{"kind", toString(kind)}});
    if (!state(kind).ready || showing_) return;
    const AdKindBehaviour how = behaviour(kind);
    if (how.show == AdShowOutcome::Never) return;
    state(kind).ready = false;
    if (how.show == AdShowOutcome::Fail) {
        queue_.post(milliseconds(0), [this, kind] { notify(kind, AdNotice::Failed); });
        return;
    }
    showing_ = true;
    showingKind_ = kind;
    const auto length = how.show == AdShowOutcome::Watched ? how.showDuration : how.showDuration / 2;
    showEnds_ = queue_.now() + length;
    queue_.post(milliseconds(0), [this, kind, how] {
        notify(kind, AdNotice::Shown);
        if (how.click) notify(kind, AdNotice::Clicked);
    });
    queue_.post(length, [this, kind, how] {
        showing_ = false;
        if (kind == AdKind::Rewarded) {
            notify(kind, how.show == AdShowOutcome::Watched ? AdNotice::Completed : AdNotice::ClosedEarly);
        }
        notify(kind, AdNotice::Hidden);
        if (how.refetchAfterShow) load(kind, how.fetch);
    });
}

}  // namespace platform
