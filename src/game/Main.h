// The game's entry: it starts the services, chooses the scale step of the packs, loads the splash and
// the configuration packs, and lays the game view out centred and letterboxed on the stage, again on
// every resize; the first portrait layout makes the one game context and shows the preloader.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/Handle.h"
#include "core/Signal.h"
#include "engine/AssetPack.h"
#include "engine/Entity.h"

namespace engine {
class Engine;
class Renderer;
}  // namespace engine

namespace plimora {

class GameContext;

// What the runner hands the game: the engine, the asset tree and the platform's start.
struct MainEnvironment {
    engine::Engine* engine = nullptr;
    // Makes the packs' textures; null for Renderer::current().
    engine::Renderer* renderer = nullptr;
    std::filesystem::path assetsRoot;
    // Starts the platform layer's services (the live-ops SDK's environment, the wrappers' devices).
    std::function<void()> startPlatform;
    // Draws and presents at once, outside the frame loop; empty where nothing can be drawn.
    std::function<void()> drawNow;
    // Records one screen view with the web tracker; empty when the device has none.
    std::function<void(const std::string&)> recordScreenView;
    // Bytes of pack files loaded per frame at most (a larger file still loads whole); 0: the default.
    std::uint64_t packBytesPerFrame = 0;
    // The start cannot go on (no asset manifest): ends the run, which reports why and fails; empty: the
    // reason is only logged.
    std::function<void(const std::string& why)> stop;
};

// The layout facts of one stage size.
struct StageLayout {
    double step = 1;
    double scale = 1;
    int width = 0;
    int height = 0;
    // Stage pixels left of the view (and right of it); never below 0.
    double offsetX = 0;
    double offsetY = 0;
};

class Main {
  public:
    // Stage pixels per layout unit (the view entity's scale).
    static inline double scale = 1;
    // The scale step (1, 1.5 or 2) of the packs and of the fonts; always equal.
    static inline double assetPackSize = 1;
    static inline double fontPackSize = 1;
    // The game view: a sprite placing it on the stage and the scene director; null before the splash.
    static inline core::Handle<engine::Entity> viewport;
    // The one game context, made at the first portrait layout.
    static inline std::unique_ptr<GameContext> ctx;
    // The four black letterbox bars, once they are on the tree.
    static inline core::Handle<engine::Entity> borderN, borderE, borderS, borderW;
    // A later layout gave the game another `WIDTH`: what was placed by the old one follows it. Emitted
    // after `Consts` and the view hold the new layout, with the old `WIDTH`.
    static inline core::Signal<int> widthChanged;

    // The entry point, called once by the start-up class.
    static void main(MainEnvironment environment);
    static void onSplashFinish(const engine::AssetPackPtr& pack);
    static void onConfigLoaded(const engine::AssetPackPtr& pack);
    // Chooses the scale step from the stage before anything is laid out.
    static void calcualateSizes();
    static void layoutBorders();
    // While an ad is on screen the game view is off the engine's root, parked here; then it comes back.
    static void removeViewPortFromRoot();
    static void addViewPortToRoot();
    // The environment's forced drawing; nothing without one.
    static void drawNow();
    [[nodiscard]] static const MainEnvironment& environment() { return environment_; }

    // The step whose 480-unit height is nearest the stage height in ratio (the smaller one on a tie),
    // with the scale it gives.
    [[nodiscard]] static StageLayout chooseStep(double stageHeight);
    // The whole layout of a portrait (or non-touch) stage.
    [[nodiscard]] static StageLayout layoutFor(int stageWidth, int stageHeight);
    // As layoutFor, but at a given step: the layout of a game whose packs are already of that step.
    [[nodiscard]] static StageLayout layoutAtStep(int stageWidth, int stageHeight, double step);

    // Everything back to a process that has not started (the start-up pass; tests). Disposes the view.
    static void reset();

  private:
    static void requestPack(const std::string& name,
                            const std::function<void(const engine::AssetPackPtr&)>& then);

    static inline MainEnvironment environment_;
    // The view while an ad holds it off the tree.
    static inline engine::EntityPtr parked_;
    static inline core::ScopedConnection resized_;
};

}  // namespace plimora
