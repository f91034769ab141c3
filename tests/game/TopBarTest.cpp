// The top bar on the booted play scene, driven by taps: its currency texts, the six buttons and the
// coin and star icons, the store badge, the slide under the big popups, the music switches and their
// cross-fades, the sound menu and the screenshot share with its spinner.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Button.h"
#include "common/Popup.h"
#include "common/PopupManager.h"
#include "common/Share.h"
#include "engine/AssetPack.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/FillSprite.h"
#include "engine/Sound.h"
#include "engine/SoundSystem.h"
#include "engine/TextSprite.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/PreloaderScene.h"
#include "game/Resources.h"
#include "game/TopBar.h"
#include "game/WaitPopup.h"
#include "game/World.h"
#include "game/gui/SuperCreaturesEffects.h"
#include "game/store/CreaturesStore.h"
#include "platform/ServiceQueue.h"
#include "platform/SimulatedShareSheet.h"
#include "support/game/GameBoot.h"
#include "support/game/GameBootTest.h"

namespace plimora {
namespace {

using Json = platform::Json;
using namespace std::chrono_literals;

// Shared base of the tests here. A test first edits the stored document through doc(), then calls
// play(), which builds the scene from it; amounts written to the document after play() would miss
// the moment the bar takes them over.
class TopBarTest : public support::GameBootTest {
  protected:
    // The base class boots the game first, since doc() and game() are used below. The bar keeps
    // its state in statics, so it is reset here and again in TearDown, or one test's track and
    // switches would reach the next.
    void SetUp() override {
        GameBootTest::SetUp();
        TopBar::reset();
        GameContext::services.reportEvent = [this](const std::string& name, const Json&) {
            events.push_back(name);
        };
        // The time stamp is the test clock's present second, so no gap lies between the last coin
        // gain and the start of the scene.
        doc()["gotFirstEgg"] = true;
        doc()["lastCoinsAddedAt"] = game().wallClock().seconds();
    }
    // Share and the bar let go before the base class takes the game down. In the share tests Share
    // also refers to the sheet held by the fixture, and members are destroyed only after TearDown,
    // so the sheet is still alive here.
    void TearDown() override {
        Share::reset();
        TopBar::reset();
        GameBootTest::TearDown();
    }

    TopBar& play() {
        boot_->startPlayScene();
        game().frames(2);
        // Taps in view pixels, where the sprites report their places.
        game().setDesignMapping(1);
        EXPECT_NE(GameScene::topBar, nullptr);
        return *GameScene::topBar;
    }

    // Takes the middle in the sprite's own coordinates, (100, 100) for a 200 by 200 picture, and
    // converts it to the view, so the place follows a parent that has moved, such as a bar that
    // slid up.
    static engine::Vec2 centreOf(const engine::Sprite& sprite) {
        return sprite.localToView({sprite.naturalWidth() / 2, sprite.naturalHeight() / 2});
    }
    // Looks the entity up afresh at each call, so a name can be asked for again after its popup
    // was closed and reopened. Don't keep the reference across such a change.
    engine::Sprite& sprite(std::string_view name) {
        engine::Sprite* found = game().require(name).sprite();
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    void tap(std::string_view name) { game().tap(centreOf(sprite(name))); }
    // An entity whose sprite is no text yields a marker string, so a comparison fails with a
    // readable message instead of going through a null pointer.
    std::string text(std::string_view name) {
        auto* t = dynamic_cast<engine::TextSprite*>(game().require(name).sprite());
        return t ? t->text() : "<no text>";
    }
    // Keeps the manager's order, with the popup opened last at the end. The tests compare whole
    // lists, so an unexpected extra popup fails them too.
    static std::vector<std::string> openIds() {
        std::vector<std::string> ids;
        for (Popup* p : PopupManager::current()) ids.push_back(p->id);
        return ids;
    }
    // A popup with that id and a plain picture, shown as the game shows its popups.
    static Popup& showPopup(const std::string& id) {
        // The reference to the popup is taken before the entity moves into the manager, which owns
        // it from then on. Callers may use the reference until the popup is closed and gone.
        auto entity = engine::Entity::create("popup_" + id);
        entity->emplace<engine::FillSprite>(engine::Color{40, 40, 40, 255}, 200.f, 200.f);
        auto& popup = entity->emplace<Popup>(id);
        PopupManager::instance()->show(std::move(entity));
        return popup;
    }
    // Closes the open popups one by one and lets the bar slide back.
    void closeAll() {
        // Goes from the newest popup to the oldest and reads the list again each round, because
        // every close changes it.
        while (!PopupManager::current().empty()) {
            PopupManager::current().back()->close();
            game().advanceSeconds(1);
        }
    }
    // Writes a picture only when the environment variable names a directory; otherwise it does
    // nothing, and no check depends on it.
    static void shot(const char* file, support::HeadlessGame& g) {
        if (const char* dir = std::getenv("PLIMORA_SCREENSHOT_DIR"))
            g.screenshot(std::filesystem::path(dir) / file);
    }

    // Names of the reported events in order, without their data. Tests with several cases clear it
    // before each one, so a count or list belongs to that case alone.
    std::vector<std::string> events;
};

TEST_F(TopBarTest, TheStripShowsTheCurrenciesAsTheyChange) {
    play();
    struct Case {
        double coins, stars, rate;
        const char* coinsText;
        const char* starsText;
        const char* rateText;
    };
    // Amounts under a thousand show whole numbers bare and fractions with two decimals, so 2.5
    // gives 2.50. From a thousand on the value is divided and gets a letter: 1500 is 1.50k and
    // 1234 is 1.23k. No frame runs between set() and the checks, so the texts must change within
    // the set() call itself.
    const Case cases[] = {
        {0, 0, 0, "0", "0", "0/sec"},
        {999, 12, 3, "999", "12", "3/sec"},
        {1500, 2500, 2.5, "1.50k", "2.50k", "2.50/sec"},
        {2'000'000, 7, 1234, "2.00M", "7", "1.23k/sec"},
    };
    for (const auto& c : cases) {
        Resources::coins.set(c.coins);
        Resources::stars.set(c.stars);
        Resources::coinsPerSec.set(c.rate);
        EXPECT_EQ(text("coins_text"), c.coinsText) << c.coins;
        EXPECT_EQ(text("stars_text"), c.starsText) << c.stars;
        EXPECT_EQ(text("coins_per_sec_text"), c.rateText) << c.rate;
        EXPECT_EQ(GameScene::topBar->coinsDisplay, c.coins);
        EXPECT_EQ(GameScene::topBar->starsDisplay, c.stars);
    }
    // The coins text ends at the same x whatever its width.
    Resources::coins.set(5);
    // The centre plus half the natural width is the right edge. This holds because play() set the
    // mapping to 1, where natural sizes and view pixels agree.
    const float shortEnd = centreOf(sprite("coins_text")).x + sprite("coins_text").naturalWidth() / 2;
    Resources::coins.set(123456789);
    const float longEnd = centreOf(sprite("coins_text")).x + sprite("coins_text").naturalWidth() / 2;
    EXPECT_NEAR(shortEnd, longEnd, 1.0f);
}

TEST_F(TopBarTest, TheBarTakesTheStoredAmountsAndSetsTheTopBarHeight) {
    doc()["coins"] = 321;
    doc()["stars"] = 45;
    TopBar& bar = play();
    engine::Entity* effects = game().find("super_creatures_effects");
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->parent(), GameScene::effectLayer) << "the cut-scenes play above the HUD";
    EXPECT_NE(effects->get<SuperCreaturesEffects>(), nullptr);
    EXPECT_EQ(text("coins_text"), "321");
    EXPECT_EQ(text("stars_text"), "45");
    // The height is the sum of both bars, rounded up to a whole number: 60.2 and 40 would give
    // 101. Rounding down would let the bar overlap what is laid out below it by a fraction.
    EXPECT_EQ(Consts::TOPBAR_HEIGHT,
              static_cast<int>(std::ceil(bar.naturalHeight() + bar.secondBar->naturalHeight())));
    EXPECT_EQ(bar.secondBar->y.get(), bar.naturalHeight());
    shot("top_bar.png", game());

    // The statics let go of a bar that is gone.
    GameScene::guiLayer->findChild("top_bar")->dispose();
    EXPECT_EQ(GameScene::topBar, nullptr);
    EXPECT_EQ(Resources::topBar, nullptr);
    // There is no check after this call because surviving it is the test: a listener still tied to
    // the disposed bar would run here and touch a destroyed text.
    Resources::coins.set(5);
}

TEST_F(TopBarTest, EachButtonOpensWhatItNamesOnReleaseOrOnThePress) {
    GameContext::showAdOnWikiOpen = true;
    int interstitials = 0;
    GameContext::services.isInterstitialAdAvailable = [] { return true; };
    GameContext::services.showInterstitialAd = [&interstitials] { ++interstitials; };
    play();
    struct Case {
        const char* sprite;
        bool actsOnPress;
        const char* opens;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"wiki_button", false, "wiki", {"wiki_btn_clicked", "show_midroll_called"}},
        {"achievements_button", false, "achievements", {"achievement_icon_clicked"}},
        {"super_creature_store_button", true, "superCreatureStore", {}},
        {"store_button", false, "store", {"store_opened", "show_midroll_called"}},
        {"coin_icon", false, "store", {}},
        {"star_icon", true, "store", {}},
    };
    for (const auto& c : cases) {
        events.clear();
        // Past the wait between interstitials, so that each ask shows one.
        GameScene::midrollDT = 1e6;
        const engine::Vec2 at = centreOf(sprite(c.sprite));
        game().press(at);
        // No frame runs between press and release, so the popup has to open inside the input
        // handler. For a button that acts on release, the list must still be empty at this point.
        EXPECT_EQ(openIds(), c.actsOnPress ? std::vector<std::string>{c.opens} : std::vector<std::string>{})
            << c.sprite << " on the press";
        game().release(at);
        EXPECT_EQ(openIds(), std::vector<std::string>{c.opens}) << c.sprite;
        // Other events may be reported along the way; only the four names that the table uses are
        // kept. The coin icon's empty list therefore means that opening the store from the icon
        // reports neither the store event nor an ad.
        std::erase_if(events, [](const std::string& e) {
            return e != "wiki_btn_clicked" && e != "show_midroll_called" && e != "achievement_icon_clicked" &&
                   e != "store_opened";
        });
        EXPECT_EQ(events, c.events) << c.sprite;
        closeAll();
    }
    // Two of the six rows, the wiki button and the store button, list show_midroll_called, hence
    // two ads.
    const int shown = interstitials;
    EXPECT_EQ(shown, 2);
    // The flag changes while the bar already exists, so it has to be read at the tap. The wait is
    // set past its limit again, so that a missing ad can only come from the flag.
    GameContext::showAdOnWikiOpen = false;
    GameScene::midrollDT = 1e6;
    tap("wiki_button");
    EXPECT_EQ(interstitials, shown) << "the encyclopedia asks for none when the configuration says so";
    closeAll();
    // The settings button opens the sound menu.
    tap("settings_button");
    game().advanceSeconds(1);
    EXPECT_EQ(openIds(), std::vector<std::string>{"sound"});
}

TEST_F(TopBarTest, TheButtonsStandInARow) {
    play();
    const char* row[] = {"wiki_button",  "achievements_button", "super_creature_store_button",
                         "store_button", "screenshot_button",   "settings_button"};
    // Starts left of the view, so the first button passes at any x from 0 up. The comparison is
    // strict: two buttons at the same x fail.
    float lastX = -1;
    for (const char* name : row) {
        const float x = centreOf(sprite(name)).x;
        EXPECT_GT(x, lastX) << name;
        lastX = x;
    }
}

TEST_F(TopBarTest, TheStoreBadgeShowsTheStoresNewItemAndAStoreOutlivingTheBarTellsNobody) {
    // Above level four the store holds a new item from the start.
    doc()["maxCreatureLevelReached"] = 7;
    // The level is set in the live value as well as in the document, before play(), so both agree
    // when the store is built.
    GameContext::maxCreatureLevelReached.set(7);
    play();
    EXPECT_TRUE(sprite("store_badge").visible()) << "visible at once for a store that already holds one";
    GameScene::guiLayer->findChild("top_bar")->dispose();
    game().frames(1);
    EXPECT_EQ(game().find("store_badge"), nullptr);
    // The store's next new item reaches no badge.
    GameContext::maxCreatureLevelReached.set(8);
    // Raising the level and running this frame gives a callback left behind by the bar its chance
    // to fire on the badge that no longer exists.
    game().frames(1);
    ASSERT_NE(GameScene::creaturesStore(), nullptr);
    EXPECT_TRUE(GameScene::creaturesStore()->hasNewItem);
}

TEST_F(TopBarTest, TheBigPopupsPushTheBarUpAndOnlyThey) {
    TopBar& bar = play();
    // The slide covers the height of the first bar alone, without the second one. The world's top
    // left image moves by the same distance: with a height of 60, an image at 150 goes to 90 and
    // must return to exactly 150.
    const float d = bar.naturalHeight();
    World* world = GameScene::currentWorld();
    ASSERT_NE(world, nullptr);
    ASSERT_NE(world->topLeftImage, nullptr);
    const float imageY = world->topLeftImage->y.get();
    struct Case {
        const char* id;
        bool moves;
    };
    const Case cases[] = {
        {"achievements", true}, {"store", true},     {"wiki", true},  {"superCreatureStore", true},
        {"sound", false},       {"no-money", false}, {"wait", false}, {"exit_popup", false}};
    for (const auto& c : cases) {
        Popup& popup = showPopup(c.id);
        game().advanceSeconds(0.5);
        EXPECT_FLOAT_EQ(bar.y.get(), c.moves ? -d : 0.f) << c.id;
        EXPECT_FLOAT_EQ(world->topLeftImage->y.get(), c.moves ? imageY - d : imageY) << c.id;
        if (std::string(c.id) == "store") shot("top_bar_store_open.png", game());
        popup.close();
        game().advanceSeconds(0.5);
        EXPECT_FLOAT_EQ(bar.y.get(), 0.f) << c.id;
        EXPECT_FLOAT_EQ(world->topLeftImage->y.get(), imageY) << c.id;
    }
}

TEST_F(TopBarTest, APopupClosedDuringTheSlideLeavesTheBarWhereItStarted) {
    TopBar& bar = play();
    // After 0.1 seconds the bar is still on its way up. Three rounds are run because a slide that
    // took the half-way position as its new resting place would drift further each time.
    for (int round = 0; round < 3; ++round) {
        Popup& popup = showPopup("store");
        game().advanceSeconds(0.1);
        EXPECT_LT(bar.y.get(), 0.f);
        popup.close();
        game().advanceSeconds(0.5);
        EXPECT_FLOAT_EQ(bar.y.get(), 0.f) << "round " << round;
    }
    // One big popup replacing another.
    showPopup("wiki");
    game().advanceSeconds(0.5);
    // The second popup is shown while the first is still open. The bar must stay one height up:
    // sliding again for the newcomer would leave it at twice the height, and sliding back for the
    // one that left would leave it at 0.
    Popup& second = showPopup("achievements");
    game().advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(bar.y.get(), -bar.naturalHeight());
    second.close();
    game().advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(bar.y.get(), 0.f);
}

TEST_F(TopBarTest, AfterAWorldChangeUnderABigPopupOnlyTheBarsComeBack) {
    doc()["worlds"] = Json::array({World::emptyRecord(), World::emptyRecord()});
    TopBar& bar = play();
    World* first = GameScene::currentWorld();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->topLeftImage, nullptr);
    // Read before any popup opens, so it is the resting place. After the world change the old
    // world is only compared by address and not read, as it may be gone.
    const float imageY = first->topLeftImage->y.get();
    Popup& popup = showPopup("store");
    game().advanceSeconds(0.5);
    GameScene::changeWorld(1);
    game().advanceSeconds(1);
    ASSERT_NE(GameScene::currentWorld(), first);
    popup.close();
    game().advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(bar.y.get(), 0.f);
    // The slide up was applied to the old world's image. Moving the new one back down on close
    // would leave it one bar height too low.
    if (World* second = GameScene::currentWorld(); second && second->topLeftImage) {
        EXPECT_FLOAT_EQ(second->topLeftImage->y.get(), imageY) << "the new world never moved";
    }
}

// ---- Music and effects

class TopBarMusicTest : public TopBarTest {
  protected:
    // The four loops as the preloader starts them: silent, at volume 0.
    void startLoops() {
        auto& sound = game().sound();
        auto loop = [&sound](const char* name) {
            return sound.loop(std::make_shared<engine::Sound>(name, nullptr, 10.0), 0);
        };
        GameScene::bgMusig = loop("gameplay_music");
        GameScene::bgSeaMusig = loop("gameplay_music_sea");
        GameScene::bgSpaceMusig = loop("gameplay_music_space");
        GameScene::bgHouseMusig = loop("gameplay_music_house");
    }
    // The order is normal, sea, space, house, so {0, 0, 0.4f, 0} means that only the space loop is
    // heard. All four loops must have been started, since each pointer is followed.
    static std::vector<float> volumes() {
        return {GameScene::bgMusig->volume.get(), GameScene::bgSeaMusig->volume.get(),
                GameScene::bgSpaceMusig->volume.get(), GameScene::bgHouseMusig->volume.get()};
    }
};

TEST_F(TopBarMusicTest, TheSwitchesWorkBeforeAnyBarOrLoopExists) {
    ASSERT_EQ(GameScene::topBar, nullptr);
    TopBar::toggleMusic(false);
    TopBar::toggleSfx(false);
    EXPECT_FALSE(TopBar::isMusicOn());
    EXPECT_FALSE(TopBar::isSfxOn());
    EXPECT_EQ(doc()["isMusicOn"], false);
    EXPECT_EQ(TopBar::geCurrentPlayBack(), nullptr);
    TopBar::toggleMusic(true);
    // Without loops the switch can only note the name. Once the loops exist, the current one is
    // found by that name, and an unknown name such as "attic" gives null, not a fallback.
    TopBar::switchMusicTo("sea");
    EXPECT_TRUE(TopBar::isMusicOn());
    EXPECT_EQ(TopBar::musicTrack, "sea");
    // The switches themselves do not save.
    EXPECT_NE(boot_->storedDocument()["isMusicOn"], false);
    startLoops();
    EXPECT_EQ(TopBar::geCurrentPlayBack(), GameScene::bgSeaMusig.get());
    TopBar::musicTrack = "attic";
    EXPECT_EQ(TopBar::geCurrentPlayBack(), nullptr);
}

TEST_F(TopBarMusicTest, TracksCrossFadeAtAWorldChangeAndFollowTheMusicSwitch) {
    startLoops();
    TopBar::toggleMusic(true);
    // A fade ends within 0.6 seconds and lands exactly on its target, which is why the volumes are
    // compared without a tolerance. The next step narrows it: unfinished at 0.25 seconds, finished
    // at 0.55.
    game().advanceSeconds(0.6);
    EXPECT_EQ(volumes(), (std::vector<float>{0.4f, 0, 0, 0}));

    TopBar::switchMusicTo("space");
    game().advanceSeconds(0.25);
    const auto half = volumes();
    EXPECT_GT(half[0], 0.f) << "the old track is still fading out";
    EXPECT_GT(half[2], 0.f) << "while the new one fades in";
    game().advanceSeconds(0.3);
    EXPECT_EQ(volumes(), (std::vector<float>{0, 0, 0.4f, 0}));

    TopBar::switchMusicTo("space");
    game().advanceSeconds(0.6);
    EXPECT_EQ(volumes(), (std::vector<float>{0, 0, 0.4f, 0})) << "the same track changes nothing";

    // With music off a world change only notes the track; turning music on fades that one in.
    TopBar::toggleMusic(false);
    // The fade-out has to end first; otherwise the zero volumes checked below could not show that
    // the switch started nothing.
    game().advanceSeconds(0.6);
    TopBar::switchMusicTo("house");
    game().advanceSeconds(0.6);
    EXPECT_EQ(volumes(), (std::vector<float>{0, 0, 0, 0}));
    TopBar::toggleMusic(true);
    game().advanceSeconds(0.6);
    EXPECT_EQ(volumes(), (std::vector<float>{0, 0, 0, 0.4f}));
}

TEST_F(TopBarMusicTest, TheLoopsThePreloaderStartedAreTheOnesThatFade) {
    // The preloader starts the loops once the long sounds are in, with the stored switch on.
    GameContext::setLongSoundsPack(engine::AssetPack::load(std::getenv("PLIMORA_ASSETS_DIR"), "long_sounds"));
    // The preloader reads its context from a static, set by hand because its scene isn't run here.
    // The loops and this pointer are cleared at the end, so they don't outlast the game they
    // belong to.
    PreloaderScene::ctx = &boot_->context();
    doc()["isMusicOn"] = true;
    PreloaderScene::startMusic();
    ASSERT_NE(PreloaderScene::musicLoops[0], nullptr);
    EXPECT_EQ(GameScene::bgMusig, PreloaderScene::musicLoops[0]);
    EXPECT_EQ(GameScene::bgHouseMusig, PreloaderScene::musicLoops[3]);
    game().advanceSeconds(0.6);
    EXPECT_EQ(volumes(), (std::vector<float>{0.4f, 0, 0, 0}));
    for (auto& loop : PreloaderScene::musicLoops) loop.reset();
    PreloaderScene::ctx = nullptr;
}

TEST_F(TopBarMusicTest, ThePlaySceneStartsOnTheNormalTrackAndChangesItWithTheWorld) {
    doc()["worlds"] = Json::array();
    // Five records make worlds 0 to 4 available, so both the start in world 4 and the later change
    // to world 3 have a world to go to.
    for (int i = 0; i < 5; ++i) doc()["worlds"].push_back(World::emptyRecord());
    doc()["achievementsPacksClaimed"] = 4;
    startLoops();
    TopBar::toggleMusic(true);
    play();
    EXPECT_EQ(TopBar::musicTrack, "normal") << "a run starting in world 4 keeps the first track";
    GameScene::changeWorld(3);
    game().advanceSeconds(1);
    EXPECT_EQ(TopBar::musicTrack, "sea");
    EXPECT_EQ(volumes(), (std::vector<float>{0, 0.4f, 0, 0}));
}

// ---- Sound menu

TEST_F(TopBarTest, TheSoundMenuSwitchesMusicAndEffectsAndSavesEachChange) {
    doc()["isMusicOn"] = true;
    doc()["isSfxOn"] = true;
    play();
    GameScene::topBar->showSoundMenu();
    game().advanceSeconds(1);
    ASSERT_EQ(openIds(), std::vector<std::string>{"sound"});
    shot("sound_menu.png", game());
    EXPECT_TRUE(sprite("music_on_mark").visible());
    EXPECT_TRUE(sprite("sfx_on_mark").visible());

    // Counts every click requested since the boot, so the cases below compare the number before
    // and after a press.
    auto clicks = [this] {
        int n = 0;
        for (const auto& r : game().sound().requests())
            if (r.sound == "button_click") ++n;
        return n;
    };
    struct Case {
        const char* area;
        const char* mark;
        const char* key;
        bool after;
        int clicksHeard;
    };
    // The rows run in order on one open menu, and each starts from the state the previous one
    // left. Swapping the two rows of a switch would break the expected values.
    const Case cases[] = {
        {"music_switch", "music_on_mark", "isMusicOn", false, 1},
        {"music_switch", "music_on_mark", "isMusicOn", true, 1},
        {"sfx_switch", "sfx_on_mark", "isSfxOn", false, 1},
        // Effects were off at the press: turning them back on makes no click.
        {"sfx_switch", "sfx_on_mark", "isSfxOn", true, 0},
    };
    for (const auto& c : cases) {
        const int before = clicks();
        game().press(centreOf(sprite(c.area)));
        EXPECT_EQ(doc()[c.key], c.after) << c.area;
        EXPECT_EQ(sprite(c.mark).visible(), c.after) << c.mark;
        // Checked before the release: the press alone changes the document, moves the mark and
        // saves. The static toggles don't save, so the menu has to do it.
        EXPECT_EQ(boot_->storedDocument()[c.key], c.after) << "saved at once";
        EXPECT_EQ(clicks() - before, c.clicksHeard) << c.area << " to " << c.after;
        game().release(centreOf(sprite(c.area)));
    }
    tap("sound_close");
    game().advanceSeconds(1);
    EXPECT_TRUE(openIds().empty());
}

TEST_F(TopBarTest, TheRateButtonShowsOnlyBeforeTheRateAnswerAndOpensTheRatePopupLater) {
    struct Case {
        Json rated;
        bool hasButton;
    };
    play();
    // A null value stands for a document without the key. The row with the button missing must
    // come last, because its menu height is compared with that of the row before.
    const Case cases[] = {{Json(), true}, {false, true}, {true, false}};
    float lastHeight = 0;
    for (const auto& c : cases) {
        if (c.rated.is_null()) {
            doc().erase("rated");
        } else {
            doc()["rated"] = c.rated;
        }
        GameScene::topBar->showSoundMenu();
        game().advanceSeconds(1);
        EXPECT_EQ(game().find("sound_rate") != nullptr, c.hasButton) << c.rated;
        const float h = PopupManager::current().back()->sprite()->naturalHeight();
        if (!c.hasButton) {
            EXPECT_LT(h, lastHeight) << "the rated menu is the lower one";
        }
        lastHeight = h;
        PopupManager::current().back()->close();
        game().advanceSeconds(1);
    }

    doc().erase("rated");
    GameScene::topBar->showSoundMenu();
    game().advanceSeconds(1);
    game().press(centreOf(sprite("sound_rate")));
    EXPECT_EQ(openIds(), std::vector<std::string>{"sound"});
    // The press only schedules the rate popup, so the list above still holds the menu alone. The
    // clock then passes the delay, a frame runs the due call, and the second after that lets the
    // popups change places.
    game().advanceTime(core::Milliseconds(160));
    game().frames(1);
    game().advanceSeconds(1);
    EXPECT_EQ(openIds(), std::vector<std::string>{"rate"}) << "the rate question takes the menu's place";
    closeAll();

    // The menu closed before the delay ends takes the delayed call with it.
    GameScene::topBar->showSoundMenu();
    game().advanceSeconds(1);
    game().press(centreOf(sprite("sound_rate")));
    PopupManager::current().back()->close(true);
    game().frames(2);
    // 300 milliseconds is well past the 160 that were enough above, so a delayed call that
    // survived the menu would have opened the rate popup by now.
    game().advanceTime(core::Milliseconds(300));
    game().frames(2);
    game().advanceSeconds(1);
    EXPECT_TRUE(openIds().empty());
}

TEST_F(TopBarTest, TheNotEnoughStarsPopupOpensOverTheStoreThatAskedForIt) {
    play();
    showPopup("store");
    game().advanceSeconds(0.5);
    GameScene::topBar->showNoMoneyPopup();
    game().advanceSeconds(0.5);
    EXPECT_EQ(openIds(), (std::vector<std::string>{"store", "no-money"}));
    PopupManager::current().back()->close();
    game().advanceSeconds(0.5);
    EXPECT_EQ(openIds(), std::vector<std::string>{"store"});
}

// ---- Screenshot share

class TopBarShareTest : public TopBarTest {
  protected:
    static constexpr auto kTimeout = 2000ms;
    // The queue is made once, while each call brings a new sheet whose request list starts empty,
    // so a case can expect exactly one request. Share is pointed at the new sheet at once, because
    // the old one is destroyed by the assignment.
    void useSheet(platform::ShareBehaviour behaviour) {
        if (!queue_) queue_ = std::make_unique<platform::ServiceQueue>(game().monotonicClock());
        sheet_ = std::make_unique<platform::SimulatedShareSheet>(*queue_, behaviour);
        Share::useServices(*sheet_, game().renderer(), game().engine().timers(), kTimeout);
        Share::init();
    }
    // Polls the queue after every frame. Moving time through game() alone doesn't do that, so a
    // delayed answer from the sheet would not arrive. A part of a frame counts as a whole one.
    void advance(double seconds) {
        for (double t = 0; t < seconds; t += support::HeadlessGame::kFrame) {
            game().frames(1);
            if (queue_) queue_->poll();
        }
    }
    int shared() const {
        return static_cast<int>(std::count(events.begin(), events.end(), "shared_screenshot"));
    }

    // Made once the game is booted: it runs on the game's clock.
    std::unique_ptr<platform::ServiceQueue> queue_;
    // Declared after the queue it refers to, so it is destroyed before it.
    std::unique_ptr<platform::SimulatedShareSheet> sheet_;
};

TEST_F(TopBarShareTest, TheCameraFlashesSharesTheScreenAndWaitsForTheAnswer) {
    struct Case {
        const char* name;
        platform::ShareOutcome outcome;
        std::chrono::milliseconds delay;
        bool spinnerShown;
        double spinnerGoneAfter;
    };
    // Counted from the tap, the spinner is last seen at 0.05 + 0.3 + 0.1 = 0.45 seconds, just
    // before an answer due after 0.5. Waiting 0.8 more reaches 1.25, past the answer. With no
    // answer, 2.5 more reaches 2.95, past the two-second timeout that closes the spinner instead.
    const Case cases[] = {
        {"shared", platform::ShareOutcome::Shared, 500ms, true, 0.8},
        {"cancelled", platform::ShareOutcome::Cancelled, 500ms, true, 0.8},
        {"never answered", platform::ShareOutcome::Never, 0ms, true, 2.5},
    };
    play();
    for (const auto& c : cases) {
        events.clear();
        useSheet({.supported = true, .available = true, .outcome = c.outcome, .delay = c.delay});
        tap("screenshot_button");
        advance(0.05);
        EXPECT_GT(sprite("screenshot_flash").alpha.get(), 0.5f) << c.name;
        advance(0.3);
        EXPECT_FLOAT_EQ(sprite("screenshot_flash").alpha.get(), 0.f) << c.name;
        ASSERT_EQ(sheet_->requests().size(), 1u) << c.name;
        EXPECT_EQ(sheet_->requests()[0].title, GameContext::gConfig()["share_title"])
            << "the configured title";
        EXPECT_EQ(sheet_->requests()[0].text, GameContext::gConfig()["share_main_text"]);
        EXPECT_EQ(shared(), 1) << c.name << ": reported at once, whatever the answer";
        EXPECT_EQ(openIds(), std::vector<std::string>{"wait"}) << c.name;
        ASSERT_NE(game().find("wait_popup"), nullptr);
        EXPECT_NE(dynamic_cast<WaitPopup*>(game().find("wait_popup")->sprite()), nullptr);
        if (std::string(c.name) == "shared") shot("share_wait.png", game());
        // A dialog: neither the back key nor the overlay closes it.
        game().back();
        PopupManager::instance()->clickOverlay();
        advance(0.1);
        EXPECT_EQ(openIds(), std::vector<std::string>{"wait"}) << c.name;
        advance(c.spinnerGoneAfter);
        EXPECT_TRUE(openIds().empty()) << c.name;
    }
}

TEST_F(TopBarShareTest, WithoutAShareSheetNoSpinnerShowsAndTheAnswerClosesOnlyTheSpinner) {
    play();
    useSheet({.supported = true, .available = false});
    tap("screenshot_button");
    advance(0.5);
    EXPECT_TRUE(openIds().empty()) << "the answer came at once";
    // The event counts the attempt, not the success: it is reported even though no sheet was
    // available.
    EXPECT_EQ(shared(), 1);

    // A popup opened over the spinner stays when the share answers.
    useSheet(
        {.supported = true, .available = true, .outcome = platform::ShareOutcome::Shared, .delay = 800ms});
    tap("screenshot_button");
    advance(0.4);
    ASSERT_EQ(openIds(), std::vector<std::string>{"wait"});
    auto entity = engine::Entity::create("over_wait");
    entity->emplace<engine::FillSprite>(engine::Color{0, 0, 200, 255}, 50.f, 50.f);
    entity->emplace<Popup>("over");
    // push() keeps the spinner open beneath, where show() would take its place. The answer comes
    // 0.8 seconds into the share and the test runs to 1.4, so the spinner must be closed as itself
    // and not as whichever popup is on top.
    PopupManager::instance()->push(std::move(entity));
    advance(1.0);
    EXPECT_EQ(openIds(), std::vector<std::string>{"over"});
}

}  // namespace
}  // namespace plimora
