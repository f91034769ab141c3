// The "half_time" offer that advertises the faster-eggs item once a level-up makes it due: a coin, a
// star and a later button over the composer's faster-eggs picture.
#pragma once

#include <functional>
#include <string_view>

#include "engine/Entity.h"

namespace plimora {

class Button;

class HalfTimeEggPopup {
  public:
    static constexpr std::string_view ID = "half_time";
    // How long a pressed button shows its pressed picture before the offer closes.
    static constexpr int PRESS_MS = 150;

    // Acts as a click on the store item's coin or star button; answers whether the eggs are bought now.
    using BuyClick = std::function<bool(bool useStars)>;

    HalfTimeEggPopup() = delete;

    // The popup's entity, not yet shown. Each buy button is enabled as the item's button is now and
    // shares its alpha. A press that buys closes the offer; one that does not (too few coins or stars)
    // keeps it open under the not-enough-stars popup, so that popup stays reachable and the offer can
    // be used again. Null without the popup stack or the main atlas (logged).
    [[nodiscard]] static engine::EntityPtr build(const Button& itemCoinButton, const Button& itemStarButton,
                                                 const BuyClick& click);
};

}  // namespace plimora
