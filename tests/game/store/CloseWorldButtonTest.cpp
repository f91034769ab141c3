// The close-world row on a popup of the popup stack, on the booted play scene: its texts follow the
// world that receives eggs, and a purchase charges the stars only when the world's closing starts,
// once, and is saved with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Button.h"
#include "common/Popup.h"
#include "common/PopupAnimation.h"
#include "common/PopupManager.h"
#include "engine/Entity.h"
#include "engine/FillSprite.h"
#include "engine/TextSprite.h"
#include "game/GameScene.h"
#include "game/Resources.h"
#include "game/store/CloseWorldButton.h"
#include "game/store/SpecialItemsFixture.h"

namespace plimora {
namespace {

using Json = platform::Json;

class CloseWorldButtonTest : public SpecialItemsFixture {
  protected:
    // The row on a kept popup "store", as the store holds it in its list.
    CloseWorldButton& showRow() {
        auto entity = engine::Entity::create("store_stand_in");
        entity->emplace<engine::FillSprite>(engine::Color{90, 60, 160, 255}, 1000.f, 1200.f);
        auto& popup = entity->emplace<Popup>("store", &PopupAnimation::fadeIn);
        // Keeps the popup's entity after it closes, so a test can still use the returned row when
        // the store has left the stack.
        popup.isDisposeWhenClose = false;
        auto rowEntity = engine::Entity::create("close_world_row");
        auto& row = rowEntity->emplace<CloseWorldButton>();
        row.setXY(40, 300);
        entity->addChild(std::move(rowEntity));
        // The manager takes over the entity here; the row reference was taken before the move and
        // still points to the component inside it.
        PopupManager::instance()->show(std::move(entity));
        game().advanceSeconds(0.5);
        EXPECT_TRUE(row.init);
        return row;
    }
    void finishClosing() {
        // Advances in quarter seconds and stops at the first step that finds the closing done, or
        // after 40 steps, which is 10 seconds of game time.
        for (double t = 0; t < 10 && GameScene::isClosingWorld; t += 0.25) game().advanceSeconds(0.25);
        ASSERT_FALSE(GameScene::isClosingWorld);
    }
    int claimed() { return doc()["achievementsPacksClaimed"].get<int>(); }
};

TEST_F(CloseWorldButtonTest, TheRowNamesTheWorldThatReceivesEggsAndItsPlainPrice) {
    play();
    CloseWorldButton& row = showRow();
    EXPECT_EQ(row.textName->text(), "Close Safari World");
    EXPECT_EQ(row.textSecondPrice->text(), "advanced eggs");
    EXPECT_EQ(row._priceStarsText->text(), "400");
    EXPECT_EQ(row.price, 400);

    // One claimed pack moves the eggs from world 0 to world 1, whose price is 500.
    doc()["achievementsPacksClaimed"] = 1;
    EXPECT_EQ(row.textName->text(), "Close Safari World") << "only a refresh reads the world again";
    row.update();
    EXPECT_EQ(row.textName->text(), "Close Ice World");
    EXPECT_EQ(row._priceStarsText->text(), "500");
    EXPECT_EQ(row.price, 500);
}

TEST_F(CloseWorldButtonTest, ABoughtClosingChargesOnceWhenTheStoreHasClosedAndIsSavedWithTheClose) {
    play();
    Resources::stars.set(1000);
    CloseWorldButton& row = showRow();
    tapMiddle(*row.buyWithStarsClickable);
    EXPECT_TRUE(row.isPurchasePending());
    EXPECT_EQ(Resources::stars.get(), 1000) << "nothing is taken before the closing can start";
    // A second press while the store closes buys nothing more.
    row.onButtonClicked(nullptr);
    // The store fades out in this half second and the closing of the world begins.
    game().advanceSeconds(0.5);

    EXPECT_TRUE(openIds().empty());
    EXPECT_TRUE(GameScene::isClosingWorld);
    EXPECT_EQ(claimed(), 1);
    // 1000 stars less the price of 400, taken once despite the second press.
    EXPECT_EQ(Resources::stars.get(), 600);
    ASSERT_EQ(eventsNamed("close_world_item_bought").size(), 1u);
    // The event names the world being closed, index 0, although the claimed count already points
    // to the next one.
    EXPECT_EQ(eventsNamed("close_world_item_bought")[0], (Json{{"world", 0}}));

    // Pressed again while the world closes: nothing.
    row.onButtonClicked(nullptr);
    EXPECT_EQ(Resources::stars.get(), 600);
    finishClosing();
    EXPECT_EQ(GameScene::currentWorld()->index, 1);
    // Read after the closing has ended, so the stars, the claimed count and the closed flag are
    // compared in one stored document.
    const Json stored = boot_->storedDocument();
    EXPECT_EQ(stored["stars"], 600);
    EXPECT_EQ(stored["achievementsPacksClaimed"], 1);
    EXPECT_EQ(stored["worlds"][0]["isClosed"], true);
    EXPECT_EQ(eventsNamed("close_world_item_bought").size(), 1u);
}

TEST_F(CloseWorldButtonTest, TooFewStarsOpenTheNotEnoughStarsPopupAndTakeNothing) {
    play();
    // One star short of the price of 400.
    Resources::stars.set(399);
    CloseWorldButton& row = showRow();
    tapMiddle(*row.buyWithStarsClickable);
    game().advanceSeconds(0.5);
    // The store stays open beneath the new popup, unlike after an accepted press.
    EXPECT_EQ(openIds(), (std::vector<std::string>{"store", "no-money"}));
    EXPECT_FALSE(row.isPurchasePending());
    EXPECT_EQ(Resources::stars.get(), 399);
    EXPECT_EQ(claimed(), 0);
    EXPECT_TRUE(eventsNamed("close_world_item_bought").empty());
}

// Something that happens while the store fades out after a press.
struct Meanwhile {
    // Ends up in the test's name, so it may hold letters and digits but no spaces.
    const char* what;
    // A plain function pointer, which a lambda without captures converts to.
    void (*happen)(Json& doc);
    int claimedAfter;
};

class CloseWorldButtonMeanwhileTest : public CloseWorldButtonTest,
                                      public ::testing::WithParamInterface<Meanwhile> {};

TEST_P(CloseWorldButtonMeanwhileTest, NothingIsChargedWhenThePressNoLongerHolds) {
    play();
    Resources::stars.set(1000);
    CloseWorldButton& row = showRow();
    tapMiddle(*row.buyWithStarsClickable);
    ASSERT_TRUE(row.isPurchasePending());
    GetParam().happen(doc());
    // Read after the change, so stars spent by the case itself do not count as a charge.
    const double before = Resources::stars.get();
    game().advanceSeconds(0.5);
    EXPECT_FALSE(GameScene::isClosingWorld);
    EXPECT_EQ(claimed(), GetParam().claimedAfter);
    EXPECT_EQ(Resources::stars.get(), before);
    EXPECT_TRUE(eventsNamed("close_world_item_bought").empty());
}

// In the first case 100 stars are left against a price of 400. In the second the stars suffice,
// but the claimed count is already 1, so the world the press was meant for no longer receives the
// eggs.
INSTANTIATE_TEST_SUITE_P(
    WhileTheStoreCloses, CloseWorldButtonMeanwhileTest,
    ::testing::Values(Meanwhile{"StarsSpent", [](Json&) { Resources::stars.set(100); }, 0},
                      Meanwhile{"WorldClosedByItsPack", [](Json& d) { d["achievementsPacksClaimed"] = 1; },
                                1}),
    [](const ::testing::TestParamInfo<Meanwhile>& param) { return std::string(param.param.what); });

TEST_F(CloseWorldButtonTest, AWorldWithoutAUsablePriceIsNotSold) {
    play();
    Resources::stars.set(5000);
    // Text in place of a number, set before the row is created so that its first refresh meets it.
    GameContext::gWorldsConfig()[0]["close_world_price"] = "free";
    CloseWorldButton& row = showRow();
    EXPECT_EQ(row._priceStarsText->text(), std::to_string(CloseWorldButton::INITIAL_PRICE));
    tapMiddle(*row.buyWithStarsClickable);
    game().advanceSeconds(0.5);
    // The store neither closes for a sale nor gets the not-enough-stars popup above it.
    EXPECT_EQ(openIds(), std::vector<std::string>{"store"});
    EXPECT_EQ(Resources::stars.get(), 5000);
    EXPECT_EQ(claimed(), 0);
}

}  // namespace
}  // namespace plimora
