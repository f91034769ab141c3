/*
 * Passes the game's analytics events, interstitials and links to functions that are plugged in at
 * run time. The two set-up methods fill these slots; until then a call has no effect and its
 * answer is false. Each call made through a slot runs under one guard, which turns an exception
 * into a log line, so a failing service does not interrupt play.
 */
#include "game/GameServices.h"

#include <exception>

#include "core/Log.h"
#include "liveops/Ravelo.h"
#include "liveops/RaveloHeyzap.h"
#include "platform/UrlOpener.h"

namespace plimora {

namespace {
// True only if the call ran to its end. The callers ignore this and read the service's answer from
// a variable of their own, which the call sets.
template <typename F>
bool guarded(const char* what, F&& call) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        core::Log::error(std::string("game services: ") + what + " failed: " + e.what());
    } catch (...) {
        core::Log::error(std::string("game services: ") + what + " failed");
    }
    return false;
}
}  // namespace

void GameServices::useLiveOpsAnalytics() {
    reportEvent = [](const std::string& name, const Json& params) { Ravelo::reportEvent(name, params); };
    setAdditionalEventsParam = [](const std::string& name, const Json& value) {
        // A null value takes the parameter off later events instead of sending null.
        if (value.is_null()) {
            Ravelo::removeAdditionalEventsParam(name);
        } else {
            Ravelo::setAdditionalEventsParam(name, value);
        }
    };
}

// The link function keeps a reference to the opener, so the opener must outlive it.
void GameServices::useAdWrapperAndUrlOpener(platform::UrlOpener& opener) {
    isInterstitialAdAvailable = [] { return RaveloHeyzap::isInterstitialAdAvailable(); };
    showInterstitialAd = [] { RaveloHeyzap::showInterstitialAd(); };
    openUrl = [&opener](const std::string& url) { return opener.open(url); };
}

bool GameServices::interstitialAvailable() const {
    if (!isInterstitialAdAvailable) return false;
    // Stays false if the call throws, so a failing ad wrapper counts as having no interstitial.
    bool available = false;
    guarded("interstitial availability", [&] { available = isInterstitialAdAvailable(); });
    return available;
}

void GameServices::showInterstitial() const {
    if (!showInterstitialAd) {
        core::Log::debug("game services: no ad wrapper, interstitial not shown");
        return;
    }
    guarded("showing an interstitial", [&] { showInterstitialAd(); });
}

void GameServices::report(const std::string& name, const Json& params) const {
    if (!reportEvent) {
        // The event is not kept for later, so analytics must be plugged in before the first event
        // that matters.
        core::Log::debug("game services: no analytics yet, dropped event \"" + name + "\"");
        return;
    }
    guarded("reporting an event", [&] { reportEvent(name, params); });
}

void GameServices::setEventParam(const std::string& name, const Json& value) const {
    if (!setAdditionalEventsParam) {
        core::Log::debug("game services: no analytics yet, dropped event parameter \"" + name + "\"");
        return;
    }
    guarded("setting an event parameter", [&] { setAdditionalEventsParam(name, value); });
}

bool GameServices::open(const std::string& url) const {
    if (!openUrl) {
        core::Log::debug("game services: no URL opener, link not opened");
        return false;
    }
    bool opened = false;
    guarded("opening a link", [&] { opened = openUrl(url); });
    return opened;
}

}  // namespace plimora
