// The "offline_coins" popup that tells a returning player what the creatures earned while away. It
// waits for a running world change or close to end and for the popup stack to empty, then opens.
#pragma once

#include <string_view>

#include "engine/Entity.h"

namespace plimora {

class RichPopup {
  public:
    static constexpr std::string_view ID = "offline_coins";
    static constexpr int RETRY_DELAY_MS = 1000;
    static constexpr int STORE_DELAY_MS = 300;

    RichPopup() = delete;

    // Opens the popup for the amount, or waits: a world change first (it tries again 1 s after the
    // change ends), then open popups (1 s after the stack has emptied). Each wait keeps its own amount.
    static void show(double offlineCoins);
    // The popup's entity for the amount, not yet shown; null without the popup stack or the main atlas
    // (logged).
    [[nodiscard]] static engine::EntityPtr build(double offlineCoins);
};

}  // namespace plimora
