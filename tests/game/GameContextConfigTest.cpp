/*
 * Follows the configuration through the static GameContext: the default document is built from the
 * two files of the "web" pack, setConfig takes a document in, and the lists, world count, level
 * clamp, ad switches and links are then read from it. The later steps read whatever setConfig
 * stored last, so each test sets its document before it calls the step under test. Damaged input
 * is expected to leave an error in the log and an empty or unbounded reading, not an exception.
 * The last test runs the whole chain through applyConfiguration and checks the order of its steps
 * by their results.
 */
#include <gtest/gtest.h>

#include "additions/Extentions.h"
#include "core/Log.h"
#include "engine/AssetPack.h"
#include "game/GameCoreFixture.h"
#include "game/GameStateCheck.h"

namespace plimora {
namespace {

using test::Json;

// Adds nothing to the shared fixture and only names the suite. Several tests rely on starting
// without a configuration or a pack, such as the one that expects a world count of 0 first.
class GameContextConfigTest : public test::GameCoreTest {};

// The creature list comes from a file of its own and is joined into the main document. Its 72
// records have the indices 0 to 71, and 71 is also the level to which the built-in configuration
// clamps a player in the last test.
TEST_F(GameContextConfigTest, DefaultConfigurationPutsTheCreaturesUnderTheirKey) {
    const Json config = test::builtInConfig();
    // Stops here if the document could not be built, since the lines below index into it.
    ASSERT_TRUE(config.is_object());
    ASSERT_TRUE(config["creatures"].is_array());
    EXPECT_EQ(config["creatures"].size(), 72u);
    EXPECT_EQ(config["creatures"][0]["base_income_passive"], 0.2);
    EXPECT_EQ(config["max_world"], 12);
}

// Each row breaks one of the two texts and leaves the other in its right outer form, so the logged
// message must name the file at fault. The builder answers null for all of them, where
// defaultConfig() answers an empty object.
TEST_F(GameContextConfigTest, BrokenDefaultFilesGiveNullWithALog) {
    struct Case {
        const char* config;
        const char* creatures;
        const char* logged;
    };
    // Nested far deeper than any configuration: kept, it would overflow the stack when copied or dumped.
    const std::string deep = "{\"a\":" + std::string(70'000, '[') + std::string(70'000, ']') + "}";
    // The last two rows hold pointers into `deep`, so that string has to be declared before the
    // table and stay unchanged while the table is in use.
    const Case cases[] = {
        {"{", "[]", "\"config.json\" of the pack \"web\" is not JSON"},
        {"{}", "nope", "\"creatures.json\" of the pack \"web\" is not JSON"},
        {"[]", "[]", "not an object"},
        {"{}", "{}", "not a list"},
        {deep.c_str(), "[]", "\"config.json\" of the pack \"web\" nests deeper than 256 levels"},
        {"{}", deep.c_str(), "\"creatures.json\" of the pack \"web\" nests deeper than"}};
    for (const auto& c : cases) {
        // A capture for each row, so that a message logged for an earlier row cannot satisfy a
        // later one.
        core::LogCapture log;
        EXPECT_TRUE(GameContext::buildDefaultConfig(c.config, c.creatures).is_null()) << c.config;
        EXPECT_TRUE(log.contains(c.logged, core::LogLevel::Error)) << c.logged;
    }
}

// Compares addresses, not contents: callers may hold the reference across calls because a kept
// default is handed out again instead of being rebuilt.
TEST_F(GameContextConfigTest, KeptDefaultConfigurationIsTheSameObjectEveryTime) {
    GameContext::setDefaultConfig(test::builtInConfig());
    const Json* first = &GameContext::defaultConfig();
    EXPECT_EQ(first, &GameContext::defaultConfig());
    EXPECT_EQ((*first)["max_world"], 12);
}

// Copies the text into bytes the asset owns. The length comes from the string view, so no
// terminating zero is stored and a reader has to go by the size.
engine::FileAsset fileOf(const std::string& name, std::string_view text) {
    return engine::FileAsset{name, std::vector<std::uint8_t>(text.begin(), text.end())};
}

// Walks one context through three states: no pack, a pack with one of the two files, and a
// complete pack. The first two give an empty object that is not kept, otherwise the third call
// would still return it.
TEST_F(GameContextConfigTest, DefaultConfigurationIsBuiltFromTheWebPackOnceItIsThere) {
    core::LogCapture log;
    EXPECT_EQ(GameContext::defaultConfig(), Json::object()) << "no pack yet";
    EXPECT_TRUE(log.contains("the pack \"web\" is not loaded", core::LogLevel::Error));

    GameContext::configPack = std::make_shared<engine::AssetPack>("web");
    GameContext::configPack->addFile(fileOf("config.json", R"({"max_world": 1})"));
    EXPECT_EQ(GameContext::defaultConfig(), Json::object()) << "creatures.json missing";
    EXPECT_TRUE(log.contains("lacks \"creatures.json\"", core::LogLevel::Error));

    // The file goes into the pack that is already set, without assigning configPack again, so the
    // next call has to look into the pack anew.
    GameContext::configPack->addFile(fileOf("creatures.json", R"([{"level": 0}])"));
    const Json& config = GameContext::defaultConfig();
    // The creature list becomes one more key of the main document, and the keys of config.json
    // stay as they were.
    EXPECT_EQ(config, Json::parse(R"({"max_world": 1, "creatures": [{"level": 0}]})"));
    EXPECT_EQ(&config, &GameContext::defaultConfig()) << "kept once built";
}

TEST_F(GameContextConfigTest, MaxWorldIsZeroBeforeTheConfigurationAndTwelveWithTheBuiltIn) {
    EXPECT_EQ(GameContext::get_maxWorld(), 0);
    useBuiltInConfig();
    EXPECT_EQ(GameContext::get_maxWorld(), 12);
}

TEST_F(GameContextConfigTest, WorldListShorterThanTheWorldCountIsReportedAndLimitsIt) {
    Json config = test::builtInConfig();
    // Keeps the first four worlds and leaves "max_world" at 12, so the two disagree. The smaller
    // number wins: get_maxWorld() gives 4.
    config["worlds"].erase(config["worlds"].begin() + 4, config["worlds"].end());
    core::LogCapture log;
    GameContext::setConfig(config);
    EXPECT_TRUE(log.contains("\"max_world\" is 12 but \"worlds\" lists only 4", core::LogLevel::Error));
    EXPECT_EQ(GameContext::get_maxWorld(), 4);

    // The clamp works on the game state, so a state has to be loaded before a level can be written
    // into it and checked.
    GameContext::loadGameState();
    GameContext::gameState["maxCreatureLevelReached"] = 40;
    GameContext::clampMaxCreatureLevel();
    EXPECT_EQ(GameContext::gameState["maxCreatureLevelReached"], 40)
        << "a list cut short names no bound: the stored level is never lowered by a damaged list";
}

// A key with the wrong type, here text under "achievements", is reported like a key that is
// absent. With no worlds listed, the world count is 0 although "max_world" says 2.
TEST_F(GameContextConfigTest, MissingListsAreReportedAndReadAsEmpty) {
    core::LogCapture log;
    GameContext::setConfig(Json{{"max_world", 2}, {"achievements", "x"}});
    // The quotes are part of the searched text: without them "creatures" would also be found
    // inside "super_creatures", and a missing report would go unnoticed.
    for (const char* key : {"\"worlds\"", "\"creatures\"", "\"super_creatures\"", "\"levels\"",
                            "\"local_notifications\"", "\"achievements\""}) {
        EXPECT_TRUE(log.contains(key, core::LogLevel::Error)) << key;
    }
    EXPECT_FALSE(log.contains("\"present_probability\"", core::LogLevel::Error)) << "optional and absent";
    EXPECT_EQ(GameContext::gWorldsConfig(), Json::array());
    // Notifications are looked up by name, so their empty form is an object, while the other lists
    // fall back to an array.
    EXPECT_EQ(GameContext::gLocalNotifications(), Json::object());
    EXPECT_EQ(GameContext::get_maxWorld(), 0);
    // A document that is no object at all is not kept as it is; gConfig() can still be indexed by
    // key afterwards.
    GameContext::setConfig(Json("not a configuration"));
    EXPECT_TRUE(GameContext::gConfig().is_object());
}

TEST_F(GameContextConfigTest, ListsAreTakenFromTheConfiguration) {
    useBuiltInConfig();
    const Json& config = GameContext::gConfig();
    EXPECT_EQ(GameContext::gWorldsConfig(), config["worlds"]);
    EXPECT_EQ(GameContext::gCreaturesConfig(), config["creatures"]);
    EXPECT_EQ(GameContext::gSuperCreaturesConfig(), config["super_creatures"]);
    EXPECT_EQ(GameContext::gAchievementsConfigs(), config["achievements"]);
    EXPECT_EQ(GameContext::gPresentProbabilityConfig(), config["present_probability"]);
    EXPECT_EQ(GameContext::gLocalNotifications(), config["local_notifications"]);
}

// The super creatures and billing edit configuration records in place; the SDK keeps the document
// and stores it with what the game added.
TEST_F(GameContextConfigTest, EditsThroughTheListsReachTheDocumentTheSdkKeeps) {
    // Handing over a shared pointer shares the document instead of copying it. The test keeps its
    // own pointer to see the edits from the other side.
    const auto kept = std::make_shared<Json>(test::builtInConfig());
    GameContext::setConfig(kept);
    ASSERT_EQ(GameContext::sharedConfig(), kept);

    GameContext::gSuperCreaturesConfig()[0]["levels"][0]["price"] = 7;
    GameContext::gWorldsConfig()[1]["close_world_price"] = 9;
    GameContext::gLocalNotifications()["offline_24_h"]["title"] = "Back!";
    // findBy gives a pointer to the record inside the list, so writing through it changes the
    // document itself. The check for null has to come before the two writes.
    Json* pack = Extentions::findBy((*kept)["in_app_purchases"], {{"id", "stars_pack_2"}});
    ASSERT_NE(pack, nullptr);
    (*pack)["local_price"] = "4,99 EUR";
    (*pack)["currency"] = "EUR";

    EXPECT_EQ((*kept)["super_creatures"][0]["levels"][0]["price"], 7);
    EXPECT_EQ((*kept)["worlds"][1]["close_world_price"], 9);
    EXPECT_EQ((*kept)["local_notifications"]["offline_24_h"]["title"], "Back!");
    // Looks the record up again through the context, since the edit above was made through the
    // test's own pointer.
    const Json* seen =
        Extentions::findBy(GameContext::gConfig()["in_app_purchases"], {{"id", "stars_pack_2"}});
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ((*seen)["local_price"], "4,99 EUR");
    EXPECT_EQ(&GameContext::gConfig(), kept.get());
}

// The counterpart of the shared pointer: a document passed by value or reference is copied, so the
// price of 1 shows in the context while the caller still reads 400.
TEST_F(GameContextConfigTest, ACopiedConfigurationIsTheContextsOwn) {
    const Json config = test::builtInConfig();
    GameContext::setConfig(config);
    GameContext::gCreaturesConfig()[0]["base_cost_coins"] = 1;
    EXPECT_EQ(GameContext::gConfig()["creatures"][0]["base_cost_coins"], 1);
    EXPECT_EQ(config["creatures"][0]["base_cost_coins"], 400) << "the caller's document is untouched";
}

// One list has the wrong type and the other is absent. Both accessors still give something that
// accepts push_back, but the next call reads empty again and the document gains no key. New
// entries therefore cannot be introduced this way.
TEST_F(GameContextConfigTest, AListTheDocumentLacksKeepsNoEdits) {
    GameContext::setConfig(Json{{"max_world", 0}, {"achievements", "x"}});
    GameContext::gAchievementsConfigs().push_back(Json{{"id", "a"}});
    GameContext::gPresentProbabilityConfig().push_back(1);
    EXPECT_EQ(GameContext::gAchievementsConfigs(), Json::array());
    EXPECT_EQ(GameContext::gPresentProbabilityConfig(), Json::array());
    EXPECT_EQ(GameContext::gConfig(), (Json{{"max_world", 0}, {"achievements", "x"}}));
}

TEST_F(GameContextConfigTest, AdSwitchesTurnOnOnlyForValuesThatCountAsTrue) {
    struct Case {
        Json value;
        bool on;
    };
    // Text counts by being empty or not, whatever it says: "no" turns the switch on and "" leaves
    // it off. Zero and null count as false.
    const Case cases[] = {{true, true}, {false, false}, {0, false},      {1, true},
                          {"", false},  {"no", true},   {nullptr, false}};
    for (const auto& c : cases) {
        // The switch is static and would carry over from the row before, so every row starts with
        // it off.
        GameContext::showAdOnWikiOpen = false;
        GameContext::setConfig(Json{{"show_ad_on_wiki_open", c.value}});
        GameContext::applyAdSwitches();
        EXPECT_EQ(GameContext::showAdOnWikiOpen, c.on) << c.value.dump();
    }
    // A document without the key leaves the switch off.
    GameContext::showAdOnWikiOpen = false;
    GameContext::setConfig(Json::object());
    GameContext::applyAdSwitches();
    EXPECT_FALSE(GameContext::showAdOnWikiOpen);

    // The built-in document mixes switches that are on and off, which would show a switch that
    // reads its neighbour's key.
    useBuiltInConfig();
    GameContext::applyAdSwitches();
    EXPECT_TRUE(GameContext::showAdOnNoAction5Sec);
    EXPECT_FALSE(GameContext::showAdEveryNoAction5Sec);
    EXPECT_TRUE(GameContext::showAdOnWikiOpen);
    EXPECT_FALSE(GameContext::showAdOnWorldChangeAndNoAction3Sec);
    EXPECT_TRUE(GameContext::showAdOnWorldChangeToFirst);
}

// A usable bound gives the smaller of the two numbers: 80 with a bound of 71 becomes 71, while 12
// stays 12. A negative or null bound counts as none, so 80 stays, and the text "71" is read as a
// number.
TEST_F(GameContextConfigTest, HighestLevelIsLoweredToTheLastWorldsBound) {
    struct Case {
        Json lastBound;
        double reached;
        double expected;
    };
    const Case cases[] = {{71, 80, 71}, {71, 71, 71},      {71, 12, 12},
                          {-1, 80, 80}, {nullptr, 80, 80}, {"71", 80, 71}};
    for (const auto& c : cases) {
        Json config = test::builtInConfig();
        // Index 11 is the last of the twelve worlds, the one whose bound the clamp uses.
        config["worlds"][11]["max_creature_level"] = c.lastBound;
        GameContext::setConfig(config);
        // A new state for each row, so that a level lowered by one row does not reach the next.
        GameContext::gameState = GameContext::createDefaultGameState();
        GameContext::gameState["maxCreatureLevelReached"] = c.reached;
        GameContext::clampMaxCreatureLevel();
        EXPECT_EQ(GameContext::gameState["maxCreatureLevelReached"].get<double>(), c.expected)
            << c.lastBound.dump();
    }
    Json config = test::builtInConfig();
    config["worlds"][11].erase("max_creature_level");
    GameContext::setConfig(config);
    GameContext::gameState["maxCreatureLevelReached"] = 99;
    GameContext::clampMaxCreatureLevel();
    EXPECT_EQ(GameContext::gameState["maxCreatureLevelReached"], 99)
        << "a last world without a bound lowers nothing";
}

// Being present is what counts: a null link replaces the default "", and a link the document does
// not name keeps it. The flag is converted, so the number 1 reads as true.
TEST_F(GameContextConfigTest, LinksAreCopiedWhenPresentWhateverTheirValue) {
    GameContext::setConfig(
        Json{{"ios_link", nullptr}, {"android_link", "https://a"}, {"show_link_to_native_app", 1}});
    GameContext::initLinksFromConfig();
    EXPECT_TRUE(GameContext::gIosLink.is_null());
    EXPECT_EQ(GameContext::gAndroidLink, "https://a");
    EXPECT_EQ(GameContext::gAppStoreLink, "");
    EXPECT_EQ(GameContext::gPlayStoreLink, "");
    EXPECT_TRUE(GameContext::gShowLinkToNativeApp);
}

TEST_F(GameContextConfigTest, WholeApplicationWithTheBuiltInConfiguration) {
    Json doc = GameContext::createDefaultGameState();
    doc["maxCreatureLevelReached"] = 80;
    // The state has to be in the storage first, because applyConfiguration loads it from there.
    // The stored 80 lies above the last world's bound on purpose.
    store(doc);
    GameContext::applyConfiguration(test::builtInConfig());
    EXPECT_EQ(GameContext::get_maxWorld(), 12);
    EXPECT_TRUE(test::isCompleteGameState(GameContext::gameState));
    EXPECT_EQ(GameContext::gameState["maxCreatureLevelReached"], 71);
    EXPECT_EQ(GameContext::maxCreatureLevelReached.get(), 80)
        << "the observable keeps the value read before the clamp";
    // The constants, the ad switches and the links are checked by one value each, to show that
    // every one of these steps ran.
    EXPECT_EQ(Consts::MIN_WANDER_DISTANCE, 40);
    EXPECT_TRUE(GameContext::showAdOnWikiOpen);
    EXPECT_EQ(GameContext::gIosLink, "https://links.plimora.example/ios?pid=web_game&c=__place__");
}

}  // namespace
}  // namespace plimora
