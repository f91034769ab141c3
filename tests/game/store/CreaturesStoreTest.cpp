// The creature store on the booted play scene, opened from the top bar and driven by taps: creatures
// bought for coins and stars into the shown and into other worlds at the rising coin prices, the
// world-full popup, a closed world's items, the levels on sale, the scrolling list and the top bar's badge.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Button.h"
#include "common/Popup.h"
#include "common/PopupManager.h"
#include "engine/Entity.h"
#include "engine/SoundSystem.h"
#include "engine/TextSprite.h"
#include "game/Consts.h"
#include "game/Creature.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/Main.h"
#include "game/Resources.h"
#include "game/TopBar.h"
#include "game/World.h"
#include "game/store/CreaturesStore.h"
#include "game/store/CreaturesStoreItem.h"
#include "support/game/GameBoot.h"
#include "support/game/GameBootTest.h"

namespace plimora {
namespace {

using Json = platform::Json;

// Drives the store through taps on the running scene and reads back the charges, the saved
// records, the reported events and the popup stack. play fills the document and starts the scene,
// so anything a test wants stored from the start is written before it. openStore and press then
// lead a tap through scrolling and coordinate conversion to a button. watchCharges listens to the
// coin and star amounts and keeps their falls, because income also changes the coins. The callback
// set in SetUp fills the list that eventsNamed filters.
class CreaturesStoreTest : public support::GameBootTest {
  protected:
    void SetUp() override {
        GameBootTest::SetUp();
        // Set before the scene starts, so events reported during the start are kept too. The
        // callback holds this fixture's address and writes into its events member.
        GameContext::services.reportEvent = [this](const std::string& name, const Json& params) {
            events.emplace_back(name, params);
        };
        doc()["gotFirstEgg"] = true;
        doc()["lastCoinsAddedAt"] = game().wallClock().seconds();
    }

    // A player who has reached `reached`, holding the amounts, with records for the first two worlds.
    CreaturesStore& play(int reached, double coins, double stars) {
        // The level is set both in the document and in the running context; the store's list
        // follows the context value, as the tests that raise it during play show.
        doc()["maxCreatureLevelReached"] = reached;
        GameContext::maxCreatureLevelReached.set(reached);
        doc()["coins"] = coins;
        doc()["stars"] = stars;
        // Two empty records, so record(0) and record(1) can be read even before a creature is
        // bought.
        doc()["worlds"] = Json::array({World::emptyRecord(), World::emptyRecord()});
        boot_->startPlayScene();
        game().frames(2);
        CreaturesStore* store = GameScene::creaturesStore();
        // EXPECT and not ASSERT, because a failed ASSERT returns without a value and this function
        // must return a store.
        EXPECT_NE(store, nullptr);
        return *store;
    }

    // The store's button on the top bar, then the fade-in.
    void openStore() {
        tapMiddle(*GameScene::topBar->creaturesStoreBtn);
        game().advanceSeconds(0.5);
        ASSERT_TRUE(isOpen("store"));
    }
    void closeStore(CreaturesStore& store) {
        tapMiddle(*store.closeBtn);
        game().advanceSeconds(0.5);
        ASSERT_FALSE(isOpen("store"));
    }

    // A tap on the middle of a sprite, wherever it stands in the tree.
    void tapMiddle(const engine::Sprite& sprite) {
        const engine::Vec2 v = sprite.localToView({sprite.naturalWidth() / 2, sprite.naturalHeight() / 2});
        game().tap(toDesign(v));
    }
    // Undoes the placing of the layout in the view: the horizontal offset is taken off before
    // dividing by the scale, while the vertical axis has no offset. With a scale of 2 and an
    // offset of 100, the view point (300, 400) becomes (100, 200).
    static engine::Vec2 toDesign(engine::Vec2 view) {
        const auto scale = static_cast<float>(Main::scale);
        return {(view.x - static_cast<float>(Consts::VIEWPORT_OFFSET_X)) / scale, view.y / scale};
    }
    // A press on the item's buy button as a player makes it: the list is first scrolled to the item.
    void press(CreaturesStore& store, CreaturesStoreItem& item, bool withStars) {
        // Aims to leave the item a third of the clip height below the top of the list: for an item
        // at 1200 and a clip height of 900 the offset is 900 and the item stands at 300. Near
        // either end scrollTo stops at its bounds, and the item stands elsewhere in the view.
        store.scrollTo(item.y.get() - store.clipHeight() / 3);
        // One frame passes before the button's place is computed, so the tap is aimed after the
        // scroll has taken effect.
        game().frames(1);
        tapMiddle(withStars ? *item.buyWithStarsClickable : *item.buyWithCoinsClickable);
    }

    static std::vector<std::string> openIds() {
        std::vector<std::string> ids;
        for (Popup* p : PopupManager::current()) ids.push_back(p->id);
        return ids;
    }
    static bool isOpen(std::string_view id) {
        for (Popup* p : PopupManager::current())
            if (p->id == id) return true;
        return false;
    }
    static std::string text(const engine::TextSprite* sprite) { return sprite ? sprite->text() : "<none>"; }
    // Both signs are needed: half transparency is what the player sees, and the disabled pointer
    // is what stops the press.
    static bool isGreyed(const Button& button) {
        return button.alpha.get() == 0.5f && !button.pointerEnabled();
    }
    std::vector<Json> eventsNamed(const std::string& name) const {
        std::vector<Json> out;
        // Keeps the order in which the events were reported, so an index in the result is the
        // number of the purchase.
        for (const auto& [n, params] : events)
            if (n == name) out.push_back(params);
        return out;
    }
    // The world's record must exist already; play creates those of worlds 0 and 1.
    Json& record(int world) { return doc()["worlds"][static_cast<std::size_t>(world)]; }
    void screenshot(const char* name) {
        if (const char* dir = std::getenv("PLIMORA_SCREENSHOT_DIR"))
            game().screenshot(std::filesystem::path(dir) / name);
    }

    // The charges, apart from the income that keeps coming in: every fall of the amount.
    struct Charges {
        std::vector<double> coins, stars;
        // Kept with the lists they fill, so the connections last as long as the fixture and end
        // with it.
        core::ScopedConnection coinsWatch, starsWatch;
    };
    // Called after play, so that setting the starting amounts is not taken for a charge.
    void watchCharges() {
        charges.coinsWatch =
            Resources::coins.changed.connect([this](const double& now, const double& before) {
                // The signal passes the new amount first. A change from 1000 to 600 notes 400,
                // while a rise through income notes nothing.
                if (now < before) charges.coins.push_back(before - now);
            });
        charges.starsWatch =
            Resources::stars.changed.connect([this](const double& now, const double& before) {
                if (now < before) charges.stars.push_back(before - now);
            });
    }

    // The falls, each as exact as a difference of two large amounts can be.
    static void expectCharged(const std::vector<double>& got, const std::vector<double>& want) {
        // The sizes must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << i;
    }

    std::vector<std::pair<std::string, Json>> events;
    Charges charges;
};

TEST_F(CreaturesStoreTest, CoinPricesRiseWithEveryCoinPurchaseAndStarsBuyAtAFixedPrice) {
    CreaturesStore& store = play(10, 100'000, 10);
    openStore();
    // The store stops four levels below the highest one reached, and 10 - 4 = 6 is the last level
    // on sale.
    ASSERT_EQ(store.items.size(), 7u) << "levels 0 to 6 at a highest level of 10";
    screenshot("creatures_store.png");
    CreaturesStoreItem& first = *store.items[0];
    CreaturesStoreItem& second = *store.items[1];
    World& shown = *GameScene::currentWorld();
    ASSERT_EQ(shown.index, 0);
    EXPECT_EQ(text(first._priceText), "400");
    EXPECT_EQ(text(first._priceStarsText), "1");
    EXPECT_EQ(text(second._priceText), "2.0k");
    EXPECT_EQ(text(first.textName), "Sprig");
    EXPECT_EQ(text(first.textSecondPrice), "0.20 /sec");
    EXPECT_EQ(text(first.textBought), "");

    // Each row: the button pressed, the prices it then shows, the coins and stars it cost.
    struct Case {
        CreaturesStoreItem* item;
        bool withStars;
        const char* coinPriceAfter;
        double coinsCost;
        int starsCost;
        const char* boughtAfter;
    };
    // A coin purchase multiplies that creature's next coin price by 1.15: 400, 460, 529 for the
    // first and 2000, 2300 for the second. In floating point 400 * 1.15 is 459.99999999999994,
    // which is what is charged while the button shows 460.0. A star purchase leaves the coin price
    // alone but still adds to the purchased count.
    const Case cases[] = {
        {&first, false, "460.0", 400, 0, "1 Purchased"},
        {&first, false, "529.0", 459.99999999999994, 0, "2 Purchased"},
        {&first, true, "529.0", 0, 1, "3 Purchased"},
        {&second, false, "2.3k", 2000, 0, "1 Purchased"},
        {&second, true, "2.3k", 0, 2, "2 Purchased"},
    };
    watchCharges();
    std::vector<std::vector<std::string>> sounds;
    for (const Case& c : cases) {
        // Emptied before each press, as are the sound requests, so that what is found afterwards
        // belongs to this press.
        charges.coins.clear();
        charges.stars.clear();
        game().sound().clearRequests();
        press(store, *c.item, c.withStars);
        sounds.emplace_back();
        // The names are copied out, because the next round clears the requests.
        for (const auto& request : game().sound().requests()) sounds.back().push_back(request.sound);
        // A purchase in the other currency must leave this list empty; a charge of zero would not
        // pass either.
        expectCharged(charges.coins,
                      c.coinsCost > 0 ? std::vector<double>{c.coinsCost} : std::vector<double>{});
        expectCharged(charges.stars, c.starsCost > 0 ? std::vector<double>{static_cast<double>(c.starsCost)}
                                                     : std::vector<double>{});
        EXPECT_EQ(text(c.item->_priceText), c.coinPriceAfter);
        EXPECT_EQ(text(c.item->textBought), c.boughtAfter);
    }
    EXPECT_EQ(text(first._priceStarsText), "1") << "the star price never rises";
    // A buy button sounds from its second press on; every purchase has its own sound.
    EXPECT_EQ(sounds[0], std::vector<std::string>{"coin_purchase"});
    EXPECT_EQ(sounds[1], (std::vector<std::string>{"button_click", "coin_purchase"}));
    EXPECT_EQ(sounds[2], std::vector<std::string>{"star_purchase"});
    // The index is the creature's level: two coin purchases at level 0 and one at level 1, with
    // one star purchase of each.
    EXPECT_EQ(doc()["creaturesBoughtCoins"], Json::array({2, 1}));
    EXPECT_EQ(doc()["creaturesBoughtStars"], Json::array({1, 1}));
    EXPECT_EQ(doc()["coins"], Resources::coins.get());

    // All five stand in the shown world at once, inside the play area, and in its saved record.
    int onScreen[2] = {0, 0};
    // The bound on the level also keeps the index inside onScreen, which has two places.
    for (WorldElement* e : shown.elements)
        if (auto* creature = dynamic_cast<Creature*>(e); creature && creature->level < 2) {
            ++onScreen[creature->level];
            EXPECT_GE(creature->y.get(), static_cast<float>(Consts::TOPBAR_HEIGHT));
            EXPECT_LT(creature->y.get(), static_cast<float>(Consts::HEIGHT - Consts::BOTTOMBAR_HEIGHT));
        }
    // Three purchases of the first creature and two of the second, whichever currency paid for
    // them.
    EXPECT_EQ(onScreen[0], 3);
    EXPECT_EQ(onScreen[1], 2);
    EXPECT_EQ(record(0)["creatures"].size(), 5u);

    const auto bought = eventsNamed("creature_bought");
    ASSERT_EQ(bought.size(), 5u);
    // The event carries the amount charged and not the rounded text on the button.
    EXPECT_EQ(bought[1]["price"].get<double>(), 459.99999999999994) << "the unrounded coin price";
    EXPECT_EQ(bought[1]["currency"], "coins");
    EXPECT_EQ(bought[2]["currency"], "stars");
    EXPECT_EQ(bought[2]["price"], 1);
    EXPECT_EQ(bought[4]["creature_level"], 1);
    // Index 4 is the last purchase, so the amounts left in its event can be compared with the
    // present ones.
    EXPECT_EQ(bought[4]["coins_left"], Resources::coins.get());
    EXPECT_EQ(bought[4]["stars_left"], Resources::stars.get());
    EXPECT_TRUE(isOpen("store")) << "buying keeps the store open";
}

TEST_F(CreaturesStoreTest, ACreatureOfAnotherWorldJoinsThatWorldsRecordOnly) {
    CreaturesStore& store = play(10, 1e7, 50);
    watchCharges();
    openStore();
    CreaturesStoreItem& flurry = *store.items[6];
    // Level 6 belongs to world 1, while world 0 is the one shown.
    EXPECT_EQ(flurry.newCreatureWorldIndex, 1);
    // Counted before the purchases, to prove that the shown world gains no element from them.
    const std::size_t shownBefore = GameScene::currentWorld()->elements.size();
    press(store, flurry, false);
    press(store, flurry, true);
    ASSERT_EQ(record(1)["creatures"].size(), 2u);
    for (const Json& c : record(1)["creatures"]) {
        EXPECT_EQ(c["level"], 6);
        // The positions are stored as fractions, and the new creature must stay 0.05 clear of
        // either side.
        EXPECT_GE(c["pos_x"].get<double>(), 0.05);
        EXPECT_LE(c["pos_x"].get<double>(), 0.95);
    }
    EXPECT_EQ(GameScene::currentWorld()->elements.size(), shownBefore);
    // One fall in each currency: the first press paid with coins, the second with stars.
    expectCharged(charges.coins, {683593.75});
    expectCharged(charges.stars, {7});

    // The creatures are there when that world is shown.
    closeStore(store);
    GameScene::changeWorld(1);
    // Gives the change of world time to finish before its elements are counted.
    game().advanceSeconds(1);
    ASSERT_EQ(GameScene::currentWorld()->index, 1);
    int found = 0;
    // These elements come from the saved record, as nothing was added to a world on screen during
    // the purchases.
    for (WorldElement* e : GameScene::currentWorld()->elements)
        if (auto* creature = dynamic_cast<Creature*>(e); creature && creature->level == 6) ++found;
    EXPECT_EQ(found, 2);
}

TEST_F(CreaturesStoreTest, AFullWorldShowsTheWorldFullPopupAndChargesNothing) {
    CreaturesStore& store = play(10, 100'000, 100);
    World& shown = *GameScene::currentWorld();
    // Fills the shown world to the limit with creatures of level 2, a level this test does not
    // buy.
    for (int i = 0; i < Consts::MAX_WORLD_ELEMENTS; ++i) shown.addCreature(0.1 + 0.08 * i, 0.6, 2, true);
    // Writes the creatures into the record, so that inWorld0 below counts them before the refused
    // purchase.
    shown.saveState();
    // World 1 is not on screen, so its record is filled directly, one short of the limit.
    for (int i = 0; i < Consts::MAX_WORLD_ELEMENTS - 1; ++i)
        record(1)["creatures"].push_back(Json{{"pos_x", 0.5}, {"pos_y", 0.6}, {"level", 6}});
    const std::size_t inWorld0 = record(0)["creatures"].size();
    openStore();
    press(store, *store.items[0], false);
    EXPECT_TRUE(isOpen("world_full"));
    EXPECT_TRUE(isOpen("store")) << "pushed above the store";
    EXPECT_EQ(Resources::coins.get(), 100'000);
    // A refusal must leave the record as it was, along with the coins, the events and the
    // purchased count.
    EXPECT_EQ(record(0)["creatures"].size(), inWorld0);
    EXPECT_TRUE(eventsNamed("creature_bought").empty());
    EXPECT_EQ(text(store.items[0]->textBought), "");
    game().advanceSeconds(0.3);
    screenshot("creatures_store_world_full.png");

    // A tap on it, its close picture included, falls through to the overlay, which closes it; the
    // store stays.
    tapMiddle(*game().require("world_full_close").sprite());
    game().advanceSeconds(0.2);
    EXPECT_FALSE(isOpen("world_full"));
    EXPECT_TRUE(isOpen("store"));

    // World 1 holds one element less than the limit: one more fits, then it is full too.
    press(store, *store.items[6], true);
    // The last free place is taken without a popup; the next press meets the full record.
    EXPECT_EQ(record(1)["creatures"].size(), static_cast<std::size_t>(Consts::MAX_WORLD_ELEMENTS));
    EXPECT_FALSE(isOpen("world_full"));
    press(store, *store.items[6], true);
    EXPECT_TRUE(isOpen("world_full"));
    game().advanceSeconds(0.3);
    // The tap goes to the middle of the popup this time and not to its close picture, with the
    // same result.
    tapMiddle(*game().require("world_full").sprite());
    game().advanceSeconds(0.2);

    // A world of one creature is never full.
    GameContext::gWorldsConfig()[0]["type"] = "OneCreatureWorld";
    // World 0 still holds the full number of creatures, so the type just set in the config is what
    // lets this purchase through.
    press(store, *store.items[0], true);
    EXPECT_FALSE(isOpen("world_full"));
    EXPECT_EQ(record(0)["creatures"].size(), inWorld0 + 1);
    // One purchase into world 1 and one into the world of one creature; the two refused presses
    // reported nothing.
    EXPECT_EQ(eventsNamed("creature_bought").size(), 2u);
}

TEST_F(CreaturesStoreTest, TheWorldFullPopupIgnoresTapsWhileItOpens) {
    CreaturesStore& store = play(10, 100'000, 10);
    // Asked for directly, so neither a full world nor an open store is needed.
    store.showWorldIsFull();
    // Enough for the popup to exist, but far less than the 0.4 seconds its opening takes.
    game().frames(3);
    engine::Sprite& picture = *game().require("world_full").sprite();
    tapMiddle(picture);
    EXPECT_TRUE(isOpen("world_full")) << "the overlay's fade and the tv-in take 0.4 s";
    game().advanceSeconds(0.5);
    // The same spot is tapped again, so the time passed is the only difference from the ignored
    // tap.
    tapMiddle(picture);
    game().advanceSeconds(0.2);
    EXPECT_FALSE(isOpen("world_full"));
}

TEST_F(CreaturesStoreTest, AClosedWorldsCreaturesCannotBeBought) {
    // Written before play, so the store builds its items with world 0 closed from the start. One
    // claimed pack means that world 1 is now the one receiving eggs.
    doc()["achievementsPacksClaimed"] = 1;
    CreaturesStore& store = play(10, 1e7, 100);
    openStore();
    CreaturesStoreItem& first = *store.items[0];
    EXPECT_TRUE(isGreyed(*first.buyWithCoinsClickable));
    EXPECT_TRUE(isGreyed(*first.buyWithStarsClickable));
    EXPECT_FALSE(isGreyed(*store.items[6]->buyWithCoinsClickable)) << "world 1 receives the eggs";
    EXPECT_FALSE(isGreyed(*store.items[6]->buyWithStarsClickable));

    // Neither a press nor a purchase asked for directly takes anything.
    press(store, first, false);
    press(store, first, true);
    // buy refuses by itself, so the rule does not rest on the greyed button alone.
    EXPECT_FALSE(first.buy(false));
    EXPECT_FALSE(first.buy(true));
    EXPECT_EQ(Resources::coins.get(), 1e7);
    EXPECT_EQ(Resources::stars.get(), 100);
    EXPECT_TRUE(record(0)["creatures"].empty());
    EXPECT_TRUE(eventsNamed("creature_bought").empty());
}

TEST_F(CreaturesStoreTest, AWorldThatStartsClosingGreysItsItemsAtOnce) {
    CreaturesStore& store = play(10, 1e7, 100);
    CreaturesStoreItem& first = *store.items[0];
    EXPECT_FALSE(isGreyed(*first.buyWithStarsClickable));
    // The claimed count is raised after the store was built with the item on sale, and before the
    // closing is started.
    doc()["achievementsPacksClaimed"] = 1;
    GameScene::closeWorld(0);
    // A single frame is enough: the greying does not wait for the closing to finish.
    game().frames(1);
    EXPECT_TRUE(isGreyed(*first.buyWithCoinsClickable));
    EXPECT_TRUE(isGreyed(*first.buyWithStarsClickable));
    EXPECT_FALSE(isGreyed(*store.items[6]->buyWithStarsClickable));
}

TEST_F(CreaturesStoreTest, TheSmallerOfTheShownAndStoredAmountsDecidesAndNothingIsChargedWithout) {
    // 1000 coins cover the first creature at 400 but not the second at 2000. With no stars at all,
    // the star press must fail as well.
    CreaturesStore& store = play(10, 1000, 0);
    watchCharges();
    openStore();
    CreaturesStoreItem& first = *store.items[0];
    EXPECT_FALSE(isGreyed(*first.buyWithCoinsClickable));
    EXPECT_FALSE(isGreyed(*first.buyWithStarsClickable)) << "stars are not tested at a refresh";
    EXPECT_TRUE(isGreyed(*store.items[1]->buyWithCoinsClickable)) << "2000 coins needed";

    // The top bar shows fewer coins than are stored: the not-enough-stars popup opens above the store,
    // for coins as for stars.
    GameScene::topBar->coinsDisplay = 399;
    for (const bool withStars : {false, true}) {
        press(store, first, withStars);
        game().advanceSeconds(0.4);
        EXPECT_EQ(openIds(), (std::vector<std::string>{"store", "no-money"})) << withStars;
        // The back key takes off the topmost popup, so the store remains for the next round.
        game().back();
        game().advanceSeconds(0.2);
        EXPECT_EQ(openIds(), std::vector<std::string>{"store"});
    }
    // Stored coins below the shown ones decide too.
    GameScene::topBar->coinsDisplay = 1000;
    // Now the reverse: 1000 shown and 399 stored, one coin short of the price of 400.
    doc()["coins"] = 399;
    EXPECT_FALSE(first.buy(false));
    game().advanceSeconds(0.4);
    EXPECT_EQ(openIds(), (std::vector<std::string>{"store", "no-money"}));
    game().back();
    game().advanceSeconds(0.2);
    EXPECT_TRUE(charges.coins.empty());
    EXPECT_TRUE(charges.stars.empty());
    EXPECT_TRUE(eventsNamed("creature_bought").empty());

    // With the stored amount at 1000 again both amounts cover the price, and the press that failed
    // before goes through.
    doc()["coins"] = 1000;
    press(store, first, false);
    expectCharged(charges.coins, {400});
    EXPECT_FALSE(isGreyed(*first.buyWithCoinsClickable)) << "460 coins needed, 600 held";
    press(store, first, false);
    // The list is not cleared between the two presses, so it holds both charges: 1000 - 400 = 600,
    // then 600 - 460 = 140.
    expectCharged(charges.coins, {400, 459.99999999999994});
    EXPECT_TRUE(isGreyed(*first.buyWithCoinsClickable)) << "529 coins needed, 140 held";
}

TEST_F(CreaturesStoreTest, TheStoreSellsTheLevelsMasteredUpToTheLastWorldsBound) {
    struct Case {
        int reached;
        std::size_t items;
    };
    // At most four levels are held back, and level 0 is on sale from the start. Reaching 5 gives
    // levels 0 and 1, so two items; 12 gives 0 to 8, so nine; 71 gives 0 to 67, so 68. Reaching 80
    // would give 77 items, but the list ends at 72, whose last level is 71.
    const Case cases[] = {{0, 1}, {4, 1}, {5, 2}, {12, 9}, {71, 68}, {80, 72}};
    CreaturesStore& store = play(0, 0, 0);
    for (const Case& c : cases) {
        GameContext::maxCreatureLevelReached.set(c.reached);
        // The same store is rebuilt for each case, so items left over from the case before would
        // show up in the count.
        store.reloadItems();
        EXPECT_EQ(store.items.size(), c.items) << c.reached;
        // Items stand in order of level without gaps, which is why other tests can use a level as
        // an index into the list.
        for (std::size_t k = 0; k < store.items.size(); ++k)
            ASSERT_EQ(store.items[k]->level, static_cast<int>(k));
        EXPECT_NEAR(store.unknownItem->y.get() - store.items.back()->y.get(),
                    static_cast<float>(257 * Consts::SIZE_MULTIPLIER), 0.01f)
            << "the teaser stands right after the last item";
    }
    // 80 - 4 = 76: this value is not cut down to the last item's level, 71.
    EXPECT_EQ(store.maxCreatureLevelInStore, 76);
    EXPECT_EQ(text(store.unknownItem->textName), "?");
    EXPECT_TRUE(isGreyed(*store.unknownItem->buyWithCoinsClickable));
    // The teaser refuses a direct purchase too, not just a press on its greyed button.
    EXPECT_FALSE(store.unknownItem->buy(false));
}

TEST_F(CreaturesStoreTest, TheListOpensAtItsEndAndScrollsByDragging) {
    CreaturesStore& store = play(30, 0, 0);
    openStore();
    // The checks below need a list longer than its view; at 30 levels reached it holds 27 items.
    ASSERT_GT(store.scrollMaxY, 0);
    // The scroller's anchor is the scroll offset: 0 shows the top of the list and scrollMaxY its
    // end.
    EXPECT_FLOAT_EQ(store.scrollerSprite->anchorY.get(), store.scrollMaxY) << "opened at the end";
    EXPECT_TRUE(store.scrollImage->visible());
    EXPECT_FALSE(store.items[0]->visible()) << "far above the view";
    EXPECT_TRUE(store.items.back()->visible());
    screenshot("creatures_store_end.png");

    // A finger moving down pulls the content down: the offset falls by the distance in layout units.
    const engine::Vec2 from = toDesign(store.items.back()->localToView({10, 10}));
    // Noted before the drag, because the offset starts at its maximum and the test measures how
    // far it falls.
    const float before = store.scrollerSprite->anchorY.get();
    game().drag(from, {from.x, from.y + 100}, 4);
    const float moved = before - store.scrollerSprite->anchorY.get();
    // The finger moves 100 design units. The difference of two toView points gives the view length
    // of one such unit, and dividing by the layout scale turns it into the units of the offset.
    EXPECT_NEAR(moved,
                100 * static_cast<float>(game().toView({0, 1}).y - game().toView({0, 0}).y) /
                    static_cast<float>(Main::scale),
                1.0f);
    // The thumb leaves its lowest place as the list moves away from its end.
    EXPECT_LT(store.scrollImage->y.get(), store.scrollImageMaxY + store.displaySprite->y.get());

    // Far past either end the offset stops at the bounds.
    store.scrollTo(-500);
    // A request of -500 ends at 0, with the thumb at its upper bound and the first item in view.
    EXPECT_EQ(store.scrollerSprite->anchorY.get(), 0);
    EXPECT_FLOAT_EQ(store.scrollImage->y.get(), store.displaySprite->y.get() + store.scrollImageMinY);
    EXPECT_TRUE(store.items[0]->visible());
    EXPECT_FALSE(store.items.back()->visible());
    store.scrollTo(1e6f);
    // The upper end is held the same way, at scrollMaxY.
    EXPECT_EQ(store.scrollerSprite->anchorY.get(), store.scrollMaxY);
}

TEST_F(CreaturesStoreTest, AShortListHasNoThumbAndDoesNotScroll) {
    CreaturesStore& store = play(5, 0, 0);
    openStore();
    // Two items, levels 0 and 1, fit into the view, so there is no distance left to scroll.
    EXPECT_EQ(store.scrollMaxY, 0);
    EXPECT_FALSE(store.scrollImage->visible());
    const engine::Vec2 from = toDesign(store.items[0]->localToView({10, 10}));
    // An upward drag would raise the offset of a longer list; here both of its bounds are 0.
    game().drag(from, {from.x, from.y - 150}, 4);
    EXPECT_EQ(store.scrollerSprite->anchorY.get(), 0);
}

TEST_F(CreaturesStoreTest, TheBadgeShowsFromTheStartAboveLevelFourUntilTheStoreClosesAndOnEveryRise) {
    CreaturesStore& store = play(7, 1e6, 10);
    // The reference is kept for the whole test: the badge is shown and hidden but stays the same
    // entity.
    engine::Entity& badge = game().require("store_badge");
    EXPECT_TRUE(store.hasNewItem);
    EXPECT_TRUE(badge.sprite()->visible());

    openStore();
    closeStore(store);
    // Opening and closing the store is enough to clear the mark; nothing was bought.
    EXPECT_FALSE(store.hasNewItem);
    EXPECT_FALSE(badge.sprite()->visible());

    // Every rise of the highest level raises it again.
    GameContext::maxCreatureLevelReached.set(8);
    EXPECT_TRUE(badge.sprite()->visible());
    // 8 - 4 = 4, so a fifth item, level 4, joins the list.
    EXPECT_EQ(store.maxCreatureLevelInStore, 4);

    // A new item wears its own badge until its first purchase; the bar's badge stays until the store
    // closes.
    openStore();
    ASSERT_EQ(store.items.size(), 5u);
    // All five items are still unbought, so each one has a badge, the four older ones included.
    for (CreaturesStoreItem* item : store.items) ASSERT_NE(item->newBadge, nullptr) << item->level;
    // Levels 0 to 3 are bought with stars and level 4 with coins, which shows that either currency
    // removes an item's badge.
    for (int level = 0; level < 4; ++level) press(store, *store.items[static_cast<std::size_t>(level)], true);
    press(store, *store.items[4], false);
    for (CreaturesStoreItem* item : store.items) {
        EXPECT_EQ(item->newBadge, nullptr) << item->level;
        EXPECT_FALSE(item->isNewItem) << item->level;
    }
    // The badges are gone from the entity tree as well, not just from the items' pointers.
    EXPECT_EQ(game().find("store_item_badge"), nullptr);
    EXPECT_TRUE(badge.sprite()->visible());
    closeStore(store);
    EXPECT_FALSE(badge.sprite()->visible());

    // Nothing new any more: the new-item check keeps it hidden.
    store.checkHasNewItem();
    EXPECT_FALSE(store.hasNewItem);
}

TEST_F(CreaturesStoreTest, AtOrBelowLevelFourThereIsNoBadgeAndOnlyLevelZeroIsSold) {
    CreaturesStore& store = play(4, 1e6, 10);
    // The bar's badge and an item's badge follow different rules: at level 4 the bar shows none,
    // yet the single item wears one until it is bought.
    EXPECT_FALSE(store.hasNewItem);
    EXPECT_FALSE(game().require("store_badge").sprite()->visible());
    openStore();
    EXPECT_EQ(store.items.size(), 1u);
    EXPECT_NE(store.items[0]->newBadge, nullptr) << "never bought";
}

}  // namespace
}  // namespace plimora
