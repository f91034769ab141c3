// The creature store of a player whose billing has started: the "SHOP" with its header and the star-pack
// row above a shorter list, refreshed with the list, and a purchase short of stars that offers the packs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "StarPacksFixture.h"
#include "common/Button.h"
#include "engine/Entity.h"
#include "engine/TextSprite.h"
#include "game/Consts.h"
#include "game/GameScene.h"
#include "game/TopBar.h"
#include "game/store/CreaturesStore.h"
#include "game/store/CreaturesStoreItem.h"
#include "game/store/PurchaseItem.h"
#include "game/store/Purchases.h"

namespace plimora {
namespace {

class CreaturesStoreStarPacksTest : public StarPacksTest {
  protected:
    static float dp(double designPixels) {
        return static_cast<float>(designPixels * Consts::SIZE_MULTIPLIER);
    }
    void tapMiddle(const engine::Sprite& sprite) {
        game().tap(sprite.localToView({sprite.naturalWidth() / 2, sprite.naturalHeight() / 2}));
    }
};

TEST_F(CreaturesStoreStarPacksTest, TheShopShowsTheStarPacksAboveTheListAndOffersThemWhenStarsAreShort) {
    doc()["maxCreatureLevelReached"] = 10;
    GameContext::maxCreatureLevelReached.set(10);
    doc()["coins"] = 100;
    doc()["stars"] = 0;
    play();
    CreaturesStore& store = *GameScene::creaturesStore();
    EXPECT_TRUE(store.isPurchaseExist);
    const engine::Entity* title = store.owner()->findChild("store_title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->get<engine::TextSprite>()->text(), "SHOP");
    ASSERT_NE(store.purchaseItems, nullptr);
    EXPECT_EQ(store.purchaseItems->items.size(), 4u);
    EXPECT_NEAR(store.headerHeight(), dp(704), 1);
    EXPECT_NEAR(store.displaySprite->y.get(), dp(674), 1);
    EXPECT_NEAR(store.clipHeight(), dp(840), 1);

    tapMiddle(*GameScene::topBar->creaturesStoreBtn);
    advance(0.5);
    ASSERT_EQ(openIds(), std::vector<std::string>{"store"});
    for (PurchaseItem* tile : store.purchaseItems->items)
        EXPECT_FALSE(tile->priceText->text().empty()) << tile->id;
    if (const char* dir = std::getenv("PLIMORA_SCREENSHOT_DIR"))
        game().screenshot(std::filesystem::path(dir) / "creatures_store_shop.png");

    // One star short for the first creature: the not-enough-stars popup, with its own row, over the shop.
    CreaturesStoreItem& first = *store.items[0];
    store.scrollTo(first.y.get());
    game().frames(1);
    tapMiddle(*first.buyWithStarsClickable);
    advance(0.5);
    EXPECT_EQ(openIds(), (std::vector<std::string>{"store", "no-money"}));
    EXPECT_EQ(stars(), 0);
    EXPECT_TRUE(doc()["creaturesBoughtStars"].empty());
}

}  // namespace
}  // namespace plimora
