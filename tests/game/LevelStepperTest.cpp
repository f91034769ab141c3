// The player levels on the built-in table of levels: progress within a level, one level-up per gain
// with its event, save and rewards, the top level, jumps of several levels, and what init makes of the
// document it finds (a level past the table, a gift's jump, reveals a document lacks, a replaced one).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/GameContext.h"
#include "game/GameCoreFixture.h"
#include "game/LevelStepper.h"
#include "game/Resources.h"
#include "game/SuperCreature.h"

namespace plimora {
namespace {

using test::Json;

// Runs the stepper directly on the global game document and level table, without a booted game.
// All reported events are recorded, so a test whose preparation may report some clears the list
// before the step it checks.
class LevelStepperTest : public test::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        useBuiltInConfig();
        GameContext::gameState = GameContext::createDefaultGameState();
        GameContext::services.reportEvent = [this](const std::string& name, const Json& params) {
            events_.emplace_back(name, params);
        };
        // The super creatures come before the stepper, because LevelStepper::init() reveals those
        // that completed levels have earned.
        SuperCreature::init();
    }
    // Starts the stepper on a document at that level and experience.
    static void startAt(int level, double experience) {
        // Experience is a running total, not progress within the level: level 1 at 17.5 lies
        // between the totals 10 and 25. The values go straight into the document, and init() then
        // reads them.
        GameContext::gameState["level"] = level;
        GameContext::gameState["experience"] = experience;
        LevelStepper::init();
    }
    // Returns a reference into the live configuration, so assigning to it swaps the table the
    // stepper works with.
    static Json& levels() { return GameContext::gConfig()["levels"]; }
    // Builds one table entry. The threshold is the total experience at which this level is
    // completed, so a table normally rises from entry to entry.
    static Json level(double threshold, const std::string& reward = "", Json params = Json::array(),
                      int stars = 5) {
        return Json{{"experience_to_next_level", threshold},
                    {"rewardType", reward},
                    {"rewardParams", std::move(params)},
                    {"rewardStars", stars},
                    {"rewardText", ""}};
    }
    static Json textThreshold(const char* threshold) {
        Json entry = level(0);
        entry["experience_to_next_level"] = threshold;
        return entry;
    }
    static bool revealed(const std::string& id) { return SuperCreature::get(id)->isRevealed.get(); }
    int count(const std::string& name) const {
        return static_cast<int>(
            std::count_if(events_.begin(), events_.end(), [&](const auto& e) { return e.first == name; }));
    }

    std::vector<std::pair<std::string, Json>> events_;
};

TEST_F(LevelStepperTest, ProgressWithinALevelNeverDividesByZero) {
    struct Case {
        const char* what;
        Json table;  // null: the built-in one (thresholds 10, 25, 50 ...)
        int level;
        double experience;
        double progress;
    };
    // Progress is the part covered between the previous threshold and the level's own: (17.5 - 10)
    // / (25 - 10) = 0.5. A total below the start gives 0, and a span of zero, the top level or an
    // empty table gives 1. The text "10.9" is cut to 10, so 5 of 10 is 0.5; uncut it would be
    // about 0.46.
    const Case cases[] = {
        {"level 0 at 9 of 10", nullptr, 0, 9, 0.9},
        {"level 1 right at its start", nullptr, 1, 10, 0},
        {"level 1 half way from 10 to 25", nullptr, 1, 17.5, 0.5},
        {"the top level", nullptr, 59, 55000, 1},
        {"experience below the level's start", nullptr, 2, 3, 0},
        {"a first threshold of 0", Json::array({level(0), level(5)}), 0, 0, 1},
        {"thresholds that do not rise", Json::array({level(10), level(10), level(20)}), 1, 10, 1},
        {"thresholds as decimal texts, cut", Json::array({level(0), textThreshold("10.9"), level(20)}), 1, 5,
         0.5},
        {"no table at all", Json::array(), 0, 3, 1},
    };
    // A copy, not a reference, because the loop overwrites the table and later cases may need the
    // built-in one back.
    const Json builtIn = levels();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        levels() = c.table.is_null() ? builtIn : c.table;
        startAt(c.level, c.experience);
        const double progress = LevelStepper::experienceNeeded();
        EXPECT_TRUE(std::isfinite(progress));
        EXPECT_DOUBLE_EQ(progress, c.progress);
    }
}

TEST_F(LevelStepperTest, AGainReachingTheThresholdLevelsUpOnceReportsAndSavesTheOldExperience) {
    startAt(0, 9);
    std::vector<int> leveled;
    std::vector<double> changed;
    LevelStepper::leveledUp.connect([&](int index) { leveled.push_back(index); });
    LevelStepper::experienceChanged.connect([&](double value) { changed.push_back(value); });
    // Buying and activating moves the creature out of "ready", so that finding it ready after the
    // level-up means something.
    SuperCreature& sc = *SuperCreature::get("auto_merge");
    sc.buy();
    sc.activate();
    events_.clear();

    LevelStepper::addExperience(1);
    EXPECT_EQ(LevelStepper::currentIndex(), 1);
    EXPECT_EQ(GameContext::gameState["level"], 1);
    EXPECT_EQ(LevelStepper::experience(), 10);
    EXPECT_EQ(leveled, (std::vector<int>{1}));
    EXPECT_EQ(changed, (std::vector<double>{10}));
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0].first, "level_up");
    // The event names the completed level 0 and the experience before the gain, while the
    // leveledUp signal carries the new level 1.
    EXPECT_EQ(events_[0].second, (Json{{"level", 0}, {"experience", 9}, {"reward", ""}, {"stars", 5}}));
    // The saved pair is level 1 with experience 9, just below that level's start of 10. Progress
    // for such a pair is 0, not negative.
    EXPECT_EQ(stored()["experience"], 9) << "saved before the gain is stored";
    EXPECT_EQ(stored()["level"], 1);
    EXPECT_EQ(sc.status.get(), "ready") << "a level-up refills every super creature";

    // One gain gives at most one level, however far it reaches. The total 110 only leads to level
    // 2; the next gains, to 111 and 112, pass the thresholds 50 and 90 one at a time.
    LevelStepper::addExperience(100);  // 110 passes 25, 50 and 90
    EXPECT_EQ(LevelStepper::currentIndex(), 2);
    for (int expected : {3, 4}) {
        LevelStepper::addExperience(1);
        EXPECT_EQ(LevelStepper::currentIndex(), expected);
    }
    LevelStepper::addExperience(1);  // 113 is below 135
    EXPECT_EQ(LevelStepper::currentIndex(), 4);
    EXPECT_EQ(count("level_up"), 4);
    EXPECT_EQ(leveled, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(LevelStepperTest, AtTheTopLevelExperienceStopsAtTheThresholdItWasReachedWith) {
    startAt(58, 53000);
    LevelStepper::set_experience(53345);  // completes level 58: 59 is the top
    EXPECT_TRUE(LevelStepper::isTopLevel());
    EXPECT_EQ(LevelStepper::currentIndex(), 59);
    // There is no further level to earn, so the total stays where it was when the top was reached,
    // and progress reads as full.
    LevelStepper::set_experience(90000);
    EXPECT_EQ(LevelStepper::experience(), 53345);
    EXPECT_EQ(LevelStepper::currentIndex(), 59);
    EXPECT_EQ(LevelStepper::experienceNeeded(), 1);
    EXPECT_EQ(count("level_up"), 1);
}

TEST_F(LevelStepperTest, EachRewardTypeGivesItsReward) {
    struct Case {
        const char* what;
        Json completed;          // the level completed by the level-up
        const char* revealedId;  // or nullptr
        // -1 stands for a key that is missing from the document, matching the fallback given to
        // value() below. The first reward of its kind sets the key to 1.
        int cooldownLevel, durationLevel;
        Json eventType;  // null: no "type" in the event
    };
    // The event's type is the first reward parameter, passed on even where the reward itself does
    // nothing, as with "dragon" and 7.
    const Case cases[] = {
        {"a super creature", level(10, "getSuperPobbo", {"auto_merge"}), "auto_merge", -1, -1, "auto_merge"},
        {"a super creature no one has", level(10, "getSuperPobbo", {"dragon"}), nullptr, -1, -1, "dragon"},
        {"a shorter cooldown", level(10, "getSuperPobboCooldown"), nullptr, 1, -1, nullptr},
        {"a longer duration", level(10, "getSuperPobboDuration"), nullptr, -1, 1, nullptr},
        {"nothing", level(10), nullptr, -1, -1, nullptr},
        {"an unknown reward", level(10, "getUnicorn", {7}), nullptr, -1, -1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reveals and reward levels from one case would show up in the next, so creatures and
        // document start afresh each time.
        SuperCreature::reset();
        GameContext::gameState = GameContext::createDefaultGameState();
        SuperCreature::init();
        // Three entries keep level 1 below the top, so the level-up under test is an ordinary one.
        levels() = Json::array({c.completed, level(20), level(30)});
        events_.clear();
        startAt(0, 0);
        LevelStepper::set_experience(10);
        ASSERT_EQ(LevelStepper::currentIndex(), 1);
        for (const auto& sc : SuperCreature::creatures()) {
            // Checks every creature, not just the expected one, so a reward that reveals too many
            // also fails.
            EXPECT_EQ(sc->isRevealed.get(), c.revealedId && sc->id == c.revealedId) << sc->id;
        }
        const Json& doc = GameContext::gameState;
        EXPECT_EQ(doc.value("superPobboCooldownLevel", -1), c.cooldownLevel);
        EXPECT_EQ(doc.value("superPobboDurationLevel", -1), c.durationLevel);
        ASSERT_EQ(events_.size(), 1u);
        EXPECT_EQ(events_[0].second["reward"], c.completed["rewardType"]);
        if (c.eventType.is_null()) {
            EXPECT_FALSE(events_[0].second.contains("type"));
        } else {
            EXPECT_EQ(events_[0].second["type"], c.eventType);
        }
    }
}

TEST_F(LevelStepperTest, AJumpLevelsUpSilentlyAndLandsJustPastTheThreshold) {
    startAt(5, 190);
    int levelUps = 0;
    const Json before = stored();
    LevelStepper::leveledUp.connect([&](int) { ++levelUps; });
    // Going from 5 to 14 completes levels 5 to 13, which makes nine signals. Silent leaves out the
    // events and saves, but the signals and rewards still come.
    LevelStepper::goToLevel(14, true);
    EXPECT_EQ(LevelStepper::currentIndex(), 14);
    EXPECT_EQ(levelUps, 9);
    EXPECT_EQ(LevelStepper::experience(), 1241);
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(stored(), before) << "silent level-ups save nothing";
    EXPECT_EQ(GameContext::gameState["superCreatureCookingDT"],
              Json::array({2147483647, 2147483647, 2147483647, 2147483647, 2147483647}));
    // multiply_coins is the reward of level 5 and auto_merge that of level 9, both completed on
    // the way. shorter_present_time belongs to level 14, which is reached but not completed.
    EXPECT_TRUE(revealed("multiply_coins"));
    EXPECT_TRUE(revealed("auto_merge"));
    EXPECT_FALSE(revealed("shorter_present_time"));
    EXPECT_EQ(GameContext::gameState["stars"], 10);

    // A target at or below the current level changes neither level nor experience.
    for (int target : {14, 3}) {
        LevelStepper::goToLevel(target, false);
        EXPECT_EQ(LevelStepper::currentIndex(), 14);
        EXPECT_EQ(LevelStepper::experience(), 1241);
    }
}

TEST_F(LevelStepperTest, AJumpPastTheTableStopsAtTheLastLevelAndTakesStarsThroughTheCurrency) {
    levels() = Json::array({level(10, "", Json::array(), 4), level(20, "", Json::array(), 9),
                            level(30, "getSuperPobboCooldown", Json::array(), 100)});
    GameContext::gameState["stars"] = 30;
    // Loads the currency from the stars just written, so that document and currency start out
    // equal. The checks below expect them to stay equal.
    Resources::init();
    startAt(0, 0);
    // Level 12 does not exist, so the jump ends at index 2. It completes levels 0 and 1 and takes
    // their 4 and 9 stars, leaving 17 of 30; the 100 stars of the last level are not touched.
    LevelStepper::goToLevel(12, false);
    EXPECT_EQ(LevelStepper::currentIndex(), 2);
    EXPECT_EQ(LevelStepper::experience(), 20) << "the top level keeps the threshold it was reached with";
    EXPECT_FALSE(GameContext::gameState.contains("superPobboCooldownLevel"))
        << "the top level is never completed by a jump";
    EXPECT_EQ(GameContext::gameState["stars"], 30 - 4 - 9);
    EXPECT_EQ(Resources::stars.get(), 30 - 4 - 9);

    // The two completed levels cost 40 + 5 = 45 stars, more than the 30 at hand, so the amount
    // stops at zero.
    levels() = Json::array({level(10, "", Json::array(), 40), level(20), level(30)});
    GameContext::gameState["stars"] = 30;
    Resources::init();
    startAt(0, 0);
    LevelStepper::goToLevel(2, false);
    EXPECT_EQ(GameContext::gameState["stars"], 0) << "never below zero";
    EXPECT_EQ(Resources::stars.get(), 0);
}

TEST_F(LevelStepperTest, InitTakesTheDocumentAsItStands) {
    struct Case {
        const char* what;
        Json level;
        int forceLevelUp;
        int expected;
    };
    // A number outside the table is brought to the nearest end, even 1e300, which does not fit an
    // int. Text is read as a number if it is one and counts as 0 otherwise. The gift's jump
    // applies only when it leads higher, and -1 means there is none.
    const Case cases[] = {
        {"a level past the table is lowered and written back", 75, -1, 59},
        {"a negative level", -3, -1, 0},
        {"a level no int holds", 1e300, -1, 59},
        {"a level that is no number", "tenth", -1, 0},
        {"a level as decimal text", "10", -1, 10},
        {"the gift's jump", 2, 14, 14},
        {"a gift's jump never lowers", 20, 14, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SuperCreature::reset();
        GameContext::gameState = GameContext::createDefaultGameState();
        SuperCreature::init();
        GameContext::gameState["level"] = c.level;
        GameContext::forceLevelUp = c.forceLevelUp;
        LevelStepper::init();
        EXPECT_EQ(LevelStepper::currentIndex(), c.expected);
        // The document gets the level in use as a number, so the text "10" has become 10.
        EXPECT_EQ(GameContext::gameState["level"], c.expected);
        EXPECT_EQ(GameContext::forceLevelUp, -1) << "the gift's jump is taken once";
        // Every completed level whose reward reveals a super creature has revealed it.
        EXPECT_EQ(revealed("shorter_eggs_time"), c.expected > 2);
        EXPECT_EQ(revealed("multiply_coins"), c.expected > 5);
        EXPECT_EQ(revealed("auto_merge"), c.expected > 9);
        EXPECT_EQ(revealed("shorter_present_time"), c.expected > 14);
        EXPECT_EQ(revealed("higher_creatures_in_eggs"), c.expected > 20);
    }
}

TEST_F(LevelStepperTest, ASecondInitReadsAReplacedDocumentAndAddsExperienceOnce) {
    startAt(3, 60);
    std::vector<int> leveled;
    // Connected before the second init(), so this also shows that starting again keeps the
    // connections of others.
    LevelStepper::leveledUp.connect([&](int index) { leveled.push_back(index); });

    Json restored = GameContext::createDefaultGameState();
    restored["level"] = 7;
    restored["experience"] = 300;
    GameContext::gameState = restored;
    GameContext::forceLevelUp = -1;
    SuperCreature::init();
    LevelStepper::init();
    EXPECT_EQ(LevelStepper::currentIndex(), 7);
    // Level 7 runs from 260 to 350, so a total of 300 is 40 of 90.
    EXPECT_DOUBLE_EQ(LevelStepper::experienceNeeded(), 40.0 / 90);
    EXPECT_TRUE(revealed("multiply_coins")) << "the replaced document gets its reveals too";

    LevelStepper::addExperience(1);
    // If the second init() had added its own listener a second time, this gain would count twice
    // and give 302.
    EXPECT_EQ(LevelStepper::experience(), 301);
    // 301 + 49 = 350 reaches the threshold of level 7 exactly.
    LevelStepper::addExperience(49);
    EXPECT_EQ(leveled, (std::vector<int>{8})) << "one listener, one level-up";
    EXPECT_EQ(count("level_up"), 1);
}

}  // namespace
}  // namespace plimora
