/*
 * Stands between the ad-mediation service and the game. The app hands over the service and a
 * reporter, init starts the service and subscribes to its notices, and each notice is then looked
 * up as a signal, reported as an event and emitted. Show and fetch calls go the other way,
 * straight to the service, and do nothing without one. All state is static and shared, and reset
 * lets go of it.
 */
#include "liveops/RaveloHeyzap.h"

#include "core/Log.h"

namespace plimora {

namespace {

// The availability, show and fetch calls work once the service is handed over; its notices are turned
// into reports and signals only from init on.
platform::AdMediation* mediation = nullptr;
// Kept from useServices until init passes it to the service.
std::string publisher;
// May be empty; reports are then dropped, but the signals still go out.
RaveloHeyzap::EventReporter reporter;
// The subscription to the service's notices, held for as long as they should reach onNotice.
core::ScopedConnection notices;

// The ad_type word of the reports. Rewarded leaves the switch for the final return, so every path
// answers a word, and "incentivized" is what the report helpers below use too.
const char* adType(platform::AdKind kind) {
    switch (kind) {
        case platform::AdKind::Interstitial:
            return "interstitial";
        case platform::AdKind::Video:
            return "video";
        case platform::AdKind::Rewarded:
            break;
    }
    return "incentivized";
}

// The action word of the reports. These words are data for the receiver of the reports, so
// changing one splits an action's statistics in two.
const char* action(platform::AdNotice notice) {
    switch (notice) {
        case platform::AdNotice::Shown:
            return "show";
        case platform::AdNotice::Clicked:
            return "click";
        case platform::AdNotice::Hidden:
            return "hide";
        case platform::AdNotice::Failed:
            return "failed";
        case platform::AdNotice::Available:
            return "available";
        case platform::AdNotice::FetchFailed:
            return "fetch_failed";
        case platform::AdNotice::Completed:
            return "completed";
        case platform::AdNotice::ClosedEarly:
            break;
    }
    return "incompleted";
}

// The signal of a kind's notice; none for the two reward notices of the kinds without rewards.
core::Signal<>* signalOf(platform::AdKind kind, platform::AdNotice notice) {
    using K = platform::AdKind;
    using N = platform::AdNotice;
    using R = RaveloHeyzap;
    // One notice's signals across the three ad kinds; a null entry means that the kind has no such
    // signal.
    struct Row {
        core::Signal<>* interstitial;
        core::Signal<>* video;
        core::Signal<>* incentivized;
    };
    // Chosen in two steps: the notice picks the row, then the kind picks the column. Clicked with
    // Video gives onVideoAdClick; Completed with Video gives null, as only the rewarded column is
    // filled there.
    const auto row = [&]() -> Row {
        switch (notice) {
            case N::Shown:
                return {&R::onInterstitialAdShow, &R::onVideoAdShow, &R::onIncentivizedAdShow};
            case N::Clicked:
                return {&R::onInterstitialAdClick, &R::onVideoAdClick, &R::onIncentivizedAdClick};
            case N::Hidden:
                return {&R::onInterstitialAdHide, &R::onVideoAdHide, &R::onIncentivizedAdHide};
            case N::Failed:
                return {&R::onInterstitialAdFailed, &R::onVideoAdFailed, &R::onIncentivizedAdFailed};
            case N::Available:
                return {&R::onInterstitialAdIsAvailable, &R::onVideoAdIsAvailable,
                        &R::onIncentivizedAdIsAvailable};
            case N::FetchFailed:
                return {&R::onInterstitialAdFatchFailed, &R::onVideoAdFatchFailed,
                        &R::onIncentivizedAdFatchFailed};
            case N::Completed:
                return {nullptr, nullptr, &R::onIncentivizedAdComplete};
            case N::ClosedEarly:
                break;
        }
        // Reached by ClosedEarly: the rewarded video was left before its end, so there is a signal
        // of its own and no reward.
        return {nullptr, nullptr, &R::onIncentivizedAdInComplete};
    }();
    switch (kind) {
        case K::Interstitial:
            return row.interstitial;
        case K::Video:
            return row.video;
        case K::Rewarded:
            break;
    }
    return row.incentivized;
}

}  // namespace

void RaveloHeyzap::useServices(platform::AdMediation& ads, std::string publisherId, EventReporter report) {
    // Only the address is kept, so the service must stay alive until reset or until another one is
    // handed over.
    mediation = &ads;
    publisher = std::move(publisherId);
    reporter = std::move(report);
}

void RaveloHeyzap::init() {
    // A missing service is logged and otherwise harmless, as the calls below check for it
    // themselves.
    if (!mediation) {
        core::Log::error("ads: no ad-mediation service was handed over; no ads in this run");
        return;
    }
    mediation->start(publisher, 0);
    notices = mediation->notice.connect(
        [](platform::AdKind kind, platform::AdNotice notice) { onNotice(kind, notice); });
}

void RaveloHeyzap::reset() {
    // Unsubscribed first, while the service is still known, so no further notice arrives during
    // the clearing below.
    notices.dispose();
    mediation = nullptr;
    publisher.clear();
    reporter = nullptr;
    // The signals are static and would keep their listeners beyond a reset. The list is written by
    // hand: a new signal must be added here as well.
    for (auto* signal : {&onInterstitialAdShow,
                         &onInterstitialAdClick,
                         &onInterstitialAdHide,
                         &onInterstitialAdFailed,
                         &onInterstitialAdIsAvailable,
                         &onInterstitialAdFatchFailed,
                         &onVideoAdShow,
                         &onVideoAdClick,
                         &onVideoAdHide,
                         &onVideoAdFailed,
                         &onVideoAdIsAvailable,
                         &onVideoAdFatchFailed,
                         &onIncentivizedAdShow,
                         &onIncentivizedAdClick,
                         &onIncentivizedAdHide,
                         &onIncentivizedAdFailed,
                         &onIncentivizedAdIsAvailable,
                         &onIncentivizedAdFatchFailed,
                         &onIncentivizedAdComplete,
                         &onIncentivizedAdInComplete}) {
        signal->disconnectAll();
    }
}

void RaveloHeyzap::onNotice(platform::AdKind kind, platform::AdNotice notice) {
    core::Signal<>* signal = signalOf(kind, notice);
    // A reward notice for a kind without rewards is not one the wrapper subscribes to.
    if (!signal) return;
    // Reported before the signal, so anything a listener reports in response comes after the ad
    // event that caused it.
    ReportRaveloAdEvent(adType(kind), action(notice));
    signal->emit();
}

void RaveloHeyzap::ReportInterstitialEvent(const std::string& what) {
    ReportRaveloAdEvent("interstitial", what);
}

void RaveloHeyzap::ReportVideoEvent(const std::string& what) { ReportRaveloAdEvent("video", what); }

void RaveloHeyzap::ReportIncentivizedEvent(const std::string& what) {
    ReportRaveloAdEvent("incentivized", what);
}

void RaveloHeyzap::ReportRaveloAdEvent(const std::string& type, const std::string& what) {
    // Returning here skips the report alone; onNotice goes on to emit its signal.
    if (!reporter) {
        core::Log::debug("ads: no analytics, dropped \"ad_event\"");
        return;
    }
    // A click on a video ad arrives as ad_type "video" and action "click"; the network name is
    // fixed.
    reporter("ad_event", Json{{"ad_type", type}, {"action", what}, {"ad_network", "heyzap"}});
}

void RaveloHeyzap::showInterstitialAd() {
    // The availability check also covers a missing service, so the pointer is used only when it is
    // set.
    if (isInterstitialAdAvailable()) mediation->show(platform::AdKind::Interstitial);
}

bool RaveloHeyzap::isInterstitialAdAvailable() {
    return mediation && mediation->isAvailable(platform::AdKind::Interstitial);
}

void RaveloHeyzap::showIncentivizedAd() {
    if (isIncentivizedAdAvailable()) mediation->show(platform::AdKind::Rewarded);
}

void RaveloHeyzap::fetchIncentivizedAd() {
    // Fetching has no availability check, since it is called to make an ad available; only the
    // service must exist.
    if (mediation) mediation->fetch(platform::AdKind::Rewarded);
}

bool RaveloHeyzap::isIncentivizedAdAvailable() {
    return mediation && mediation->isAvailable(platform::AdKind::Rewarded);
}

}  // namespace plimora
