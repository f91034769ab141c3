// The desktop's ad screen: a running simulated ad shows "Ad" and its seconds left on top of the root while
// the game's view is off it, and the screen goes when the ad ends and the view is back.
#include <gtest/gtest.h>

#include "engine/TextSprite.h"
#include "game/GameContext.h"
#include "game/Main.h"
#include "game/SimulatedAdScreen.h"
#include "liveops/RaveloHeyzap.h"
#include "platform/Platform.h"
#include "support/game/StartupRun.h"

namespace plimora::test {
namespace {

using namespace std::chrono_literals;
using platform::AdKind;
using platform::AdShowOutcome;

std::string textOf(support::HeadlessGame& game, std::string_view name) {
    auto* text = dynamic_cast<engine::TextSprite*>(game.require(name).sprite());
    return text ? text->text() : std::string("(no text)");
}

TEST(SimulatedAdScreen, ARunningAdShowsItsScreenAndCountdownUntilItEnds) {
    struct Case {
        const char* name;
        AdKind kind;
        AdShowOutcome outcome;
        void (*show)();
        std::vector<std::string> countdown;  // at the start and after each second
    };
    const Case cases[] = {
        {"interstitial",
         AdKind::Interstitial,
         AdShowOutcome::Watched,
         &RaveloHeyzap::showInterstitialAd,
         {"3", "2", "1"}},
        {"rewarded video closed half-way",
         AdKind::Rewarded,
         AdShowOutcome::ClosedEarly,
         &RaveloHeyzap::showIncentivizedAd,
         {"2", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        support::StartupRun run;
        ASSERT_TRUE(run.runUntil([&] { return run.reachedFirstScene(); }));
        auto& game = run.game();
        auto& ads = run.phone().services().ads();
        ads.behaviour(c.kind).show = c.outcome;
        ads.behaviour(c.kind).showDuration = c.outcome == AdShowOutcome::Watched ? 3000ms : 4000ms;
        ASSERT_TRUE(run.runUntil([&] { return ads.isAvailable(c.kind); }));
        EXPECT_EQ(game.find(SimulatedAdScreen::kEntityName), nullptr) << "no ad screen before the ad";

        c.show();
        game.frames(2);
        engine::Entity& screen = game.require(SimulatedAdScreen::kEntityName);
        EXPECT_EQ(screen.parent(), &game.root());
        EXPECT_EQ(game.root().childAt(game.root().childCount() - 1), &screen) << "drawn above all else";
        EXPECT_EQ(Main::viewport->parent(), nullptr) << "the game's view is off as before";
        EXPECT_EQ(textOf(game, SimulatedAdScreen::kTitleName), "Ad");
        // What the player sees is the ad screen, not an empty black one.
        const engine::Image shot = game.screenshot();
        const engine::Color middle = shot.pixel(shot.width() / 2, shot.height() / 4);
        EXPECT_GT(int(middle.r) + middle.g + middle.b, 60) << "not a black screen";
        for (std::size_t i = 0; i < c.countdown.size(); ++i) {
            EXPECT_EQ(textOf(game, SimulatedAdScreen::kCountdownName), c.countdown[i]) << "second " << i;
            game.advanceSeconds(1.0);
        }

        game.frames(3);
        EXPECT_EQ(game.find(SimulatedAdScreen::kEntityName), nullptr) << "the screen ends with the ad";
        EXPECT_EQ(Main::viewport->parent(), &game.root()) << "and the game's view is back";
        EXPECT_FALSE(ads.showing());
    }
}

}  // namespace
}  // namespace plimora::test
