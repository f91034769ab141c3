// Super creatures on the built-in configuration: the registry's order, the life of one super creature
// from reveal to recharge with its events and record, restored phases that end on the second their
// fill promises, refills and upgrades, the modifiers the rest of the game reads, damaged records, and a
// shown world that reaches them and the player levels through its hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/Creature.h"
#include "game/CreatureEgg.h"
#include "game/GameContext.h"
#include "game/GameCoreFixture.h"
#include "game/LevelStepper.h"
#include "game/Resources.h"
#include "game/SuperCreature.h"
#include "game/World.h"
#include "support/game/GameBootTest.h"

namespace plimora {
namespace {

using test::Json;

// Gives each test the built-in configuration and a new default game document, and records reported
// events instead of sending them. The helpers hand out references into the live configuration and
// document, so a test can change either one before calling SuperCreature::init.
class SuperCreatureTest : public test::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        useBuiltInConfig();
        GameContext::gameState = GameContext::createDefaultGameState();
        GameContext::services.reportEvent = [this](const std::string& name, const Json& params) {
            events_.emplace_back(name, params);
        };
    }

    // The reference points into the configuration itself, so writing through it changes what the
    // next init reads. An unknown id throws, which ends the test with the name in the message.
    static Json& configOf(const std::string& id) {
        for (auto& entry : GameContext::gSuperCreaturesConfig()) {
            if (entry["id"] == id) return entry;
        }
        throw std::runtime_error("no configured super creature " + id);
    }
    // Every level of that super creature gets the duration and cooldown.
    static void setTimes(const std::string& id, double duration, double cooldown) {
        for (auto& level : configOf(id)["levels"]) {
            level["duration"] = duration;
            level["cooldown"] = cooldown;
        }
    }
    // Looks the record up anew on each call. A reference kept from it ends when gameState is
    // replaced, so tests fetch it again after such a change.
    static Json& recordOf(const std::string& id) {
        for (auto& record : GameContext::gameState["superCreatures"]) {
            if (record["id"] == id) return record;
        }
        throw std::runtime_error("no record of " + id);
    }
    // Turns the null that get gives for an unknown id into an exception, so tests can use the
    // result directly.
    static SuperCreature& creature(const std::string& id) {
        SuperCreature* sc = SuperCreature::get(id);
        if (!sc) throw std::runtime_error("no super creature " + id);
        return *sc;
    }
    // Writes the flags straight into the record and lets init read them, together with any level,
    // status or fill a test has put there before.
    static void buyAndInit(const std::string& id) {
        recordOf(id)["is_revealed"] = true;
        recordOf(id)["is_bought"] = true;
        SuperCreature::init();
    }
    // Calls of update(1) until the status leaves `phase` (at most `limit`).
    static int secondsUntilNot(SuperCreature& sc, const std::string& phase, int limit = 5000) {
        int n = 0;
        // Gives 0 if the status is already another one. The limit ends the loop if a phase never
        // does; it lies well above the longest phase used here, 1800 s.
        while (sc.status.get() == phase && n < limit) {
            sc.update(1);
            ++n;
        }
        return n;
    }
    std::vector<std::string> eventNames() const {
        std::vector<std::string> names;
        for (const auto& e : events_) names.push_back(e.first);
        return names;
    }

    std::vector<std::pair<std::string, Json>> events_;
};

// Order comes from the index values, not from the place in the list. The registry then numbers its
// creatures without gaps, so the configured index 10 ends up as 4.
TEST_F(SuperCreatureTest, TheRegistryFollowsTheConfiguredIndexWhateverTheListOrder) {
    Json& list = GameContext::gSuperCreaturesConfig();
    std::reverse(list.begin(), list.end());
    configOf("auto_merge")["index"] = "0";  // a number given as text, compared as a number
    configOf("higher_creatures_in_eggs")["index"] = 10;
    SuperCreature::init();

    std::vector<std::string> ids;
    for (const auto& sc : SuperCreature::creatures()) ids.push_back(sc->id);
    EXPECT_EQ(ids, (std::vector<std::string>{"auto_merge", "shorter_eggs_time", "shorter_present_time",
                                             "multiply_coins", "higher_creatures_in_eggs"}));
    for (std::size_t i = 0; i < SuperCreature::creatures().size(); ++i) {
        EXPECT_EQ(SuperCreature::creatures()[i]->index, static_cast<int>(i));
        // The sorted configurations must stay in step with the registry, as the same index is used
        // for both.
        EXPECT_EQ(SuperCreature::creaturesConfigsArray()[i]["id"], ids[i]);
    }
    // An id that is not configured is no error: it gives null, inactive and the caller's own
    // default.
    EXPECT_EQ(SuperCreature::get("no_such_one"), nullptr);
    EXPECT_FALSE(SuperCreature::isActive("no_such_one"));
    EXPECT_EQ(SuperCreature::getModifier("no_such_one", 7), 7);
}

// Follows one creature through a whole cycle in steps of one second. While it is active the fill
// falls from 1 to 0, and while it cooks the fill climbs back to 1.
TEST_F(SuperCreatureTest, ARevealedCreatureIsBoughtActivatedRunsCooksAndIsReadyAgain) {
    SuperCreature::init();
    SuperCreature& sc = creature("auto_merge");  // level 0: 30 s active, 1200 s cooking
    const int index = sc.index;
    std::vector<SuperCreature*> activated;
    sc.activated.connect([&](SuperCreature* which) { activated.push_back(which); });

    // Not bought yet, so neither the tick nor the activation may change the status or report an
    // event.
    sc.update(1);
    sc.activate();
    EXPECT_EQ(sc.status.get(), "ready") << "nothing runs before it is bought";
    EXPECT_TRUE(events_.empty());

    sc.reveal();
    sc.buy();
    EXPECT_EQ(recordOf("auto_merge")["is_revealed"], true);
    EXPECT_EQ(recordOf("auto_merge")["is_bought"], true);
    // Only the purchase is reported; revealing is written to the record without an event.
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0].first, "super_pobbo_bought");
    EXPECT_EQ(events_[0].second, (Json{{"super_pobbo_index", index}, {"type", "auto_merge"}, {"level", 0}}));

    // The counter is missing from a new document, so the first activation has to create it at 1.
    ASSERT_FALSE(GameContext::gameState.contains("superPobboActivationCount"));
    sc.activate();
    EXPECT_TRUE(sc.active());
    EXPECT_EQ(activated, (std::vector<SuperCreature*>{&sc}));
    EXPECT_EQ(events_.back().first, "super_pobbo_activated");
    EXPECT_EQ(events_.back().second,
              (Json{{"super_pobbo_index", index}, {"type", "auto_merge"}, {"level", 0}}));
    EXPECT_EQ(GameContext::gameState["superPobboActivationCount"], 1);
    // Activating auto_merge sets this value one above the interval and not to 0.
    EXPECT_EQ(GameContext::gameState["lastAutoMergeCreatureDT"], Consts::SECONDS_BETWEEN_AUTO_MERGES + 1);
    EXPECT_EQ(sc.activeSecondsLeft(), 30);

    sc.activate();
    EXPECT_EQ(activated.size(), 1u) << "a tap while it runs restarts nothing";
    EXPECT_EQ(GameContext::gameState["superPobboActivationCount"], 1);

    for (int s = 0; s < 10; ++s) sc.update(1);
    EXPECT_EQ(sc.activeSecondsLeft(), 20);
    // The record follows the run while it lasts: after 10 of 30 s it holds 20 / 30, which is what
    // a later start resumes from.
    EXPECT_DOUBLE_EQ(recordOf("auto_merge")["current_fill"].get<double>(), 20.0 / 30);
    EXPECT_EQ(recordOf("auto_merge")["status"], "active");
    // The 10 s above and these 20 make up the full 30, so no second is lost on the way.
    EXPECT_EQ(secondsUntilNot(sc, "active"), 20);
    EXPECT_TRUE(sc.cooking());
    // Cooking begins with an empty fill, and the full cooldown is still to come.
    EXPECT_EQ(sc.currentFill.get(), 0);
    EXPECT_EQ(sc.cookingSecondsLeft(), 1200);
    EXPECT_EQ(sc.activeSecondsLeft(), 0);

    EXPECT_EQ(secondsUntilNot(sc, "cooking"), 1200);
    EXPECT_EQ(sc.status.get(), "ready");
    EXPECT_EQ(sc.currentFill.get(), 1);
    // Comparing the whole record also catches a field that should not have been written.
    EXPECT_EQ(recordOf("auto_merge"), (Json{{"id", "auto_merge"},
                                            {"level", 0},
                                            {"current_fill", 1.0},
                                            {"status", "ready"},
                                            {"is_revealed", true},
                                            {"is_bought", true}}));
    // The change to cooking and the return to ready report nothing.
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"super_pobbo_bought", "super_pobbo_activated"}));
}

TEST_F(SuperCreatureTest, ARestoredPhaseEndsOnTheSecondItsFillGives) {
    struct Case {
        const char* what;
        const char* status;
        // An active phase has fill * duration seconds left, and a cooking one (1 - fill) *
        // cooldown. Cooking at 0.25 of 400 s therefore leaves 300.
        double fill, duration, cooldown;
        double secondsLeft;  // the countdown the texts show
        int seconds;         // calls of update(1) until the phase ends
        const char* next;
    };
    // Several rows give a product a hair beside a whole number. Rounding up would turn
    // 280.00000000000006 into 281 and rounding down would turn 1563.9999999999998 into 1563, each
    // a second off.
    const Case cases[] = {
        {"active at half of 60 s", "active", 0.5, 60, 1200, 30, 30, "cooking"},
        {"cooking at a quarter of 400 s", "cooking", 0.25, 400, 400, 300, 300, "ready"},
        {"cooking at 0.3 of 400 s (280.00000000000006 in doubles)", "cooking", 0.3, 60, 400, 280, 280,
         "ready"},
        {"active after 20 of 60 s (40.00000000000001 in doubles)", "active", 1 - 20.0 / 60, 60, 1200, 40, 40,
         "cooking"},
        {"cooking after 236 of 1800 s (1563.9999999999998)", "cooking", 236.0 / 1800, 60, 1800, 1564, 1564,
         "ready"},
        {"active with no fill left: cooking at the next second", "active", 0, 60, 1200, 0, 1, "cooking"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Instances outlive an init, so they are dropped here to keep one row's phase out of the
        // next.
        SuperCreature::reset();
        GameContext::gameState = GameContext::createDefaultGameState();
        // Both changes, to the configuration and to the record, have to be made before init, which
        // reads them.
        setTimes("multiply_coins", c.duration, c.cooldown);
        Json& record = recordOf("multiply_coins");
        record["status"] = c.status;
        record["current_fill"] = c.fill;
        buyAndInit("multiply_coins");
        SuperCreature& sc = creature("multiply_coins");
        const double shown =
            std::string(c.status) == "active" ? sc.activeSecondsLeft() : sc.cookingSecondsLeft();
        // Compared exactly, as the countdown must already be a whole number of seconds.
        EXPECT_EQ(shown, c.secondsLeft) << "the countdown text";
        // In the last row the countdown is 0, yet one call is needed, because a phase changes only
        // inside update.
        EXPECT_EQ(secondsUntilNot(sc, c.status), c.seconds);
        EXPECT_EQ(sc.status.get(), c.next);
    }
}

TEST_F(SuperCreatureTest, AReloadMidPhaseResumesWithoutLosingOrGainingASecond) {
    buyAndInit("shorter_eggs_time");  // level 0: 60 s active
    SuperCreature& sc = creature("shorter_eggs_time");
    sc.activate();
    // 20 of 60 s are used, so the record holds a fill of about two thirds. That is the value the
    // second init works from.
    for (int s = 0; s < 20; ++s) sc.update(1);
    // The play scene is built again on the same document (a late attribution answer).
    SuperCreature::init();
    // References and signal connections held by other code stay valid across an init because the
    // same object is used again.
    EXPECT_EQ(&creature("shorter_eggs_time"), &sc) << "instances live for the run";
    EXPECT_EQ(sc.activeSecondsLeft(), 40);
    EXPECT_EQ(secondsUntilNot(sc, "active"), 40);
}

// The first init binds the creature to one document and the second must take everything from
// another, without passing the loaded values off as changes made in play.
TEST_F(SuperCreatureTest, ASecondInitReadsAReplacedDocumentAndConnectsNothingTwice) {
    SuperCreature::init();
    SuperCreature& sc = creature("higher_creatures_in_eggs");
    int fillings = 0;
    sc.filling.connect([&](bool) { ++fillings; });

    Json restored = GameContext::createDefaultGameState();
    for (auto& record : restored["superCreatures"]) {
        if (record["id"] == "higher_creatures_in_eggs") {
            // Merges the new values into the default record and leaves its id alone.
            record.update(Json{{"level", 1},
                               {"is_revealed", true},
                               {"is_bought", true},
                               {"status", "cooking"},
                               {"current_fill", 0.5}});
        }
    }
    GameContext::gameState = restored;
    SuperCreature::init();
    EXPECT_EQ(&creature("higher_creatures_in_eggs"), &sc);
    EXPECT_EQ(sc.levelIndex.get(), 1);
    EXPECT_TRUE(sc.isBought.get());
    EXPECT_TRUE(sc.cooking());
    // The level went from 0 to 1 here, which would count as an upgrade if loading went the way of
    // levelUp.
    EXPECT_EQ(fillings, 0) << "loading a level is no upgrade";
    EXPECT_EQ(recordOf("higher_creatures_in_eggs")["current_fill"], 0.5) << "loading writes nothing back";

    sc.levelUp();
    EXPECT_EQ(fillings, 1);
    const auto names = eventNames();
    // Exactly one event after two inits: listeners connected a second time would report the
    // upgrade twice.
    EXPECT_EQ(std::count(names.begin(), names.end(), "super_pobbo_level_up"), 1);
    EXPECT_EQ(recordOf("higher_creatures_in_eggs")["level"], 2);
    // The upgrade ended the cooking that was loaded, and the record shows it.
    EXPECT_EQ(recordOf("higher_creatures_in_eggs")["status"], "ready");
}

TEST_F(SuperCreatureTest, AnUpgradeOrARefillEndsAnyPhaseAtOnce) {
    buyAndInit("multiply_coins");
    SuperCreature& sc = creature("multiply_coins");
    std::vector<bool> fillings;
    sc.filling.connect([&](bool animated) { fillings.push_back(animated); });

    // Puts the creature in the middle of its active phase, so the upgrade has something to break
    // off.
    sc.activate();
    sc.update(1);
    sc.levelUp();
    EXPECT_EQ(sc.status.get(), "ready");
    EXPECT_EQ(sc.currentFill.get(), 1);
    EXPECT_EQ(fillings, (std::vector<bool>{true}));
    EXPECT_EQ(events_.back().first, "super_pobbo_level_up");
    // The event carries the level reached, not the one left.
    EXPECT_EQ(events_.back().second["level"], 1);
    // The price belongs to the current level, here 1, while nextLevel already describes level 2.
    EXPECT_EQ(sc.price(), configOf("multiply_coins")["levels"][1]["price"]);
    EXPECT_EQ(sc.nextLevel(), configOf("multiply_coins")["levels"][2]);
    // A tick after the refill would lower the fill if the active phase were still running
    // underneath.
    sc.update(1);
    EXPECT_EQ(sc.currentFill.get(), 1) << "no run survives the refill";

    sc.activate();
    // Long enough to use up the active time and short enough to stay within the cooldown, which
    // the assertion confirms.
    for (int s = 0; s < 100; ++s) sc.update(1);
    ASSERT_TRUE(sc.cooking());
    SuperCreature::fillAll(false);
    EXPECT_EQ(fillings, (std::vector<bool>{true, false}));
    // Holds for all creatures, including those never bought.
    for (const auto& each : SuperCreature::creatures()) {
        EXPECT_EQ(each->status.get(), "ready") << each->id;
        EXPECT_EQ(each->currentFill.get(), 1) << each->id;
    }

    while (!sc.isMaxLevel()) sc.levelUp();
    const int last = sc.levelIndex.get();
    EXPECT_EQ(last, static_cast<int>(configOf("multiply_coins")["levels"].size()) - 1);
    // At the last level a further call changes nothing, and nextLevel keeps giving the last level
    // instead of reading past the list.
    sc.levelUp();
    EXPECT_EQ(sc.levelIndex.get(), last) << "never past the last configured level";
    EXPECT_EQ(sc.nextLevel(), configOf("multiply_coins")["levels"][last]);
}

TEST_F(SuperCreatureTest, EachModifierCountsOnlyWhileItsCreatureIsActive) {
    // A fraction is chosen to show the cut to a whole number: the modifier itself is read as 2.5,
    // but the coin rate is multiplied by 2.
    configOf("multiply_coins")["levels"][0]["modifier"] = 2.5;
    // One creature of level 0 and one of level 1 earn 1.02 a second together, the base rate for
    // the checks below.
    GameContext::gameState["worlds"] =
        Json::array({Json{{"creatures", Json::array({Json{{"pos_x", 0.5}, {"pos_y", 0.5}, {"level", 0}},
                                                     Json{{"pos_x", 0.5}, {"pos_y", 0.5}, {"level", 1}}})}}});
    // All are marked as bought before init, since an activation has no effect otherwise.
    for (auto& record : GameContext::gameState["superCreatures"]) record["is_bought"] = true;
    SuperCreature::init();
    Resources::init();
    EXPECT_DOUBLE_EQ(Resources::coinsPerSec.get(), 1.02);

    for (const auto& [index, id] : SuperCreature::indexToNames) {
        SCOPED_TRACE(id);
        SuperCreature& sc = creature(id);
        const double modifier = configOf(id)["levels"][0]["modifier"].get<double>();
        EXPECT_FALSE(SuperCreature::isActive(id));
        // The second argument comes back unchanged while the creature is inactive; -1 cannot be
        // mistaken for a configured modifier.
        EXPECT_EQ(SuperCreature::getModifier(id, -1), -1);
        sc.activate();
        // Asked twice on purpose, here and for the modifier, to show that reading changes nothing.
        EXPECT_TRUE(SuperCreature::isActive(id));
        EXPECT_TRUE(SuperCreature::isActive(id));
        EXPECT_EQ(SuperCreature::getModifier(id, -1), modifier);
        EXPECT_EQ(SuperCreature::getModifier(id, -1), modifier);
        if (id == Consts::SUPER_CREATURE_MULTIPLY_COINS) {
            Resources::recalculateCoinsPerSec();
            // 1.02 * 2 = 2.04; the full 2.5 would give 2.55.
            EXPECT_DOUBLE_EQ(Resources::coinsPerSec.get(), 2.04) << "the rate takes the whole part";
        }
        // Ends this phase before the next creature is tried, so only one is ever active at a time.
        sc.fill(false);
        EXPECT_EQ(SuperCreature::getModifier(id, -1), -1);
    }
    Resources::recalculateCoinsPerSec();
    EXPECT_DOUBLE_EQ(Resources::coinsPerSec.get(), 1.02);
}

// Each row damages one record, loads it and expects the same repaired values in the creature and
// in the document, so the damage does not come back at the next start.
TEST_F(SuperCreatureTest, DamagedRecordsAreNormalisedAndWrittenBack) {
    struct Case {
        const char* what;
        Json record;  // merged into the record of "shorter_present_time"; null: the record is removed
        int level;
        const char* status;
        double fill;
    };
    // Numbers out of range go to the nearest limit: with four levels, 9 becomes 3 and -2 becomes
    // 0. Values of the wrong type fall back to a default instead, level 0 or a fill of 1. An
    // unknown status becomes ready, and the fill of 0.4 that came with it becomes 1.
    const Case cases[] = {
        {"a level past the configured ones", Json{{"level", 9}}, 3, "ready", 1},
        {"a negative level", Json{{"level", -2}}, 0, "ready", 1},
        {"a level no int holds", Json{{"level", 1e300}}, 3, "ready", 1},
        {"a level that is no number", Json{{"level", "high"}}, 0, "ready", 1},
        {"an unknown status", Json{{"status", "sleeping"}, {"current_fill", 0.4}}, 0, "ready", 1},
        {"a fill above 1", Json{{"status", "active"}, {"current_fill", 1.7}}, 0, "active", 1},
        {"a fill below 0", Json{{"status", "cooking"}, {"current_fill", -0.5}}, 0, "cooking", 0},
        {"a fill that is no number", Json{{"status", "cooking"}, {"current_fill", "half"}}, 0, "cooking", 1},
        {"no record at all", nullptr, 0, "ready", 1},
        {"flags written loosely", Json{{"is_bought", 1}, {"is_revealed", "yes"}}, 0, "ready", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SuperCreature::reset();
        GameContext::gameState = GameContext::createDefaultGameState();
        Json& list = GameContext::gameState["superCreatures"];
        // The nullptr in the table becomes a JSON null, which stands for removing the record
        // instead of merging into it.
        if (c.record.is_null()) {
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [](const Json& r) { return r["id"] == "shorter_present_time"; }),
                       list.end());
        } else {
            // Only the fields named in the row are replaced; the rest keep their defaults.
            recordOf("shorter_present_time").update(c.record);
        }
        SuperCreature::init();
        SuperCreature& sc = creature("shorter_present_time");
        EXPECT_EQ(sc.levelIndex.get(), c.level);
        EXPECT_EQ(sc.status.get(), c.status);
        EXPECT_EQ(sc.currentFill.get(), c.fill);
        const Json& record = recordOf("shorter_present_time");
        EXPECT_EQ(record["level"], c.level);
        EXPECT_EQ(record["status"], c.status);
        EXPECT_EQ(record["current_fill"], c.fill);
        // True only for the row with the flags 1 and "yes". They count as set and are written back
        // as real booleans.
        const bool loose = c.record.is_object() && c.record.contains("is_bought");
        EXPECT_EQ(sc.isBought.get(), loose) << "a purchase written loosely is kept";
        EXPECT_EQ(record["is_bought"], loose);
        EXPECT_EQ(record["is_revealed"], loose);
    }

    // The whole list is replaced by a text, so init has to build the array again before it can
    // write any record.
    GameContext::gameState["superCreatures"] = "lost";
    SuperCreature::init();
    ASSERT_TRUE(GameContext::gameState["superCreatures"].is_array());
    EXPECT_EQ(GameContext::gameState["superCreatures"].size(), 5u) << "a default record for each";
}

TEST_F(SuperCreatureTest, PhasesOfNoTimeEndAtOnce) {
    setTimes("auto_merge", 0, 0);
    buyAndInit("auto_merge");
    SuperCreature& sc = creature("auto_merge");
    // The fill is 0 at once, as there is no time to run down, but the status stays active until
    // the next update.
    sc.activate();
    EXPECT_TRUE(sc.active());
    EXPECT_EQ(sc.currentFill.get(), 0);
    EXPECT_EQ(sc.activeSecondsLeft(), 0);
    // One call passes through both phases: active ends, cooking has no length, and the creature is
    // ready with a full fill.
    sc.update(1);
    EXPECT_EQ(sc.status.get(), "ready") << "no cooldown: ready in the same second";
    EXPECT_EQ(sc.currentFill.get(), 1);

    // Text and a negative number both count as no time, so this second round behaves like the
    // first with its zeros.
    configOf("auto_merge")["levels"][0]["duration"] = "soon";  // not a number: no time
    configOf("auto_merge")["levels"][0]["cooldown"] = -5;
    SuperCreature::init();
    sc.activate();
    sc.update(1);
    EXPECT_EQ(sc.status.get(), "ready");
    EXPECT_EQ(sc.cookingSecondsLeft(), 0);
}

// Boots the game around the creatures, so that sounds and a shown world can be checked.
class SuperCreatureInPlayTest : public support::GameBootTest {};

TEST_F(SuperCreatureInPlayTest, FillAllPlaysTheRechargeSoundOnceAndAnimatesTheIndicators) {
    SuperCreature::init();
    std::vector<bool> fillings;
    for (const auto& sc : SuperCreature::creatures()) {
        sc->filling.connect([&](bool animated) { fillings.push_back(animated); });
    }
    // Drops the sounds asked for so far, so only those of fillAll are counted.
    game().sound().clearRequests();
    SuperCreature::fillAll();
    std::vector<std::string> played;
    for (const auto& request : game().sound().requests()) played.push_back(request.sound);
    // One sound for the whole call, although five creatures are refilled.
    EXPECT_EQ(played, (std::vector<std::string>{"super_pobbo_recharged"}));
    // Every creature signals the refill once and passes on that it is animated.
    EXPECT_EQ(fillings, std::vector<bool>(SuperCreature::creatures().size(), true));

    game().sound().clearRequests();
    // Without animation the refill is silent as well.
    SuperCreature::fillAll(false);
    EXPECT_TRUE(game().sound().requests().empty());
}

// A shown world reaches the super creatures and the player levels through its hooks once both are set up.
TEST_F(SuperCreatureInPlayTest, AHatchInAShownWorldIsLiftedAndItsExperienceLevelsThePlayerUp) {
    doc()["worlds"] = Json::array({World::emptyRecord()});
    doc()["level"] = 0;
    // One short of the 10 that completes level 0; a single hatch adds 1.
    doc()["experience"] = 9;
    SuperCreature::init();
    LevelStepper::init();
    SuperCreature& sc = *SuperCreature::get("higher_creatures_in_eggs");  // level 0: one level higher
    // Buying does not need a reveal first.
    sc.buy();
    sc.activate();

    World& w = boot_->showWorld(0);
    auto hatch = [&] {
        // The lambda adds an egg, opens it through its pointer action and gives the highest
        // creature level now in the world, or -1 if there is no creature. The frames in between
        // let the world take in the egg and then the creature.
        CreatureEgg* egg = w.addCreatureEgg(270, 600);
        game().frames(1);
        egg->onPointerDownAction();
        game().frames(1);
        Creature* newest = nullptr;
        for (auto* e : w.elements) {
            if (auto* c = dynamic_cast<Creature*>(e); c && (!newest || c->level > newest->level)) newest = c;
        }
        return newest ? newest->level : -1;
    };
    // The lift by one was applied although the creature is ready again afterwards, so the hatch
    // reads the modifier before its experience sets off the level-up and the refill.
    EXPECT_EQ(hatch(), w.minCreatureLevel + 1);
    EXPECT_EQ(LevelStepper::currentIndex(), 1) << "the hatch's experience completed level 0";
    // Experience is a running total: it stays at 10 after the level-up and does not start again
    // from 0.
    EXPECT_EQ(LevelStepper::experience(), 10);
    EXPECT_EQ(sc.status.get(), "ready") << "the level-up refilled it";
    EXPECT_FALSE(SuperCreature::isActive("higher_creatures_in_eggs"));
}

}  // namespace
}  // namespace plimora
