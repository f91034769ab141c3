// How the preloader's steps load their packs: the scale step of the layout, and packs asked of the
// start-up's pack source by name.
#pragma once

#include <functional>
#include <string>

#include "engine/AssetPack.h"

namespace plimora {

class PreloaderLink {
  public:
    using PackCallback = std::function<void(engine::AssetPackPtr pack)>;

    // The scale step of the layout ("1", "1.5" or "2"), part of every pack's name.
    static inline std::string scaleStep = "1";

    // Loads a pack by name from the pack source and calls back once with it, or with null when it cannot
    // be loaded (logged).
    static void loadPack(const std::string& name, PackCallback done);
    // Loads every world pack below `count` that `worlds` of the context lacks, one after the other, then
    // calls done once. A pack that cannot be loaded is logged and left out.
    static void loadWorldPacks(int count, std::function<void()> done);

    // Everything back to a new run (tests).
    static void reset();
};

}  // namespace plimora
