// The maker's own full-screen cross-promotion ad at start-up, through its native extension: whether an
// ad is ready, showing it, and a wait that goes on once a shown ad is over.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "core/Signal.h"

namespace engine {
class Timers;
}

namespace plimora {

class CrossPromotionAd {
  public:
    // The maker's native extension as the ad needs it (the game builds it over its wrappers): listening to
    // a status code, starting the ads module (its first start sends the module's initialisation, later ones
    // nothing) and the display call.
    struct Extension {
        std::function<core::SignalConnection(const std::string& code,
                                             std::function<void(const std::string& text)>)>
            listen;
        std::function<void()> startAdsModule;
        std::function<void(const std::string& placement)> displayAd;
    };

    // A shown ad was closed, or the extension reported an error (with or without an ad on screen).
    static inline core::Signal<> finished;
    // An ad became ready to show.
    static inline core::Signal<> ready;
    // An ad is ready and has not been shown yet.
    static inline bool isReady = false;

    // The extension, and the timers and time-out (a setting) that bound every wait of showAdAndWait;
    // handed over by the app before init.
    static void useServices(Extension extension, engine::Timers& timers, std::chrono::milliseconds timeout);
    // Listens to the extension's cross-promotion events.
    static void init();
    // Starts the extension's ads module, which then makes ads ready by itself. Always true.
    static bool requestAd();
    // False with no ready ad; otherwise clears isReady, displays the ad (placement "start") and answers
    // true.
    static bool showAd();
    // Shows a ready ad and calls whenOver once: when it has ended, when the extension reports an error,
    // or when the time-out passes first; at once (inside the call) when no ad is ready. The wait is
    // joined only after the ad was shown, so an error before it cannot end a later wait.
    static void showAdAndWait(std::function<void()> whenOver);

    // Back to a new process: listeners, the flag and the instances let go (tests).
    static void reset();
};

}  // namespace plimora
