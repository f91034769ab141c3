// The first scene and the start-up chain behind it: the splash, the live-ops start and the configuration,
// the links, sign-in and billing, the packs under one progress bar, the story and the choice of the first
// scene. A static class; its steps live in one file per stage of the chain (PreloaderScene*.cpp).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/Handle.h"
#include "core/Signal.h"
#include "engine/AssetPack.h"
#include "engine/Entity.h"
#include "engine/Playback.h"

namespace plimora {

class GameContext;

class PreloaderScene {
  public:
    // Shares of the progress bar.
    static constexpr double COMICS_RATIO = 1;
    static constexpr double BOOTSTRAP_RATIO = 0.3;
    static constexpr double MAIN_ASSETS_RATIO = 0.3;
    static constexpr double WORLD_ASSETS_RATIO = 0.4;

    // The context handed to create (not owned); null before.
    static inline GameContext* ctx = nullptr;
    // The scene create returned and its splash holder; they resolve to null once disposed.
    static inline core::Handle<engine::Entity> scene;
    static inline core::Handle<engine::Entity> splashEntity;

    // Made anew by create; emitted when the links pack, the bootstrap and fonts packs, the main and world
    // packs, and the story pack have been taken in.
    static inline core::Signal<> loadLinksAssetsComplete;
    static inline core::Signal<> loadBoostrapAssetsComplete;
    static inline core::Signal<> loadMainAssetsComplete;
    static inline core::Signal<> loadComicAssetsComplete;

    // ---- Live-ops start and configuration ----
    // Builds the splash scene and starts the live-ops SDK; onConfigLoaded follows once it has answered.
    static engine::EntityPtr create(GameContext& context);
    static void onConfigLoaded(bool success);

    // ---- Links, sign-in, billing, cross-promotion ----
    static void loadAndDisplayLinks();
    static void onLinksLoadComplete();
    static void inAppPurchasesLoaded();
    // The packs are in and the story, if any, is over.
    static void beforeStartGameScene();

    // ---- Packs under the progress bar ----
    static inline double progressWidth = 0;
    // The bar's moving part (owned by its entity under splashEntity); null before startLoading.
    static inline core::Handle<engine::Entity> barFill;
    static inline bool isFinishedLoading = false;
    // The document held no world when the packs were counted (a new game).
    static inline bool firstTimePLayed = false;
    // Decided once, by startLoading: the player never had a creature above the first level.
    static inline bool isNewPlayer = false;

    static void startLoading();
    static void loadComicAssets();
    static void loadBoostrapAssets();
    static void loadMainAssets();
    // Loads the pack of world `index` during play when it is a world of the configuration and neither
    // loaded nor on its way; missing lower worlds are asked for first, so each atlas lands at its index.
    static void loadBufferWorld(int index);
    // The worlds whose packs are on their way (loadBufferWorld); empty when none is.
    [[nodiscard]] static const std::set<int>& worldsInFlight() { return worldsInFlight_; }
    // The world packs of the start: one more than the document's worlds, within the configured worlds
    // and the packs that exist.
    [[nodiscard]] static int startWorldCount();
    // Sets the bar's fill to `share` of its width (clamped to [0, 1]).
    static void setProgress(double share);
    [[nodiscard]] static double progress();

    // The four music loops ("normal", "sea", "space", "house"), started silent once the long sounds are
    // in; empty before, and for good when the pack lacks one of them.
    static inline std::array<engine::PlaybackPtr, 4> musicLoops;
    // Starts them once the long sounds are in, and hands them to the top bar with the stored switch on.
    static void startMusic();

    // ---- Story ----
    static void displayComic();

    // ---- First scene ----
    static void startGameScene();

    // Every static back to a new run (the start-up pass).
    static void reset();

  private:
    // The states of the steps' own classes (configuration, services, first scene, restore, story).
    static void resetSteps();
    // A pack that failed to load: reported, and offered again from a message on the splash.
    static void showPackFailure(const std::string& pack, const std::string& reason,
                                std::function<void()> retry);
    // Makes the world's atlas (throws on a page it cannot read) and keeps it at its index.
    static void storeBufferWorld(int index, const engine::AssetPackPtr& pack);
    // The world packs of the start, one after another; loadMainAssetsComplete follows the last.
    static void loadWorlds();
    // The world packs of the step that exist, from world 0 without a gap.
    static int existingWorldPacks();
    static void loadSounds();
    // Logged and reported as the analytics event "error" with the game-state document.
    static void reportError(const std::string& message);

    static inline std::set<int> worldsInFlight_;
    static inline std::optional<double> progress_;
    static inline core::Handle<engine::Entity> failureMessage_;
    static inline core::ScopedConnection worldProgress_;
    static inline core::ScopedConnection worldFailure_;
    static inline core::ScopedConnection worldsDone_;
};

}  // namespace plimora
