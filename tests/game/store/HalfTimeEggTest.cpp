// Faster eggs on the booted play scene: the purchase with coins or stars, its mark in the first world's
// record that shortens every egg interval, and the "half_time" offer with its three buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Button.h"
#include "common/Popup.h"
#include "common/PopupManager.h"
#include "engine/Entity.h"
#include "engine/ImageSprite.h"
#include "engine/TextSprite.h"
#include "game/ConfigValue.h"
#include "game/GameScene.h"
#include "game/Resources.h"
#include "game/store/HalfTimeEggPopup.h"
#include "game/store/HalfTimeEggPurchase.h"
#include "game/store/SpecialItemsFixture.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {
namespace {

using Json = platform::Json;
using Result = HalfTimeEggPurchase::Result;

// Checks the purchase of faster eggs directly through HalfTimeEggPurchase and then through the
// offer popup built on top of it. Funds are set through Resources, and the result is read back
// from the balances, the first world's record, the egg interval, the open popups and the reported
// events. For the popup, a callback records each press and makes the real purchase, and its answer
// decides whether the offer closes. The scene has to be started with play() before funds are set
// or a purchase is made.
class HalfTimeEggTest : public SpecialItemsFixture {
  protected:
    void setFunds(double coins, double stars) {
        Resources::coins.set(coins);
        Resources::stars.set(stars);
    }
    // Reads the raw mark in the record, so that it can be compared with what
    // HalfTimeEggPurchase::isBought() answers.
    bool bought() { return ConfigValue::isTrue(doc()["worlds"][0]["halfEggTime"]); }
};

TEST_F(HalfTimeEggTest, APurchaseChargesTheChosenCurrencyOnceAndShortensTheEggs) {
    struct Case {
        const char* what;
        bool useStars;
        double coins, stars;
        // The top bar shows less than is stored (an income tick not yet shown, a star still flying).
        double shownCoins, shownStars;
        Result result;
        double coinsAfter, starsAfter;
    };
    // The prices are 50 stars and 1,000,000 coins: 60 stars leave 10, and 1,500,000 coins leave
    // 500,000. The refused rows sit one below the price, at 49 and 999,999, or hold the full price
    // while the top bar shows less, which must refuse as well.
    const Case cases[] = {
        {"stars", true, 0, 60, 0, 60, Result::Bought, 0, 10},
        {"coins", false, 1'500'000, 0, 1'500'000, 0, Result::Bought, 500'000, 0},
        {"too few stars", true, 5'000'000, 49, 5'000'000, 49, Result::NotEnoughFunds, 5'000'000, 49},
        {"too few coins", false, 999'999, 500, 999'999, 500, Result::NotEnoughFunds, 999'999, 500},
        {"stored coins, fewer shown", false, 1'000'000, 0, 10, 0, Result::NotEnoughFunds, 1'000'000, 0},
        {"stored stars, fewer shown", true, 0, 50, 0, 49, Result::NotEnoughFunds, 0, 50},
    };
    // The scene is started once for all rows, so popups from refused rows stay open and add up.
    play();
    std::size_t refusals = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null mark counts as not bought, which lets each row buy afresh.
        doc()["worlds"][0]["halfEggTime"] = nullptr;
        setFunds(c.coins, c.stars);
        // Set after the funds, so that the shown amounts of the row are the ones in place when
        // buy() runs.
        GameScene::topBar->coinsDisplay = c.shownCoins;
        GameScene::topBar->starsDisplay = c.shownStars;
        events.clear();
        EXPECT_EQ(HalfTimeEggPurchase::buy(c.useStars), c.result);
        EXPECT_EQ(Resources::coins.get(), c.coinsAfter);
        EXPECT_EQ(Resources::stars.get(), c.starsAfter);
        const bool ok = c.result == Result::Bought;
        EXPECT_EQ(bought(), ok);
        EXPECT_EQ(HalfTimeEggPurchase::isBought(), ok);
        // The purchase halves the interval from 10 s to 5 s.
        EXPECT_EQ(GameScene::getEggTimeSec(1), ok ? 5 : 10);
        // Each refusal pushes one more not-enough-stars popup.
        if (!ok) ++refusals;
        // Builds a list with one id for each refusal so far: empty after the two purchases, then
        // growing to four by the last row.
        EXPECT_EQ(openIds(), std::vector<std::string>(refusals, "no-money"));
        if (ok) {
            // One snapshot is used for the mark and both balances, so they are known to have been
            // saved together.
            const Json stored = boot_->storedDocument();
            EXPECT_EQ(stored["worlds"][0]["halfEggTime"], true) << "saved with its payment";
            EXPECT_EQ(stored["stars"], c.starsAfter);
            EXPECT_EQ(stored["coins"], c.coinsAfter);
            ASSERT_EQ(eventsNamed("half_time_eggs_bought").size(), 1u);
            EXPECT_EQ(
                eventsNamed("half_time_eggs_bought")[0],
                (Json{{"currency", c.useStars ? "stars" : "coins"}, {"price", c.useStars ? 50 : 1'000'000}}));
        } else {
            EXPECT_TRUE(eventsNamed("half_time_eggs_bought").empty());
        }
    }
}

TEST_F(HalfTimeEggTest, ASecondPurchaseChargesNothingAndTheWorldKeepsTheMark) {
    play();
    setFunds(5'000'000, 500);
    ASSERT_EQ(HalfTimeEggPurchase::buy(true), Result::Bought);
    EXPECT_EQ(HalfTimeEggPurchase::buy(true), Result::AlreadyBought);
    // The other currency is refused too, although the coins would cover the price: the mark is one
    // for both. Only the first 50 stars are gone, leaving 450.
    EXPECT_EQ(HalfTimeEggPurchase::buy(false), Result::AlreadyBought);
    EXPECT_EQ(Resources::stars.get(), 450);
    EXPECT_EQ(Resources::coins.get(), 5'000'000);
    EXPECT_TRUE(openIds().empty());
    EXPECT_EQ(eventsNamed("half_time_eggs_bought").size(), 1u);

    // The shown world rewrites its record and keeps the mark; the eggs keep coming every 5 s.
    GameScene::currentWorld()->saveState();
    EXPECT_TRUE(bought());
    EXPECT_EQ(GameScene::getEggTimeSec(0), 5);
}

TEST_F(HalfTimeEggTest, ADocumentWithoutAFirstWorldRecordGetsOneForTheMark) {
    play();
    // Emptied after the scene has started, so the purchase itself must create record 0 to hold its
    // mark.
    doc()["worlds"] = Json::array();
    setFunds(0, 50);
    ASSERT_EQ(HalfTimeEggPurchase::buy(true), Result::Bought);
    EXPECT_TRUE(HalfTimeEggPurchase::isBought());
    // The new record has the creatures list of a normal world record and not just the mark.
    EXPECT_TRUE(doc()["worlds"][0]["creatures"].is_array());
}

// The offer over two stand-ins of the store item's buy buttons.
class HalfTimeEggPopupTest : public HalfTimeEggTest {
  protected:
    // The entity is kept in buttons_, which owns it for the rest of the test. The returned
    // reference stays valid when a second button is added, because the vector holds pointers and
    // not the entities themselves.
    Button& itemButton(const char* picture) {
        auto entity = engine::Entity::create(picture);
        auto& button = entity->emplace<Button>(GameContext::atlas->getTexture(picture));
        buttons_.push_back(std::move(entity));
        return button;
    }
    Popup& showOffer(const Button& coin, const Button& star) {
        // Answers true only for a completed purchase; on false the offer stays open for another
        // try.
        auto entity = HalfTimeEggPopup::build(coin, star, [this](bool useStars) {
            clicks.push_back(useStars);
            return HalfTimeEggPurchase::buy(useStars) == Result::Bought;
        });
        EXPECT_NE(entity, nullptr);
        // The reference is taken before the entity is moved into the popup manager, since the
        // local pointer no longer holds it afterwards.
        Popup& popup = *entity->get<Popup>();
        PopupManager::instance()->show(std::move(entity));
        game().advanceSeconds(0.5);
        return popup;
    }
    engine::ImageSprite& offerButton(const char* name) {
        return *dynamic_cast<engine::ImageSprite*>(game().require(name).sprite());
    }
    std::string priceOf(const char* name) {
        return dynamic_cast<engine::TextSprite*>(game().require(std::string(name) + "_price").sprite())
            ->text();
    }
    // Finds the picture's name by comparing the button's texture with the atlas textures of the
    // known pictures, and gives "?" when none matches.
    std::string pictureOf(const char* name) {
        const engine::TexturePtr& t = offerButton(name).texture();
        for (const char* candidate :
             {"half_time_coin", "half_time_coin_pressed", "half_time_stars", "half_time_stars_pressed",
              "half_time_later", "half_time_later_pressed"})
            if (GameContext::atlas->getTexture(candidate) == t) return candidate;
        return "?";
    }

    // One entry for each press that reached the callback, true for stars and false for coins,
    // whether or not the purchase succeeded.
    std::vector<bool> clicks;
    std::vector<engine::EntityPtr> buttons_;
};

TEST_F(HalfTimeEggPopupTest, TheOfferShowsThePricesAndCloses150MsAfterABuyingPress) {
    play();
    setFunds(0, 80);
    showOffer(itemButton("shop_button_coins"), itemButton("shop_button_stars"));
    EXPECT_EQ(openIds(), std::vector<std::string>{"half_time"});
    EXPECT_EQ(priceOf("half_time_coin"), "1.0M");
    EXPECT_EQ(priceOf("half_time_stars"), "50");
    screenshot("half_time_offer.png");

    tapMiddle(offerButton("half_time_stars"));
    EXPECT_EQ(clicks, std::vector<bool>{true});
    EXPECT_EQ(pictureOf("half_time_stars"), "half_time_stars_pressed");
    EXPECT_EQ(Resources::stars.get(), 30);
    // At 100 ms the offer must still be open; the later 60 ms bring it to 160, just past the 150
    // ms delay, and the half second after that covers the closing.
    game().advanceTime(core::Milliseconds(100));
    EXPECT_EQ(openIds(), std::vector<std::string>{"half_time"});
    // A press on another button while the first is answered is not a second purchase.
    tapMiddle(offerButton("half_time_coin"));
    EXPECT_EQ(clicks, std::vector<bool>{true});
    game().advanceTime(core::Milliseconds(60));
    game().advanceSeconds(0.5);
    EXPECT_TRUE(openIds().empty());
    EXPECT_EQ(eventsNamed("half_time_eggs_bought").size(), 1u);
}

TEST_F(HalfTimeEggPopupTest, ATooPoorPressKeepsTheNotEnoughStarsPopupOpenOverTheOffer) {
    play();
    setFunds(10, 10);
    showOffer(itemButton("shop_button_coins"), itemButton("shop_button_stars"));
    tapMiddle(offerButton("half_time_coin"));
    game().advanceSeconds(0.5);
    // The list runs from the bottom popup to the top one, so the refusal lies over the offer.
    EXPECT_EQ(openIds(), (std::vector<std::string>{"half_time", "no-money"}))
        << "the offer stays under the not-enough-stars popup";
    EXPECT_EQ(pictureOf("half_time_coin"), "half_time_coin");
    EXPECT_EQ(Resources::coins.get(), 10);

    // Back on the offer after closing the not-enough-stars popup, the buttons still answer.
    PopupManager::current().back()->close();
    game().advanceSeconds(0.5);
    EXPECT_EQ(openIds(), std::vector<std::string>{"half_time"});
    // Only the stars are raised, to exactly the price, which is enough to buy.
    Resources::stars.set(50);
    tapMiddle(offerButton("half_time_stars"));
    game().advanceSeconds(0.5);
    EXPECT_TRUE(openIds().empty());
    EXPECT_EQ(clicks, (std::vector<bool>{false, true}));
    EXPECT_TRUE(HalfTimeEggPurchase::isBought());
}

TEST_F(HalfTimeEggPopupTest, LaterClosesWithoutBuyingAndGreyedItemButtonsStayDeaf) {
    play();
    setFunds(5'000'000, 500);
    Button& coin = itemButton("shop_button_coins");
    Button& star = itemButton("shop_button_stars");
    // The buttons are greyed before the offer is built, because the offer takes its look and its
    // deafness from them. The funds cover both prices, so nothing but the greying can stop the
    // presses.
    for (Button* b : {&coin, &star}) {
        b->setAlpha(0.5f);
        b->setPointerEnabled(false);
    }
    showOffer(coin, star);
    EXPECT_FLOAT_EQ(offerButton("half_time_coin").alpha, 0.5f);
    EXPECT_FLOAT_EQ(offerButton("half_time_stars").alpha, 0.5f);
    tapMiddle(offerButton("half_time_coin"));
    tapMiddle(offerButton("half_time_stars"));
    game().advanceSeconds(0.5);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(openIds(), std::vector<std::string>{"half_time"});

    // The later button still answers while both buying buttons are deaf, so the player can leave
    // the offer.
    tapMiddle(offerButton("half_time_later"));
    EXPECT_EQ(pictureOf("half_time_later"), "half_time_later_pressed");
    game().advanceSeconds(0.5);
    EXPECT_TRUE(openIds().empty());
    EXPECT_FALSE(HalfTimeEggPurchase::isBought());
    EXPECT_EQ(Resources::coins.get(), 5'000'000);
}

}  // namespace
}  // namespace plimora
