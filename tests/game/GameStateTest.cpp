/*
 * Pins down how stored data becomes the document the game runs on: the new player's default, the
 * migrations chosen by version, the repair of absent or wrong members, the setting aside of
 * unreadable data, saving, and a one-off gift. Some tests call GameContext::migrate on a local
 * document. Others store one, run loadGameState and compare GameContext::gameState with what
 * storage then holds. Both classes behind this are static, so order counts: store before loading,
 * and load before changing or saving the state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Log.h"
#include "game/GameCoreFixture.h"
#include "game/GameStateCheck.h"
#include "platform/LocalStore.h"

namespace plimora {
namespace {

using test::Json;

class GameStateTest : public test::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        // The level thresholds and the set of super creatures come from the configuration, so it
        // has to be there before any migration. Tests that need another one replace it with
        // setConfig.
        useBuiltInConfig();
    }

    // Returns a copy of the first record with this id. A missing one adds a failure and yields
    // null, so the calling test runs on and its own comparison fails as well.
    Json superCreature(const Json& doc, const std::string& id) {
        for (const auto& record : doc["superCreatures"]) {
            if (record["id"] == id) return record;
        }
        ADD_FAILURE() << "no record " << id;
        return nullptr;
    }

    // Takes the way through real storage, so the write-back at the end of loadGameState is covered
    // along with the migration. The result is a copy that later changes to gameState do not reach.
    Json loadStored(const Json& doc) {
        store(doc);
        GameContext::loadGameState();
        return GameContext::gameState;
    }
};

TEST_F(GameStateTest, NewPlayerDefaultHoldsEveryMemberWithItsValue) {
    const Json doc = GameContext::createDefaultGameState();
    EXPECT_EQ(doc["version"], "1.2.6");
    EXPECT_EQ(doc["coins"], 0);
    EXPECT_EQ(doc["stars"], 10);
    EXPECT_EQ(doc["coinsPerSec"], 0);
    EXPECT_EQ(doc["experience"], 0);
    EXPECT_EQ(doc["level"], 0);
    EXPECT_EQ(doc["maxCreatureLevelReached"], 0);
    EXPECT_EQ(doc["achievementsPacksClaimed"], 0);
    EXPECT_EQ(doc["worlds"], Json::array());
    EXPECT_EQ(doc["superCreatureCookingDT"], Json::array());
    EXPECT_EQ(doc["isMusicOn"], true);
    EXPECT_EQ(doc["isSfxOn"], true);
    for (const char* key : {"isFirstEggTutorialDone", "isFirstPresentTutorialDone",
                            "isFirstMergeTutorialDone", "isFirstBuyTutorialDone"}) {
        EXPECT_EQ(doc[key], false) << key;
    }
    EXPECT_EQ(doc["creaturesBoughtCoins"], Json::array());
    EXPECT_EQ(doc["creaturesBoughtStars"], Json::array());
    // isCompleteGameState demands each member of this default, so a playerId in it would become
    // compulsory for every document. isMigrated is added by loading or migrating.
    EXPECT_FALSE(doc.contains("isMigrated"));
    EXPECT_FALSE(doc.contains("playerId"));

    // The default order is not the index order that migrated legacy lists get. Later tests that
    // change superCreatures[0] count on higher_creatures_in_eggs standing first.
    const char* order[] = {"higher_creatures_in_eggs", "auto_merge", "multiply_coins", "shorter_present_time",
                           "shorter_eggs_time"};
    ASSERT_EQ(doc["superCreatures"].size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(doc["superCreatures"][i], (Json{{"id", order[i]},
                                                  {"level", 0},
                                                  {"current_fill", 1},
                                                  {"status", "ready"},
                                                  {"is_revealed", false},
                                                  {"is_bought", false}}));
    }
}

TEST_F(GameStateTest, FirstStartStoresTheDefaultWithIsMigratedFalse) {
    std::vector<std::pair<std::string, Json>> params;
    // Has to be installed before loadGameState, which is the call that sends the parameters.
    GameContext::services.setAdditionalEventsParam = [&](const std::string& name, const Json& value) {
        params.emplace_back(name, value);
    };
    GameContext::loadGameState();
    // Nothing is upgraded on a first start, so the stored document is the plain default with
    // isMigrated added as false.
    Json expected = GameContext::createDefaultGameState();
    expected["isMigrated"] = false;
    EXPECT_EQ(GameContext::gameState, expected);
    EXPECT_EQ(stored(), expected);
    ASSERT_EQ(params.size(), 1u) << "no player id on a first start";
    EXPECT_EQ(params[0], (std::pair<std::string, Json>{"current_max_creature", 0}));
}

TEST_F(GameStateTest, StoredPlayerIdBecomesAnEventParameter) {
    // A map, because the document is loaded twice and only the latest value of each parameter
    // matters.
    std::map<std::string, Json> params;
    GameContext::services.setAdditionalEventsParam = [&](const std::string& name, const Json& value) {
        params[name] = value;
    };
    Json doc = GameContext::createDefaultGameState();
    doc["playerId"] = "g123";
    // The parameter is cut to a whole number, not rounded: 7.9 is reported as 7.
    doc["maxCreatureLevelReached"] = 7.9;
    loadStored(doc);
    EXPECT_EQ(params["player_id"], "g123");
    EXPECT_EQ(params["current_max_creature"], 7);

    doc["maxCreatureLevelReached"] = 1e300;  // no integer: the parameter reads 0, nothing overflows
    loadStored(doc);
    EXPECT_EQ(params["current_max_creature"], 0);
}

// The number is major × 100000000 + minor × 100000 + patch × 100, so 1.1.11 gives 100000000 +
// 100000 + 1100 = 100101100. Three parts are required and each must begin with a digit. Whatever
// follows the digits of the third part is ignored, be it "_beta", "rc" or ".9".
TEST_F(GameStateTest, VersionRule) {
    struct Case {
        const char* text;
        std::optional<double> number;
    };
    const Case cases[] = {
        {"1.2.0", 100200000},       {"1.2.1", 100200100},     {"1.1.11", 100101100},
        {"1.1.11_beta", 100101100}, {"1.1.11_", 100101100},   {"1.2.6", 100200600},
        {"10.0.3rc", 1000000300},   {"1.2.0.9", 100200000},   {"1.2", std::nullopt},
        {"", std::nullopt},         {"a.b.c", std::nullopt},  {"1.2.x", std::nullopt},
        {"1..2", std::nullopt},     {"_1.2.0", std::nullopt}, {"1.2._0", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(GameContext::getVersionNumber(c.text), c.number) << c.text;
}

TEST_F(GameStateTest, VersionDecidesWhichMigrationRuns) {
    struct Case {
        Json version;
        bool levelFromExperience;  // the 1.2.0 migration recomputes the level
        bool revealedRaisedTo2;    // the 1.2.1 migration
    };
    // A missing version counts as older than 1.2.0, whereas one that cannot be read, such as
    // "garbage" or the number 12, starts no migration. The steps do not chain: 1.1.11 gets the
    // level recomputed but its revealed record is not raised. 1.2.0 itself gets neither step, and
    // a suffix changes nothing.
    const Case cases[] = {
        {nullptr, true, false},    {"0.9.0", true, false},  {"1.1.11", true, false},
        {"1.1.11_x", true, false}, {"1.2.0", false, false}, {"1.2.1", false, true},
        {"1.2.1_b", false, true},  {"1.2.2", false, false}, {"1.2.6", false, false},
        {"garbage", false, false}, {12, false, false},
    };
    for (const auto& c : cases) {
        Json doc = GameContext::createDefaultGameState();
        if (c.version.is_null()) {
            doc.erase("version");
        } else {
            doc["version"] = c.version;
        }
        doc["experience"] = 30;  // two thresholds (10, 25) passed
        doc["level"] = 0;
        // Together with experience 30 and level 0 this makes each migration leave its own mark:
        // one turns the document's level into 2, the other the level of this record.
        doc["superCreatures"][0]["is_revealed"] = true;
        const bool migrated = GameContext::migrate(doc);
        SCOPED_TRACE(c.version.dump());
        EXPECT_EQ(migrated, c.levelFromExperience || c.revealedRaisedTo2);
        EXPECT_EQ(doc["isMigrated"], migrated);
        EXPECT_EQ(doc["version"], "1.2.6");
        EXPECT_EQ(doc["level"], c.levelFromExperience ? 2 : 0);
        EXPECT_EQ(superCreature(doc, "higher_creatures_in_eggs")["level"], c.revealedRaisedTo2 ? 2 : 0);
        EXPECT_TRUE(test::isCompleteGameState(doc));
    }
}

TEST_F(GameStateTest, LegacySuperCreatureEntriesBecomeRecords) {
    Json doc = GameContext::createDefaultGameState();
    doc["version"] = "1.1.11";
    // A legacy entry names a super creature by its configured index, and its level is the amount
    // minus one: amount 2 at index 0 gives higher_creatures_in_eggs level 1, amount 1 at index 1
    // gives shorter_eggs_time level 0. The entries arrive as 0, 4, 1, 3, 2, yet the records must
    // come out in index order.
    doc["superCreatures"] =
        Json::parse(R"([{"index":0,"amount":2},{"index":4,"amount":2},{"index":1,"amount":1},
                                            {"index":3,"amount":2},{"index":2,"amount":2}])");
    GameContext::migrate(doc);
    const std::pair<const char*, int> expected[] = {{"higher_creatures_in_eggs", 1},
                                                    {"shorter_eggs_time", 0},
                                                    {"auto_merge", 1},
                                                    {"shorter_present_time", 1},
                                                    {"multiply_coins", 1}};
    ASSERT_EQ(doc["superCreatures"].size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const Json& record = doc["superCreatures"][i];
        EXPECT_EQ(record["id"], expected[i].first) << "index order";
        EXPECT_EQ(record["level"], expected[i].second) << expected[i].first;
        EXPECT_EQ(record["is_revealed"], true);
        EXPECT_EQ(record["is_bought"], true);
        EXPECT_EQ(record["current_fill"], 1);
        EXPECT_EQ(record["status"], "ready");
    }
}

TEST_F(GameStateTest, LegacyAmountsAndFaultyEntries) {
    struct Case {
        Json entry;
        Json level;  // null: skipped, the record stays a default one
    };
    // The level is the amount minus one but no more than 2, so 3 and 40 both give 2. Decimal texts
    // count as numbers. An amount below 1, an index outside 0 to 4, or a value that is no number
    // makes the entry void.
    const Case cases[] = {
        {Json{{"index", 2}, {"amount", 1}}, 0},
        {Json{{"index", 2}, {"amount", 3}}, 2},
        {Json{{"index", 2}, {"amount", 40}}, 2},
        {Json{{"index", "2"}, {"amount", "2"}}, 1},
        {Json{{"index", 2}, {"amount", 0}}, nullptr},
        {Json{{"index", 2}, {"amount", -1}}, nullptr},
        {Json{{"index", 2}, {"amount", "many"}}, nullptr},
        {Json{{"index", 2}}, nullptr},
        {Json{{"index", 5}, {"amount", 2}}, nullptr},
        {Json{{"index", -1}, {"amount", 2}}, nullptr},
        {Json{{"index", nullptr}, {"amount", 2}}, nullptr},
        {Json{{"index", Json::array()}, {"amount", 2}}, nullptr},
    };
    for (const auto& c : cases) {
        Json doc = GameContext::createDefaultGameState();
        doc["version"] = "1.0.0";
        // The legacy list may also stand under "creatures" instead of "superCreatures". The three
        // entries that are no objects must be passed over without disturbing the one under test.
        doc["creatures"] = Json::array({c.entry, 7, "junk", nullptr});
        GameContext::migrate(doc);
        SCOPED_TRACE(c.entry.dump());
        // Index 2 belongs to auto_merge. Entries that are skipped must leave its record exactly at
        // the default, not half filled.
        const Json record = superCreature(doc, "auto_merge");
        if (c.level.is_null()) {
            EXPECT_EQ(record, GameContext::createDefaultSuperCreatureState("auto_merge"));
        } else {
            EXPECT_EQ(record["level"], c.level);
            EXPECT_EQ(record["is_bought"], true);
        }
        EXPECT_TRUE(doc.contains("creatures")) << "the legacy list stays";
        EXPECT_TRUE(test::isCompleteGameState(doc));
    }
}

TEST_F(GameStateTest, OldDocumentWithoutAnySuperCreatureListGetsDefaults) {
    // This version selects the migration for old documents, which has to cope with finding neither
    // form of the list.
    Json doc = Json{{"version", "1.0.5"}, {"coins", 5}};
    GameContext::migrate(doc);
    EXPECT_TRUE(test::isCompleteGameState(doc));
    EXPECT_EQ(doc["coins"], 5);
    EXPECT_EQ(superCreature(doc, "multiply_coins"),
              GameContext::createDefaultSuperCreatureState("multiply_coins"));
}

TEST_F(GameStateTest, VersionlessDocumentKeepsItsNewFormRecords) {
    Json doc = GameContext::createDefaultGameState();
    // Without a version the migration for old documents runs, although the record below already
    // has the new form. It must be kept whole: its level 3, fill 0.25 and status "cooking" have no
    // place in a legacy entry, so converting it would lose them. The super creatures not listed
    // get default records.
    doc.erase("version");
    Json cooking = GameContext::createDefaultSuperCreatureState("multiply_coins");
    cooking["level"] = 3;
    cooking["current_fill"] = 0.25;
    cooking["status"] = "cooking";
    cooking["is_revealed"] = true;
    cooking["is_bought"] = true;
    doc["superCreatures"] = Json::array({cooking});
    GameContext::migrate(doc);
    EXPECT_EQ(superCreature(doc, "multiply_coins"), cooking);
    EXPECT_EQ(superCreature(doc, "auto_merge"), GameContext::createDefaultSuperCreatureState("auto_merge"));
    EXPECT_TRUE(test::isCompleteGameState(doc));
}

TEST_F(GameStateTest, LevelFromExperience) {
    struct Case {
        Json experience;
        int level;
    };
    // Thresholds of the built-in levels: 10, 25, 50, ... for 60 levels (indices 0 to 59).
    const Json& levels = GameContext::gConfig()["levels"];
    ASSERT_EQ(levels.size(), 60u);
    // Read from the configuration, so the cases at the upper end follow the built-in table instead
    // of repeating its numbers.
    const int secondLast = levels[58]["experience_to_next_level"].get<int>();
    const int last = levels[59]["experience_to_next_level"].get<int>();
    // A threshold must be exceeded, not just reached: 10 stays at level 0, 10.5 gives 1, and 26
    // has passed 10 and 25, which gives 2. The level stops at 59, the last index, even beyond the
    // last threshold. "26" counts as a number; null and other texts count as no experience.
    const Case cases[] = {{0, 0},         {10, 0},      {10.5, 1}, {25, 1},          {26, 2},
                          {"26", 2},      {nullptr, 0}, {"x", 0},  {secondLast, 58}, {secondLast + 1, 59},
                          {last + 1, 59}, {1e9, 59}};
    for (const auto& c : cases) {
        Json doc = Json{{"experience", c.experience}};
        GameContext::validateLevel_10200(doc);
        EXPECT_EQ(doc["level"], c.level) << c.experience.dump();
    }
}

TEST_F(GameStateTest, LevelFromExperienceWithoutLevelsIsZero) {
    // This configuration has no levels at all, so there is no last index to stop at. The level
    // must still be set, and to 0 whatever the experience.
    GameContext::setConfig(Json{{"max_world", 0}});
    Json doc = Json{{"experience", 500}};
    GameContext::validateLevel_10200(doc);
    EXPECT_EQ(doc["level"], 0);
}

// A revealed record at level 0 is raised to 2 and marked as bought. One already at level 3 is left
// alone entirely, so its is_bought stays false, and one that is not revealed keeps its level 1.
TEST_F(GameStateTest, MigrationTo10201RaisesRevealedSuperCreatures) {
    Json doc = GameContext::createDefaultGameState();
    doc["version"] = "1.2.1";
    doc["superCreatures"][0]["is_revealed"] = true;  // level 0
    doc["superCreatures"][1]["is_revealed"] = true;
    doc["superCreatures"][1]["level"] = 3;
    doc["superCreatures"][2]["level"] = 1;  // not revealed
    GameContext::migrate(doc);
    EXPECT_EQ(doc["superCreatures"][0]["level"], 2);
    EXPECT_EQ(doc["superCreatures"][0]["is_bought"], true);
    EXPECT_EQ(doc["superCreatures"][1]["level"], 3);
    EXPECT_EQ(doc["superCreatures"][1]["is_bought"], false);
    EXPECT_EQ(doc["superCreatures"][2]["level"], 1);
    EXPECT_EQ(doc["isMigrated"], true);
}

TEST_F(GameStateTest, FillInCompletesAnyDocument) {
    struct Case {
        const char* name;
        Json doc;
    };
    // In "wrong kinds" the version is a number, which starts no migration, so the filling-in alone
    // must repair that document. The objects without a version go through the migration for old
    // documents first, which therefore has to withstand nulls and broken lists too. An array
    // cannot be completed and has to give way to a whole new document.
    const Case cases[] = {
        {"empty", Json::object()},
        {"nulls", Json{{"coins", nullptr}, {"worlds", nullptr}, {"superCreatures", nullptr}}},
        {"wrong kinds", Json{{"coins", "lots"},
                             {"stars", true},
                             {"worlds", Json::object()},
                             {"isMusicOn", 1},
                             {"superCreatures", "x"},
                             {"version", 7}}},
        {"broken worlds",
         Json{{"worlds", Json::array({nullptr, 5, Json{{"creatures", "x"}},
                                      Json{{"creatures", Json::array({1, Json{{"level", 2}}})}}})}}},
        {"broken records",
         Json{{"superCreatures", Json::array({1, Json{{"level", 2}}, Json{{"id", 3}},
                                              Json{{"id", "auto_merge"}, {"level", "x"}}})}}},
        {"not an object", Json::array({1, 2})},
    };
    for (const auto& c : cases) {
        Json doc = c.doc;
        GameContext::migrate(doc);
        EXPECT_TRUE(test::isCompleteGameState(doc)) << c.name;
    }
}

TEST_F(GameStateTest, FillInKeepsWhatIsValidAndConvertsDecimalTexts) {
    Json doc =
        Json{{"version", "1.2.6"},
             {"coins", "1500.5"},
             {"stars", 7},
             {"isSfxOn", false},
             {"unknownOldMember", "kept"},
             {"worlds",
              Json::array({Json{{"creatures", Json::array({Json{{"level", 1}}})}, {"halfEggTime", true}}})}};
    // No version step runs for 1.2.6, so the changes come from the filling-in alone. It converts
    // "1500.5" to a number and adds the lists and counters the world lacks, but removes nothing,
    // not even members it does not know.
    GameContext::migrate(doc);
    EXPECT_EQ(doc["coins"], 1500.5);
    EXPECT_EQ(doc["stars"], 7);
    EXPECT_EQ(doc["isSfxOn"], false);
    EXPECT_EQ(doc["isMusicOn"], true);
    EXPECT_EQ(doc["unknownOldMember"], "kept");
    // Entries of a creature list are not completed: one that holds only a level gains no position.
    EXPECT_EQ(doc["worlds"][0]["creatures"], Json::parse(R"([{"level":1}])"));
    EXPECT_EQ(doc["worlds"][0]["halfEggTime"], true);
    EXPECT_EQ(doc["worlds"][0]["eggs"], Json::array());
    EXPECT_EQ(doc["worlds"][0]["presents"], 0);
    EXPECT_EQ(doc["worlds"][0]["isClosed"], false);
}

TEST_F(GameStateTest, NumbersThatCannotBeStoredAreSetToZero) {
    const double inf = std::numeric_limits<double>::infinity();
    // The three values sit at the top level, inside a creature and in a plain array, so the repair
    // has to walk the whole document and not just the members it knows.
    Json doc = Json{
        {"version", "1.2.6"},
        {"coins", inf},
        {"worlds", Json::array({Json{{"creatures", Json::array({Json{{"pos_x", -inf}, {"level", 1}}})}}})},
        {"eggGotDT", Json::array({std::nan("")})}};
    GameContext::migrate(doc);
    EXPECT_EQ(doc["coins"], 0);
    EXPECT_EQ(doc["worlds"][0]["creatures"][0]["pos_x"], 0);
    EXPECT_EQ(doc["eggGotDT"][0], 0);
    // save() writes GameContext::gameState, so the repaired document has to be put there first.
    GameContext::gameState = doc;
    EXPECT_TRUE(GameContext::save()) << "the document can be stored again";
}

TEST_F(GameStateTest, NegativeCurrenciesOfADamagedSaveStartAtZeroAndAreLogged) {
    struct Case {
        const char* name;
        Json coins;
        Json stars;
        double expectedCoins;
        double expectedStars;
        int errors;
    };
    // Decimal text is converted before the sign is examined, so "-40" is caught as well. Each
    // repaired currency logs an error of its own, which makes two in the third case. Zero is valid
    // and logs nothing.
    const Case cases[] = {
        {"negative coins", -5000.5, 12, 0, 12, 1},
        {"negative stars", 300, -1, 300, 0, 1},
        {"both negative, the stars in decimal text", -1e12, "-40", 0, 0, 2},
        {"zero and positive are kept", 0, 7.5, 0, 7.5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened before the load to catch its lines, and anew for each case so that the counts do
        // not add up.
        core::LogCapture log;
        const Json doc = loadStored(Json{{"version", "1.2.6"}, {"coins", c.coins}, {"stars", c.stars}});
        EXPECT_EQ(doc["coins"], c.expectedCoins);
        EXPECT_EQ(doc["stars"], c.expectedStars);
        int errors = 0;
        // Only errors with this wording are counted, so other messages from the load cannot
        // distort the result.
        for (const auto& [level, line] : log.lines())
            if (level == core::LogLevel::Error && line.find("below 0") != std::string::npos) ++errors;
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(stored()["coins"], c.expectedCoins) << "the repaired amount is what is saved";
    }
}

TEST_F(GameStateTest, ConfiguredSuperCreatureWithoutRecordGetsADefaultOne) {
    Json config = test::builtInConfig();
    // A sixth id beside the five built-in ones. Its record must appear after migration, even with
    // an empty list of levels, which shows that the records follow the configuration and not a
    // fixed list.
    config["super_creatures"].push_back(Json{{"id", "lucky_charm"}, {"index", 5}, {"levels", Json::array()}});
    GameContext::setConfig(config);
    Json doc = GameContext::createDefaultGameState();
    GameContext::migrate(doc);
    EXPECT_EQ(superCreature(doc, "lucky_charm"), GameContext::createDefaultSuperCreatureState("lucky_charm"));
}

TEST_F(GameStateTest, SampleStateMigratesToAValidDocument) {
    // A whole sample document takes the way through storage, loading and migration, so rules
    // tested singly above also have to hold together, with legacy entries and new records in the
    // same document.
    const Json sample = Json::parse(test::readText(test::webDir() / "state.json"));
    const Json doc = loadStored(sample);
    EXPECT_TRUE(test::isCompleteGameState(doc));
    EXPECT_EQ(doc["isMigrated"], true);
    EXPECT_EQ(doc["coins"], sample["coins"]);
    EXPECT_EQ(doc["worlds"], sample["worlds"]) << "complete records stay as they are";
    EXPECT_EQ(doc["level"], 7) << "experience 300 passes seven thresholds";
    EXPECT_EQ(doc["creatures"], sample["creatures"]);
    // The legacy list "creatures" wins over the records of the new form in a versioned document.
    EXPECT_EQ(superCreature(doc, "shorter_eggs_time")["level"], 2);
    EXPECT_EQ(superCreature(doc, "auto_merge")["level"], 0);
    EXPECT_EQ(superCreature(doc, "multiply_coins")["level"], 1);
    EXPECT_EQ(superCreature(doc, "multiply_coins")["is_bought"], true);
    EXPECT_EQ(superCreature(doc, "higher_creatures_in_eggs"),
              GameContext::createDefaultSuperCreatureState("higher_creatures_in_eggs"));
    EXPECT_EQ(stored(), doc);
}

TEST_F(GameStateTest, UnreadableStoredDocumentIsKeptAsideAndReported) {
    // Storage is closed first so that the raw store can open the same directory and write text
    // past the usual encoding. The inner scope lets go of the raw store before init opens the
    // directory again.
    RaveloStorage::shutdown();
    {
        auto raw = platform::LocalStore::open(dir_, "plimora");
        // The raw key is the prefix "plimora" and the name "gameState" joined without a separator.
        raw->set("plimoragameState", "o2:s5:coinsi100;");  // cut short
        ASSERT_TRUE(raw->flush());
    }
    RaveloStorage::init(dir_, "plimora", "plimora");
    std::vector<Json> events;
    RaveloStorage::eventReporter = [&](const std::string&, const Json& params) { events.push_back(params); };
    core::LogCapture log;
    GameContext::loadGameState();
    // The callback refers to the local list of events, so it must not stay installed in static
    // storage beyond this test. It also keeps the second load below from adding to the list.
    RaveloStorage::eventReporter = nullptr;

    EXPECT_EQ(RaveloStorage::storageGet("gameState-unreadable-1"), Json("o2:s5:coinsi100;"));
    EXPECT_EQ(GameContext::gameState["coins"], 0);
    EXPECT_EQ(stored(), GameContext::gameState) << "the default is stored once the old text is safe";
    EXPECT_TRUE(
        log.contains("cannot be read back; kept as \"gameState-unreadable-1\"", core::LogLevel::Error));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.back()["kept_as"], "gameState-unreadable-1");

    // A second bad document does not overwrite the first one kept aside.
    RaveloStorage::shutdown();
    {
        auto raw = platform::LocalStore::open(dir_, "plimora");
        raw->set("plimoragameState", "garbage");
        ASSERT_TRUE(raw->flush());
    }
    RaveloStorage::init(dir_, "plimora", "plimora");
    // The copy takes the next free number: 1 is in use, so this text goes to 2 and the earlier one
    // survives.
    GameContext::loadGameState();
    EXPECT_EQ(RaveloStorage::storageGet("gameState-unreadable-1"), Json("o2:s5:coinsi100;"));
    EXPECT_EQ(RaveloStorage::storageGet("gameState-unreadable-2"), Json("garbage"));
}

TEST_F(GameStateTest, StoredValueThatIsNotADocumentIsKeptAside) {
    // Unlike the damaged text above, these can be read back but are not objects. A stored null
    // belongs here too: it is not taken for a first start, where nothing is stored at all.
    const Json values[] = {Json::array({1, 2}), Json("text"), Json(3), Json(nullptr)};
    int n = 0;
    for (const auto& value : values) {
        store(value);
        core::LogCapture log;
        GameContext::loadGameState();
        // Storage is not cleared between the rounds, so the copies are numbered 1 to 4.
        ++n;
        SCOPED_TRACE(value.dump());
        // The fallback "absent" tells a null that was kept aside from a key that was never
        // written.
        EXPECT_EQ(RaveloStorage::storageGet("gameState-unreadable-" + std::to_string(n), "absent"), value);
        EXPECT_TRUE(log.contains("is not an object", core::LogLevel::Error));
        EXPECT_TRUE(test::isCompleteGameState(GameContext::gameState));
    }
}

TEST_F(GameStateTest, SaveWritesTheWholeDocumentExceptWhileAWorldCloses) {
    GameContext::loadGameState();
    GameContext::gameState["coins"] = 77;
    // While this flag is set, save() refuses and returns false. Storage therefore still holds the
    // 0 coins written by the load, and 77 arrives only after the flag is cleared.
    GameScene::isClosingWorld = true;
    EXPECT_FALSE(GameContext::save());
    EXPECT_EQ(stored()["coins"], 0);
    GameScene::isClosingWorld = false;
    EXPECT_TRUE(GameContext::save());
    EXPECT_EQ(stored(), GameContext::gameState);
}

TEST_F(GameStateTest, SaveBeforeTheDocumentExistsWritesNothing) {
    // No document has been loaded in this test. Writing a null one would make the next load treat
    // it as faulty and set it aside.
    EXPECT_FALSE(GameContext::save());
    EXPECT_TRUE(stored().is_null());
}

TEST_F(GameStateTest, OneOffGiftForTheConfiguredPlayer) {
    GameContext::settings.perkPlayerId = "123456789012345678901";
    GameContext::loadGameState();
    // Set after the load, which replaces gameState, and before the check, which compares it with
    // perkPlayerId.
    GameContext::gameState["playerId"] = "123456789012345678901";
    GameContext::checkIfThisIsPerkPlayer();
    const Json& doc = GameContext::gameState;
    EXPECT_EQ(doc["coins"], 33333333);
    EXPECT_EQ(doc["stars"], 2000);
    EXPECT_EQ(doc["achievementsPacksClaimed"], 3);
    EXPECT_EQ(doc["maxCreatureLevelReached"], 54);
    EXPECT_EQ(doc["playerGotPerk"], true);
    EXPECT_EQ(GameContext::forceLevelUp, 14);
    EXPECT_TRUE(doc["lastCoinsAddedAt"].is_number());
    ASSERT_EQ(doc["worlds"].size(), 10u);
    for (std::size_t w = 0; w < 10; ++w) {
        const Json& world = doc["worlds"][w];
        EXPECT_EQ(world["isClosed"], w < 3) << w;
        std::vector<int> levels;
        for (const auto& creature : world["creatures"]) {
            levels.push_back(creature["level"].get<int>());
            EXPECT_GE(creature["pos_x"].get<double>(), 0);
            EXPECT_LT(creature["pos_x"].get<double>(), 1);
        }
        if (w < 9) {
            std::vector<int> expected;
            // World w holds the levels 6w to 6w + 5, so world 3 has 18 to 23. Nine worlds cover 0
            // to 53, and the tenth gets two creatures of the highest level, 54.
            for (int l = 6 * static_cast<int>(w); l < 6 * static_cast<int>(w) + 6; ++l) expected.push_back(l);
            EXPECT_EQ(levels, expected) << w;
        } else {
            EXPECT_EQ(levels, (std::vector<int>{54, 54}));
        }
    }
    for (const auto& record : doc["superCreatures"]) {
        EXPECT_EQ(record["level"], 3);
        EXPECT_EQ(record["is_bought"], true);
        EXPECT_EQ(record["is_revealed"], true);
        EXPECT_EQ(record["status"], "ready");
    }
    // normaliseGameState changes the document it is given, hence the copy. If the worlds come back
    // equal, the gift left nothing to be filled in.
    Json normalised = doc;
    GameContext::normaliseGameState(normalised);
    EXPECT_EQ(normalised["worlds"], doc["worlds"]) << "the gift's records are complete";

    // A second sign-in with the same id changes nothing.
    Json before = doc;
    // This value and the 5 coins make a repeated gift visible, as it would set 14 and 33333333
    // again.
    GameContext::forceLevelUp = -1;
    GameContext::gameState["coins"] = 5;
    before["coins"] = 5;
    GameContext::checkIfThisIsPerkPlayer();
    EXPECT_EQ(GameContext::gameState, before);
    EXPECT_EQ(GameContext::forceLevelUp, -1);
}

TEST_F(GameStateTest, NoGiftForAnyoneElse) {
    struct Case {
        std::string setting;
        Json playerId;
    };
    // The first two ids differ only in the last of 21 digits. As doubles they would be equal,
    // since neighbouring values of that size are 16384 apart, so ids have to be compared as text.
    // The last pair matches as text but must not count, or an empty setting would give the gift to
    // a player with an empty id.
    const Case cases[] = {{"123456789012345678901", "123456789012345678902"},
                          {"123456789012345678901", nullptr},
                          {"123456789012345678901", 123456789012345678.0},
                          {"", ""}};
    for (const auto& c : cases) {
        GameContext::settings.perkPlayerId = c.setting;
        GameContext::loadGameState();
        GameContext::gameState["playerId"] = c.playerId;
        const Json before = GameContext::gameState;
        GameContext::checkIfThisIsPerkPlayer();
        EXPECT_EQ(GameContext::gameState, before) << c.playerId.dump();
    }
}

TEST_F(GameStateTest, GiftWorldsForOtherLevels) {
    struct Case {
        int maxLevel;
        std::vector<std::size_t> sizes;
    };
    // Each world takes six levels and the highest level appears twice, in the last world. Level 5
    // gives 0 to 5 plus another 5, seven in one world. Level 6 fills the first world with 0 to 5
    // and puts two creatures in the second. Level 13 leaves 12, 13 and 13 for the third.
    const Case cases[] = {{0, {2}}, {5, {7}}, {6, {6, 2}}, {13, {6, 6, 3}}};
    for (const auto& c : cases) {
        Json doc = Json::object();
        GameContext::createDefaultJson(c.maxLevel, doc);
        std::vector<std::size_t> sizes;
        for (const auto& world : doc["worlds"]) sizes.push_back(world["creatures"].size());
        EXPECT_EQ(sizes, c.sizes) << c.maxLevel;
        EXPECT_EQ(doc["maxCreatureLevelReached"], c.maxLevel);
    }
}

}  // namespace
}  // namespace plimora
