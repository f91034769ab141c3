// Loads a list of asset packs strictly one after another, hands each to its own callback, and reports
// progress within the current pack and over the whole list. A pack that fails to load, or whose callback
// throws while taking it in, halts the sequence where it stands until retry() asks for it again.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Signal.h"
#include "engine/AssetPack.h"
#include "game/PackLoad.h"

namespace plimora {

class AssetsLoader {
  public:
    using Callback = std::function<void(const engine::AssetPackPtr&)>;

    static inline std::vector<std::string> loadTargetsNames;
    static inline std::vector<Callback> loadTargetsCallbacks;
    // The pack being loaded, also the number of packs of the sequence already completed.
    static inline std::size_t currentIndex = 0;

    // A pack's name, after its callback.
    static inline core::Signal<const std::string&> onLoadComplete;
    static inline core::Signal<> onTotalLoadComplete;
    // Loaded / total bytes of the current pack (not clamped).
    static inline core::Signal<double> onAssetsloadProgress;
    // Over the whole list, every pack weighing the same.
    static inline core::Signal<double> onAssetsTotalProgress;
    // (pack name, reason): the sequence waits at that pack (it did not load, or its callback threw).
    static inline core::Signal<const std::string&, const std::string&> onLoadFailed;

    // Starts a sequence; callback k belongs to name k (missing entries: none; extra entries: never called).
    // An empty list emits onTotalLoadComplete during the call.
    static void loadMultiplePacks(const std::vector<std::string>& names,
                                  std::vector<Callback> callbacks = {});
    static void startLoading();
    static void loadNextPack();
    static void onAssetLoaded(const engine::AssetPackPtr& pack);
    // Asks again for the pack the sequence halted at; nothing when it is not halted.
    static void retry();
    [[nodiscard]] static bool isHalted() { return halted_; }
    [[nodiscard]] static bool isLoading() { return static_cast<bool>(current_); }

    // Empty lists, index 0, no listeners (the start-up pass).
    static void reset();

  private:
    static inline PackLoadPtr current_;
    static inline bool halted_ = false;
    // Bumped by every start and reset, so a load of an older sequence that ends late changes nothing.
    static inline unsigned sequence_ = 0;
};

}  // namespace plimora
