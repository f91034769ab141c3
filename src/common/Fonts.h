// Keeps the fonts asset pack once the preloader has loaded it.
#pragma once

#include <memory>

#include "engine/AssetPack.h"

namespace plimora {

class Fonts {
  public:
    Fonts() = delete;

    static void init(std::shared_ptr<engine::AssetPack> fontsPack) { pack = std::move(fontsPack); }

    static inline std::shared_ptr<engine::AssetPack> pack;
};

}  // namespace plimora
