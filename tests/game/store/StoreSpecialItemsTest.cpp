// The creature store's faster-eggs and close-world rows on the booted play scene, opened from the top
// bar and driven by taps: when they are listed, faster eggs bought in the store and through the offer a
// level-up opens, and a world closed from the store, with the funds, the saved state and second presses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Button.h"
#include "common/Popup.h"
#include "common/PopupManager.h"
#include "engine/Entity.h"
#include "engine/ImageSprite.h"
#include "engine/TextSprite.h"
#include "game/Achievement.h"
#include "game/AchievementManager.h"
#include "game/ConfigValue.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/Resources.h"
#include "game/StoreHooks.h"
#include "game/store/CloseWorldButton.h"
#include "game/store/CreaturesStore.h"
#include "game/store/CreaturesStoreItem.h"
#include "game/store/HalfTimeEggItem.h"
#include "game/store/SpecialItemsFixture.h"

namespace plimora {
namespace {

using Json = platform::Json;

// The store builds its special rows from the saved values while the scene starts, so each test
// calls playWith first and opens the store afterwards. The row pointers can be read before the
// store is ever opened.
class StoreSpecialItemsTest : public SpecialItemsFixture {
  protected:
    // Writes the starting values into the document before play() runs. The level goes into the
    // live GameContext value as well, so both hold the same number from the start.
    CreaturesStore& playWith(int reached, double coins, double stars, int claimed = 0) {
        doc()["maxCreatureLevelReached"] = reached;
        GameContext::maxCreatureLevelReached.set(reached);
        doc()["coins"] = coins;
        doc()["stars"] = stars;
        doc()["achievementsPacksClaimed"] = claimed;
        play();
        CreaturesStore* store = GameScene::creaturesStore();
        EXPECT_NE(store, nullptr);
        return *store;
    }
    // Needs an empty popup stack: the half second lets the opening finish, and the check then
    // wants the store and nothing else open.
    void openStore() {
        tapMiddle(*GameScene::topBar->creaturesStoreBtn);
        game().advanceSeconds(0.5);
        ASSERT_EQ(openIds(), std::vector<std::string>{"store"});
    }
    void closeStore(CreaturesStore& store) {
        tapMiddle(*store.closeBtn);
        game().advanceSeconds(0.5);
        ASSERT_TRUE(openIds().empty());
    }
    // A press on a row's button as a player makes it: the list is first scrolled to the row.
    void press(CreaturesStore& store, const engine::Sprite& row, const Button& button) {
        // The row is brought a third of the window's height below its top edge, clear of both
        // ends. One frame passes before the tap, so the tap point is taken from the list as it now
        // stands.
        store.scrollTo(row.y.get() - store.clipHeight() / 3);
        game().frames(1);
        tapMiddle(button);
    }
    // Both signs are needed: a button that is only dimmed, or only deaf to taps, does not count.
    // 0.5 has an exact float value, so the plain comparison holds.
    static bool isGreyed(const Button& button) {
        return button.alpha.get() == 0.5f && !button.pointerEnabled();
    }
    // Reads the live document of world 0. What has reached the disk is checked apart, through
    // storedDocument().
    bool fasterEggsBought() { return ConfigValue::isTrue(doc()["worlds"][0]["halfEggTime"]); }
};

TEST_F(StoreSpecialItemsTest, BothSpecialRowsStandBelowTheTeaserOnceDue) {
    CreaturesStore& store = playWith(18, 0, 0);
    ASSERT_NE(store.halfTimeEggItem, nullptr);
    ASSERT_NE(store.closeWorldItem, nullptr);
    openStore();
    HalfTimeEggItem& eggs = *store.halfTimeEggItem;
    EXPECT_EQ(eggs.textName->text(), "Fast-Eggs");
    EXPECT_EQ(eggs.textSecondPrice->text(), "egg /5 sec");
    EXPECT_EQ(eggs._priceText->text(), "1.0M");
    EXPECT_EQ(eggs._priceStarsText->text(), "50");
    EXPECT_EQ(eggs.textBought->text(), "");
    EXPECT_FALSE(isGreyed(*eggs.buyWithCoinsClickable)) << "no funds test greys it";
    CloseWorldButton& close = *store.closeWorldItem;
    EXPECT_EQ(close.textName->text(), "Close Safari World");
    EXPECT_EQ(close._priceStarsText->text(), "400");
    // y grows downwards, so the larger value is the lower row: teaser, then faster eggs, then
    // close world.
    EXPECT_GT(eggs.y.get(), store.unknownItem->y.get());
    EXPECT_GT(close.y.get(), eggs.y.get());
    EXPECT_TRUE(store.hasNewItem);
    screenshot("store_special_items.png");

    // The store tests the current values each time.
    struct Case {
        int reached, claimed;
        bool closeDue;
    };
    // The last world has no next one to hand its eggs to.
    const int last = static_cast<int>(GameContext::gWorldsConfig().size()) - 1;
    // Pairs stand on either side of a limit: with none closed 17 is too low, though 18 was enough
    // above; with two closed the step lies between 23 and 24, with four between 35 and 36. In the
    // last world even 200 is not enough.
    const Case cases[] = {{17, 0, false}, {18, 1, true}, {23, 2, false},    {24, 2, true},
                          {35, 4, false}, {36, 4, true}, {200, last, false}};
    // Only the document changes here, not the live level and not the rows already built, so the
    // answer has to come from the document at each call.
    for (const Case& c : cases) {
        doc()["maxCreatureLevelReached"] = c.reached;
        doc()["achievementsPacksClaimed"] = c.claimed;
        EXPECT_EQ(store.shouldHaveCloseWorldItem(), c.closeDue)
            << c.reached << " reached, " << c.claimed << " closed";
    }
}

TEST_F(StoreSpecialItemsTest, NoSpecialRowBeforeTheirLevels) {
    // Plenty of coins and stars, to show that the level alone keeps the rows away. Raising it from
    // 8 to 9 below turns the answer for faster eggs.
    CreaturesStore& store = playWith(8, 5'000'000, 500);
    EXPECT_EQ(store.halfTimeEggItem, nullptr);
    EXPECT_EQ(store.closeWorldItem, nullptr);
    EXPECT_FALSE(store.shouldHasHalfTimeEggItem());
    doc()["maxCreatureLevelReached"] = 9;
    EXPECT_TRUE(store.shouldHasHalfTimeEggItem());
}

TEST_F(StoreSpecialItemsTest, FasterEggsBoughtInTheStoreAreChargedOnceAndTheRowGoesAtTheNextOpening) {
    // 10 coins are far below the coin price, while 70 stars cover the star price of 50 and leave
    // 20. One run can therefore show both the refusal and the purchase.
    CreaturesStore& store = playWith(12, 10, 70);
    openStore();
    HalfTimeEggItem& eggs = *store.halfTimeEggItem;
    press(store, eggs, *eggs.buyWithCoinsClickable);
    game().advanceSeconds(0.5);
    EXPECT_EQ(openIds(), (std::vector<std::string>{"store", "no-money"}));
    EXPECT_EQ(Resources::coins.get(), 10);
    // back() is the topmost popup, here the one about missing money. It has to go before the store
    // beneath can be pressed again.
    PopupManager::current().back()->close();
    game().advanceSeconds(0.5);

    press(store, eggs, *eggs.buyWithStarsClickable);
    game().advanceSeconds(0.3);
    EXPECT_EQ(Resources::stars.get(), 20);
    EXPECT_TRUE(fasterEggsBought());
    EXPECT_EQ(GameScene::getEggTimeSec(0), 5);
    EXPECT_NE(eggs._vImage, nullptr) << "the check mark";
    EXPECT_TRUE(isGreyed(*eggs.buyWithStarsClickable));
    EXPECT_TRUE(isGreyed(*eggs.buyWithCoinsClickable));
    // Nothing in the test saves in between, so the purchase itself must have written the document.
    EXPECT_EQ(boot_->storedDocument()["worlds"][0]["halfEggTime"], true);
    // A second press, greyed or not, buys nothing.
    press(store, eggs, *eggs.buyWithStarsClickable);
    // The direct call goes round the disabled button, so buy() has to refuse by itself. The
    // balance of 20 and the single event below cover both attempts.
    EXPECT_FALSE(eggs.buy(true));
    game().advanceSeconds(0.3);
    EXPECT_EQ(Resources::stars.get(), 20);
    EXPECT_EQ(eventsNamed("half_time_eggs_bought").size(), 1u);
    EXPECT_EQ(openIds(), std::vector<std::string>{"store"});

    closeStore(store);
    openStore();
    // The row is dropped at the reopening, so the eggs reference must not be used from here on. At
    // level 12 no closing row is due either, and the separator goes too.
    EXPECT_EQ(store.halfTimeEggItem, nullptr);
    EXPECT_EQ(store.specialSeperator, nullptr);
    EXPECT_FALSE(store.shouldHasHalfTimeEggItem());
}

TEST_F(StoreSpecialItemsTest, AWorldClosedFromTheStoreIsChargedWithItsClosingAndTheRowNamesTheNextWorld) {
    CreaturesStore& store = playWith(18, 0, 1000);
    // The controller registers the first world's pack.
    ASSERT_NE(GameScene::achievementsController(), nullptr);
    ASSERT_NE(AchievementManager::instance, nullptr);
    // Copied before the closing, so that the very same achievements can be looked at afterwards,
    // when each must have failed.
    const std::vector<Achievement*> open = AchievementManager::instance->getActive();
    ASSERT_FALSE(open.empty());
    openStore();
    CloseWorldButton& close = *store.closeWorldItem;
    press(store, close, *close.buyWithStarsClickable);
    // The press alone charges nothing. The 400 stars go once the store has closed and the world's
    // closing is under way, which leaves 600 half a second later.
    EXPECT_EQ(Resources::stars.get(), 1000);
    game().advanceSeconds(0.5);
    EXPECT_TRUE(openIds().empty());
    EXPECT_TRUE(GameScene::isClosingWorld);
    EXPECT_EQ(Resources::stars.get(), 600);
    EXPECT_EQ(close.textName->text(), "Close Ice World") << "the closing refreshed the store";
    ASSERT_EQ(eventsNamed("close_world_item_bought").size(), 1u);
    // The event names the world that was closed, not the one the row now offers. The extra
    // parentheses keep the macro from splitting the braces at the comma.
    EXPECT_EQ(eventsNamed("close_world_item_bought")[0], (Json{{"world", 0}}));
    for (const Achievement* a : open) EXPECT_EQ(a->status(), AchievementStatus::failed) << a->id;

    // Steps of a quarter second, ten seconds at most, so a closing that never ends fails the
    // assertion below instead of hanging the test.
    for (double t = 0; t < 10 && GameScene::isClosingWorld; t += 0.25) game().advanceSeconds(0.25);
    ASSERT_FALSE(GameScene::isClosingWorld);
    const Json stored = boot_->storedDocument();
    EXPECT_EQ(stored["stars"], 600);
    EXPECT_EQ(stored["achievementsPacksClaimed"], 1);
    EXPECT_EQ(stored["worlds"][0]["isClosed"], true);

    // Level 18 is enough for world 1 too: the row stays and sells its closing.
    openStore();
    // The same row object is kept and given new texts, so the reference taken before the closing
    // still holds.
    ASSERT_EQ(store.closeWorldItem, &close);
    EXPECT_EQ(close.textName->text(), "Close Ice World");
    EXPECT_EQ(close._priceStarsText->text(), "500");
}

TEST_F(StoreSpecialItemsTest, TheLevelUpOfferWaitsForOpenPopupsAndKeepsTheNotEnoughStarsPopupReachable) {
    CreaturesStore& store = playWith(8, 10, 10);
    openStore();
    // Imitates a level-up from 8 to 9 while the store is open: the document and the live value are
    // raised together, then the hook is called by hand.
    doc()["maxCreatureLevelReached"] = 9;
    GameContext::maxCreatureLevelReached.set(9);
    ASSERT_TRUE(StoreHooks::installed.shouldHasHalfTimeEggItem());
    StoreHooks::installed.checkHalfTimeEggItem();
    ASSERT_NE(store.halfTimeEggItem, nullptr);
    EXPECT_EQ(openIds(), std::vector<std::string>{"store"}) << "no offer over the store";
    tapMiddle(*store.closeBtn);
    game().advanceSeconds(0.3);
    EXPECT_TRUE(openIds().empty()) << "the offer waits 500 ms after the stack empties";
    game().advanceSeconds(0.5);
    ASSERT_EQ(openIds(), std::vector<std::string>{"half_time"});
    screenshot("half_time_offer_from_level_up.png");

    tapMiddle(*dynamic_cast<engine::Sprite*>(game().require("half_time_coin").sprite()));
    game().advanceSeconds(0.5);
    EXPECT_EQ(openIds(), (std::vector<std::string>{"half_time", "no-money"}));
    PopupManager::current().back()->close();
    game().advanceSeconds(0.5);
    // Exactly the price, so the purchase must accept an equal balance and leave 0. The offer was
    // still open beneath the money popup and can be pressed straight away.
    Resources::stars.set(50);
    tapMiddle(*dynamic_cast<engine::Sprite*>(game().require("half_time_stars").sprite()));
    game().advanceSeconds(0.5);
    EXPECT_TRUE(openIds().empty());
    EXPECT_EQ(Resources::stars.get(), 0);
    EXPECT_TRUE(fasterEggsBought());
    EXPECT_TRUE(isGreyed(*store.halfTimeEggItem->buyWithStarsClickable)) << "the store item follows";
    EXPECT_EQ(eventsNamed("half_time_eggs_bought").size(), 1u);
}

TEST_F(StoreSpecialItemsTest, TheOfferWaitsForAWorldChangeAndNeverOpensOnceBought) {
    CreaturesStore& store = playWith(9, 0, 100);
    ASSERT_NE(store.halfTimeEggItem, nullptr);
    GameScene::changeWorld(1);
    ASSERT_TRUE(GameScene::isWorldChanging);
    store.halfTimeEggItem->showPopup();
    // The offer's own delay starts only after the world change: at 0.6 s the change is over and
    // nothing is open, at 1.1 s the offer stands.
    game().advanceSeconds(0.6);
    EXPECT_FALSE(GameScene::isWorldChanging);
    EXPECT_TRUE(openIds().empty());
    game().advanceSeconds(0.5);
    EXPECT_EQ(openIds(), std::vector<std::string>{"half_time"});
    PopupManager::current().back()->close();
    game().advanceSeconds(0.5);

    // The flag is set by hand, without a purchase, so showPopup has to look at the document itself
    // and not at what the row remembers.
    doc()["worlds"][0]["halfEggTime"] = true;
    store.halfTimeEggItem->showPopup();
    game().advanceSeconds(0.5);
    EXPECT_TRUE(openIds().empty());
}

}  // namespace
}  // namespace plimora
