// Checks the generated asset tree: manifest, atlases, fonts, particle files, sounds, and loading every pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "core/Log.h"
#include "engine/AssetPack.h"
#include "engine/BitmapFont.h"
#include "engine/Image.h"
#include "engine/ParticleDefinition.h"
#include "engine/SoundSystem.h"
#include "support/HeadlessWindow.h"

namespace fs = std::filesystem;

namespace {

using assettest::assetsDir;
using assettest::sourceDir;

// Binary mode keeps every byte as it is, which the PNG and WAV readers below depend on. A file
// that cannot be opened gives an empty string, which those readers turn into a zero size or an
// empty Wav.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Kept as text because the steps become parts of pack and file names, with an "x" put after them:
// "1.5" leads to "world_0_1.5x". They also serve as keys when line heights are compared.
const std::vector<std::string> kSteps = {"1", "1.5", "2"};

// Builds 4 fixed names and, for each of the 3 steps, 5 kinds and 12 worlds: 4 + 3 * 17 = 55 packs.
// The empty kind is the main pack, named by the step alone, such as "2x". The result is sorted
// because the manifest test compares it, in order, with the keys of a JSON object, which come out
// sorted.
std::vector<std::string> expectedPacks() {
    std::vector<std::string> v = {"web", "bootstrap", "sounds", "long_sounds"};
    for (const auto& s : kSteps) {
        for (const char* kind : {"splash_", "links_", "comic_assets", "fonts_", ""})
            v.push_back(kind + s + "x");
        for (int w = 0; w < 12; ++w) v.push_back("world_" + std::to_string(w) + "_" + s + "x");
    }
    std::sort(v.begin(), v.end());
    return v;
}

// A size of 0 x 0 stands for a file that is missing, too short or not a PNG, so callers test for a
// width above 0.
struct PngSize {
    int w = 0, h = 0;
};

// Takes the size from the file's header without decoding the picture. A PNG opens with an 8-byte
// signature, then the length and type of its first chunk, 4 bytes each; the width follows at byte
// 16 and the height at byte 20.
PngSize pngSize(const fs::path& p) {
    const std::string head = readText(p).substr(0, 24);
    if (head.size() < 24 || head.compare(1, 3, "PNG") != 0) return {};
    // PNG numbers have their highest byte first: 00 00 04 00 is 1024. Each byte passes through
    // unsigned char, since a plain char of 0x80 or more may be negative and would spoil the higher
    // bits.
    auto be = [&](size_t o) {
        return (static_cast<unsigned char>(head[o]) << 24) | (static_cast<unsigned char>(head[o + 1]) << 16) |
               (static_cast<unsigned char>(head[o + 2]) << 8) | static_cast<unsigned char>(head[o + 3]);
    };
    return {be(16), be(20)};
}

// Measured in pixels of the page, from its top left corner. The page's path travels along so that
// tests can decode it and look at the picture's pixels.
struct Rect {
    int x, y, w, h;
    fs::path page;  // the PNG that holds it
};

// Every picture of a pack's atlas (both page series) by name, read the way the game reads them.
struct Atlas {
    // Both series share this map, so a name may occur only once in the whole pack.
    std::map<std::string, Rect> sprites;  // name without ".png"
    // Pages are numbered from 0 without gaps, so each count is also the first number that must not
    // exist.
    int pages = 0, nativePages = 0;
};

// Gives the tests the parsed manifest and the atlas readers. All of it is static: the manifest is
// read once for the whole suite, and the tests only read it.
class AssetTree : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const fs::path m = assetsDir() / "manifest.json";
        ASSERT_TRUE(fs::exists(m)) << "no manifest at " << m;
        // With exceptions switched off, broken JSON gives a discarded value, which the next line
        // turns into a test failure.
        manifest_ = nlohmann::json::parse(readText(m), nullptr, false);
        ASSERT_FALSE(manifest_.is_discarded());
    }

    // Reads "assets{n}<suffix>.xml" from 0 until the first gap, checking every page on the way.
    static int readSeries(const fs::path& dir, const std::string& suffix, Atlas& atlas) {
        int n = 0;
        // The number at which the loop stops is the count returned: with assets0 and assets1
        // present it ends at n = 2.
        for (;; ++n) {
            const fs::path xml = dir / ("assets" + std::to_string(n) + suffix + ".xml");
            if (!fs::exists(xml)) break;
            pugi::xml_document doc;
            // The checks use EXPECT because gtest's ASSERT macros work only in functions that
            // return void, and this one returns the count.
            EXPECT_TRUE(doc.load_file(xml.c_str())) << xml;
            const pugi::xml_node root = doc.first_child();
            const std::string imagePath = root.attribute("imagePath").as_string();
            EXPECT_EQ(imagePath, "assets" + std::to_string(n) + suffix + ".png") << xml;
            const PngSize page = pngSize(dir / imagePath);
            EXPECT_GT(page.w, 0) << "page missing or not a PNG: " << dir / imagePath;
            EXPECT_LE(page.w, 1024) << xml;
            EXPECT_LE(page.h, 1024) << xml;
            std::vector<Rect> rects;
            for (const pugi::xml_node s : root.children()) {
                const std::string name = s.attribute("n").as_string();
                EXPECT_TRUE(name.size() > 4 && name.substr(name.size() - 4) == ".png")
                    << name << " in " << xml;
                // An attribute that is missing reads as 0, so a picture without a width or height
                // fails the check below.
                const Rect r{s.attribute("x").as_int(), s.attribute("y").as_int(), s.attribute("w").as_int(),
                             s.attribute("h").as_int(), dir / imagePath};
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= page.w &&
                            r.y + r.h <= page.h)
                    << name << " lies outside its page in " << xml;
                // Comparing each picture with those before it covers every pair on the page once.
                // The comparisons are strict, so neighbours may touch: one from x = 0 with width 4
                // and one from x = 4 do not overlap.
                for (const Rect& o : rects)
                    EXPECT_FALSE(r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h)
                        << name << " overlaps another picture in " << xml;
                rects.push_back(r);
                // The map is filled across pages and series, so emplace refuses a name met on an
                // earlier page as well as one repeated on this page.
                EXPECT_TRUE(atlas.sprites.emplace(name.substr(0, name.size() - 4), r).second)
                    << name << " is in two pages of " << dir;
            }
        }
        return n;
    }

    // Reads the plain series and then the native-only one into the same Atlas, so pictures of both
    // can be looked up together. It then walks the folder for pages the two reads could not reach,
    // since they stop at the first gap.
    static Atlas readAtlas(const std::string& pack) {
        Atlas a;
        a.pages = readSeries(assetsDir() / pack, "", a);
        a.nativePages = readSeries(assetsDir() / pack, "_native_only", a);
        // No stray page past the first gap, in either series.
        for (const auto& e : fs::directory_iterator(assetsDir() / pack)) {
            const std::string f = e.path().filename().string();
            const std::string stem = e.path().stem().string();
            if (f.rfind("assets", 0) != 0 ||
                (e.path().extension() != ".xml" && e.path().extension() != ".png"))
                continue;
            // The suffix "_native_only" is 12 characters long and "assets" is 6. For
            // "assets3_native_only", with 19 characters, 19 - 6 - 12 leaves one character, the
            // "3".
            const bool native = stem.size() > 12 && stem.substr(stem.size() - 12) == "_native_only";
            const std::string number = stem.substr(6, stem.size() - 6 - (native ? 12 : 0));
            // Checked before std::stoi, which would throw on text without digits. A name with no
            // number at all counts as stray too.
            if (number.empty() || !std::all_of(number.begin(), number.end(), ::isdigit)) {
                ADD_FAILURE() << "stray file " << f;
                continue;
            }
            // With two pages, 0 and 1 pass; a 3 left after a missing 2 fails here, although
            // readSeries never saw it.
            EXPECT_LT(std::stoi(number), native ? a.nativePages : a.pages) << "page after a gap: " << f;
        }
        return a;
    }

    // A picture may lie in the pack's atlas or as a PNG of its own in the pack's folder; either
    // will do. Each atlas is read once per program run and kept, so the many lookups stay cheap,
    // and the checks inside readAtlas report only at a pack's first lookup.
    static bool hasPicture(const std::string& pack, const std::string& name) {
        static std::map<std::string, Atlas> cache;
        if (!cache.count(pack)) cache[pack] = readAtlas(pack);
        return cache[pack].sprites.count(name) || fs::exists(assetsDir() / pack / (name + ".png"));
    }

    static nlohmann::json manifest_;
};

nlohmann::json AssetTree::manifest_;

TEST_F(AssetTree, ManifestListsEveryPackWithEveryFileItsSizeAndDigest) {
    const auto& packs = manifest_.at("packs");
    std::vector<std::string> names;
    // The object's keys come out in sorted order, which is why expectedPacks() can be compared
    // directly. A missing pack and an extra one both fail.
    for (const auto& [name, rows] : packs.items()) names.push_back(name);
    EXPECT_EQ(names, expectedPacks());
    for (const auto& [pack, rows] : packs.items()) {
        // Files are compared in both directions: each row must name a file in the folder, and a
        // file that no row lists makes the folder's count larger than the manifest's.
        std::set<std::string> onDisk;
        for (const auto& e : fs::directory_iterator(assetsDir() / pack))
            onDisk.insert(e.path().filename().string());
        std::vector<std::string> listed;
        for (const auto& row : rows) {
            const std::string file = row.at("name");
            listed.push_back(file);
            EXPECT_TRUE(onDisk.count(file)) << pack << "/" << file;
            EXPECT_EQ(row.at("bytes").get<uintmax_t>(), fs::file_size(assetsDir() / pack / file))
                << pack << "/" << file;
            const std::string md5 = row.at("md5");
            // Just the form of the digest is checked: 32 hexadecimal digits in lower case.
            EXPECT_TRUE(md5.size() == 32 && md5.find_first_not_of("0123456789abcdef") == std::string::npos)
                << file;
        }
        EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end())) << pack;
        EXPECT_EQ(listed.size(), onDisk.size()) << "files of " << pack << " missing from the manifest";
    }
    // Equal content, equal digest: the stars definition is the coin one.
    std::map<std::string, std::string> boot;
    for (const auto& row : packs.at("bootstrap")) boot[row.at("name")] = row.at("md5");
    EXPECT_EQ(boot.at("stars.pex"), boot.at("coin.pex"));
    EXPECT_EQ(readText(assetsDir() / "bootstrap" / "stars.pex"),
              readText(assetsDir() / "bootstrap" / "coin.pex"));
}

TEST_F(AssetTree, AtlasesParseWithPagesInsideTheLimitAndTheRightSeries) {
    for (const std::string& pack : expectedPacks()) {
        // These packs are left out because the page rules below are not meant for them. The search
        // for "sounds" matches both "sounds" and "long_sounds".
        if (pack.rfind("fonts_", 0) == 0 || pack.rfind("splash_", 0) == 0 || pack == "web" ||
            pack == "bootstrap" || pack.find("sounds") != std::string::npos)
            continue;
        SCOPED_TRACE(pack);
        const Atlas a = readAtlas(pack);
        if (pack.rfind("comic_assets", 0) == 0) {
            EXPECT_EQ(a.pages, 0) << "the story ships only the native-only series";
            EXPECT_GE(a.nativePages, 1);
        } else {
            EXPECT_GE(a.pages, 1);
            EXPECT_EQ(a.nativePages, 0);
        }
        if (pack.rfind("links_", 0) == 0 || pack.rfind("world_", 0) == 0) {
            // Links and worlds must fit on a single page, whereas the main packs, such as "1x",
            // may spread over several.
            EXPECT_EQ(a.pages, 1);
        }
    }
}

TEST_F(AssetTree, EveryPictureOfTheTableIsInItsPack) {
    std::ifstream list(assetsDir() / "pictures.txt");
    ASSERT_TRUE(list) << "pictures.txt missing";
    std::string pack, name;
    int count = 0;
    // Each entry is a pack and a picture name separated by white space, so neither may contain a
    // space.
    while (list >> pack >> name) {
        EXPECT_TRUE(hasPicture(pack, name)) << name << " missing from " << pack;
        ++count;
    }
    // A list that is empty or cut short would pass the loop with few checks or none; the lower
    // bound catches that.
    EXPECT_GT(count, 1000);
}

// Pictures the game's code names itself (not through the configuration), with where they must be.
TEST_F(AssetTree, PicturesTheGameAsksForByNameExistAtEveryStep) {
    // Each prefix is completed with a step: "world_0_" and "1.5" give "world_0_1.5x", and the
    // empty prefix gives the main pack "1.5x".
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"",
         {"Top_bar",
          "mid_bar",
          "coin",
          "star",
          "GUI_wiki",
          "GUI_store",
          "Shop_badge",
          "Level_progress_bg",
          "Egg_progress_bg",
          "Progress_bar_bg",
          "Present_progress_fill",
          "Progress_fill_full_glow",
          "arrow_up",
          "spobbo_indicators_bar",
          "Spobbo_indicator_bg_locked",
          "spobbo_indicator_star_on",
          "Merge_effect0",
          "Merge_effect10",
          "egg_fx0",
          "spinner00",
          "spinner03",
          "achievement_anim0",
          "achievement_anim11",
          "tutorial_click0",
          "tutorial_click1",
          "tutorial_hold0",
          "Superpobbos_fx_bg0",
          "Superpobbo01_fx0",
          "Superpobbo05_fx0",
          "popup_bg_top_purple",
          "popup_bg_fill_white",
          "shop_bg",
          "store_item",
          "store_ad_pressed",
          "close_button",
          "rate_bg",
          "level_door_top",
          "smoke_particle",
          "bubble",
          "egg_break_particle",
          "egg_red",
          "present",
          "Present_ad_pressed",
          "lock_level_up0",
          "flower0",
          "Level_up_popup_pobbo0",
          "Store_scroll",
          "No_money_popup_bg",
          "pobbopedia_bg",
          "notifications_bg"}},
        {"links_", {"android", "ios", "more_games", "more_games_store", "splash_appstores_bg"}},
        {"splash_", {"splash_screen", "change_to_portrait"}},
        {"comic_assets",
         {"story_frame01", "story_frame06", "story_title", "story_arrow_prev", "story_arrow_next", "skip",
          "skip_pressed", "play", "play_pressed", "dot_on", "dot_off"}},
        {"world_0_", {"Particle_leaf02", "BG_earth_level01"}},
        {"world_1_", {"Particle_snow"}},
        {"world_2_", {"Particle_star"}},
    };
    for (const auto& s : kSteps)
        for (const auto& [prefix, names] : cases)
            for (const auto& n : names) EXPECT_TRUE(hasPicture(prefix + s + "x", n)) << n << " at step " << s;
    // The bootstrap pack has no steps, so its pictures are checked once, outside the loop.
    for (const char* n : {"empty_pixel", "spobbo_particle00", "spobbo_particle05"})
        EXPECT_TRUE(hasPicture("bootstrap", n)) << n;
}

TEST_F(AssetTree, PicturesTheConfigurationNamesAreInThePacksThatServeThem) {
    // The configuration comes from the source tree, the pictures from the generated one, so a
    // picture named in the first but not generated shows up here. JSON that does not parse throws
    // and so fails the test.
    const auto config = nlohmann::json::parse(readText(sourceDir() / "assets/web/config.json"));
    const auto creatures = nlohmann::json::parse(readText(sourceDir() / "assets/web/creatures.json"));
    const auto& worlds = config.at("worlds");
    for (const auto& s : kSteps) {
        const std::string main = s + "x";
        for (size_t w = 0; w < worlds.size(); ++w) {
            const std::string pack = "world_" + std::to_string(w) + "_" + s + "x";
            // These pictures are optional, so a key that is absent or null is passed over, but a
            // name that is given must be found in the world's own pack.
            for (const char* key :
                 {"background_image", "top_left_image", "top_right_image", "bottom_left_image",
                  "bottom_right_image", "top_middle_image", "bottom_middle_image"})
                if (worlds[w].contains(key) && worlds[w][key].is_string()) {
                    EXPECT_TRUE(hasPicture(pack, worlds[w][key])) << worlds[w][key] << " in " << pack;
                }
            // Egg pictures are looked for in the main pack, not in the world's, and unlike the
            // pictures above every world must name one.
            EXPECT_TRUE(hasPicture(main, worlds[w].at("egg_image"))) << worlds[w].at("egg_image");
            if (worlds[w].contains("egg_place_image") && worlds[w]["egg_place_image"].is_string()) {
                EXPECT_TRUE(hasPicture(main, worlds[w]["egg_place_image"]));
            }
        }
        // Creature level L lives in the world whose level range holds it.
        for (size_t level = 0; level < creatures.size(); ++level) {
            // Starts at the first world for each creature and moves on while the level is above
            // that world's maximum, which itself still belongs to the world. If world 0 ended at
            // level 9, level 9 would stay there and level 10 would go to world 1. A null maximum
            // has no upper end, and the last world takes whatever is left.
            size_t w = 0;
            while (w + 1 < worlds.size() && !worlds[w].at("max_creature_level").is_null() &&
                   static_cast<long>(level) > worlds[w].at("max_creature_level").get<long>())
                ++w;
            const std::string pack = "world_" + std::to_string(w) + "_" + s + "x";
            const std::string image = creatures[level].at("image");
            EXPECT_TRUE(hasPicture(pack, image)) << image << " in " << pack;
            // The eye picture is not named in the configuration: its name is the creature's image
            // with "_eye" added, and it has to be in the same world pack.
            EXPECT_TRUE(hasPicture(pack, image + "_eye")) << image << "_eye in " << pack;
            EXPECT_TRUE(hasPicture(pack, creatures[level].at("store_image")))
                << creatures[level].at("store_image");
        }
        for (const auto& sc : config.at("super_creatures")) {
            EXPECT_TRUE(hasPicture(main, sc.at("egg_image")));
            // Particle pictures are wanted from the bootstrap pack, while the super creature's
            // egg, level and indicator pictures are wanted from the main pack of each step.
            EXPECT_TRUE(hasPicture("bootstrap", sc.at("particles_image")));
            for (const auto& l : sc.at("levels")) {
                EXPECT_TRUE(hasPicture(main, l.at("image"))) << l.at("image");
                // The configuration gives only the common part of the indicator's name; the two
                // states add "_on" and "_off".
                EXPECT_TRUE(hasPicture(main, l.at("indicator_image").get<std::string>() + "_on"));
                EXPECT_TRUE(hasPicture(main, l.at("indicator_image").get<std::string>() + "_off"));
            }
        }
        for (const auto& a : config.at("achievements"))
            EXPECT_TRUE(hasPicture(main, a.at("icon"))) << a.at("icon");
        for (const auto& p : config.at("in_app_purchases")) EXPECT_TRUE(hasPicture(main, p.at("image")));
    }
}

TEST_F(AssetTree, PicturesScaleWithTheStep) {
    // A picture at step 1.5 and 2 is 1.5 and 2 times its step-1 size (within rounding).
    const std::vector<std::pair<std::string, std::string>> cases = {{"", "Top_bar"},
                                                                    {"", "shop_bg"},
                                                                    {"", "coin"},
                                                                    {"world_3_", "BG_earth_level04"},
                                                                    {"links_", "more_games"}};
    for (const auto& [prefix, name] : cases) {
        const Atlas one = readAtlas(prefix + "1x"), two = readAtlas(prefix + "2x"),
                    mid = readAtlas(prefix + "1.5x");
        const Rect a = one.sprites.at(name), b = two.sprites.at(name), c = mid.sprites.at(name);
        // Whole pixels explain the slack. A step-1 size may be off by half a pixel, which doubles
        // to one, and rounding the larger picture adds up to another half.
        EXPECT_NEAR(b.w, 2 * a.w, 2) << name;
        EXPECT_NEAR(b.h, 2 * a.h, 2) << name;
        EXPECT_NEAR(c.w, 1.5 * a.w, 2) << name;
    }
    // The design numbers: more_games is 840 design px wide, the main top bar the full 1080.
    EXPECT_EQ(readAtlas("links_2x").sprites.at("more_games").w, 420);
    // Hung 244 design px below its top from 127 px above the splash's foot, it must end on the screen.
    EXPECT_LE(2 * readAtlas("links_2x").sprites.at("more_games").h - 244, 127);
    // At step 2 one atlas pixel covers two design pixels, so the widths 420 and 540 stand for 840
    // and 1080. By the same scale the height limit above means 2 * h - 244 <= 127, so more_games
    // may be at most 185 pixels high.
    EXPECT_EQ(readAtlas("2x").sprites.at("Top_bar").w, 540);
}

TEST_F(AssetTree, TheActiveSuperCreatureGlowReadsClearlyAtEveryStep) {
    // Its pulse must show on the play screen: a ring that is nearly opaque at its brightest.
    for (const char* step : {"1x", "1.5x", "2x"}) {
        // Copied by value because readAtlas returns a temporary; a reference into its map would
        // dangle after this statement.
        const Rect r = readAtlas(step).sprites.at("Spobbo_indicator_active");
        const std::string bytes = readText(r.page);
        const engine::Image page = engine::Image::decode(
            {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, r.page.string(), 8192);
        int peak = 0;
        // Looks through the picture's own rectangle alone, as the page holds other pictures too. A
        // pixel takes four bytes with alpha last, so (x, y) has its alpha at (y * width + x) * 4 +
        // 3.
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                peak = std::max<int>(peak,
                                     page.data()[(static_cast<std::size_t>(y) * page.width() + x) * 4 + 3]);
        // An alpha of 200 out of 255 is about 78 percent; in the middle, 10 is about 4 percent.
        EXPECT_GE(peak, 200) << step;
        // The middle stays clear, so the creature's picture under the ring shows.
        const std::size_t middle =
            (static_cast<std::size_t>(r.y + r.h / 2) * page.width() + r.x + r.w / 2) * 4 + 3;
        EXPECT_LE(page.data()[middle], 10) << step;
    }
}

TEST_F(AssetTree, ARechargingIndicatorLetsItsRisingFillShowThroughTheOffPicture) {
    // While a super creature recharges its "off" picture lies over the "on" one, whose lower part
    // follows the charge: the "off" picture is translucent, the "on" one opaque.
    for (const char* step : {"1x", "2x"}) {
        const Atlas atlas = readAtlas(step);
        for (const char* name : {"Spobbo_indicator_kappatron_1", "Spobbo_indicator_omegasus_4"}) {
            // Gives the alpha of the picture's centre pixel, decoding the whole page anew at each
            // call.
            auto middleAlpha = [&](const std::string& picture) {
                const Rect r = atlas.sprites.at(picture);
                const std::string bytes = readText(r.page);
                const engine::Image page =
                    engine::Image::decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                                          r.page.string(), 8192);
                return page
                    .data()[(static_cast<std::size_t>(r.y + r.h / 2) * page.width() + r.x + r.w / 2) * 4 + 3];
            };
            EXPECT_GE(middleAlpha(std::string(name) + "_on"), 250) << name << " " << step;
            const int off = middleAlpha(std::string(name) + "_off");
            // At an alpha of 100 about 61 percent of the picture below shows through, at 180 about
            // 29 percent. Below the range the "off" state would hardly be seen, above it the
            // rising fill would be hidden.
            EXPECT_GE(off, 100) << name << " " << step;
            EXPECT_LE(off, 180) << name << " " << step;
        }
    }
}

TEST_F(AssetTree, TheTimeRemainingPanelIsDarkWhereItsWhiteCountdownStands) {
    for (const char* step : {"1x", "2x"}) {
        const Rect r = readAtlas(step).sprites.at("Time_remaining");
        const std::string bytes = readText(r.page);
        const engine::Image page = engine::Image::decode(
            {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, r.page.string(), 8192);
        // The countdown's line, 330 of the panel's 520 design pixels down.
        const std::size_t at =
            (static_cast<std::size_t>(r.y + r.h * 330 / 520) * page.width() + r.x + r.w / 2) * 4;
        const std::uint8_t* p = page.data() + at;
        // The weights add up to 1, with green counting most, so the result lies between 0 and 1. A
        // grey of 127 gives 0.498 and passes, 128 gives 0.502 and fails. The height above is
        // multiplied before it is divided, because 330 / 520 in whole numbers would be 0.
        const double luminance = (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255;
        EXPECT_LT(luminance, 0.5) << step;
        // The panel must be opaque here, or whatever lies behind it would change how dark it
        // looks.
        EXPECT_EQ(p[3], 255) << step;
    }
}

// File names without their step: "roboto-bold-48" becomes "roboto-bold-48-1.5x.fnt" in the pack
// "fonts_1.5x". A face added here is expected at every step.
const std::vector<std::string> kFontFaces = {
    "luckiest-guy-48",          "luckiest-guy-72",        "luckiest-guy-80",       "luckiest-guy-108",
    "luckiest-guy-numbers-big", "roboto-black-44",        "roboto-black-48",       "roboto-black-currency-44",
    "roboto-bold-36",           "roboto-bold-42",         "roboto-bold-48",        "roboto-bold-50",
    "roboto-bold-60",           "roboto-bold-italic-36",  "roboto-bold-italic-40", "roboto-bold-italic-48",
    "roboto-bold-italic-56",    "roboto-bold-italic-100", "roboto-regular-36",     "roboto-regular-48",
    "roboto-regular-60"};

TEST_F(AssetTree, FontsParseWithTheirPagesAndGrowWithTheStep) {
    const core::LogCapture quiet;  // pages are checked here by file, not loaded: the reader warns about each
    for (const std::string& face : kFontFaces) {
        std::map<std::string, int> lineHeights;
        for (const auto& s : kSteps) {
            const fs::path dir = assetsDir() / ("fonts_" + s + "x");
            const std::string file = std::string(face).append("-").append(s).append("x.fnt");
            SCOPED_TRACE(file);
            ASSERT_TRUE(fs::exists(dir / file));
            std::vector<std::string> pages;
            // The callback is asked for each page's texture. It notes the name and returns an
            // empty pointer, so the font can be parsed without a window or any loaded picture.
            const auto font =
                engine::BitmapFont::parse(readText(dir / file), file, [&](const std::string& path) {
                    pages.push_back(path);
                    return engine::TexturePtr{};
                });
            ASSERT_NE(font, nullptr);
            ASSERT_FALSE(pages.empty());
            // Only the part after the last dot is replaced, so the dot inside "1.5x" does no harm:
            // "roboto-bold-48-1.5x.fnt" gives "roboto-bold-48-1.5x.png".
            EXPECT_EQ(pages.front(), fs::path(file).replace_extension(".png").string())
                << "the page is the picture named like the font";
            for (const auto& p : pages) EXPECT_GT(pngSize(dir / p).w, 0) << p;
            for (char32_t c : {U'0', U'9', U'K', U'.'})
                EXPECT_NE(font->glyphPtr(c), nullptr) << static_cast<int>(c);
            // The big numbers face is excused from letters and from the euro, pound and rupee
            // signs; digits, "K" and the full stop are asked of every face.
            if (face != "luckiest-guy-numbers-big") {
                for (char32_t c : {U'a', U'Z', U'?', U'\u20AC', U'\u00A3', U'\u20B9'})
                    EXPECT_NE(font->glyphPtr(c), nullptr) << static_cast<int>(c);
            }
            lineHeights[s] = font->lineHeight();
        }
        // Line heights are whole pixels, so rounding at step 1 is enlarged along with the size;
        // three pixels of slack take it up.
        EXPECT_NEAR(lineHeights["2"], 2.0 * lineHeights["1"], 3) << face;
        EXPECT_NEAR(lineHeights["1.5"], 1.5 * lineHeights["1"], 3) << face;
    }
    // Each step's font pack must carry the licence texts itself. A missing file makes file_size
    // throw, and the lower bound rules out an empty one.
    for (const auto& s : kSteps)
        for (const char* licence :
             {"Roboto.LICENSE.txt", "Dosis.LICENSE.txt", "DejaVu.LICENSE.txt", "Noto.LICENSE.txt"})
            EXPECT_GT(fs::file_size(assetsDir() / ("fonts_" + s + "x") / licence), 100u);
}

TEST_F(AssetTree, ParticleFilesParseAndNameABootstrapPicture) {
    for (const char* name :
         {"bubbles.pex", "coin.pex", "leaf.pex", "scparticle.pex", "snow.pex", "stars.pex"}) {
        const fs::path p = assetsDir() / "bootstrap" / name;
        const auto def = engine::ParticleDefinition::parse(readText(p), name);
        ASSERT_NE(def, nullptr) << name;
        EXPECT_GT(def->maxParticles, 0) << name;
        EXPECT_GT(def->lifespan, 0) << name;
        // The definition names its texture with an extension, while hasPicture wants the bare
        // name. A name without a dot is kept whole.
        const std::string stem = def->textureName.substr(0, def->textureName.rfind('.'));
        EXPECT_TRUE(hasPicture("bootstrap", stem)) << name << " names " << def->textureName;
    }
    // A world's ambient effect runs for as long as the world is shown.
    for (const char* name : {"bubbles.pex", "leaf.pex", "snow.pex", "stars.pex"}) {
        const auto def = engine::ParticleDefinition::parse(readText(assetsDir() / "bootstrap" / name), name);
        // A negative duration means that the emitter never stops by itself, whereas zero or more
        // would fail here.
        EXPECT_LT(def->duration, 0) << name << " stops emitting";
    }
}

// The zeros remain when the file could not be read as a WAV, so the checks on rate, channels and
// bits fail for it.
struct Wav {
    int rate = 0, channels = 0, bits = 0;
    std::vector<int16_t> samples;
};

// Reads fields at the fixed places of the plain 44-byte WAV header: channels at 22, rate at 24,
// bits per sample at 34, samples from 44 on. It relies on the sound data following directly, with
// no other chunk between.
Wav readWav(const fs::path& p) {
    const std::string b = readText(p);
    Wav w;
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return w;
    // WAV numbers have their lowest byte first: the bytes 22 56 (hex) are 0x5622, which is 22050.
    // The four-byte rate is put together from two such halves.
    auto u16 = [&](size_t o) {
        return static_cast<int>(static_cast<unsigned char>(b[o]) |
                                (static_cast<unsigned char>(b[o + 1]) << 8));
    };
    w.channels = u16(22);
    w.rate = u16(24) | (u16(26) << 16);
    w.bits = u16(34);
    // The cast back to 16 bits restores the sign, so 65535 becomes -1. An odd byte at the end is
    // left out.
    for (size_t o = 44; o + 1 < b.size(); o += 2) w.samples.push_back(static_cast<int16_t>(u16(o)));
    return w;
}

TEST_F(AssetTree, SoundsAndMusicAreShortWavsAndLoopsWithoutAClick) {
    const std::vector<std::string> sounds = {"achievement_unlocked",
                                             "activate_super_pobbo",
                                             "active_coin_click",
                                             "button_click",
                                             "coin_purchase",
                                             "doors_closing",
                                             "egg_appear",
                                             "hatch_egg",
                                             "hatch_super_pobbo_egg",
                                             "level_up",
                                             "merge_final",
                                             "merge_vedoro",
                                             "next_button",
                                             "open_present",
                                             "open_present_burst",
                                             "open_present_expanding",
                                             "passive_coin1",
                                             "passive_coin2",
                                             "passive_coin3",
                                             "passive_coin4",
                                             "present_coins",
                                             "present_stars",
                                             "special_present_burst",
                                             "star_purchase",
                                             "super_pobbo_recharged",
                                             "superpobbo_alphazoid",
                                             "superpobbo_kappatron",
                                             "superpobbo_omegasus",
                                             "superpobbo_omicron",
                                             "superpobbo_zetarion",
                                             "switch_regions_down",
                                             "switch_regions_up"};
    for (const auto& n : sounds) {
        const Wav w = readWav(assetsDir() / "sounds" / (n + ".wav"));
        EXPECT_EQ(w.rate, 22050) << n;
        EXPECT_EQ(w.channels, 1) << n;
        EXPECT_EQ(w.bits, 16) << n;
        EXPECT_GT(w.samples.size(), 1000u) << n;
        // At 22050 samples a second the limits are about 45 milliseconds and three seconds.
        EXPECT_LT(w.samples.size(), 22050u * 3) << n;
        // Finds the sample furthest from zero on either side. The comparison takes its values as
        // int, so even -32768 has an absolute value that fits.
        const int peak = std::abs(*std::max_element(w.samples.begin(), w.samples.end(),
                                                    [](int a, int b) { return std::abs(a) < std::abs(b); }));
        EXPECT_GT(peak, 3000) << n << " is (nearly) silent";
    }
    for (const char* n :
         {"gameplay_music", "gameplay_music_sea", "gameplay_music_space", "gameplay_music_house"}) {
        const Wav w = readWav(assetsDir() / "long_sounds" / (std::string(n) + ".wav"));
        // Fatal on failure, since front() and back() below need samples to be there. The bound is
        // 661500 samples.
        ASSERT_GT(w.samples.size(), 22050u * 30) << n << " is shorter than 30 s";
        // The jump from the last sample to the first is no bigger than the steps inside the loop.
        int maxStep = 0;
        // Finds the largest step between neighbouring samples. The subtraction is done in int, so
        // even a step from -32768 to 32767 fits.
        for (size_t i = 1; i < w.samples.size(); ++i)
            maxStep = std::max(maxStep, std::abs(w.samples[i] - w.samples[i - 1]));
        EXPECT_LE(std::abs(w.samples.front() - w.samples.back()), maxStep) << n;
        // The limit above grows with the music's own steps, so a loop with one harsh step could
        // hide a big jump at its seam. This fixed bound, about an eighth of full scale, holds in
        // any case.
        EXPECT_LT(std::abs(w.samples.front() - w.samples.back()), 4000) << n;
    }
}

TEST_F(AssetTree, EveryPackLoadsThroughTheEngine) {
    // Declared before the loop, so the window exists before the first texture is loaded and
    // outlives every pack, each of which is released at the end of its turn.
    support::HeadlessWindow window(16, 16);
    engine::SoundSystem sound;
    for (const std::string& pack : expectedPacks()) {
        SCOPED_TRACE(pack);
        engine::AssetPackPtr loaded;
        ASSERT_NO_THROW(loaded = engine::AssetPack::load(assetsDir(), pack));
        ASSERT_NE(loaded, nullptr);
        for (const auto& row : manifest_.at("packs").at(pack)) {
            const std::string file = row.at("name");
            // Cut at the last dot, because names may contain others: "roboto-bold-48-1.5x.fnt" has
            // to give ".fnt". Pictures and sounds are then looked up by the name without its
            // extension, other files by the full name.
            const std::string ext = file.substr(file.rfind('.'));
            const std::string stem = file.substr(0, file.rfind('.'));
            if (ext == ".png") {
                EXPECT_NE(loaded->texture(stem, false), nullptr) << file;
            } else if (ext == ".wav") {
                EXPECT_NE(loaded->sound(stem, false), nullptr) << file;
            } else {
                EXPECT_NE(loaded->file(file, false), nullptr) << file;
            }
        }
        if (pack.rfind("fonts_", 0) == 0) {
            // Drops the six characters of "fonts_", so "fonts_1.5x" leads to the font
            // "roboto-bold-48-1.5x".
            const std::string step = pack.substr(6);
            const auto font = engine::BitmapFont::fromPack(*loaded, "roboto-bold-48-" + step);
            ASSERT_NE(font->glyphPtr('A'), nullptr);
            // The font test above parses without textures; here the font comes from the loaded
            // pack, so the glyph must point to a real page.
            EXPECT_NE(font->glyphPtr('A')->page, nullptr) << "the glyph's page loaded as a texture";
        }
    }
}

}  // namespace
