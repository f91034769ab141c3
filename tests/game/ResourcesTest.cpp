/*
 * Checks the player's coins, stars and coins per second: how they load from the stored document,
 * how a change travels on, and when a payment or credit is taken. Loading copies the document into
 * observable values without writing back; a real change then goes to both the document and the top
 * bar, if one is attached. A recording bar stands in for the real one and shows which calls
 * arrived. Spending compares the balance with the stored and the shown amount, and the income
 * tests build worlds by hand and recalculate the rate from them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "core/Log.h"
#include "game/CurrencyDisplay.h"
#include "game/GameCoreFixture.h"
#include "game/Resources.h"

namespace plimora {
namespace {

using test::Json;

// Keeps each value it is given, so a test can see both how often and with what it was called. As
// the shown amount it answers with the last value received, or with the preset one as long as none
// has come.
struct RecordingTopBar : CurrencyDisplay {
    void setCoinsDisplay(double value) override { coins.push_back(value); }
    void setStarsDisplay(double value) override { stars.push_back(value); }
    void updateText() override { ++texts; }
    [[nodiscard]] double coinsShown() const override { return coins.empty() ? shownCoins : coins.back(); }
    [[nodiscard]] double starsShown() const override { return stars.empty() ? shownStars : stars.back(); }
    double shownCoins = 0;
    double shownStars = 0;
    std::vector<double> coins;
    std::vector<double> stars;
    int texts = 0;
};

// Gives each test the built-in configuration and a new player's document.
class ResourcesTest : public test::GameCoreTest {
  protected:
    // The configuration is loaded before the default document is made, so the document is created
    // with the built-in settings in place.
    void SetUp() override {
        GameCoreTest::SetUp();
        useBuiltInConfig();
        GameContext::gameState = GameContext::createDefaultGameState();
    }
    // Takes the level as a raw document value, so that text, null or a negative number can be
    // stored as well.
    static Json creature(Json level) {
        return Json{{"pos_x", 0.5}, {"pos_y", 0.5}, {"level", std::move(level)}};
    }
    static void setWorlds(const Json& worlds) { GameContext::gameState["worlds"] = worlds; }
    // The multiply-coins super creature, bought and running, with that modifier at every level.
    static void runMultiplyCoins(double modifier) {
        // The modifier is written to every level, so the result does not depend on which level the
        // creature's record holds.
        for (Json& entry : GameContext::gSuperCreaturesConfig())
            if (entry["id"] == Consts::SUPER_CREATURE_MULTIPLY_COINS)
                for (Json& level : entry["levels"]) level["modifier"] = modifier;
        for (Json& record : GameContext::gameState["superCreatures"]) {
            if (record["id"] != Consts::SUPER_CREATURE_MULTIPLY_COINS) continue;
            record["status"] = "active";
            record["current_fill"] = 0.5;
            record["is_bought"] = true;
            record["is_revealed"] = true;
        }
        // Runs after both the configuration and the record have been edited, so that the creatures
        // are set up from the new values; the assertion after it confirms that this one is active.
        SuperCreature::init();
        ASSERT_TRUE(SuperCreature::isActive(Consts::SUPER_CREATURE_MULTIPLY_COINS));
    }
};

TEST_F(ResourcesTest, NewPlayerStartsWithZeroCoinsTenStarsAndNoIncome) {
    Resources::init();
    EXPECT_EQ(Resources::coins.get(), 0);
    EXPECT_EQ(Resources::stars.get(), 10);
    EXPECT_EQ(Resources::coinsPerSec.get(), 0);
}

// The stored 12 is an integer, but a balance is held as a floating-point number. Had loading
// written it back, the document's type would have changed, even though the value would compare
// equal.
TEST_F(ResourcesTest, LoadingWritesNothingBack) {
    GameContext::gameState["coins"] = 12;  // an integer in the document
    RecordingTopBar bar;
    Resources::topBar = &bar;
    Resources::init();
    EXPECT_TRUE(GameContext::gameState["coins"].is_number_integer());
    EXPECT_TRUE(bar.coins.empty());
}

TEST_F(ResourcesTest, ChangesWriteThroughToTheDocumentAndTheTopBarOnlyOnRealChange) {
    RecordingTopBar bar;
    Resources::topBar = &bar;
    Resources::init();
    // Loading may rewrite the texts itself, so the later counts are taken relative to this one.
    const int textsAfterInit = bar.texts;
    Resources::coins.set(150.5);
    Resources::stars.set(3);
    EXPECT_EQ(GameContext::gameState["coins"], 150.5);
    EXPECT_EQ(GameContext::gameState["stars"], 3);
    EXPECT_EQ(bar.coins, (std::vector<double>{150.5}));
    EXPECT_EQ(bar.stars, (std::vector<double>{3}));
    EXPECT_EQ(bar.texts, textsAfterInit + 2);

    // A different number is planted in the document as a marker: if setting the unchanged 150.5
    // wrote anything, the 1 would be gone.
    GameContext::gameState["coins"] = 1;  // someone else wrote the document
    Resources::coins.set(150.5);
    EXPECT_EQ(GameContext::gameState["coins"], 1) << "setting the same value writes nothing";
    EXPECT_EQ(bar.coins.size(), 1u);
    EXPECT_EQ(bar.texts, textsAfterInit + 2);
}

// With no bar attached the change must still reach the document: a new player's 0 coins become 5.
TEST_F(ResourcesTest, WithoutATopBarOnlyTheDocumentChanges) {
    Resources::init();
    Resources::coins.set(Resources::coins.get() + 5);
    EXPECT_EQ(GameContext::gameState["coins"], 5);
}

// A second loading must not add a second set of listeners. If it did, setting 41 would reach the
// bar twice and the list would hold two entries.
TEST_F(ResourcesTest, InitialisingTwiceConnectsTheListenersOnce) {
    RecordingTopBar bar;
    Resources::topBar = &bar;
    Resources::init();
    GameContext::gameState["coins"] = 40;
    Resources::init();  // a second play scene in the same run reloads from the document
    EXPECT_EQ(Resources::coins.get(), 40);
    EXPECT_TRUE(bar.coins.empty()) << "reloading writes nothing back";
    Resources::coins.set(41);
    EXPECT_EQ(bar.coins, (std::vector<double>{41}));
}

// Text, null, a boolean and a list all count as damaged. Each reads as 0 and logs an error that
// names the key.
TEST_F(ResourcesTest, StoredAmountThatIsNotANumberReadsAsZero) {
    const Json values[] = {"lots", nullptr, true, Json::array()};
    for (const auto& value : values) {
        GameContext::gameState["coins"] = value;
        core::LogCapture log;
        Resources::init();
        EXPECT_EQ(Resources::coins.get(), 0) << value.dump();
        EXPECT_TRUE(log.contains("\"coins\"", core::LogLevel::Error)) << value.dump();
    }
}

// A payment goes through when the price is a finite amount of at least 0 and is covered by the
// balance, the document's copy and, where there is a bar, the count it shows.
TEST_F(ResourcesTest, PayingTakesOnlyWhatEveryCopyOfTheBalanceCovers) {
    using Currency = Resources::Currency;
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        Currency currency;
        double balance;
        Json stored;                  // the document's copy
        std::optional<double> shown;  // the top bar's count; none without a top bar
        double price;
        bool paid;
        bool logged;
    };
    // With 1000 coins held and stored but 399 shown, a price of 400 is refused; so are 50 stars
    // when the document holds 49. Being short is an ordinary refusal without a log entry, while a
    // negative, not-a-number or infinite price is logged as an error. A price of 0 is paid even
    // from an empty balance.
    const Case cases[] = {
        {"enough coins", Currency::Coins, 500.5, 500.5, 500.5, 400, true, false},
        {"exactly enough stars", Currency::Stars, 50, 50, 50, 50, true, false},
        {"short by a fraction", Currency::Coins, 399.99, 399.99, 399.99, 400, false, false},
        {"without a top bar", Currency::Stars, 5, 5, std::nullopt, 5, true, false},
        {"shown fewer than stored", Currency::Coins, 1000, 1000, 399, 400, false, false},
        {"stored fewer than shown", Currency::Stars, 60, 49, 60, 50, false, false},
        {"stored copy damaged", Currency::Stars, 60, "lots", 60, 1, false, false},
        {"free", Currency::Stars, 0, 0, 0, 0, true, false},
        {"negative price", Currency::Stars, 10, 10, 10, -5, false, true},
        {"price not a number", Currency::Coins, 10, 10, 10, kNaN, false, true},
        {"infinite price", Currency::Coins, 1e300, 1e300, 1e300, kInf, false, true},
    };
    Resources::init();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& balance = c.currency == Currency::Coins ? Resources::coins : Resources::stars;
        const char* key = c.currency == Currency::Coins ? "coins" : "stars";
        // The order builds the disagreement between the copies. Setting the balance also writes
        // the document, so the stored copy is replaced afterwards, and the bar is attached last so
        // that it still answers with its preset count.
        Resources::topBar = nullptr;
        balance.set(c.balance);
        GameContext::gameState[key] = c.stored;
        RecordingTopBar bar;
        if (c.shown) {
            bar.shownCoins = bar.shownStars = *c.shown;
            Resources::topBar = &bar;
        }
        core::LogCapture log;
        // Asked before the payment, because a successful payment lowers the balance that this
        // answer depends on.
        EXPECT_EQ(Resources::canAfford(c.currency, c.price), c.paid);
        EXPECT_EQ(Resources::trySpend(c.currency, c.price), c.paid);
        EXPECT_DOUBLE_EQ(balance.get(), c.paid ? c.balance - c.price : c.balance);
        EXPECT_EQ(log.contains("refused", core::LogLevel::Error), c.logged);
        // The bar lives just for this round, so the pointer is dropped before the bar is
        // destroyed.
        Resources::topBar = nullptr;
    }
}

// Credits start from a new player's amounts: 0 coins become 0.2 and 10 stars become 15. A
// negative, not-a-number or infinite credit is logged and leaves the 15 stars as they were.
TEST_F(ResourcesTest, CreditsAddToTheBalanceAndRefuseWhatIsNoAmount) {
    using Currency = Resources::Currency;
    RecordingTopBar bar;
    Resources::topBar = &bar;
    Resources::init();
    Resources::credit(Currency::Coins, 0.2);
    Resources::credit(Currency::Stars, 5);
    EXPECT_DOUBLE_EQ(Resources::coins.get(), 0.2);
    EXPECT_EQ(GameContext::gameState["stars"], 15);
    EXPECT_EQ(bar.stars, (std::vector<double>{15}));
    for (const double bad :
         {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        core::LogCapture log;
        Resources::credit(Currency::Stars, bad);
        EXPECT_EQ(Resources::stars.get(), 15) << bad;
        EXPECT_TRUE(log.contains("refused", core::LogLevel::Error)) << bad;
    }
}

// The rate sums the passive income of the creatures in every world, then applies the running
// creature's modifier.
TEST_F(ResourcesTest, IncomeRate) {
    struct Case {
        const char* name;
        Json worlds;
        double multiplier;
        double rate;
    };
    // A level 0 creature earns 0.2 and a level 1 creature 0.82, together 1.02. The modifier counts
    // by its whole part: 2.5 gives 2.04, while 1.5 changes nothing. A level written as text is
    // read as its number, and a creature without a usable level adds nothing.
    const Case cases[] = {
        {"two creatures", Json::array({Json{{"creatures", Json::array({creature(0), creature(1)})}}}), 1,
         1.02},
        {"modifier 2.5 doubles", Json::array({Json{{"creatures", Json::array({creature(0), creature(1)})}}}),
         2.5, 2.04},
        {"modifier 3 triples", Json::array({Json{{"creatures", Json::array({creature(0)})}}}), 3,
         0.6000000000000001},
        {"modifier 1.5 leaves", Json::array({Json{{"creatures", Json::array({creature(0)})}}}), 1.5, 0.2},
        {"several worlds",
         Json::array({Json{{"creatures", Json::array({creature(0)})}}, Json{{"eggs", Json::array({1})}},
                      Json{{"creatures", Json::array({creature(1)})}}}),
         1, 1.02},
        {"level as text", Json::array({Json{{"creatures", Json::array({creature("1")})}}}), 1, 0.82},
        {"beyond the list", Json::array({Json{{"creatures", Json::array({creature(500)})}}}), 1, 0},
        {"invalid levels",
         Json::array({Json{{"creatures", Json::array({creature(-1), creature("x"), creature(nullptr),
                                                      Json{{"pos_x", 1}}, 5, creature(0)})}}}),
         1, 0.2},
        {"broken worlds", Json::array({nullptr, 3, Json{{"creatures", "x"}}}), 1, 0},
    };
    // A level past the end of the list earns what the last creature does. That income is read from
    // the configuration, so the row for level 500 needs no number of its own.
    const double lastIncome = GameContext::gCreaturesConfig().back()["base_income_passive"].get<double>();
    for (const auto& c : cases) {
        setWorlds(c.worlds);
        runMultiplyCoins(c.multiplier);
        Resources::recalculateCoinsPerSec();
        const double expected = std::string(c.name) == "beyond the list" ? lastIncome : c.rate;
        EXPECT_DOUBLE_EQ(Resources::coinsPerSec.get(), expected) << c.name;
    }
}

// The rate is part of the bar's texts, so a new rate asks for one rewrite, and recalculating to
// the same rate asks for none.
TEST_F(ResourcesTest, RateChangeRewritesTheTopBarTexts) {
    RecordingTopBar bar;
    Resources::topBar = &bar;
    Resources::init();
    const int before = bar.texts;
    setWorlds(Json::array({Json{{"creatures", Json::array({creature(0)})}}}));
    Resources::recalculateCoinsPerSec();
    EXPECT_EQ(bar.texts, before + 1);
    Resources::recalculateCoinsPerSec();
    EXPECT_EQ(bar.texts, before + 1) << "same rate, no rewrite";
}

// With no creatures configured there is not even a last entry to fall back on, so a stored level 0
// creature has to earn 0.
TEST_F(ResourcesTest, EmptyCreatureListEarnsNothing) {
    GameContext::setConfig(Json{{"creatures", Json::array()}});
    setWorlds(Json::array({Json{{"creatures", Json::array({creature(0)})}}}));
    Resources::recalculateCoinsPerSec();
    EXPECT_EQ(Resources::coinsPerSec.get(), 0);
}

}  // namespace
}  // namespace plimora
