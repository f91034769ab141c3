/*
 * Loads packs of images, sounds and plain files from a temporary folder and checks lookup, errors,
 * progress, texture recovery and sound playback. The fixture writes a small pack to disk; a test
 * then loads it whole or file by file through a loader and asks for assets by their name within
 * the pack. Textures land in the headless window's renderer, and sounds are decoded for the audio
 * device, so both must exist before a pack is loaded.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/Log.h"
#include "engine/AssetError.h"
#include "engine/AssetLoader.h"
#include "engine/AssetPack.h"
#include "engine/BitmapFont.h"
#include "engine/Image.h"
#include "engine/SoundSystem.h"
#include "support/HeadlessWindow.h"
#include "support/TempDir.h"

namespace {

// SetUp writes five files into the "ui" pack and one into a neighbouring folder; several tests
// rely on exactly this set. The window is declared first and so destroyed last, after everything
// else the fixture holds.
class AssetPackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Image picture(3, 2);
        picture.fill({255, 0, 0, 255});
        // A half-transparent pixel in premultiplied form: its blue, 64, does not exceed its alpha,
        // 128. With opaque pixels alone, a mistake in handling alpha on the way through the PNG
        // would go unnoticed.
        picture.setPixel(2, 1, {0, 0, 64, 128});
        const auto png = assets_.path() / "ui" / "buttons" / "ok.png";
        std::filesystem::create_directories(png.parent_path());
        picture.savePng(png);
        picture_ = picture;
        assets_.write("ui/click.wav", support::makeWav());
        assets_.write("ui/config.json", "{\"a\":1}");
        assets_.write("ui/fonts/small.fnt",
                      "common lineHeight=8\npage id=0 file=\"small_0.png\"\nchar id=65 x=0 y=0 width=3 "
                      "height=2 xadvance=4\n");
        picture.savePng(assets_.path() / "ui" / "fonts" / "small_0.png");
        assets_.write("other/readme.txt", "x");
    }

    support::HeadlessWindow window_{8, 8};
    engine::SoundSystem sound_;
    support::TempDir assets_;
    engine::Image picture_;
};

TEST_F(AssetPackTest, LooksUpImagesAndSoundsWithoutExtensionAndFilesByFullName) {
    const auto pack = engine::AssetPack::load(assets_.path(), "ui");
    EXPECT_EQ(pack->name(), "ui");
    const auto ok = pack->texture("buttons/ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->width(), 3);
    EXPECT_EQ(ok->readPixels(), picture_) << "PNG pixels arrive premultiplied and exact";
    EXPECT_TRUE(window_.renderer().isRestorable(*ok));
    EXPECT_NE(pack->sound("click"), nullptr);
    EXPECT_EQ(pack->file("config.json")->text(), "{\"a\":1}");
    // The font's page is listed as an ordinary texture, while its description stays a plain file
    // with its extension. The sound is in neither list.
    EXPECT_EQ(pack->textureNames(), (std::vector<std::string>{"buttons/ok", "fonts/small_0"}));
    EXPECT_EQ(pack->fileNames(), (std::vector<std::string>{"config.json", "fonts/small.fnt"}));

    const auto font = engine::BitmapFont::fromPack(*pack, "fonts/small");
    // The description names its page "small_0.png"; this is resolved against the font's own folder
    // and stripped of its extension, giving the pack's texture rather than a second one.
    EXPECT_EQ(font->glyph('A')->page, pack->texture("fonts/small_0"));
}

// One failing lookup, with the full message expected and the asset name the error must carry.
struct MissingCase {
    const char* what;
    std::function<void(const engine::AssetPack&)> lookup;
    const char* name;
};

TEST_F(AssetPackTest, MissingRequiredAssetsThrowWithTheirName) {
    const auto pack = engine::AssetPack::load(assets_.path(), "ui");
    // Several of these files do exist, but are asked for in the wrong form: textures and sounds
    // with an extension, a plain file without one. The font case shows that a missing description
    // is reported under its full file name, with the extension added.
    const MissingCase cases[] = {
        {"Missing texture [name=buttons/ok.png]",
         [](const engine::AssetPack& p) { (void)p.texture("buttons/ok.png"); }, "buttons/ok.png"},
        {"Missing texture [name=nope]", [](const engine::AssetPack& p) { (void)p.texture("nope"); }, "nope"},
        {"Missing sound [name=click.wav]", [](const engine::AssetPack& p) { (void)p.sound("click.wav"); },
         "click.wav"},
        {"Missing file [name=config]", [](const engine::AssetPack& p) { (void)p.file("config"); }, "config"},
        {"Missing file [name=fonts/big.fnt]",
         [](const engine::AssetPack& p) { (void)engine::BitmapFont::fromPack(p, "fonts/big"); },
         "fonts/big.fnt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.lookup(*pack);
            ADD_FAILURE() << "no error";
        } catch (const engine::AssetError& e) {
            EXPECT_STREQ(e.what(), c.what);
            EXPECT_EQ(e.name(), c.name);
        }
    }
    // With false as second argument a missing asset is an answer, not an error, and the caller
    // gets null.
    EXPECT_EQ(pack->texture("nope", false), nullptr);
    EXPECT_EQ(pack->sound("nope", false), nullptr);
    EXPECT_EQ(pack->file("nope", false), nullptr);
}

TEST_F(AssetPackTest, LoaderReportsByteProgressAndRefusesBadPackNames) {
    engine::AssetLoader loader(assets_.path(), "ui");
    std::vector<std::pair<std::uint64_t, std::uint64_t>> steps;
    loader.progress.connect(
        [&](std::uint64_t done, std::uint64_t total) { steps.emplace_back(done, total); });
    const auto pack = loader.loadAll();
    // One report for each of the five files in "ui". None of them is empty, so the byte count has
    // to grow strictly from step to step.
    ASSERT_EQ(steps.size(), 5u);
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_GT(steps[i].first, steps[i - 1].first);
    EXPECT_EQ(steps.back().first, steps.back().second);
    EXPECT_EQ(pack->byteSize(), loader.bytesTotal());

    // The constructor itself must refuse these, before any step. "ui/../other" leads to a folder
    // the fixture really creates, so it is turned down for the form of its name and not because
    // nothing is there.
    for (const char* bad : {"../ui", "/etc", "ui/../other", "missing", ""}) {
        SCOPED_TRACE(bad);
        try {
            engine::AssetLoader refused(assets_.path(), bad);
            ADD_FAILURE() << "no error";
        } catch (const engine::AssetError& e) {
            EXPECT_EQ(e.what(), "Missing pack [name=" + std::string(bad) + "]");
            EXPECT_EQ(e.kind(), "Missing pack");
            EXPECT_EQ(e.name(), bad);
        }
    }
}

TEST_F(AssetPackTest, UndecodableFilesAreLeftOutAndLogged) {
    assets_.write("ui/broken.png", "not a png");
    assets_.write("ui/broken_sound.wav", "RIFF nonsense");
    // Has to be in place before the load, since the errors are logged while the files are decoded.
    core::LogCapture log;
    const auto pack = engine::AssetPack::load(assets_.path(), "ui");
    EXPECT_NE(pack->texture("buttons/ok", false), nullptr) << "the rest of the pack loads";
    EXPECT_EQ(pack->texture("broken", false), nullptr);
    EXPECT_EQ(pack->sound("broken_sound", false), nullptr);
    EXPECT_TRUE(log.contains("ui/broken.png", core::LogLevel::Error));
    EXPECT_TRUE(log.contains("broken_sound.wav left out", core::LogLevel::Error));
    EXPECT_THROW((void)pack->texture("broken"), engine::AssetError);
}

TEST_F(AssetPackTest, AFileTheCheckRefusesStopsTheLoadBeforeAnythingIsMadeOfIt) {
    // The explicit list fixes both the order of loading and the sizes: the 7 is the length of
    // {"a":1}. With the JSON first, one file is loaded before the refusal.
    engine::AssetLoader loader(assets_.path(), "ui", {{"config.json", 7}, {"buttons/ok.png", 100}});
    std::vector<std::string> seen;
    loader.checkFiles([&](const std::string& file, const std::vector<std::uint8_t>& bytes) {
        seen.push_back(file);
        if (file == "buttons/ok.png" && !bytes.empty())
            throw engine::AssetError("Damaged file", "ui/" + file);
    });
    // Each step handles one file; true means that more remain.
    EXPECT_TRUE(loader.step());
    EXPECT_EQ(loader.pack()->file("config.json")->text(), "{\"a\":1}");
    // The check's exception comes out of step unchanged. The file was noted before the throw, so
    // it still appears in the list of seen names.
    EXPECT_THROW(loader.step(), engine::AssetError);
    EXPECT_EQ(seen, (std::vector<std::string>{"config.json", "buttons/ok.png"}));
    EXPECT_EQ(loader.pack()->texture("buttons/ok", false), nullptr) << "no texture of a refused file";
    // Still just the 7 bytes of the JSON: a refused file does not count as loaded.
    EXPECT_EQ(loader.bytesLoaded(), 7u);
}

TEST_F(AssetPackTest, PackTexturesKeepNoPixelCopyAndComeBackFromTheirFilesAfterAContextLoss) {
    const auto pack = engine::AssetPack::load(assets_.path(), "ui");
    const auto ok = pack->texture("buttons/ok");
    const auto page = pack->texture("fonts/small_0");
    for (const auto& texture : {ok, page}) {
        EXPECT_EQ(texture->root()->copy(), nullptr) << "the file holds the pixels, memory need not";
        EXPECT_TRUE(window_.renderer().isRestorable(*texture));
    }
    // The textures lose their contents here, so matching pixels afterwards can only have been read
    // from the files again.
    window_.renderer().resetContext();
    EXPECT_EQ(ok->readPixels(), picture_);
    EXPECT_EQ(page->readPixels(), picture_);

    // Files gone or damaged since the load: the textures come back blank at their size, and it is logged.
    std::filesystem::remove(assets_.path() / "ui" / "buttons" / "ok.png");
    assets_.write("ui/fonts/small_0.png", "not a png any more");
    // Starts after the first, successful recovery, so the errors found below belong to the second
    // reset.
    core::LogCapture log;
    window_.renderer().resetContext();
    for (const auto& texture : {ok, page}) {
        const engine::Image after = texture->readPixels();
        EXPECT_EQ(after.width(), 3);
        EXPECT_EQ(after.height(), 2);
        EXPECT_EQ(after, engine::Image(3, 2));
    }
    EXPECT_TRUE(log.contains("Cannot restore a texture's pixels", core::LogLevel::Error));
    EXPECT_TRUE(log.contains("buttons/ok.png", core::LogLevel::Error));
}

TEST_F(AssetPackTest, SoundsArriveInTheDevicesFormatAtTheirOwnLength) {
    ASSERT_TRUE(sound_.audioOpen()) << "the dummy audio device did not open";
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    // The low byte of an SDL audio format is the sample size in bits. For 16 bits and two channels
    // this gives 16 / 8 * 2 = 4 bytes for a frame.
    const int frameBytes = ((format & 0xFF) / 8) * channels;
    struct Case {
        int samples, rate;
        double seconds;
    };
    // Covers a very short sound and rates that may differ from the device's; the seconds are
    // samples / rate, as in 441 / 44100 = 0.01.
    const Case cases[] = {{441, 44100, 0.01}, {22050, 22050, 1.0}, {11025, 11025, 1.0}, {48000, 48000, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.samples) + " samples at " + std::to_string(c.rate) + " Hz");
        const auto wav = support::makeWav(c.samples, c.rate);
        const auto sound = engine::Sound::decode(wav, "tone");
        ASSERT_NE(sound->chunk(), nullptr);
        // Allows two samples of the source plus a millisecond, as resampling may round the length.
        EXPECT_NEAR(sound->duration(), c.seconds, 2.0 / c.rate + 1e-3);
        // Exactly the converted samples: a chunk longer than the sound would play silence at each loop.
        EXPECT_EQ(sound->chunk()->alen % frameBytes, 0u);
        // Compares frames at the device's rate. At 22050 Hz a sound of one second should give
        // 22050 frames, with a margin of about 26.
        EXPECT_NEAR(static_cast<double>(sound->chunk()->alen) / frameBytes, c.seconds * frequency,
                    frequency * 1e-3 + 4);
    }
    // The game's own format decodes to the file's size: the four music loops stay resident all game.
    const auto ownFormat = engine::Sound::decode(support::makeWav(22050, 22050), "loop");
    // 22050 samples of two bytes each, 44100 bytes; the figure holds only while the device runs at
    // this rate with a single 16-bit channel.
    EXPECT_EQ(ownFormat->chunk()->alen, 22050u * 2);
}

TEST_F(AssetPackTest, SoundRequestsAreRecorded) {
    const auto pack = engine::AssetPack::load(assets_.path(), "ui");
    const auto shot = sound_.play(pack->sound("click"), 0.5f);
    const auto music = sound_.loop(pack->sound("click"), 0);
    music->volume.animateTo(0.4f, 0.5f);
    // The sound system's update also drives the volume of its playing sounds: 0.25 s of a 0.5 s
    // fade from 0 to 0.4 gives 0.2.
    sound_.update(0.25f);
    EXPECT_FLOAT_EQ(music->volume.get(), 0.2f);
    // Runs past the end of the fade; the volume stays at its target, and a loop is not complete
    // just because its fade is.
    sound_.update(0.5f);
    EXPECT_FLOAT_EQ(music->volume.get(), 0.4f);
    EXPECT_FALSE(music->complete());
    sound_.masterVolume = 0;
    // A request is recorded even with the master volume at zero, so tests can count sounds nobody
    // would hear.
    sound_.play(engine::Sound::silent("quiet"));
    ASSERT_EQ(sound_.requests().size(), 3u);
    EXPECT_EQ(sound_.requests()[0].sound, "click");
    EXPECT_FLOAT_EQ(sound_.requests()[0].volume, 0.5f);
    EXPECT_FALSE(sound_.requests()[0].loop);
    EXPECT_TRUE(sound_.requests()[1].loop);
    EXPECT_EQ(sound_.requests()[2].sound, "quiet");
    music->stop();
    EXPECT_TRUE(music->complete());
    sound_.clearRequests();
    EXPECT_TRUE(sound_.requests().empty());
}

// A sound asked for with no system running is the caller's fault, not a silence to pass over.
TEST(SoundSystem, IsCurrentWhileItLivesAndAskingForNoneThrows) {
    {
        engine::SoundSystem sound;
        EXPECT_EQ(&engine::SoundSystem::current(), &sound);
    }
    // The destructor must withdraw the current system, otherwise this would return a reference to
    // a dead object.
    EXPECT_THROW((void)engine::SoundSystem::current(), std::logic_error);
}

}  // namespace
