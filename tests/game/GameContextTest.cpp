// The game context's instance side on a headless engine: sounds, scene changes, the idle reset,
// screenshots, the more-games button, and the real packs of the asset generator.
#include <gtest/gtest.h>

#include <cstdlib>

#include "additions/FontPlus.h"
#include "additions/ImageSpriteExtension.h"
#include "additions/PngSequenceImageSprite.h"
#include "common/Button.h"
#include "common/PopupManager.h"
#include "engine/Director.h"
#include "engine/FillSprite.h"
#include "engine/ImageSprite.h"
#include "engine/SoundSystem.h"
#include "engine/Sprite.h"
#include "game/GameContext.h"
#include "game/GameCoreFixture.h"
#include "support/HeadlessGame.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {
namespace {

using test::Json;

// Gives each test a headless engine, a view entity with a sprite and a director, and one context
// on that view. The view hangs in the engine's tree, so the engine has to exist before it and
// outlast the context.
class GameContextTest : public test::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        game_ = std::make_unique<support::HeadlessGame>();
        auto view = engine::Entity::create("view");
        view->emplace<engine::Sprite>();
        view->emplace<engine::Director>(static_cast<float>(Consts::WIDTH),
                                        static_cast<float>(Consts::HEIGHT));
        // The tree takes ownership and only a plain pointer is kept, which is valid until the
        // engine is reset.
        view_ = &game_->root().addChild(std::move(view));
        ctx_ = std::make_unique<GameContext>(view_);
    }
    // The order matters: first the context, which uses the view, then the statics with their
    // engine objects, then the engine, and the base fixture last.
    void TearDown() override {
        ctx_.reset();
        resetCoreBeforeEngineGoes();
        game_.reset();
        GameCoreTest::TearDown();
    }
    // Popups and fonts hold engine objects: they go before the engine does.
    static void resetCoreBeforeEngineGoes() { test::resetCore(); }

    // The sounds are silent and carry only their names, which is enough because the tests look at
    // the requests the sound system received.
    static engine::AssetPackPtr soundPack(std::initializer_list<const char*> names) {
        auto pack = std::make_shared<engine::AssetPack>("sounds");
        for (const char* name : names) pack->addSound(name, engine::Sound::silent(name));
        return pack;
    }
    // Hands out the requests since the last call and clears them, so two calls in a row give the
    // names once and then an empty list.
    std::vector<std::string> played() {
        std::vector<std::string> names;
        for (const auto& request : game_->sound().requests()) names.push_back(request.sound);
        game_->sound().clearRequests();
        return names;
    }
    // An unset variable gives a null pointer, from which no path may be built, so it becomes an
    // empty path instead.
    static std::filesystem::path assetsDir() {
        const char* dir = std::getenv("PLIMORA_ASSETS_DIR");
        return dir ? dir : "";
    }

    std::unique_ptr<support::HeadlessGame> game_;
    engine::Entity* view_ = nullptr;
    std::unique_ptr<GameContext> ctx_;
};

// The static pointer follows the life of the instance and is null again once the context is
// destroyed.
TEST_F(GameContextTest, TheOneInstanceIsCurrent) {
    EXPECT_EQ(GameContext::current(), ctx_.get());
    ctx_.reset();
    EXPECT_EQ(GameContext::current(), nullptr);
}

// Each kind of sound obeys its own switch: an effect plays by isSfxOn, anything else by isMusicOn.
// In the second row an effect stays silent although the music is on. Force plays it with both
// switches off.
TEST_F(GameContextTest, SoundPlaysByTheSwitchesOfTheDocument) {
    struct Case {
        bool isSfx, force, sfxOn, musicOn, plays;
    };
    const Case cases[] = {
        {true, false, true, false, true},  {true, false, false, true, false},
        {false, false, false, true, true}, {false, false, true, false, false},
        {true, true, false, false, true},  {false, true, false, false, true},
    };
    GameContext::setSoundsPack(soundPack({"button_click"}));
    GameContext::gameState = GameContext::createDefaultGameState();
    for (const auto& c : cases) {
        GameContext::gameState["isSfxOn"] = c.sfxOn;
        GameContext::gameState["isMusicOn"] = c.musicOn;
        ctx_->playSound("button_click", c.isSfx, c.force);
        EXPECT_EQ(played(), c.plays ? std::vector<std::string>{"button_click"} : std::vector<std::string>{})
            << "sfx " << c.isSfx << " force " << c.force << " sfxOn " << c.sfxOn << " musicOn " << c.musicOn;
    }
}

// The kit knows nothing of the game: the context lends it the press sound and the main atlas while
// it exists.
TEST_F(GameContextTest, LendsTheKitItsSoundAndAtlasWhileItExists) {
    GameContext::setSoundsPack(soundPack({"button_click"}));
    // The effects switch alone is enough for the press sound, which shows that it is played as an
    // effect.
    GameContext::gameState = Json{{"isSfxOn", true}};
    ASSERT_TRUE(Button::soundPlayer);
    Button::soundPlayer("button_click");
    EXPECT_EQ(played().size(), 1u);
    // The library is a function that is asked at each use, so an atlas set later is found without
    // setting the hook again: null first, then the new atlas.
    ASSERT_TRUE(PngSequenceImageSprite::defaultLibrary);
    EXPECT_EQ(PngSequenceImageSprite::defaultLibrary(), nullptr) << "no main atlas yet";
    auto atlas =
        std::make_shared<TexturePackerAssetPack>(std::make_shared<engine::AssetPack>("1x"), "assets{n}.xml");
    GameContext::setAtlas(atlas);
    EXPECT_EQ(PngSequenceImageSprite::defaultLibrary(), atlas.get());
    ctx_.reset();
    // Both hooks must be empty once the context is gone, or a button pressed later would call into
    // a destroyed object.
    EXPECT_FALSE(Button::soundPlayer);
    EXPECT_FALSE(PngSequenceImageSprite::defaultLibrary);
}

// Takes away one need at a time: the pack, the document, the name. None of them may throw, since
// callers play sounds without checking first.
TEST_F(GameContextTest, SoundIsSilentWithoutPackDocumentOrName) {
    GameContext::gameState = GameContext::createDefaultGameState();
    EXPECT_NO_THROW(ctx_->playSound("button_click"));  // no pack yet
    EXPECT_TRUE(played().empty());

    GameContext::setSoundsPack(soundPack({"button_click"}));
    GameContext::gameState = nullptr;
    // Even force does not help here: without a document nothing is played.
    EXPECT_NO_THROW(ctx_->playSound("button_click", true, true));  // no document yet
    EXPECT_TRUE(played().empty());

    GameContext::gameState = GameContext::createDefaultGameState();
    EXPECT_NO_THROW(ctx_->playSound("no_such_sound"));  // a name the pack lacks
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(ctx_->getSound("no_such_sound"), nullptr);
    EXPECT_NE(ctx_->getSound("button_click"), nullptr);
    EXPECT_EQ(ctx_->getLongSound("gameplay_music"), nullptr) << "no long sounds pack yet";
}

TEST_F(GameContextTest, SceneChangeMovesThePopupStackToTheNewScene) {
    auto first = engine::Entity::create("first");
    // The scene is given away in the next line, so its address is noted first for the comparisons.
    engine::Entity* firstRaw = first.get();
    ctx_->unwindToScene(std::move(first));
    auto* director = view_->get<engine::Director>();
    EXPECT_EQ(director->topScene(), firstRaw);
    EXPECT_EQ(GameContext::popupManager->currentScene(), firstRaw);

    auto second = engine::Entity::create("second");
    engine::Entity* secondRaw = second.get();
    ctx_->unwindToScene(std::move(second));
    // The first scene was on top at once; the change from one scene to another is checked two
    // frames later. By then the old scene has left the director, which holds a single one.
    game_->frames(2);
    EXPECT_EQ(director->topScene(), secondRaw);
    EXPECT_EQ(GameContext::popupManager->currentScene(), secondRaw);
    EXPECT_EQ(director->scenes().size(), 1u);
}

// The width is the layout's own, but the height reaches 140 units, times the size multiplier,
// beyond it.
TEST_F(GameContextTest, PopupStackHasTheLayoutSize) {
    EXPECT_EQ(GameContext::popupManager->width, static_cast<float>(Consts::WIDTH));
    EXPECT_EQ(GameContext::popupManager->height,
              static_cast<float>(Consts::HEIGHT + 140 * Consts::SIZE_MULTIPLIER));
}

// A tap ends with a release, which has to bring the counter from 42 back to 0. The second half
// covers a button that stops the event from travelling on.
TEST_F(GameContextTest, EveryPointerReleaseResetsTheIdleTime) {
    GameScene::delataTimeFromLastTouch = 42;
    game_->tap({10, 10});
    EXPECT_EQ(GameScene::delataTimeFromLastTouch, 0);

    // Also a release that a button keeps to itself.
    auto button = engine::Entity::create("button");
    // The square reaches from the origin to 50 by 50, so the tap at 20, 20 lands on it.
    auto& sprite = button->emplace<engine::FillSprite>(engine::Color::fromRgb(0xFF0000), 50.0f, 50.0f);
    sprite.pointerUp.connect([](const engine::PointerEvent& event) { event.stopPropagation(); });
    game_->root().addChild(std::move(button));
    GameScene::delataTimeFromLastTouch = 42;
    game_->tap({20, 20});
    EXPECT_EQ(GameScene::delataTimeFromLastTouch, 0);
}

// At a scale of 0.25 the picture measures a quarter of the layout in each direction. The view's
// offset of 30 must not enter it, otherwise a strip on the left would stay unfilled.
TEST_F(GameContextTest, ScreenshotHoldsTheViewAtItsScale) {
    auto& view = *view_->sprite();
    view.scaleX = 0.25f;
    view.scaleY = 0.25f;
    view.x = 30;  // centred on a wider stage
    auto fill = engine::Entity::create("fill");
    fill->emplace<engine::FillSprite>(engine::Color::fromRgb(0x00FF00), static_cast<float>(Consts::WIDTH),
                                      static_cast<float>(Consts::HEIGHT));
    // The fill covers the whole layout, so the first and the last pixel together show that no edge
    // was shifted or cut.
    view_->addChild(std::move(fill));
    auto shot = ctx_->getScreenShot();
    ASSERT_NE(shot->texture(), nullptr);
    EXPECT_EQ(shot->texture()->width(), Consts::WIDTH / 4);
    EXPECT_EQ(shot->texture()->height(), Consts::HEIGHT / 4);
    const engine::Image pixels = shot->texture()->readPixels();
    EXPECT_EQ(pixels.pixel(0, 0), engine::Color::fromRgb(0x00FF00))
        << "the view's left edge is the picture's";
    EXPECT_EQ(pixels.pixel(pixels.width() - 1, pixels.height() - 1), engine::Color::fromRgb(0x00FF00));
}

TEST_F(GameContextTest, MoreGamesLinkUsesTheConfiguredStoreId) {
    GameContext::settings.moreGamesStoreId = "com.example.other";
    // The referrer is one value inside the address, so its own "=" and "&" are written as %3D and
    // %26. Left plain, they would split it into further parameters.
    EXPECT_EQ(
        GameContext::moreGamesUrl(),
        "market://details?id=com.example.other&referrer=utm_source%3Dgame%26utm_medium%3Dmore_games%26utm_"
        "campaign%3Dplimora");
    // An id with characters that do not belong in one gives no address at all, and neither does an
    // empty id. Characters such as "&" or "?" would otherwise change the parameters of the link.
    for (const char* bad : {"", "a&b=c", "x y", "../x", "id?q"}) {
        GameContext::settings.moreGamesStoreId = bad;
        EXPECT_EQ(GameContext::moreGamesUrl(), "") << bad;
    }
    EXPECT_EQ(GameContextSettings{}.moreGamesStoreId, "com.brambix.pobbotales");
    EXPECT_EQ(GameContextSettings{}.perkPlayerId, "118273645501928374655");
}

// The result is an entity with a sprite but no picture, so a caller can place it in a scene
// without checking for null.
TEST_F(GameContextTest, MoreGamesButtonWithoutTheLinksAtlasIsEmpty) {
    auto button = GameContext::getLinkBtn("store");
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->sprite(), nullptr);
    EXPECT_EQ(button->childCount(), 0u);
}

// ---- The real packs of the asset generator ----

class GameContextPacksTest : public GameContextTest {
  protected:
    // The base fixture is set up before the skip because TearDown still runs for a skipped test.
    // The empty path is tested by itself, since joined with "web" it would point into the working
    // directory.
    void SetUp() override {
        GameContextTest::SetUp();
        if (assetsDir().empty() || !std::filesystem::exists(assetsDir() / "web")) {
            GTEST_SKIP() << "PLIMORA_ASSETS_DIR does not hold the generated packs";
        }
    }
    static engine::AssetPackPtr load(const std::string& name) {
        return engine::AssetPack::load(assetsDir(), name);
    }
};

// Ties the generated pack to the configuration the other tests use: if the two drift apart, those
// tests no longer describe what the game loads.
TEST_F(GameContextPacksTest, DefaultConfigurationComesFromTheWebPack) {
    GameContext::configPack = load("web");
    const Json& config = GameContext::defaultConfig();
    EXPECT_EQ(config, test::builtInConfig());
    EXPECT_EQ(&config, &GameContext::defaultConfig());
    GameContext::applyConfiguration(config);
    EXPECT_EQ(GameContext::get_maxWorld(), 12);
    EXPECT_EQ(Consts::MIN_WANDER_DISTANCE, 40);
}

// A name the pack lacks is merely silent when played, so a missing sound would not show by itself.
// The two packs are asked separately because short and long sounds have their own lookups.
TEST_F(GameContextPacksTest, EverySoundTheGameNamesIsInTheSoundPacks) {
    GameContext::setSoundsPack(load("sounds"));
    GameContext::setLongSoundsPack(load("long_sounds"));
    EXPECT_TRUE(GameContext::isSoundsPackLoaded);
    EXPECT_TRUE(GameContext::isLongSoundsPackLoaded);
    for (const char* name : {"button_click", "egg_appear", "super_pobbo_recharged", "activate_super_pobbo"}) {
        EXPECT_NE(ctx_->getSound(name), nullptr) << name;
    }
    for (const char* name :
         {"gameplay_music", "gameplay_music_sea", "gameplay_music_space", "gameplay_music_house"}) {
        EXPECT_NE(ctx_->getLongSound(name), nullptr) << name;
    }
    GameContext::gameState = GameContext::createDefaultGameState();
    ctx_->playSound("button_click");
    EXPECT_EQ(played(), std::vector<std::string>{"button_click"});
}

TEST_F(GameContextPacksTest, FontsAtlasesAndTheMoreGamesButton) {
    GameContext::fontsPack = load("fonts_1x");
    // The fonts are made from fontsPack, so the pack has to be set first.
    GameContext::createFonts("1");
    ASSERT_NE(GameContext::newFontLuckiestGuyTitleShadow, nullptr);
    EXPECT_EQ(GameContext::fontRobotoBlackItalic->fontColor.get(), 0x154C72u);
    EXPECT_EQ(GameContext::fontLuckiestGuyNumbersBig->fontColor.get(), 0xFFFFFFu);
    EXPECT_NE(GameContext::newFontRobotoBoldItemDescription->glyphPtr('A'), nullptr);

    GameContext::pack = load("1x");
    auto main = std::make_shared<TexturePackerAssetPack>(GameContext::pack, "assets{n}.xml");
    GameContext::setAtlas(main);
    EXPECT_EQ(GameContext::atlas, main.get());
    EXPECT_NE(GameContext::atlas->getTexture("Top_bar", false), nullptr);

    // The atlas is stored under the number of its world, so index 0 gives a list of one.
    GameContext::setWorldAtlas(0,
                               std::make_shared<TexturePackerAssetPack>(load("world_0_1x"), "assets{n}.xml"));
    ASSERT_EQ(GameContext::worlds.size(), 1u);
    EXPECT_NE(GameContext::worlds[0]->getTexture("BG_earth_level01", false), nullptr);

    GameContext::linksPack = load("links_1x");
    GameContext::linksAtlas =
        std::make_shared<TexturePackerAssetPack>(GameContext::linksPack, "assets{n}.xml");
    std::vector<std::string> opened;
    // Takes the place of the browser and notes the address. Returning true reports that the page
    // was opened.
    GameContext::services.openUrl = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    // Only "splash" differs: it takes its own picture and a fixed anchor, while the other four
    // kinds share the store picture, anchored at its centre.
    for (const char* kind : {"splash", "settings", "wiki", "store", "super_store"}) {
        auto button = GameContext::getLinkBtn(kind);
        ASSERT_EQ(button->childCount(), 1u) << kind;
        auto* image = dynamic_cast<ImageSpriteExtension*>(button->childAt(0)->sprite());
        ASSERT_NE(image, nullptr) << kind;
        const bool splash = std::string(kind) == "splash";
        EXPECT_EQ(image->texture(),
                  GameContext::linksAtlas->getTexture(splash ? "more_games" : "more_games_store"));
        if (splash) {
            // The anchor is given in layout units and grows with the size multiplier, as the
            // picture does not decide it here.
            EXPECT_FLOAT_EQ(image->anchorX.get(), 410 * static_cast<float>(Consts::SIZE_MULTIPLIER));
            EXPECT_FLOAT_EQ(image->anchorY.get(), 244 * static_cast<float>(Consts::SIZE_MULTIPLIER));
        } else {
            EXPECT_FLOAT_EQ(image->anchorX.get(), image->naturalWidth() / 2);
            EXPECT_FLOAT_EQ(image->anchorY.get(), image->naturalHeight() / 2);
        }
    }
    // A tap on the button opens the store page of the other game.
    auto button = GameContext::getLinkBtn("store");
    // The store picture is anchored at its centre, so placing the button at 200, 300 puts the
    // middle of the picture under the tap.
    button->sprite()->setXY(200, 300);
    game_->root().addChild(std::move(button));
    game_->tap({200, 300});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], GameContext::moreGamesUrl());
    // An opener that throws must not break the handling of the tap. The same button is still on
    // the stage, so a second tap reaches the new function.
    GameContext::services.openUrl = [](const std::string&) -> bool {
        throw std::runtime_error("no browser");
    };
    EXPECT_NO_THROW(game_->tap({200, 300}));
}

}  // namespace
}  // namespace plimora
