// The preloader's steps between the configuration and the pack loading: the links pack with the
// more-games link on the splash, the store's sign-in, billing's start and the cross-promotion ad. Every
// wait ends by its answer or by its time-out, so start-up always goes on.
#pragma once

#include <chrono>
#include <functional>

#include "platform/Settings.h"

namespace engine {
class Entity;
}

namespace plimora {

class StartupServices {
  public:
    // How long start-up waits for billing's start (a setting, handed over with the services).
    static inline std::chrono::milliseconds billingTimeout = platform::WaitTimeouts{}.billing;

    // Loads the links pack of the scale step into the context, adds the stores' ground and the more-games
    // link to the splash and calls done; a pack that cannot be loaded is reported, and done still runs.
    static void loadAndDisplayLinks(engine::Entity& splashEntity, std::function<void()> done);
    // Clears the stored player name, asks for a cross-promotion ad and signs in; on the sign-in's first
    // answer (or its time-out) keeps or clears the player, saves, and starts billing; done runs once
    // billing has started or its wait has timed out.
    static void onLinksLoadComplete(std::function<void()> done);
    // The sign-in's answer: the player id and name into the document and the events, or both cleared.
    static void onSignedIn(bool signedIn);
    // Shows a ready cross-promotion ad and calls next once it is over (or its wait timed out); at once
    // when none is ready.
    static void showCrossPromotionThen(std::function<void()> next);

    static void reset();
};

}  // namespace plimora
