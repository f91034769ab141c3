// Structural checks of the authored content in assets/web: the game trusts these files at start-up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// The three counts bind the content files together: 12 worlds of 6 levels make 72 creatures,
// levels 0 to 71. World and position of a creature are worked out from them by division, so they
// can't be changed without changing the files.
constexpr int kWorlds = 12;
constexpr int kLevelsPerWorld = 6;
constexpr int kCreatures = kWorlds * kLevelsPerWorld;

// Falls back to the working directory when the variable is unset. The result ends in a slash, so
// callers append a bare file name.
std::string webDir() {
    const char* root = std::getenv("PLIMORA_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + "/assets/web/";
}

// Reports with ADD_FAILURE because the fatal ASSERT macros can't be used in a function that
// returns a value. After a failure the caller gets a null document, and the type checks at the
// head of the tests fail on it too.
Json readJson(const std::string& name) {
    std::ifstream in(webDir() + name);
    if (!in) {
        ADD_FAILURE() << "cannot open " << webDir() + name;
        return Json();
    }
    try {
        return Json::parse(in);
    } catch (const Json::parse_error& e) {
        ADD_FAILURE() << name << ": " << e.what();
        return Json();
    }
}

// The game reads numbers that are written as numbers or as decimal texts.
bool isNumberLike(const Json& v) {
    // A text counts only if strtod consumes it to its last character: "12.5" passes, while "12x"
    // stops at the x and fails. The empty text needs its own test, because there the end pointer
    // equals the end of the string as well.
    if (v.is_number()) return true;
    if (!v.is_string()) return false;
    const std::string s = v.get<std::string>();
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size();
}

// Gives the value of either form that isNumberLike accepts. Anything else is reported, and the NaN
// returned makes the equality or ordering check that uses it fail as well.
double num(const Json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return std::strtod(v.get<std::string>().c_str(), nullptr);
    ADD_FAILURE() << "not a number: " << v.dump();
    return std::nan("");
}

// The contains test must come first: obj is const here, and operator[] on a const object requires
// the key to be present.
bool isText(const Json& obj, const char* key) {
    return obj.contains(key) && obj[key].is_string() && !obj[key].get<std::string>().empty();
}

// Pads to the two digits used in picture names: 3 gives "03", 12 gives "12".
std::string two(int n) {
    std::ostringstream s;
    s << (n < 10 ? "0" : "") << n;
    return s.str();
}

// The complete set of super creature ids. The configured list, the player level rewards and the
// sample state are each compared with it, so a new id has to be added in all of these places.
const std::set<std::string> kSuperIds = {"higher_creatures_in_eggs", "shorter_eggs_time", "auto_merge",
                                         "shorter_present_time", "multiply_coins"};

// Holds the three parsed documents, read once for the suite and shared by its tests. They aren't
// reloaded between tests, so a test must not change a value that another one reads. The members
// aren't const, which means operator[] on a missing key adds a null entry instead of failing.
class ContentTest : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite; it is static and can therefore fill only
    // static members.
    static void SetUpTestSuite() {
        config = readJson("config.json");
        creatures = readJson("creatures.json");
        state = readJson("state.json");
    }
    static Json config;
    static Json creatures;
    static Json state;
};
Json ContentTest::config;
Json ContentTest::creatures;
Json ContentTest::state;

// Constants the start-up always copies: a missing key silently becomes 0 (no eggs, no presents...).
TEST_F(ContentTest, EveryAlwaysCopiedConstantIsANumber) {
    // Only real JSON numbers pass here; the decimal texts allowed in the creature list don't.
    for (const char* key : {"egg_time_seconds",
                            "present_time_seconds",
                            "present_clicking_time_seconds",
                            "present_living_time_seconds",
                            "max_world_elements",
                            "max_wander_distance",
                            "min_wander_distance",
                            "max_wander_fly_distance",
                            "min_wander_fly_distance",
                            "wander_duration_seconds",
                            "chance_for_star_in_egg",
                            "eggs_needed_for_first_super_egg",
                            "eggs_needed_for_super_egg",
                            "seconds_between_auto_merges",
                            "first_creature_price",
                            "creature_price_level_exponent_base",
                            "creature_price_bought_exponent_base",
                            "half_time_eggs_time",
                            "half_time_eggs_level",
                            "half_time_eggs_coins_price",
                            "half_time_eggs_stars_price",
                            "max_rewarded_videos_per_day",
                            "max_special_presents_per_day",
                            "min_sec_between_rewarded_videos",
                            "multiplier_coins_per_sec_from_level_6",
                            "present_unlock_world_index",
                            "max_offline_counts_seconds",
                            "creaturesNeededToCloseWorldStoreItem",
                            "closeWorldItemStartIndex",
                            "achievement_reward",
                            "rate_time",
                            "present_special_creature",
                            "present_special_stars",
                            "present_special_ratio",
                            "present_special_ratio_super_pobbo",
                            "last_creature_level_in_web",
                            "max_world"}) {
        // Presence is asserted before the lookup, since the lookup itself would add a missing key
        // as null. A missing key ends the test, while a wrong type is noted and the loop goes on.
        ASSERT_TRUE(config.contains(key)) << key;
        EXPECT_TRUE(config[key].is_number()) << key;
    }
    for (const char* key : {"seconds_between_midrolls", "presents_between_rewarded_presents"}) {
        // A missing list is caught here too: the lookup yields null, which is not an array.
        ASSERT_TRUE(config[key].is_array()) << key;
        for (const Json& v : config[key]) EXPECT_TRUE(v.is_number_integer()) << key;
    }
    // The normal egg time must be strictly longer than the halved one, while the shortest and
    // longest wander distance may be equal.
    EXPECT_GT(num(config["egg_time_seconds"]), num(config["half_time_eggs_time"]));
    EXPECT_LE(num(config["min_wander_distance"]), num(config["max_wander_distance"]));
}

// Walks the worlds in order and derives the expected names and numbers of each from its index. The
// list size is asserted first because the loop indexes it without further checks.
TEST_F(ContentTest, TwelveWorldsOfSixLevelsWithNamedPictures) {
    ASSERT_EQ(num(config["max_world"]), kWorlds);
    const Json& worlds = config["worlds"];
    ASSERT_TRUE(worlds.is_array());
    ASSERT_EQ(worlds.size(), static_cast<size_t>(kWorlds));
    const std::set<std::string> effects = {"LeafParticlesSprite", "SnowParticlesSprite",
                                           "StarsParticlesSprite", "BubblesParticlesSprite"};
    std::set<std::string> names;
    // Starting at 0 makes the first world's price positive as well; after that each price must be
    // strictly above the one before.
    double lastPrice = 0;
    for (int i = 0; i < kWorlds; ++i) {
        SCOPED_TRACE("world " + std::to_string(i));
        const Json& w = worlds[static_cast<size_t>(i)];
        // Worlds are counted from 0 but their pictures from 1, so world 0 expects
        // "earth_level01-00egg" and world 11 expects "BG_earth_level12".
        const std::string ww = two(i + 1);
        ASSERT_TRUE(isText(w, "name"));
        EXPECT_TRUE(names.insert(w["name"].get<std::string>()).second) << "duplicate world name";
        EXPECT_EQ(w["type"], "World");
        // The last level of the world: 6 * 0 + 5 = 5 for world 0 and 6 * 11 + 5 = 71 for world 11.
        EXPECT_EQ(num(w["max_creature_level"]), kLevelsPerWorld * i + kLevelsPerWorld - 1);
        // Only the first world receives eggs at the start.
        EXPECT_EQ(w["is_receiving_eggs"], i == 0);
        EXPECT_EQ(w["egg_image"], "earth_level" + ww + "-00egg");
        EXPECT_EQ(w["background_image"], "BG_earth_level" + ww);
        for (const char* corner : {"top_left", "top_right", "bottom_left", "bottom_right"})
            EXPECT_EQ(w[std::string(corner) + "_image"],
                      "overlay_" + std::string(corner) + "_earth_level" + ww);
        // Null means no effect. It has to be tested first, because get<std::string>() throws on a
        // null value.
        EXPECT_TRUE(w["effect_class"].is_null() || effects.count(w["effect_class"].get<std::string>()) == 1);
        EXPECT_TRUE(w["is_creatures_flying_animation"].is_boolean());
        EXPECT_TRUE(w["egg_place_image"].is_null() || isText(w, "egg_place_image"));
        ASSERT_TRUE(w["close_world_price"].is_number_integer());
        EXPECT_GT(num(w["close_world_price"]), lastPrice) << "close prices must rise";
        lastPrice = num(w["close_world_price"]);
    }
}

// The first ten levels are the shipped balance; the rest must continue it without a step back.
TEST_F(ContentTest, CreaturesRunFromLevelZeroToSeventyOneWithRisingNumbers) {
    ASSERT_TRUE(creatures.is_array());
    ASSERT_EQ(creatures.size(), static_cast<size_t>(kCreatures));
    struct Given {
        double cost, increment, stars, gift, income, tap;
    };
    // One row for each of the levels 0 to 9, in the field order of Given. The row number is the
    // level, so rows must not be reordered.
    const Given given[] = {{400, 1.15, 1, 400, 0.2, 1},
                           {2000, 1.152, 2, 2000, 0.82, 1},
                           {7500, 1.154, 3, 7500, 2.5215, 1},
                           {25000, 1.156, 4, 25419.1734, 6.8921, 1},
                           {78125, 1.158, 5, 56866.7462, 17.661, 1},
                           {234375, 1.16, 6, 138175.6621, 43.4461, 1},
                           {683593.75, 1.162, 7, 482774.4781, 207.8171, 10},
                           {1953125, 1.164, 8, 1194329.479, 486.8857, 10},
                           {5493164.0625, 1.166, 9, 2945162.4005, 1122.8801, 10},
                           {15258789.0625, 1.168, 10, 7229679.1396, 2557.6714, 10}};
    // These fields must grow strictly from level to level. The tap income is left out and checked
    // separately, because the given rows repeat it: 1 for levels 0 to 5, then 10.
    const char* rising[] = {"base_cost_coins", "base_cost_stars", "base_gift_coins", "base_income_passive"};
    std::set<std::string> names;
    for (int level = 0; level < kCreatures; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const Json& c = creatures[static_cast<size_t>(level)];
        // Level 13 gives world 2 and position 1, both counted from 0. With 1 added to each, its
        // store image is "Store_world01_level03_02" and its picture name starts with
        // "earth_level03-02"; the "world01" part is the same for all creatures.
        const int world = level / kLevelsPerWorld;
        const int pos = level % kLevelsPerWorld;
        ASSERT_TRUE(isNumberLike(c["level"]));
        // The position in the array must equal the level, so that a level can be used directly as
        // an index, as the picture test further down does.
        EXPECT_EQ(num(c["level"]), level);
        ASSERT_TRUE(isText(c, "name") && isText(c, "display_name") && isText(c, "wiki_fact"));
        EXPECT_TRUE(names.insert(c["name"].get<std::string>()).second) << "names key the merge bookkeeping";
        EXPECT_EQ(c["store_image"], "Store_world01_level" + two(world + 1) + "_" + two(pos + 1));
        const std::string image = c["image"].get<std::string>();
        const std::string stem = "earth_level" + two(world + 1) + "-" + two(pos + 1);
        // rfind with position 0 is a starts-with test: it returns 0 if the name begins with the
        // stem and npos otherwise, without searching the rest.
        EXPECT_EQ(image.rfind(stem, 0), 0u) << image;
        EXPECT_GT(image.size(), stem.size()) << "the picture name ends with a word";
        // The card is optional, but a key that is present must hold a non-empty text.
        if (c.contains("card_id")) {
            EXPECT_TRUE(isText(c, "card_id"));
        }
        for (const char* key : {"base_cost_coins", "base_cost_increment", "base_cost_stars",
                                "base_gift_coins", "base_income_passive", "base_income_tap"}) {
            // The form is asserted before num reads it, because num turns a text without a number
            // into 0 and says nothing.
            ASSERT_TRUE(isNumberLike(c[key])) << key;
            EXPECT_GT(num(c[key]), 0) << key;
        }
        // Strictly between 1 and 2; the given rows run from 1.15 to 1.168.
        EXPECT_GT(num(c["base_cost_increment"]), 1.0);
        EXPECT_LT(num(c["base_cost_increment"]), 2.0);
        // The bound matches the ten rows of the table. EXPECT_DOUBLE_EQ allows for the last few
        // bits of rounding, so a value written as a number or as a text compares alike.
        if (level < 10) {
            const Given& g = given[level];
            EXPECT_DOUBLE_EQ(num(c["base_cost_coins"]), g.cost);
            EXPECT_DOUBLE_EQ(num(c["base_cost_increment"]), g.increment);
            EXPECT_DOUBLE_EQ(num(c["base_cost_stars"]), g.stars);
            EXPECT_DOUBLE_EQ(num(c["base_gift_coins"]), g.gift);
            EXPECT_DOUBLE_EQ(num(c["base_income_passive"]), g.income);
            EXPECT_DOUBLE_EQ(num(c["base_income_tap"]), g.tap);
        }
        // Level 0 has no predecessor. Level 10 is measured against the last given row, so its coin
        // cost must exceed 15258789.0625.
        if (level > 0) {
            const Json& before = creatures[static_cast<size_t>(level - 1)];
            for (const char* key : rising) EXPECT_GT(num(c[key]), num(before[key])) << key;
            EXPECT_GE(num(c["base_income_tap"]), num(before["base_income_tap"]));
        }
    }
}

// Each super creature is checked on its own first, then its levels are compared with one another.
// The ids and indexes are collected on the way and compared as whole sets at the end.
TEST_F(ContentTest, FiveSuperCreaturesWithFourLevelsEach) {
    const Json& list = config["super_creatures"];
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), kSuperIds.size());
    std::set<std::string> ids;
    std::set<int> indexes;
    for (const Json& s : list) {
        ASSERT_TRUE(isText(s, "id"));
        const std::string id = s["id"].get<std::string>();
        SCOPED_TRACE(id);
        EXPECT_EQ(kSuperIds.count(id), 1u);
        ids.insert(id);
        ASSERT_TRUE(s["index"].is_number_integer());
        indexes.insert(s["index"].get<int>());
        for (const char* key : {"particles_image", "egg_image", "unlock_title", "unlock_description"})
            EXPECT_TRUE(isText(s, key)) << key;
        const Json& levels = s["levels"];
        // The store shows four stars, the one-off gift sets level index 3 and index 3 has extra effects.
        ASSERT_TRUE(levels.is_array());
        ASSERT_EQ(levels.size(), 4u);
        for (size_t k = 0; k < levels.size(); ++k) {
            const Json& l = levels[k];
            SCOPED_TRACE("level index " + std::to_string(k));
            for (const char* key :
                 {"name", "image", "indicator_image", "description", "upgrade_description", "wiki_fact"})
                EXPECT_TRUE(isText(l, key)) << key;
            ASSERT_TRUE(l["price"].is_number_integer());
            EXPECT_GT(num(l["price"]), 0);
            EXPECT_GT(num(l["duration"]), 0);
            EXPECT_GT(num(l["cooldown"]), 0);
            const double m = num(l["modifier"]);
            // The modifier has a different meaning for each id: a number of levels, an income
            // factor or a time in seconds. That is why its allowed range depends on the id.
            if (id == "higher_creatures_in_eggs") {
                // A hatched creature must stay in the world of its egg: at most five levels up.
                EXPECT_EQ(m, std::floor(m));
                EXPECT_GE(m, 1);
                EXPECT_LE(m, kLevelsPerWorld - 1);
            } else if (id == "multiply_coins") {
                // A value such as 2.5 fails, since its floor is 2.
                EXPECT_EQ(m, std::floor(m)) << "the income rate takes the whole part only";
                EXPECT_GE(m, 2);
            } else {
                EXPECT_GT(m, 0);  // seconds between eggs, presents or automatic merges
            }
            // From the second level on, an upgrade may never be a step back: price and duration
            // stay or rise, and the cooldown stays or falls.
            if (k > 0) {
                const Json& p = levels[k - 1];
                EXPECT_GE(num(l["price"]), num(p["price"]));
                EXPECT_GE(num(l["duration"]), num(p["duration"]));
                EXPECT_LE(num(l["cooldown"]), num(p["cooldown"]));
                // For these two ids a larger modifier is the better one. For the other three it is
                // a waiting time, so it has to stay or shrink.
                if (id == "higher_creatures_in_eggs" || id == "multiply_coins")
                    EXPECT_GE(m, num(p["modifier"]));
                else
                    EXPECT_LE(m, num(p["modifier"]));
            }
        }
    }
    // The list was asserted to be as long as kSuperIds, so equal sets also prove that no id occurs
    // twice.
    EXPECT_EQ(ids, kSuperIds);
    // Five entries that fill this set use each index from 0 to 4 exactly once, in whatever order
    // they are listed.
    EXPECT_EQ(indexes, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(ContentTest, PlayerLevelsRiseAndRevealEverySuperCreatureOnce) {
    const Json& levels = config["levels"];
    ASSERT_TRUE(levels.is_array());
    ASSERT_GE(levels.size(), 2u);
    // Counts how many player levels hand out each super creature, keyed by its id.
    std::map<std::string, int> reveals;
    double last = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE("player level " + std::to_string(i));
        const Json& l = levels[i];
        ASSERT_TRUE(l["experience_to_next_level"].is_number_integer());
        // Strictly rising, and because last starts at 0 the first level needs a positive amount
        // too.
        EXPECT_GT(num(l["experience_to_next_level"]), last);
        last = num(l["experience_to_next_level"]);
        ASSERT_TRUE(l["rewardType"].is_string());
        ASSERT_TRUE(l["rewardParams"].is_array());
        ASSERT_TRUE(l["rewardText"].is_string());
        ASSERT_TRUE(l["rewardStars"].is_number_integer());
        EXPECT_GE(num(l["rewardStars"]), 0);
        const std::string type = l["rewardType"].get<std::string>();
        // An empty type stands for a level without a special reward. Such a level may leave its
        // text empty, while every other type needs one.
        EXPECT_TRUE(type.empty() || type == "getSuperPobbo" || type == "getSuperPobboCooldown" ||
                    type == "getSuperPobboDuration")
            << type;
        if (type == "getSuperPobbo") {
            // The single parameter is the id of the super creature; its presence is asserted
            // before it is read.
            ASSERT_EQ(l["rewardParams"].size(), 1u);
            ++reveals[l["rewardParams"][0].get<std::string>()];
        }
        if (!type.empty()) {
            EXPECT_FALSE(l["rewardText"].get<std::string>().empty());
        }
    }
    // operator[] adds a 0 for an id that was never revealed, so a missing reward fails here just
    // like a double one.
    for (const std::string& id : kSuperIds) EXPECT_EQ(reveals[id], 1) << id;
    // After the loop above the map holds every known id, so a larger size means that some level
    // reveals an id outside kSuperIds.
    EXPECT_EQ(reveals.size(), kSuperIds.size());
}

// One pack per world but the last: claiming a pack closes its world, and after the last world
// there is nowhere to go.
TEST_F(ContentTest, AchievementPacksUseChecksThatCanBeReached) {
    // Maps each allowed check method to the number of parameters it takes. Methods with 0 are
    // described by their target alone. A method that is not listed fails the test, so a new one
    // must be entered here with its count.
    const std::map<std::string, size_t> arity = {{"specificCreatureAmount", 1},
                                                 {"creatureVariaty", 2},
                                                 {"eggsAmount", 1},
                                                 {"getToWorld", 1},
                                                 {"mergeAmount", 0},
                                                 {"superPobboActivationAmount", 0},
                                                 {"coinsAmount", 0},
                                                 {"starsAmount", 0},
                                                 {"timePlayed", 0},
                                                 {"presentsAmount", 0},
                                                 {"creatureBuyAmount", 1},
                                                 {"getLevel", 1}};
    const Json& list = config["achievements"];
    ASSERT_TRUE(list.is_array());
    const size_t playerLevels = config["levels"].size();
    std::set<std::string> ids, googleIds;
    std::map<int, int> perPack;
    // Accepts "pack0" and "pack10" but not "pack01", so each pack has a single spelling. The group
    // captures the number.
    const std::regex category("pack(0|[1-9][0-9]*)");
    for (const Json& a : list) {
        ASSERT_TRUE(isText(a, "id"));
        SCOPED_TRACE(a["id"].get<std::string>());
        EXPECT_TRUE(ids.insert(a["id"].get<std::string>()).second) << "duplicate id";
        for (const char* key : {"name", "description", "icon", "google_id", "display_type"})
            EXPECT_TRUE(isText(a, key)) << key;
        // The loop above has already reported a missing id; this guard keeps the lookup from being
        // made without one.
        if (isText(a, "google_id")) {
            EXPECT_TRUE(googleIds.insert(a["google_id"].get<std::string>()).second);
        }
        std::smatch m;
        // The match results point into this string, so it needs a name and must live as long as m
        // is read.
        const std::string cat = a["category"].get<std::string>();
        ASSERT_TRUE(std::regex_match(cat, m, category)) << cat;
        const int pack = std::stoi(m[1].str());
        // With 12 worlds the packs run from 0 to 10.
        EXPECT_LT(pack, kWorlds - 1);
        ++perPack[pack];
        ASSERT_TRUE(a["target"].is_number());
        EXPECT_GT(num(a["target"]), 0);
        const std::string method = a["check_method"].get<std::string>();
        // "superPobboEggsAmount" reads a counter that nothing raises: its pack could never be claimed.
        ASSERT_EQ(arity.count(method), 1u) << method;
        const Json& params = a["check_params"];
        ASSERT_TRUE(params.is_array());
        // The count is asserted before the branches below index into params.
        ASSERT_EQ(params.size(), arity.at(method)) << method;
        for (const Json& p : params) ASSERT_TRUE(p.is_number_integer());
        // The first parameter is a creature level, 0 to 71.
        if (method == "specificCreatureAmount" || method == "creatureBuyAmount") {
            EXPECT_GE(num(params[0]), 0);
            EXPECT_LT(num(params[0]), kCreatures);
        }
        if (method == "specificCreatureAmount") {
            EXPECT_LE(num(a["target"]), num(config["max_world_elements"])) << "a world holds no more";
        }
        // The parameters are the lowest and the highest level of a range. They may be equal, and
        // the upper one must still be an existing creature.
        if (method == "creatureVariaty") {
            EXPECT_LE(num(params[0]), num(params[1]));
            EXPECT_LT(num(params[1]), kCreatures);
        }
        if (method == "creatureVariaty" || method == "getToWorld" || method == "getLevel") {
            EXPECT_EQ(num(a["target"]), 1) << "these checks answer 0 or 1";
        }
        // The parameter is a world index that may not lie before the pack's own world: in pack 4
        // the values 4 to 11 pass, and 3 fails.
        if (method == "eggsAmount" || method == "getToWorld") {
            EXPECT_GE(num(params[0]), pack);
            EXPECT_LT(num(params[0]), kWorlds);
        }
        if (method == "getLevel") {
            // Player levels are counted from 0, so a list of 20 entries allows 19 at most.
            EXPECT_LT(num(params[0]), static_cast<double>(playerLevels));
        }
        if (method == "timePlayed") {
            EXPECT_EQ(a["display_type"], "time");
            EXPECT_LT(num(a["target"]), 86400) << "the clock text shows hours within one day";
        }
    }
    // operator[] yields 0 for a pack without achievements, so a gap in the numbering shows up
    // here.
    for (int pack = 0; pack < kWorlds - 1; ++pack) EXPECT_GT(perPack[pack], 0) << "pack " << pack;
}

TEST_F(ContentTest, PresentOddsStarPacksAndNotificationTexts) {
    const Json& odds = config["present_probability"];
    ASSERT_TRUE(odds.is_array());
    // Sums the weights in total and by kind; each type other than "stars" is counted as coins.
    // Since no weight may be negative, a positive sum proves that at least one entry of that kind
    // can be drawn.
    int total = 0, stars = 0, coins = 0;
    for (const Json& o : odds) {
        ASSERT_TRUE(o["weight"].is_number_integer());
        EXPECT_GE(o["weight"].get<int>(), 0);
        total += o["weight"].get<int>();
        EXPECT_GT(num(o["value"]), 0);
        (o["type"] == "stars" ? stars : coins) += o["weight"].get<int>();
    }
    EXPECT_GT(total, 0);
    EXPECT_GT(stars, 0);
    EXPECT_GT(coins, 0);

    const Json& packs = config["in_app_purchases"];
    ASSERT_TRUE(packs.is_array());
    ASSERT_FALSE(packs.empty());
    EXPECT_LE(packs.size(), 4u) << "a row of star packs wider than four tiles leaves the store";
    // A whole amount or one with exactly two decimals, then a space and three capitals: "5 EUR"
    // and "4.99 USD" match, "4.9 USD" does not.
    const std::regex price("[0-9]+(\\.[0-9]{2})? [A-Z]{3}");
    std::set<std::string> ids;
    double lastValue = 0;
    for (const Json& p : packs) {
        ASSERT_TRUE(isText(p, "id"));
        SCOPED_TRACE(p["id"].get<std::string>());
        EXPECT_TRUE(ids.insert(p["id"].get<std::string>()).second);
        EXPECT_TRUE(isText(p, "name") && isText(p, "image"));
        ASSERT_TRUE(p["value"].is_number_integer());
        // The packs must be listed from the smallest to the largest value, and the first one must
        // be above 0.
        EXPECT_GT(num(p["value"]), lastValue);
        lastValue = num(p["value"]);
        ASSERT_TRUE(p["price"].is_string());
        EXPECT_TRUE(std::regex_match(p["price"].get<std::string>(), price)) << p["price"];
        EXPECT_EQ(p["purchase_type"], "consume");
    }

    // Bound as const, so the loop tests contains before it looks a key up.
    const Json& notes = config["local_notifications"];
    for (const char* key : {"max_offline_counts", "offline_24_h"})
        for (const char* text : {"title", "content", "big_title", "big_content"})
            EXPECT_TRUE(notes.contains(key) && isText(notes[key], text)) << key << "." << text;
}

// The sample state is older than 1.2.0 and carries what each migration works on.
TEST_F(ContentTest, SampleStateIsALegacyDocument) {
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["version"], "1.1.11");
    EXPECT_FALSE(state.contains("level")) << "the migration derives the level from the experience";
    EXPECT_TRUE(state["experience"].is_number());
    for (const char* key :
         {"coins", "stars", "coinsPerSec", "maxCreatureLevelReached", "achievementsPacksClaimed", "worlds",
          "superCreatures", "isMusicOn", "isSfxOn", "isFirstEggTutorialDone", "isFirstPresentTutorialDone",
          "isFirstMergeTutorialDone", "isFirstBuyTutorialDone", "creaturesBoughtCoins",
          "creaturesBoughtStars"})
        EXPECT_TRUE(state.contains(key)) << key;
    ASSERT_TRUE(state["creatures"].is_array());
    // The old form stores creatures as an index with an amount. Only indexes 0 to 4 and amounts of
    // at least 1 are allowed in the sample.
    for (const Json& legacy : state["creatures"]) {
        EXPECT_GE(legacy["index"].get<int>(), 0);
        EXPECT_LT(legacy["index"].get<int>(), 5);
        EXPECT_GE(legacy["amount"].get<int>(), 1);
    }
    std::set<std::string> ids;
    bool revealedBelowTwo = false;
    for (const Json& r : state["superCreatures"]) {
        ids.insert(r["id"].get<std::string>());
        // Stays true once a single revealed super creature with a level below 2 has been seen; the
        // others may be in any state.
        revealedBelowTwo = revealedBelowTwo || (r["is_revealed"] == true && r["level"].get<int>() < 2);
    }
    EXPECT_EQ(ids, kSuperIds);
    EXPECT_TRUE(revealedBelowTwo) << "stamped 1.2.1, the document gives the second migration work";
    const int maxLevel = state["maxCreatureLevelReached"].get<int>();
    for (size_t w = 0; w < state["worlds"].size(); ++w)
        for (const Json& c : state["worlds"][w]["creatures"]) {
            // Integer division gives the home world of a level: a creature of level 7 belongs in
            // world 1, since 7 / 6 = 1.
            EXPECT_EQ(c["level"].get<int>() / kLevelsPerWorld, static_cast<int>(w));
            EXPECT_LE(c["level"].get<int>(), maxLevel);
        }
}

// Names of the sprites in every "assets*.xml" atlas of a generated pack folder.
std::set<std::string> atlasNames(const std::filesystem::path& folder) {
    // A set merges the names from all matching atlas files of the folder, so a picture may sit in
    // whichever of them.
    std::set<std::string> names;
    std::error_code ec;
    // From n="tree.png" the group captures "tree", which is the form the configuration uses.
    const std::regex sprite("n=\"([^\"]+)\\.png\"");
    // With the error code a missing folder doesn't throw: the loop body is skipped and the empty
    // set makes the picture checks fail by name.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("assets", 0) != 0 || entry.path().extension() != ".xml") continue;
        std::ifstream in(entry.path());
        // The whole file is read into a named string because the regex iterators refer to it
        // during the loop. The extra parentheses keep the line from being parsed as a function
        // declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(text.begin(), text.end(), sprite), end; it != end; ++it)
            names.insert((*it)[1]);
    }
    return names;
}

// A picture the configuration names but no pack holds is a "Missing texture" thrown at run time.
TEST_F(ContentTest, EveryPictureNamedExistsInTheGeneratedPacks) {
    const char* assets = std::getenv("PLIMORA_ASSETS_DIR");
    // The packs are generated apart from the sources, so the test is skipped, not failed, when the
    // variable is unset or the "1x" folder is absent.
    if (assets == nullptr || !std::filesystem::exists(std::filesystem::path(assets) / "1x")) {
        GTEST_SKIP() << "no generated packs under PLIMORA_ASSETS_DIR";
    }
    const std::filesystem::path root(assets);
    // Each picture must exist at all three scales, as every scale has its own folders: "1.5x" for
    // the main atlas and "world_0_1.5x" for world 0.
    for (const char* step : {"1x", "1.5x", "2x"}) {
        SCOPED_TRACE(step);
        const std::set<std::string> main = atlasNames(root / step);
        std::vector<std::set<std::string>> worlds;
        worlds.reserve(kWorlds);
        for (int w = 0; w < kWorlds; ++w)
            worlds.push_back(atlasNames(root / ("world_" + std::to_string(w) + "_" + step)));
        // For pictures expected in the main atlas of the current scale. It takes a Json value, so
        // names put together from text are wrapped in Json first.
        auto inMain = [&](const Json& name) {
            EXPECT_EQ(main.count(name.get<std::string>()), 1u) << name << " (main atlas)";
        };
        for (size_t w = 0; w < config["worlds"].size(); ++w) {
            const Json& entry = config["worlds"][w];
            for (const char* key :
                 {"background_image", "top_left_image", "top_right_image", "top_middle_image",
                  "bottom_left_image", "bottom_right_image", "bottom_middle_image"}) {
                // Some of these overlays are optional; a missing or null entry is skipped.
                if (entry.contains(key) && entry[key].is_string()) {
                    EXPECT_EQ(worlds[w].count(entry[key].get<std::string>()), 1u)
                        << entry[key] << " (world " << w << ")";
                }
            }
            // The egg pictures are looked up in the main atlas, unlike the background and
            // overlays, which belong to the world's own pack.
            inMain(entry["egg_image"]);
            if (entry["egg_place_image"].is_string()) inMain(entry["egg_place_image"]);
        }
        for (size_t level = 0; level < creatures.size(); ++level) {
            // Creature pictures lie in the pack of their home world: level 13 is looked up in
            // world 2.
            const auto& pack = worlds[level / kLevelsPerWorld];
            for (const char* key : {"image", "store_image"})
                EXPECT_EQ(pack.count(creatures[level][key].get<std::string>()), 1u) << creatures[level][key];
        }
        for (const Json& s : config["super_creatures"]) {
            inMain(s["egg_image"]);
            // Particle pictures are single PNG files in one folder shared by all scales, not
            // sprites in an atlas.
            EXPECT_TRUE(std::filesystem::exists(root / "bootstrap" /
                                                (s["particles_image"].get<std::string>() + ".png")))
                << s["particles_image"];
            for (const Json& l : s["levels"]) {
                inMain(l["image"]);
                // The configuration names only the stem; the atlas must hold both the "_on" and
                // the "_off" picture.
                inMain(Json(l["indicator_image"].get<std::string>() + "_on"));
                inMain(Json(l["indicator_image"].get<std::string>() + "_off"));
            }
        }
        for (const Json& a : config["achievements"]) inMain(a["icon"]);
        for (const Json& p : config["in_app_purchases"]) inMain(p["image"]);
    }
}

}  // namespace
