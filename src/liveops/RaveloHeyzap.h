// The game's only access to the ad-mediation service: every notice about an ad becomes one "ad_event"
// report and then one signal; interstitials can be asked for and shown, rewarded videos fetched too.
#pragma once

#include <functional>
#include <string>

#include "core/Signal.h"
#include "platform/AdMediation.h"
#include "platform/Json.h"

namespace plimora {

class RaveloHeyzap {
  public:
    using Json = platform::Json;
    using EventReporter = std::function<void(const std::string& name, const Json& params)>;

    // The signals exist from the start, so listeners may connect before init; nothing is emitted
    // before it.
    static inline core::Signal<> onInterstitialAdShow;
    static inline core::Signal<> onInterstitialAdClick;
    static inline core::Signal<> onInterstitialAdHide;
    static inline core::Signal<> onInterstitialAdFailed;
    static inline core::Signal<> onInterstitialAdIsAvailable;
    static inline core::Signal<> onInterstitialAdFatchFailed;
    static inline core::Signal<> onVideoAdShow;
    static inline core::Signal<> onVideoAdClick;
    static inline core::Signal<> onVideoAdHide;
    static inline core::Signal<> onVideoAdFailed;
    static inline core::Signal<> onVideoAdIsAvailable;
    static inline core::Signal<> onVideoAdFatchFailed;
    static inline core::Signal<> onIncentivizedAdShow;
    static inline core::Signal<> onIncentivizedAdClick;
    static inline core::Signal<> onIncentivizedAdHide;
    static inline core::Signal<> onIncentivizedAdFailed;
    static inline core::Signal<> onIncentivizedAdIsAvailable;
    static inline core::Signal<> onIncentivizedAdFatchFailed;
    // The reward is earned: only the service's "completed" notice emits it.
    static inline core::Signal<> onIncentivizedAdComplete;
    static inline core::Signal<> onIncentivizedAdInComplete;

    // The service, the publisher id (a setting handed to nobody else) and the receiver of the "ad_event"
    // reports; the app hands them over before init.
    static void useServices(platform::AdMediation& service, std::string publisherId, EventReporter report);
    // Starts the service with the publisher id and no flags and turns its notices into reports and
    // signals from then on. Called once.
    static void init();
    // Back to a process that never called init: the service is let go, every listener disconnected.
    static void reset();

    static void ReportInterstitialEvent(const std::string& action);
    static void ReportVideoEvent(const std::string& action);
    static void ReportIncentivizedEvent(const std::string& action);
    static void ReportRaveloAdEvent(const std::string& adType, const std::string& action);

    // Without a service handed over nothing is available and nothing is shown or fetched.
    static void showInterstitialAd();
    [[nodiscard]] static bool isInterstitialAdAvailable();
    static void showIncentivizedAd();
    static void fetchIncentivizedAd();
    [[nodiscard]] static bool isIncentivizedAdAvailable();

  private:
    static void onNotice(platform::AdKind kind, platform::AdNotice notice);
};

}  // namespace plimora
