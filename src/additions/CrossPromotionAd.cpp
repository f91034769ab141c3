/*
 * Relays the native extension's status events to the ready and finished signals and keeps one
 * process-wide ad state. useServices must run before init, because init subscribes through the
 * stored extension and gives up when it has no listen function. A ready event sets isReady, showAd
 * uses it up, and a closed or error event emits finished, which ends a pending showAdAndWait.
 */
#include "additions/CrossPromotionAd.h"

#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/Timers.h"

namespace plimora {

namespace {

// The extension's status codes that concern the ad.
constexpr const char* kAdReady = "RVLBrambixAdsOnReady";
constexpr const char* kAdClosed = "RVLBrambixAdsOnClosed";
constexpr const char* kError = "RVLOnError";

CrossPromotionAd::Extension extension;
engine::Timers* waitTimers = nullptr;
std::chrono::milliseconds waitTimeout{0};
std::vector<core::ScopedConnection> subscriptions;

}  // namespace

void CrossPromotionAd::useServices(Extension given, engine::Timers& timers,
                                   std::chrono::milliseconds timeout) {
    extension = std::move(given);
    waitTimers = &timers;
    waitTimeout = timeout;
}

void CrossPromotionAd::init() {
    // Dropping the former subscriptions first keeps a repeated init from handling each event
    // twice.
    subscriptions.clear();
    if (!extension.listen) {
        core::Log::error("cross-promotion: no native extension was handed over; no ad will be ready");
        return;
    }
    subscriptions.emplace_back(extension.listen(kAdReady, [](const std::string&) {
        isReady = true;
        ready.emit();
    }));
    subscriptions.emplace_back(extension.listen(kAdClosed, [](const std::string&) { finished.emit(); }));
    // An error leaves isReady as it is, so an ad that was already ready can still be shown.
    subscriptions.emplace_back(extension.listen(kError, [](const std::string& text) {
        core::Log::info("cross-promotion: the extension reports \"" + text + "\"");
        finished.emit();
    }));
}

bool CrossPromotionAd::requestAd() {
    if (extension.startAdsModule) extension.startAdsModule();
    return true;
}

bool CrossPromotionAd::showAd() {
    if (!isReady) return false;
    // Cleared before the display call, so a second showAd is refused until the next ready event.
    isReady = false;
    if (extension.displayAd) extension.displayAd("start");
    return true;
}

void CrossPromotionAd::showAdAndWait(std::function<void()> whenOver) {
    if (!showAd()) {
        if (whenOver) whenOver();
        return;
    }
    // The end, the error and the time-out race; whichever comes first goes on, the others find nothing.
    struct Wait {
        // Also marks the wait as open: finish empties it before calling, so whenOver runs at most
        // once even if it leads back here.
        std::function<void()> next;
        core::ScopedConnection end;
        engine::TimerHandle timer;
        void finish() {
            end.dispose();
            timer.cancel();
            if (auto go = std::exchange(next, nullptr)) go();
        }
    };
    // Shared by the signal and timer callbacks, since the wait outlives this call.
    auto wait = std::make_shared<Wait>();
    wait->next = std::move(whenOver);
    wait->end = finished.connectOnce([wait] { wait->finish(); });
    if (!waitTimers) {
        core::Log::error("cross-promotion: no timers were handed over; the wait has no time-out");
    } else {
        wait->timer = waitTimers->delayedCall(waitTimeout, [wait] {
            if (!wait->next) return;
            core::Log::warning("cross-promotion: the ad did not end within " +
                               std::to_string(waitTimeout.count()) + " ms; going on");
            wait->finish();
        });
    }
}

void CrossPromotionAd::reset() {
    subscriptions.clear();
    finished.disconnectAll();
    ready.disconnectAll();
    isReady = false;
    extension = {};
    waitTimers = nullptr;
    waitTimeout = std::chrono::milliseconds(0);
}

}  // namespace plimora
