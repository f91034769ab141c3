// The start-up run as a player meets it: the packs in their order under the progress bar for a new and a
// returning player, further worlds during play, and packs that fail to load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/Log.h"
#include "engine/FillSprite.h"
#include "engine/ImageSprite.h"
#include "engine/TextSprite.h"
#include "game/AssetsLoader.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/LoadIntervalManager.h"
#include "game/Main.h"
#include "game/PackFailureMessage.h"
#include "game/PreloaderScene.h"
#include "game/StartPackRetry.h"
#include "platform/Json.h"
#include "platform/JsonRead.h"
#include "platform/Md5.h"
#include "support/TempDir.h"
#include "support/game/StartupRun.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora::test {
namespace {

namespace fs = std::filesystem;
using Json = platform::Json;
using support::StartupRun;
using support::StartupRunOptions;

// A stored game that reached `worlds` worlds.
Json returningPlayer(int worlds) {
    // The rest of the document is filled in when it is read.
    Json doc = Json{{"version", "1.2.6"}, {"maxCreatureLevelReached", 6 * worlds - 1}};
    Json records = Json::array();
    for (int w = 0; w < worlds; ++w)
        records.push_back(Json{{"creatures", Json::array()}, {"eggs", Json::array()}, {"presents", 0}});
    doc["worlds"] = records;
    return doc;
}

// The chain's own packs, in the order asked for (the sounds load beside it and are left out).
std::vector<std::string> chainOrder(const std::vector<std::string>& requested) {
    std::vector<std::string> chain;
    for (const auto& name : requested)
        if (name != "sounds" && name != "long_sounds") chain.push_back(name);
    return chain;
}

std::vector<std::string> after(const std::vector<std::string>& names, const std::string& first) {
    const auto it = std::find(names.begin(), names.end(), first);
    return {it, names.end()};
}

// Which world an atlas draws: its background picture names the world's level row.
bool isAtlasOfWorld(const std::shared_ptr<TexturePackerAssetPack>& atlas, int world) {
    if (!atlas) return false;
    char level[32];
    std::snprintf(level, sizeof level, "level%02d", world + 1);
    for (const char* theme : {"earth", "sea", "space", "house"})
        if (atlas->getTexture(std::string("BG_") + theme + "_" + level, false)) return true;
    return false;
}

class PreloaderSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previousSink_ = core::Log::setSink([](core::LogLevel, std::string_view) {});
    }
    void TearDown() override { core::Log::setSink(previousSink_); }

  private:
    core::Log::Sink previousSink_;
};

TEST_F(PreloaderSceneTest, PacksComeInOrderWithTheBarFillingOncePerPhase) {
    struct Case {
        const char* name;
        std::optional<Json> stored;
        std::vector<std::string> chain;  // from the first pack after the configuration
        bool storyFill;
    };
    const Case cases[] = {
        {"new player", std::nullopt, {"comic_assets1x", "bootstrap", "fonts_1x", "1x", "world_0_1x"}, true},
        {"returning player with three worlds",
         returningPlayer(3),
         {"bootstrap", "fonts_1x", "1x", "world_0_1x", "world_1_1x", "world_2_1x", "world_3_1x"},
         false},
        {"a player past the last world loads each configured world once",
         returningPlayer(14),
         {"bootstrap", "fonts_1x", "1x", "world_0_1x", "world_1_1x", "world_2_1x", "world_3_1x", "world_4_1x",
          "world_5_1x", "world_6_1x", "world_7_1x", "world_8_1x", "world_9_1x", "world_10_1x", "world_11_1x"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartupRunOptions options;
        options.game.width = 320;
        options.game.height = 480;
        options.storedGameState = c.stored;
        options.packBytesPerFrame = std::uint64_t{8} * 1024;
        StartupRun run(options);
        std::vector<double> bar;
        ASSERT_TRUE(run.runUntil(
            [&] {
                if (PreloaderScene::barFill && !run.reachedFirstScene())
                    bar.push_back(PreloaderScene::progress());
                return run.reachedFirstScene() && GameContext::isLongSoundsPackLoaded;
            },
            3000));
        const auto first = c.storyFill ? "comic_assets1x" : "bootstrap";
        EXPECT_EQ(after(chainOrder(run.requestedPacks), first), c.chain);
        // The sounds are asked for once the main pack is in, the music after them.
        const auto& asked = run.requestedPacks;
        const auto main = std::find(asked.begin(), asked.end(), "1x");
        const auto sounds = std::find(asked.begin(), asked.end(), "sounds");
        const auto music = std::find(asked.begin(), asked.end(), "long_sounds");
        EXPECT_LT(main, sounds);
        EXPECT_LT(sounds, music);
        EXPECT_NE(music, asked.end());
        EXPECT_TRUE(PreloaderScene::isFinishedLoading);
        EXPECT_EQ(PreloaderScene::firstTimePLayed, !c.stored.has_value());
        for (const std::string& pack : c.chain) {
            if (pack.rfind("world_", 0) != 0) continue;
            const int w = std::stoi(pack.substr(6));
            EXPECT_TRUE(isAtlasOfWorld(GameContext::worlds.at(w), w)) << "world " << w;
        }

        // The bar: for a new player one fill by the story pack, then from empty again; it never runs
        // back within a fill, and it ends full.
        ASSERT_FALSE(bar.empty());
        std::size_t drops = 0;
        for (std::size_t i = 1; i < bar.size(); ++i) {
            if (bar[i] < bar[i - 1]) {
                ++drops;
                EXPECT_DOUBLE_EQ(bar[i - 1], 1.0) << "the bar ran back before it was full";
                EXPECT_LE(bar[i], PreloaderScene::BOOTSTRAP_RATIO);
            }
        }
        EXPECT_EQ(drops, c.storyFill ? 1u : 0u);
        EXPECT_DOUBLE_EQ(PreloaderScene::progress(), 1.0);
        // Each phase is seen on its way (small byte steps): inside the bootstrap share, the main share
        // and the worlds' share.
        auto seenIn = [&](double lo, double hi) {
            return std::any_of(bar.begin(), bar.end(), [&](double p) { return p > lo && p < hi; });
        };
        EXPECT_TRUE(seenIn(0.0, 0.3));
        EXPECT_TRUE(seenIn(0.3, 0.6));
        EXPECT_TRUE(seenIn(0.6, 1.0));
        // Each fill's value stays inside the bar.
        for (double p : bar) {
            EXPECT_GE(p, 0.0);
            EXPECT_LE(p, 1.0);
        }
    }
}

TEST_F(PreloaderSceneTest, ABufferWorldLandsAtItsIndexOnceWithTheLowerWorldsFirst) {
    StartupRunOptions options;
    options.game.width = 320;
    options.game.height = 480;
    options.storedGameState = returningPlayer(1);  // worlds 0 and 1 at the start
    StartupRun run(options);
    ASSERT_TRUE(run.runUntil([&] { return run.reachedFirstScene(); }));
    ASSERT_EQ(GameContext::worlds.size(), 2u);

    struct Case {
        const char* name;
        std::vector<int> calls;
        std::vector<std::string> requested;
    };
    const Case cases[] = {
        {"a loaded world", {1}, {}},
        {"past the configured worlds", {12, 40}, {}},
        {"below the first world", {-1}, {}},
        {"missing lower worlds first, each once however often asked",
         {4, 4, 3},
         {"world_2_1x", "world_3_1x", "world_4_1x"}},
        {"the next world after those", {5}, {"world_5_1x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run.requestedPacks.clear();
        // As a creature passing on asks: through the play scene's link.
        for (int index : c.calls) PreloaderScene::loadBufferWorld(index);
        EXPECT_EQ(run.requestedPacks, c.requested);
        ASSERT_TRUE(run.runUntil([] { return PreloaderScene::worldsInFlight().empty(); }, 60));
    }
    ASSERT_EQ(GameContext::worlds.size(), 6u);
    for (int w = 0; w < 6; ++w) EXPECT_TRUE(isAtlasOfWorld(GameContext::worlds[w], w)) << "world " << w;
}

TEST_F(PreloaderSceneTest, ABufferWorldAskedForDuringTheStartIsLeftToTheStart) {
    StartupRunOptions options;
    options.game.width = 320;
    options.game.height = 480;
    options.storedGameState = returningPlayer(2);
    StartupRun run(options);
    ASSERT_TRUE(run.runUntil([&] {
        return std::find(run.requestedPacks.begin(), run.requestedPacks.end(), "world_0_1x") !=
               run.requestedPacks.end();
    }));
    PreloaderScene::loadBufferWorld(2);
    ASSERT_TRUE(run.runUntil([&] { return run.reachedFirstScene(); }));
    EXPECT_EQ(std::count(run.requestedPacks.begin(), run.requestedPacks.end(), "world_2_1x"), 1);
    EXPECT_TRUE(isAtlasOfWorld(GameContext::worlds.at(2), 2));
}

// ---- Packs that fail ---------------------------------------------------------------------------------

// A copy of the built asset tree in which packs are links to the built ones, except those a case damages.
class DamagedAssets {
  public:
    DamagedAssets() {
        const fs::path built = StartupRun::builtAssets();
        for (const auto& entry : fs::directory_iterator(built)) {
            if (entry.is_directory())
                fs::create_directory_symlink(entry.path(), root() / entry.path().filename());
        }
        manifest_ = *platform::JsonRead::parse(readText(built / "manifest.json"), "manifest");
        writeManifest();
    }
    [[nodiscard]] const fs::path& root() const { return dir_.path(); }

    // The pack's folder holds every file but `file` (which the manifest still lists).
    void dropFile(const std::string& pack, const std::string& file) {
        const fs::path source = ownCopy(pack, file);
        dropped_ = {source / file, root() / pack / file};
    }
    // What a file of the tree can suffer on its way to the player.
    enum class Damage { Truncated, OneByteFlipped, Garbage };
    // `file` of `pack` damaged; with `listed`, the manifest's row says the damaged file is the one the build
    // wrote (a faulty build: only the readers can tell), otherwise it keeps the good file's size and digest.
    void damageFile(const std::string& pack, const std::string& file, Damage damage, bool listed = false) {
        const fs::path source = ownCopy(pack, file);
        std::string bytes = readText(source / file);
        switch (damage) {
            case Damage::Truncated:
                bytes.resize(bytes.size() / 2);
                break;
            case Damage::OneByteFlipped:
                bytes[bytes.size() / 2] ^= 0x20;
                break;
            case Damage::Garbage:
                bytes = "\x01garbage where a file of the game should be\n";
                break;
        }
        std::ofstream(root() / pack / file, std::ios::binary) << bytes;
        dropped_ = {source / file, root() / pack / file};
        if (listed) {
            rowOf(pack, file) = rowFor(file, bytes);
            writeManifest();
        }
    }
    // Puts the dropped or damaged file back (a listed damage stays: the running game holds its manifest).
    void repair() { fs::copy_file(dropped_.first, dropped_.second, fs::copy_options::overwrite_existing); }
    void removeFromManifest(const std::string& prefix) {
        Json& packs = manifest_["packs"];
        for (auto it = packs.begin(); it != packs.end();) {
            it = it.key().rfind(prefix, 0) == 0 ? packs.erase(it) : std::next(it);
        }
        writeManifest();
    }

  private:
    static std::string readText(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void writeManifest() { std::ofstream(root() / "manifest.json") << manifest_.dump(); }
    // The pack's folder becomes a copy of the built one without `file`; answers the built folder.
    fs::path ownCopy(const std::string& pack, const std::string& file) {
        const fs::path folder = root() / pack;
        fs::path source = fs::read_symlink(folder);
        fs::remove(folder);
        fs::create_directory(folder);
        for (const auto& entry : fs::directory_iterator(source))
            if (entry.path().filename() != file)
                fs::copy_file(entry.path(), folder / entry.path().filename());
        return source;
    }
    Json& rowOf(const std::string& pack, const std::string& file) {
        for (Json& row : manifest_["packs"][pack])
            if (row.value("name", "") == file) return row;
        throw std::logic_error(pack + " lists no " + file);
    }
    static Json rowFor(const std::string& file, const std::string& bytes) {
        const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        return Json{{"name", file}, {"bytes", bytes.size()}, {"md5", platform::Md5::hex(data)}};
    }

    support::TempDir dir_{"plimora-assets"};
    Json manifest_;
    std::pair<fs::path, fs::path> dropped_;
};

// The start over a damaged tree on a w x h stage, for a new player or the stored game.
StartupRunOptions startOver(const DamagedAssets& assets, std::optional<Json> stored = std::nullopt,
                            int w = 320, int h = 480) {
    StartupRunOptions options;
    options.game.width = w;
    options.game.height = h;
    options.assetsRoot = assets.root();
    options.storedGameState = std::move(stored);
    return options;
}

TEST_F(PreloaderSceneTest, APackThatFailsIsReportedShownAndLoadedAgainOnATap) {
    struct Case {
        const char* name;
        std::string pack;
        std::string file;
        std::optional<Json> stored;
    };
    const Case cases[] = {
        {"a pack of the chain", "bootstrap", "coin.pex", std::nullopt},
        {"the story pack", "comic_assets1x", "assets0_native_only.png", std::nullopt},
        {"a world pack of the sequence", "world_1_1x", "assets0.xml", returningPlayer(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DamagedAssets assets;
        assets.dropFile(c.pack, c.file);
        StartupRun run(startOver(assets, c.stored));
        ASSERT_TRUE(run.runUntil([&] { return run.game().find("packFailure") != nullptr; }));
        const auto errors = run.eventsNamed("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].value("data", ""), "message");
        EXPECT_NE(errors[0].value("message", "").find(c.pack), std::string::npos) << errors[0].dump();
        EXPECT_TRUE(errors[0].contains("game_state"));
        const double stalled = PreloaderScene::progress();
        // Waiting changes nothing: no retry by itself, no first scene.
        run.game().advanceSeconds(2);
        EXPECT_FALSE(run.reachedFirstScene());
        EXPECT_DOUBLE_EQ(PreloaderScene::progress(), stalled);
        EXPECT_EQ(run.eventsNamed("error").size(), 1u);

        // A tap while the file is still missing shows the message again, with a second report.
        const auto asked = std::count(run.requestedPacks.begin(), run.requestedPacks.end(), c.pack);
        run.game().tap({160, 240});
        ASSERT_TRUE(run.runUntil([&] { return run.eventsNamed("error").size() == 2; }, 30));
        EXPECT_EQ(std::count(run.requestedPacks.begin(), run.requestedPacks.end(), c.pack), asked + 1);
        ASSERT_NE(run.game().find("packFailure"), nullptr);

        assets.repair();
        run.game().tap({160, 240});
        ASSERT_TRUE(run.runUntil([&] { return run.reachedFirstScene(); }));
        EXPECT_EQ(run.game().find("packFailure"), nullptr);
        EXPECT_EQ(run.eventsNamed("error").size(), 2u);
    }
}

// The build shipped a file that its reader refuses (the manifest agrees with it): the pack fails like a
// missing one instead of stopping the start with an error nobody catches.
TEST_F(PreloaderSceneTest, APackWhoseFilesCannotBecomeFontsOrAtlasesFailsAndIsTriedAgain) {
    using Damage = DamagedAssets::Damage;
    struct Case {
        const char* name;
        std::string pack;
        std::string file;
        Damage damage;
        int width, height;
        std::optional<Json> stored;
    };
    const Case cases[] = {
        {"a font's description", "fonts_1x", "luckiest-guy-48-1x.fnt", Damage::Garbage, 320, 480,
         std::nullopt},
        {"a font's page", "fonts_1x", "roboto-bold-48-1x.png", Damage::Truncated, 320, 480, std::nullopt},
        {"a page of the main atlas", "1x", "assets0.xml", Damage::Garbage, 320, 480, returningPlayer(1)},
        {"the story's atlas", "comic_assets1x", "assets0_native_only.xml", Damage::Truncated, 320, 480,
         std::nullopt},
        {"a world's picture at step 2", "world_0_2x", "assets0.png", Damage::Truncated, 540, 960,
         returningPlayer(1)},
        {"a later world of the sequence", "world_1_1x", "assets0.xml", Damage::Garbage, 320, 480,
         returningPlayer(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const core::LogCapture log;
        DamagedAssets assets;
        assets.damageFile(c.pack, c.file, c.damage, true);
        StartupRun run(startOver(assets, c.stored, c.width, c.height));
        ASSERT_TRUE(run.runUntil([&] { return run.game().find("packFailure") != nullptr; }));
        const auto errors = run.eventsNamed("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].value("message", "").find(c.pack), std::string::npos) << errors[0].dump();
        run.game().advanceSeconds(2);
        EXPECT_FALSE(run.reachedFirstScene());

        // The game holds the manifest it started with, so the file stays what the build made: a tap asks
        // for the pack again and meets the same fault, still reported and shown.
        const auto asked = std::count(run.requestedPacks.begin(), run.requestedPacks.end(), c.pack);
        run.game().tap({static_cast<float>(c.width) / 2, static_cast<float>(c.height) / 2});
        ASSERT_TRUE(run.runUntil([&] { return run.eventsNamed("error").size() == 2; }, 60));
        EXPECT_EQ(std::count(run.requestedPacks.begin(), run.requestedPacks.end(), c.pack), asked + 1);
        EXPECT_NE(run.game().find("packFailure"), nullptr);
        EXPECT_FALSE(log.contains("Uncaught error"));
    }
}

// A file that is not what the build wrote is refused before any reader sees it, even where the reader
// would take it (a changed number in a particle file), and the log and the report name it.
TEST_F(PreloaderSceneTest, AFileUnlikeItsManifestDigestFailsItsPackNamingTheFile) {
    using Damage = DamagedAssets::Damage;
    struct Case {
        std::string pack;
        std::string file;
        Damage damage;
    };
    const Case cases[] = {
        {"bootstrap", "snow.pex", Damage::OneByteFlipped},
        {"1x", "assets3.png", Damage::Truncated},
        {"world_0_1x", "assets0.xml", Damage::Garbage},
    };
    for (const Case& c : cases) {
        const std::string named = c.pack + "/" + c.file;
        SCOPED_TRACE(named);
        const core::LogCapture log;
        DamagedAssets assets;
        assets.damageFile(c.pack, c.file, c.damage);
        StartupRun run(startOver(assets, returningPlayer(1)));
        ASSERT_TRUE(run.runUntil([&] { return run.game().find("packFailure") != nullptr; }));
        const auto errors = run.eventsNamed("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].value("message", "").find(named), std::string::npos) << errors[0].dump();
        EXPECT_TRUE(log.contains(c.file + " is damaged", core::LogLevel::Error));

        assets.repair();
        run.game().tap({160, 240});
        ASSERT_TRUE(run.runUntil([&] { return run.reachedFirstScene(); }));
        EXPECT_EQ(run.eventsNamed("error").size(), 1u);
    }
}

// Nothing of the game can be drawn without the splash or the configuration pack: after a few tries the
// screen says which one is missing or damaged, and a tap tries again.
TEST_F(PreloaderSceneTest, AMissingSplashOrConfigurationPackIsNamedOnTheScreenAfterAFewTries) {
    using Damage = DamagedAssets::Damage;
    struct Case {
        std::string pack;
        std::string file;
        std::optional<Damage> damage;  // none: the file is gone
    };
    const Case cases[] = {
        {"splash_1x", "splash_screen.png", std::nullopt},
        {"web", "config.json", Damage::OneByteFlipped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        DamagedAssets assets;
        if (c.damage) {
            assets.damageFile(c.pack, c.file, *c.damage);
        } else {
            assets.dropFile(c.pack, c.file);
        }
        StartupRun run(startOver(assets));
        ASSERT_TRUE(run.runUntil([&] { return run.game().find("startPackFailure") != nullptr; }, 600));
        const auto tries = std::count(run.requestedPacks.begin(), run.requestedPacks.end(), c.pack);
        EXPECT_EQ(tries, StartPackRetry::TRIES);
        const auto* text =
            dynamic_cast<const engine::TextSprite*>(run.game().require("startPackFailureText").sprite());
        ASSERT_NE(text, nullptr);
        EXPECT_NE(text->text().find("\"" + c.pack + "\""), std::string::npos) << text->text();
        if (c.damage) {
            run.game().frames(1);
            const auto file = fs::temp_directory_path() / "plimora-start-pack-failure.png";
            run.game().screenshot(file);
            std::cout << "screenshot: " << file << "\n";
        }
        // The message waits for the player: no more tries by themselves.
        run.game().advanceSeconds(5);
        EXPECT_EQ(std::count(run.requestedPacks.begin(), run.requestedPacks.end(), c.pack), tries);

        assets.repair();
        run.game().tap({160, 240});
        ASSERT_TRUE(run.runUntil([&] { return run.reachedFirstScene(); }));
        EXPECT_EQ(run.game().find("startPackFailure"), nullptr);
    }
}

TEST_F(PreloaderSceneTest, TheFailureMessagesPicturesHaveTheirDesignSizeAtEveryStep) {
    struct Case {
        int w, h;
    };
    const Case cases[] = {{320, 480}, {480, 720}, {540, 960}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        DamagedAssets assets;
        assets.dropFile("bootstrap", "coin.pex");
        StartupRun run(startOver(assets, std::nullopt, c.w, c.h));
        ASSERT_TRUE(run.runUntil([&] { return run.game().find("packFailure") != nullptr; }));
        run.game().frames(1);
        // Drawn 960 and 440 units wide on the design, whatever the step of the splash pack.
        const std::pair<const char*, double> parts[] = {{"packFailureText", 960}, {"packFailureRetry", 440}};
        for (const auto& [name, designWidth] : parts) {
            const engine::Entity* part = run.game().find(name);
            ASSERT_NE(part, nullptr) << name;
            const auto* picture = dynamic_cast<const engine::ImageSprite*>(part->sprite());
            ASSERT_NE(picture, nullptr) << name << " is drawn from the splash pack's picture";
            EXPECT_NEAR(picture->naturalWidth() * picture->scaleX.get(),
                        designWidth * Consts::SIZE_MULTIPLIER, 1.0)
                << name;
        }
        if (c.w == 540) {
            const auto file = fs::temp_directory_path() / "plimora-pack-failure.png";
            run.game().screenshot(file);
            std::cout << "screenshot: " << file << "\n";
        }
    }
}

TEST_F(PreloaderSceneTest, EachPackPhaseIsTimedOnceFromItsFirstRequestToItsArrival) {
    DamagedAssets assets;
    assets.dropFile("bootstrap", "coin.pex");
    StartupRun run(startOver(assets, returningPlayer(1)));
    ASSERT_TRUE(run.runUntil([] { return static_cast<bool>(PreloaderScene::scene); }));
    ASSERT_EQ(std::count(run.requestedPacks.begin(), run.requestedPacks.end(), "bootstrap"), 0);
    std::vector<std::pair<std::string, double>> timed;
    LoadIntervalManager::setCompleteFunction([&](const std::string& name, double seconds) {
        if (name == "Bootstrap" || name == "Fonts" || name == "Main assets")
            timed.emplace_back(name, seconds);
    });

    ASSERT_TRUE(run.runUntil([&] { return run.game().find("packFailure") != nullptr; }));
    // The player looks at the message for a while: the phase has not ended and is not started again.
    run.game().advanceSeconds(3);
    run.game().tap({160, 240});
    ASSERT_TRUE(run.runUntil([&] { return run.eventsNamed("error").size() == 2; }, 30));
    EXPECT_TRUE(timed.empty());
    assets.repair();
    run.game().tap({160, 240});
    ASSERT_TRUE(run.runUntil([&] { return run.reachedFirstScene(); }));

    ASSERT_EQ(timed.size(), 3u);
    EXPECT_EQ(timed[0].first, "Bootstrap");
    EXPECT_EQ(timed[1].first, "Fonts");
    EXPECT_EQ(timed[2].first, "Main assets");
    EXPECT_GE(timed[0].second, 3.0);
    EXPECT_LT(timed[0].second, 10.0);
    for (const auto& [name, seconds] : timed) {
        EXPECT_GT(seconds, 0.0) << name;
        EXPECT_FALSE(LoadIntervalManager::isRunning(name)) << name;
    }
}

TEST_F(PreloaderSceneTest, NoWorldPackToLoadIsReportedInsteadOfWaiting) {
    DamagedAssets assets;
    assets.removeFromManifest("world_");
    StartupRun run(startOver(assets));
    ASSERT_TRUE(run.runUntil([&] { return run.game().find("packFailure") != nullptr; }));
    EXPECT_EQ(PreloaderScene::startWorldCount(), 0);
    ASSERT_EQ(run.eventsNamed("error").size(), 1u);
    EXPECT_FALSE(run.reachedFirstScene());
}

TEST_F(PreloaderSceneTest, TheWorldListStopsAtTheFirstMissingWorldPack) {
    DamagedAssets assets;
    assets.removeFromManifest("world_3_");
    StartupRun run(startOver(assets, returningPlayer(6)));
    ASSERT_TRUE(run.runUntil([&] { return run.reachedFirstScene(); }));
    EXPECT_EQ(after(chainOrder(run.requestedPacks), "world_0_1x"),
              (std::vector<std::string>{"world_0_1x", "world_1_1x", "world_2_1x"}));
    EXPECT_TRUE(run.eventsNamed("error").empty());
    run.requestedPacks.clear();
    PreloaderScene::loadBufferWorld(4);
    EXPECT_TRUE(run.requestedPacks.empty());
}

}  // namespace
}  // namespace plimora::test
