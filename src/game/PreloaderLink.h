// What the preloader's steps need of the start-up and of the play scene: where the packs are, the scale
// step, the play scene's creation and the game view's removal while an ad is on screen. Every hook has a
// working default; tests set them to watch the steps.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "core/Handle.h"
#include "engine/AssetPack.h"
#include "engine/Entity.h"

namespace plimora {

class GameContext;

class PreloaderLink {
  public:
    using PackCallback = std::function<void(engine::AssetPackPtr pack)>;

    // The folder the packs are read from, and the scale step of the layout ("1", "1.5" or "2").
    static inline std::filesystem::path assetsRoot;
    static inline std::string scaleStep = "1";

    // ---- Hooks (empty: the default below) ----
    // Builds the play scene on the current document; default: the play scene's own create.
    static inline std::function<engine::EntityPtr(GameContext&)> createGameSceneHook;
    // Take the view entity off the engine's root and put it back; default: the context's view entity
    // is detached from its parent and kept until it is put back.
    static inline std::function<void()> removeViewPortFromRootHook;
    static inline std::function<void()> addViewPortToRootHook;
    // Loads a pack by name and calls back once with it, or with null when it cannot be loaded; default:
    // read at once from assetsRoot.
    static inline std::function<void(const std::string& name, PackCallback done)> loadPackHook;

    // ---- Safe calls: the hook, or the default when it is empty ----
    [[nodiscard]] static engine::EntityPtr createGameScene(GameContext& ctx);
    static void removeViewPortFromRoot();
    static void addViewPortToRoot();
    [[nodiscard]] static bool isViewPortRemoved() { return viewPortRemoved_; }
    static void loadPack(const std::string& name, PackCallback done);
    // Loads every world pack below `count` that `worlds` of the context lacks, one after the other, then
    // calls done once. A pack that cannot be loaded is logged and left out.
    static void loadWorldPacks(int count, std::function<void()> done);

    // Everything back to a new run (tests).
    static void reset();

  private:
    static inline bool viewPortRemoved_ = false;
    static inline engine::EntityPtr detachedView_;
    static inline core::Handle<engine::Entity> viewParent_;
};

}  // namespace plimora
