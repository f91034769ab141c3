// The star-pack row as the not-enough-stars popup shows it: the tiles in configuration order and their
// spacing, the star amounts, the prices (the store's, or the configured fallback), and the buy press that
// waits under the spinner or gives up at once when billing refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Entity.h"
#include "engine/TextSprite.h"
#include "game/Consts.h"
#include "game/store/PurchaseItem.h"
#include "game/store/Purchases.h"
#include "game/store/StarPacksFixture.h"

namespace plimora {
namespace {

// Checks price formatting on its own, then the row of tiles inside the booted not-enough-stars
// popup. The formatting tests need no scene and run through tables of input and shown text. The
// row tests call play and openNoMoney first, then read the tiles through their entities. Prices
// are taken when a tile is built or reloaded, so the order of changing a price and opening the
// popup matters.
TEST(PurchaseItemPriceTest, AStorePriceLosesOnlyTheCentsOfAWholeAmount) {
    const struct {
        const char* local;
        const char* shown;
    } cases[] = {
        {"$4.00", "$4"},         {"$0.99", "$0.99"}, {"Rp 15.000", "Rp 15.000"},       {"4.00 €", "4 €"},
        {"$1,000.00", "$1,000"}, {"€10.00", "€10"},  {"R$ 10.005,00", "R$ 10.005,00"}, {"", ""},
    };
    // Cents go only where a point and two zeros close the number: "$1,000.00" becomes "$1,000",
    // while "Rp 15.000" and "R$ 10.005,00" stay whole.
    for (const auto& c : cases) EXPECT_EQ(PurchaseItem::formatLocalPrice(c.local), c.shown) << c.local;
}

// The currency code is replaced by its sign. A missing code, an unknown one and one in lower case
// all end in "?", so "1.99 usd" gives "1.99 ?".
TEST(PurchaseItemPriceTest, AConfiguredPriceShowsTheSignOfItsCurrency) {
    const struct {
        const char* price;
        const char* shown;
    } cases[] = {
        {"0.99 USD", "0.99 $"},
        {"0.99", "0.99 ?"},
        {"4.99 XYZ", "4.99 ?"},
        {"1.99 usd", "1.99 ?"},
    };
    for (const auto& c : cases) EXPECT_EQ(PurchaseItem::formatConfigPrice(c.price), c.shown) << c.price;
}

class PurchasesTest : public StarPacksTest {
  protected:
    // These tests open a single row, so a product id names one tile.
    engine::Entity& tile(const std::string& productId) {
        return game().require("purchase_item_" + productId);
    }
    // Searches depth first and returns the first non-empty text under that name. A missing entity
    // and an empty text both come back as an empty string.
    std::string textOf(engine::Entity& parent, std::string_view name) {
        for (engine::Entity* child : parent.children()) {
            if (child->name() == name)
                if (auto* text = dynamic_cast<engine::TextSprite*>(child->sprite())) return text->text();
            std::string inner = textOf(*child, name);
            if (!inner.empty()) return inner;
        }
        return {};
    }
};

TEST_F(PurchasesTest, TheRowShowsEveryPackInOrderWithItsStarsAndTheStoresPrice) {
    play();
    openNoMoney();
    const std::vector<std::string> ids = {"stars_pack_1", "stars_pack_2", "stars_pack_3", "stars_pack_4"};
    const std::vector<std::string> amounts = {"100", "550", "1.2K", "2.5K"};
    const std::vector<std::string> prices = {"€0.99", "€4.99", "€9.99", "€19.99"};
    auto* row = dynamic_cast<Purchases*>(game().require("no_money_purchases").sprite());
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->items.size(), ids.size());
    const auto step = static_cast<float>(Purchases::TILE_STEP * Consts::SIZE_MULTIPLIER);
    const float tileWidth = row->items.front()->naturalWidth();
    // Four tiles span three steps plus the width of the last tile, with no gap after it.
    EXPECT_FLOAT_EQ(row->getNaturalWidth(), 3 * step + tileWidth);
    EXPECT_FLOAT_EQ(row->getNaturalHeight(), row->items.front()->naturalHeight());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        EXPECT_EQ(row->items[i]->id, ids[i]);
        // Tile i starts at i steps, so the first stands at 0 and the order on screen matches the
        // order of items.
        EXPECT_FLOAT_EQ(row->items[i]->x.get(), step * static_cast<float>(i));
        EXPECT_EQ(textOf(tile(ids[i]), "purchase_amount"), amounts[i]);
        EXPECT_EQ(textOf(tile(ids[i]), "purchase_stars_word"), "Stars");
        EXPECT_EQ(textOf(tile(ids[i]), "purchase_price"), prices[i]);
    }
    if (const char* dir = std::getenv("PLIMORA_SCREENSHOT_DIR"))
        game().screenshot(std::filesystem::path(dir) / "no_money_popup_with_star_packs.png");
    // The amount and the word stay on the tile.
    for (PurchaseItem* item : row->items) {
        for (engine::Entity* child : item->owner()->children()) {
            auto* sprite = child->sprite();
            if (child->name() != "purchase_amount" && child->name() != "purchase_stars_word") continue;
            // Both edges are mapped to the view, so the text and its tile are compared at the size
            // they are drawn.
            const engine::Vec2 left = sprite->localToView({0, 0});
            const engine::Vec2 right = sprite->localToView({sprite->naturalWidth(), 0});
            EXPECT_GE(left.x, item->localToView({0, 0}).x) << item->id << " " << child->name();
            EXPECT_LE(right.x, item->localToView({item->naturalWidth(), 0}).x)
                << item->id << " " << child->name();
        }
    }
}

TEST_F(PurchasesTest, WithoutTheStoresPricesATileShowsTheConfiguredOneUntilItReloads) {
    // SetUp has already connected billing, so the store's prices are removed here, before the
    // popup builds its tiles.
    for (auto& record : InAppPurchases::config) record.localPrice.reset();
    play();
    openNoMoney();
    EXPECT_EQ(textOf(tile("stars_pack_1"), "purchase_price"), "0.99 $");
    auto* row = dynamic_cast<Purchases*>(game().require("no_money_purchases").sprite());
    ASSERT_NE(row, nullptr);
    row->items.front()->data.localPrice = "$1.00";
    advance(0.1);
    EXPECT_EQ(textOf(tile("stars_pack_1"), "purchase_price"), "0.99 $") << "the price waits for a reload";
    // Reload reads the price again and formats it, so "$1.00" appears as "$1".
    row->items.front()->reload();
    EXPECT_EQ(textOf(tile("stars_pack_1"), "purchase_price"), "$1");
}

TEST_F(PurchasesTest, APackBillingRefusesOpensTheSpinnerAndClosesItAtOnce) {
    play();
    openNoMoney();
    // The whole test moves the phone by about 1.25 s, so with a 30 s delay no purchase completes
    // and the accepted ones stay pending.
    billing().behaviour().purchaseDelay = std::chrono::seconds(30);
    // Bought directly and without a spinner, this pack is already under way when its tile is
    // tapped, and billing refuses the second request.
    ASSERT_TRUE(InAppPurchases::purchase("stars_pack_1"));
    tapBuy("stars_pack_1");
    advance(0.5);
    EXPECT_EQ(openIds(), std::vector<std::string>{"no-money"}) << "the pack is already being bought";

    // Another pack is accepted while the first is pending, so this spinner stays up.
    tapBuy("stars_pack_2");
    EXPECT_EQ(openIds(), (std::vector<std::string>{"no-money", "wait"}));
    // The spinner is a dialog: a second press lands on its overlay, not on the row beneath.
    tapBuy("stars_pack_3");
    advance(0.5);
    EXPECT_EQ(openIds(), (std::vector<std::string>{"no-money", "wait"}));
    // The third pack is absent, which shows that its press never reached the row; the refused tap
    // did not list the first pack twice either.
    EXPECT_EQ(InAppPurchases::purchasing, (std::vector<std::string>{"stars_pack_1", "stars_pack_2"}));
}

}  // namespace
}  // namespace plimora
