// The creature store's row that sells the closing of the world that receives eggs, for stars: the
// paid way past that world's achievement pack.
#pragma once

#include <optional>
#include <string>

#include "engine/ImageSprite.h"

namespace engine {
class Disposer;
class TextSprite;
}  // namespace engine

namespace plimora {

class Button;

class CloseWorldButton : public engine::ImageSprite {
  public:
    // The star price until the row has started.
    static constexpr int INITIAL_PRICE = 100;

    // Draws "store_item" of the main atlas (nothing without it).
    CloseWorldButton();

    // Takes the current world's price and name; nothing before the row has started.
    void update();
    // The purchase: with enough stored stars the store closes, and once it has closed the stars are
    // taken in the step that starts the world's closing. A press while one is under way does nothing.
    void onButtonClicked(engine::Entity* entity);

    // The world whose closing a press would buy: "achievementsPacksClaimed" of the game state.
    [[nodiscard]] static int currentWorld();
    // The configured star price of closing that world; none when the entry lacks a usable one (logged).
    [[nodiscard]] static std::optional<int> configuredPrice(int world);

    int price = INITIAL_PRICE;
    bool init = false;
    engine::Disposer* disposer = nullptr;
    engine::TextSprite* textName = nullptr;
    engine::TextSprite* textSecondPrice = nullptr;
    Button* buyWithStarsClickable = nullptr;
    engine::TextSprite* _priceStarsText = nullptr;

    // A bought closing waits for the store to close.
    [[nodiscard]] bool isPurchasePending() const { return pendingWorld_.has_value(); }

  protected:
    void onStart() override;

  private:
    void refreshTexts();
    // Closes the world bought at the press, if it is still the one receiving eggs and still affordable.
    void deliver(int world, int pricePaid);

    std::optional<int> pendingWorld_;
};

}  // namespace plimora
