// The preloader's step after the live-ops start: the mute flag, the configuration into the game (the
// game-state document, lists, switches, constants), uncaught errors reported, the ad wrapper with the
// game view taken off while an ad is on screen, and local notifications.
#pragma once

namespace plimora {

class StartupConfiguration {
  public:
    // The SDK's start-up callback. The flag is not looked at: the SDK always hands out a configuration
    // (the server's, its kept copy or the built-in one).
    static void onConfigLoaded(bool success);
    // Starts the ad wrapper and ties its notices to the game view: a shown ad takes it off the tree, and
    // every end of an ad, a failure included, puts it back.
    static void startAdsAndConnectView();
    // Connections and state back to a new run (tests).
    static void reset();
};

}  // namespace plimora
