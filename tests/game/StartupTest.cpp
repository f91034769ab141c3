// The start-up class and the entry point: the scale step and the letterboxed layout for stage sizes, the
// turn-the-device wait, and the one pass that puts the game's statics back to their start.
#include <gtest/gtest.h>

#include <cmath>

#include "additions/CrossPromotionAd.h"
#include "common/inAppPurchases/InAppPurchases.h"
#include "core/Log.h"
#include "engine/FillSprite.h"
#include "game/AssetsLoader.h"
#include "game/ChangeToPortraitOverlay.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/LoadIntervalManager.h"
#include "game/Main.h"
#include "game/PreloaderScene.h"
#include "game/Resources.h"
#include "game/Startup.h"
#include "game/StoreAppGames.h"
#include "liveops/Ravelo.h"
#include "support/game/StartupRun.h"

namespace plimora::test {
namespace {

using support::StartupRun;
using support::StartupRunOptions;

// The rows pin the arithmetic of a layout. The height of the layout is 480 times the step, the
// scale is the stage height over that, and the width is the stage width over the scale, cut to a
// whole unit. For 400x576 the step is 1, the scale 576 / 480 = 1.2 and the width 400 / 1.2 =
// 333.3, so 333. A wide stage stops at a largest width: 1000x1000 would give 960 units but gets
// 760.
TEST(MainLayout, StageSizesGiveTheirStepScaleAndBars) {
    struct Case {
        int w, h;
        double step, scale;
        int width, height;
        // Half of what the scaled view leaves free across the stage. For 400x576 the view takes
        // 1.2 * 333 = 399.6, so each side keeps 0.2.
        double offsetX;
    };
    // Neighbouring heights fix the limits between steps: 576 still takes step 1 and 577 takes 1.5,
    // while 822 still takes 1.5 and 823 takes 2. Moving a limit by one unit fails one of these
    // rows.
    const Case cases[] = {
        {1080, 1920, 2, 2, 540, 960, 0},
        {768, 1024, 2, 1024.0 / 960, 720, 960, 0},
        {320, 480, 1, 1, 320, 480, 0},
        {1000, 1000, 2, 1000.0 / 960, 760, 960, (1000 - 1000.0 / 960 * 760) / 2},
        {400, 576, 1, 1.2, 333, 480, (400 - 1.2 * 333) / 2},
        {400, 577, 1.5, 577.0 / 720, 499, 720, (400 - 577.0 / 720 * 499) / 2},
        {600, 822, 1.5, 822.0 / 720, 525, 720, (600 - 822.0 / 720 * 525) / 2},
        {600, 823, 2, 823.0 / 960, 699, 960, (600 - 823.0 / 960 * 699) / 2},
        // Where the view fills the stage, rounding leaves a hair below 0, which no bar may take.
        {243, 324, 1, 324.0 / 480, 360, 480, 0},
        {100, 481, 1, 481.0 / 480, 99, 480, (100 - 481.0 / 480 * 99) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const StageLayout layout = Main::layoutFor(c.w, c.h);
        // The steps 1, 1.5 and 2 are exact in binary, so they compare without a tolerance; the
        // scale is a quotient and needs one.
        EXPECT_EQ(layout.step, c.step);
        EXPECT_NEAR(layout.scale, c.scale, 1e-12);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.height, c.height);
        EXPECT_NEAR(layout.offsetX, c.offsetX, 1e-9);
        // The tolerance above would let a tiny negative offset through, so the sign is checked on
        // its own.
        EXPECT_GE(layout.offsetX, 0.0);
        EXPECT_GE(layout.offsetY, 0.0);
        EXPECT_NEAR(layout.offsetY, 0.0, 1e-9);
    }
}

// Swallows the log during each test and puts the earlier sink back afterwards, since the sink is
// shared by the whole process.
class StartupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previousSink_ = core::Log::setSink([](core::LogLevel, std::string_view) {});
    }
    void TearDown() override { core::Log::setSink(previousSink_); }

  private:
    core::Log::Sink previousSink_;
};

// Gives -1 for a missing border or one without a fill sprite, so the comparison fails instead of a
// null pointer being read. No real bar can match it, as offsets are never negative.
float barWidth(const core::Handle<engine::Entity>& border) {
    auto* fill = border ? dynamic_cast<engine::FillSprite*>(border->sprite()) : nullptr;
    return fill ? fill->width.get() : -1;
}

// Each row starts the game afresh on one stage size and checks that the statics, the view on the
// tree and the first pack requested all agree with what Main::layoutFor gives for that size.
TEST_F(StartupTest, TheFirstLayoutPlacesTheViewAndShowsThePreloader) {
    struct Case {
        int w, h;
        bool touch;
        std::string splash;
        bool bars;     // the borders are on the tree
        bool overlay;  // the turn-the-device overlay instead of a layout
    };
    const Case cases[] = {
        // The stage equals the layout: no bar is ever added.
        {540, 960, true, "splash_2x", false, false},
        {320, 480, true, "splash_1x", false, false},
        {720, 1280, true, "splash_2x", true, false},
        {1000, 1000, false, "splash_2x", true, false},
        // A phone held sideways gets the step of its portrait height and waits for the turn.
        {960, 540, true, "splash_2x", false, true},
        // A desktop window wider than high is laid out as it is.
        {960, 540, false, "splash_1x", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.touch ? " touch" : ""));
        StartupRunOptions options;
        options.game.width = c.w;
        options.game.height = c.h;
        options.game.touch = c.touch;
        StartupRun run(options);
        // The splash pack is requested before the configuration is there, so by this point both
        // the choice of splash and the first layout can be checked.
        ASSERT_TRUE(run.runUntil([&] { return GameContext::configPack != nullptr; }, 60));
        run.game().frames(2);
        ASSERT_FALSE(run.requestedPacks.empty());
        EXPECT_EQ(run.requestedPacks.front(), c.splash);
        EXPECT_EQ(ChangeToPortraitOverlay::showing() != nullptr, c.overlay);
        // The context is made by the first layout, so it stays null for as long as the overlay
        // holds that layout back.
        EXPECT_EQ(Main::ctx == nullptr, c.overlay);
        EXPECT_EQ(static_cast<bool>(Main::borderE), c.bars);
        if (c.overlay) {
            // Nothing is laid out until the device is turned; then the preloader starts.
            EXPECT_EQ(Consts::WIDTH, 1080);
            // Swapping the two sizes is the turn of the device: 960x540 becomes 540x960.
            run.game().engine().stage().resize(c.h, c.w);
            run.game().frames(1);
            EXPECT_NE(Main::ctx, nullptr);
            EXPECT_EQ(ChangeToPortraitOverlay::showing(), nullptr);
            continue;
        }
        const StageLayout layout = Main::layoutFor(c.w, c.h);
        EXPECT_EQ(Consts::WIDTH, layout.width);
        EXPECT_EQ(Consts::HEIGHT, layout.height);
        // Step 2 gives a multiplier of 0.5 and step 1 gives 0.25.
        EXPECT_DOUBLE_EQ(Consts::SIZE_MULTIPLIER, layout.step / 4);
        EXPECT_DOUBLE_EQ(Main::scale, layout.scale);
        EXPECT_DOUBLE_EQ(Consts::VIEWPORT_OFFSET_X, layout.offsetX);
        ASSERT_TRUE(Main::viewport);
        EXPECT_FLOAT_EQ(Main::viewport->sprite()->x.get(), static_cast<float>(layout.offsetX));
        EXPECT_FLOAT_EQ(Main::viewport->sprite()->scaleX.get(), static_cast<float>(layout.scale));
        // Bars can be on the tree with no width at the sides: 720x1280 is 540x960 scaled by 4/3,
        // which fills the stage, yet it differs from the layout size and so has borders. The top
        // one spans the whole stage width.
        if (c.bars) {
            EXPECT_FLOAT_EQ(barWidth(Main::borderE), static_cast<float>(layout.offsetX));
            EXPECT_FLOAT_EQ(barWidth(Main::borderW), static_cast<float>(layout.offsetX));
            EXPECT_FLOAT_EQ(barWidth(Main::borderN), static_cast<float>(c.w));
        }
        EXPECT_TRUE(PreloaderScene::scene);
        // A second layout moves the view and starts nothing new.
        GameContext* first = Main::ctx.get();
        // On the 1000x1000 stage the view is already at its largest width, so 40 more units move
        // it by 20, from about 104.2 to 124.2.
        run.game().engine().stage().resize(c.w + 40, c.h);
        run.game().frames(1);
        // The same pointer shows that the context was kept and not built again.
        EXPECT_EQ(Main::ctx.get(), first);
        EXPECT_DOUBLE_EQ(Consts::VIEWPORT_OFFSET_X, Main::layoutFor(c.w + 40, c.h).offsetX);
    }
}

TEST_F(StartupTest, NothingStartsUntilTheStageHasASize) {
    support::HeadlessGame game;
    // One side of 0 is enough to hold the start back, even with a usable height.
    game.engine().stage().resize(0, 960);
    int platformStarts = 0;
    MainEnvironment environment;
    environment.engine = &game.engine();
    environment.assetsRoot = StartupRun::builtAssets();
    environment.startPlatform = [&] { ++platformStarts; };
    Startup startup(environment);
    EXPECT_EQ(Startup::registered(), &startup);
    game.frames(5);
    EXPECT_FALSE(startup.initialised());
    EXPECT_EQ(platformStarts, 0);
    game.engine().stage().resize(540, 960);
    game.frames(2);
    EXPECT_TRUE(startup.initialised());
    game.frames(5);
    // The count is taken some frames after the start, so a platform start repeated in each frame
    // would show here.
    EXPECT_EQ(platformStarts, 1);
    // The start has filled statics that outlive this test, so they are put back before another
    // test reads them.
    Startup::staticPass();
}

// The pass runs twice: once over what a real run left, with the overlay showing, and once over
// listeners and values set by hand. The statics are compared with their start values only after
// the run itself is gone.
TEST_F(StartupTest, ThePassLeavesACleanStateAfterAStartAndAfterAnyChange) {
    {
        StartupRun run;
        ASSERT_TRUE(run.runUntil([&] { return run.reachedFirstScene(); }));
        // What a run leaves behind, and what code of a run may have changed or connected.
        Resources::coins = 120;
        GameContext::maxCreatureLevelReached = 7;
        // Leaves a world load under way, which the check of worldsInFlight at the end must no
        // longer find.
        PreloaderScene::loadBufferWorld(3);
        ChangeToPortraitOverlay::show();
        Startup::staticPass();
        EXPECT_EQ(run.game().find("change_to_portrait_overlay"), nullptr);
        // The listeners are connected after the first pass, so only the second can remove them.
        // They hold a reference to this local, so none may outlive the block.
        int heard = 0;
        AssetsLoader::onTotalLoadComplete.connect([&] { ++heard; });
        StoreAppGames::signedIn.connect([&](bool) { ++heard; });
        CrossPromotionAd::finished.connect([&] { ++heard; });
        InAppPurchases::started.connect([&] { ++heard; });
        PreloaderScene::loadMainAssetsComplete.connect([&] { ++heard; });
        Resources::stars.changed.connect([&](const double&, const double&) { ++heard; });
        Main::scale = 3;
        Consts::WIDTH = 5;
        LoadIntervalManager::start("Fonts");
        LoadIntervalManager::setCompleteFunction([&](const std::string&, double) { ++heard; });
        // Whatever the setup above set off does not count; only what is heard after the second
        // pass does.
        heard = 0;

        Startup::staticPass();
        // Every signal connected above is fired again, and the interval is started and ended, so
        // one surviving listener is enough to raise the count.
        AssetsLoader::onTotalLoadComplete.emit();
        StoreAppGames::signedIn.emit(true);
        CrossPromotionAd::finished.emit();
        InAppPurchases::started.emit();
        PreloaderScene::loadMainAssetsComplete.emit();
        Resources::stars = 3;
        LoadIntervalManager::start("Fonts");
        LoadIntervalManager::end("Fonts");
        EXPECT_EQ(heard, 0) << "a listener of an earlier run survived the pass";
        EXPECT_EQ(ChangeToPortraitOverlay::showing(), nullptr);
        // This value was set after the pass, so it has to be put back by hand.
        Resources::stars = 0;
    }
    EXPECT_EQ(Consts::values, ConstsValues{});
    EXPECT_EQ(Consts::WIDTH, 1080);
    EXPECT_EQ(Consts::HEIGHT, 1920);
    EXPECT_EQ(Consts::WIDTH_CENTER, 540);
    EXPECT_EQ(Consts::HEIGHT_CENTER, 960);
    EXPECT_EQ(Consts::SIZE_MULTIPLIER, 1);
    EXPECT_EQ(Main::scale, 1);
    EXPECT_EQ(Main::ctx, nullptr);
    EXPECT_FALSE(Main::viewport);
    EXPECT_EQ(Resources::coins.get(), 0);
    EXPECT_EQ(Resources::coinsPerSec.get(), 0);
    EXPECT_EQ(GameContext::maxCreatureLevelReached.get(), 0);
    EXPECT_TRUE(GameContext::worlds.empty());
    EXPECT_EQ(GameContext::pack, nullptr);
    EXPECT_TRUE(AssetsLoader::loadTargetsNames.empty());
    EXPECT_EQ(AssetsLoader::currentIndex, 0u);
    EXPECT_FALSE(PreloaderScene::isFinishedLoading);
    EXPECT_TRUE(PreloaderScene::worldsInFlight().empty());
    EXPECT_EQ(Ravelo::status(), RaveloStatus::UNINITIALIZED);
}

}  // namespace
}  // namespace plimora::test
