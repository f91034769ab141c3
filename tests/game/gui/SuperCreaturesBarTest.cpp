// The super-creature bar on the played scene: each indicator shows its creature's state and answers a
// press as that state allows, its fill follows the creature's charge, refills animate once, and a new
// player's bar slides in after the first reveal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/Popup.h"
#include "common/PopupManager.h"
#include "engine/EmitterSprite.h"
#include "engine/ImageSprite.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/LevelStepper.h"
#include "game/RemainsPopup.h"
#include "game/SuperCreatureParticles.h"
#include "game/World.h"
#include "game/gui/SuperCreaturesFixture.h"
#include "game/superCreatureStore/SuperCreatureStore.h"
#include "game/superCreatureStore/SuperCreatureStoreItem.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {
namespace {

const std::string kEggs = "higher_creatures_in_eggs";
const std::string kShorter = "shorter_eggs_time";

engine::TexturePtr picture(const std::string& name) { return GameContext::atlas->getTexture(name, false); }

// Counts the stars whose texture is the lit one. The cast is unchecked, so every child of
// starsEntity has to carry an ImageSprite.
int litStars(const SuperCreatureComponent& c) {
    int lit = 0;
    for (engine::Entity* star : c.starsEntity->children())
        if (static_cast<engine::ImageSprite*>(star->sprite())->texture() ==
            picture("spobbo_indicator_star_on"))
            ++lit;
    return lit;
}

class SuperCreaturesBarTest : public SuperCreaturesFixture {
  protected:
    // The fill the indicator shows, read from the front picture's clip as the player sees it.
    static double clippedFill(const SuperCreatureComponent& c) {
        // The clip's top edge moves down as the charge drops. With a picture 80 high, a clip
        // starting at y 60 leaves the lowest quarter: 1 - 60 / 80 = 0.25. At y 0 the whole picture
        // shows and the fill is 1.
        const float fh = c.frontImage->naturalHeight();
        return 1 - c.frontImage->clip()->y / fh;
    }
};

// One row of the state table: the record to start from, what the indicator must then show, and
// what a press leads to. An empty record stands for a creature that is bought and ready.
struct StateCase {
    const char* name;
    SuperCreaturesFixture::Record record;
    const char* background;
    bool egg, pictures, frontOnTop, glow;
    // What a press does.
    const char* statusAfter;
    const char* popupAfter;
};

class IndicatorStateTest : public SuperCreaturesBarTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(IndicatorStateTest, ShowsItsPicturesAndAnswersAPressAsItAllows) {
    const StateCase& c = GetParam();
    // Some creature must be revealed before the scene starts, otherwise the bar waits below the
    // screen and the tap cannot reach it. The locked case reveals none by itself.
    revealAnyCreature();
    setRecord(kShorter, c.record);
    startPlay();
    SuperCreatureComponent& shown = indicator(kShorter);
    EXPECT_EQ(shown.backgroundImage->texture(), picture(c.background));
    EXPECT_EQ(shown.hasEgg(), c.egg);
    EXPECT_EQ(shown.frontImage->visible(), c.pictures);
    EXPECT_EQ(shown.backImage->visible(), c.pictures);
    EXPECT_EQ(shown.levelBackImage->visible(), c.pictures);
    // The front picture lies on top in every state but recharging, where the back picture covers
    // it.
    EXPECT_EQ(depthOf(*shown.frontImage) > depthOf(*shown.backImage), c.frontOnTop);
    EXPECT_EQ(shown.isGlowing(), c.glow);

    // Drops the sounds asked for during startup, so the check below sees only what the press
    // caused.
    forgetSounds();
    tapOn(shown);
    game().frames(2);
    // The expected activation hangs on the case's name, so renaming the "ready" row would change
    // what this test demands.
    const bool activates = std::string(c.name) == "ready";
    // The status alone does not say whether a creature can be used: the locked and egg rows also
    // keep "ready" after a press.
    EXPECT_EQ(creature(kShorter).status.get(), c.statusAfter);
    EXPECT_EQ(topPopupId(), c.popupAfter);
    EXPECT_EQ(soundAsked("activate_super_pobbo"), activates);
    // An activation shows at once: the glow pulses.
    EXPECT_EQ(shown.isGlowing(), c.glow || activates);
}

// The last argument turns each row's name into part of the test's name, so names must be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    States, IndicatorStateTest,
    ::testing::Values(StateCase{"locked",
                                {.revealed = false, .bought = false},
                                "Spobbo_indicator_bg_locked",
                                false,
                                false,
                                true,
                                false,
                                "ready",
                                ""},
                      StateCase{"egg",
                                {.revealed = true, .bought = false},
                                "Spobbo_indicator_bg",
                                true,
                                false,
                                true,
                                false,
                                "ready",
                                "superCreatureStore"},
                      StateCase{"ready", {}, "Spobbo_indicator_bg", false, true, true, false, "active", ""},
                      StateCase{"active",
                                {.status = "active", .fill = 0.5},
                                "Spobbo_indicator_bg",
                                false,
                                true,
                                true,
                                true,
                                "active",
                                ""},
                      StateCase{"recharging",
                                {.status = "cooking", .fill = 0.3},
                                "Spobbo_indicator_bg",
                                false,
                                true,
                                false,
                                false,
                                "cooking",
                                RemainsPopup::POPUP_ID}),
    [](const ::testing::TestParamInfo<StateCase>& param) { return std::string(param.param.name); });

TEST_F(SuperCreaturesBarTest, PressingAnEggOpensTheStoreScrolledToItsCreaturesCard) {
    // The first card needs no scroll, a middle one stands 125 design px below the window's top, the
    // last one as far as the list goes.
    for (const char* id : {"higher_creatures_in_eggs", "auto_merge", "multiply_coins"})
        setRecord(id, {.revealed = true, .bought = false});
    startPlay();
    // The store's cards follow this same order, which is why an index found here also picks the
    // card.
    const auto& order = SuperCreature::creatures();
    for (const char* id : {"higher_creatures_in_eggs", "auto_merge", "multiply_coins"}) {
        SCOPED_TRACE(id);
        tapOn(indicator(id));
        game().advanceSeconds(0.6);
        ASSERT_EQ(topPopupId(), "superCreatureStore");
        const auto* store = topPopup()->entity()->get<SuperCreatureStore>();
        ASSERT_NE(store, nullptr);
        ASSERT_EQ(store->items.size(), order.size());
        // The search below has no end check; it relies on the id being one of the creatures.
        std::size_t card = 0;
        while (order[card]->id != id) ++card;
        const float cardY = store->items[card]->y;
        // Every card but the last wants some room above it. With a multiplier of 2, a card at y
        // 1000 wants 1000 - 250 = 750, and a list that scrolls only to 600 stops at 600 through
        // the clamp below.
        const float wanted =
            card + 1 == order.size() ? cardY : cardY - static_cast<float>(125 * Consts::SIZE_MULTIPLIER);
        EXPECT_FLOAT_EQ(store->scrollPosition(), std::clamp(wanted, 0.0f, store->scrollMaxY));
        if (card > 0) {
            // Keeps the comparison above from passing on a list that cannot scroll, where
            // everything would be clamped to 0.
            EXPECT_GT(store->scrollPosition(), 0.0f);
        }
        // The popup has to be gone before the next indicator can be pressed.
        topPopup()->close();
        game().advanceSeconds(0.6);
        ASSERT_EQ(topPopupId(), "");
    }
}

TEST_F(SuperCreaturesBarTest, TheIndicatorFollowsItsCreatureThroughAWholeCycle) {
    revealAnyCreature();
    // Short phases at this level, so that a whole cycle plays in a few seconds.
    platform::Json& entry = GameContext::gSuperCreaturesConfig()[1];
    // The entry is taken by position, so a reordered config stops here instead of shortening
    // another creature's phases.
    ASSERT_EQ(entry["id"], kShorter);
    // Two seconds active and four recharging make a cycle of about 6 s, inside the loop's limit of
    // 9 s. The values must be in place before the scene starts.
    entry["levels"][0]["duration"] = 2;
    entry["levels"][0]["cooldown"] = 4;
    setRecord(kShorter, {});
    startPlay();
    SuperCreature& sc = creature(kShorter);
    SuperCreatureComponent& shown = indicator(kShorter);
    double before = sc.currentFill.get(), now = before;
    // The signal hands over the new value first and the old one second. The connection is declared
    // after the two locals its handler writes to, so it is destroyed before them.
    core::ScopedConnection steps = sc.currentFill.changed.connect([&](double n, double o) {
        before = o;
        now = n;
    });
    // Lets the half-second rise of the fill at scene start finish; during it the shown fill would
    // lie outside the bounds checked below.
    game().advanceSeconds(0.6);
    tapOn(shown);
    ASSERT_EQ(sc.status.get(), "active");
    bool sawCooking = false;
    // At 60 frames a second this gives up after 540 frames. "ready" ends the loop only once
    // recharging has been seen, so a creature that skips that phase runs into the limit or the
    // assertion after the loop.
    for (int frame = 0; frame < 60 * 9 && !(sawCooking && sc.status.get() == "ready"); ++frame) {
        game().frames(1);
        // The charge moves once a second; the shown fill glides from the last step to the next.
        const double shownFill = clippedFill(shown);
        // Taking the smaller and larger of the two steps makes the bounds hold whether the charge
        // is falling or rising.
        ASSERT_GE(shownFill, std::min(before, now) - 1e-3) << "frame " << frame;
        ASSERT_LE(shownFill, std::max(before, now) + 1e-3) << "frame " << frame;
        if (sc.status.get() == "active") {
            ASSERT_TRUE(shown.isGlowing());
            ASSERT_GT(depthOf(*shown.frontImage), depthOf(*shown.backImage));
        } else if (sc.status.get() == "cooking") {
            sawCooking = true;
            ASSERT_FALSE(shown.isGlowing());
            ASSERT_GT(depthOf(*shown.backImage), depthOf(*shown.frontImage));
        }
    }
    ASSERT_TRUE(sawCooking);
    ASSERT_EQ(sc.status.get(), "ready");
    // Time for the last glide to reach the full charge before the final picture is checked.
    game().advanceSeconds(0.6);
    EXPECT_GT(depthOf(*shown.frontImage), depthOf(*shown.backImage));
    EXPECT_NEAR(clippedFill(shown), 1, 1e-3);
}

TEST_F(SuperCreaturesBarTest, ARestoredActiveCreaturePulsesAtOnceAndItsFillRisesOverHalfASecond) {
    setRecord(kEggs, {.status = "active", .fill = 0.8});
    // A recharging neighbour gives the screenshot at the end both looks side by side.
    setRecord(kShorter, {.status = "cooking", .fill = 0.4});
    startPlay();
    SuperCreatureComponent& shown = indicator(kEggs);
    ASSERT_TRUE(shown.isGlowing());
    // startPlay() has run only two frames, a small part of the half-second rise, so the fill is
    // still far from 0.8.
    EXPECT_LT(clippedFill(shown), 0.2);
    float lowest = 1, highest = 0;
    // Sixty frames cover one whole pulse, so both its top and its bottom are passed whatever point
    // it starts from.
    for (int i = 0; i < 60; ++i) {
        game().frames(1);
        const float a = shown.activeImage->alpha;
        lowest = std::min(lowest, a);
        highest = std::max(highest, a);
    }
    // The tolerance is wider than elsewhere because an active creature's charge itself moves
    // during this second.
    EXPECT_NEAR(clippedFill(shown), 0.8, 0.03);
    // Up over a quarter second, held, down, held: one full pulse a second.
    EXPECT_GT(highest, 0.95f);
    EXPECT_LT(lowest, 0.05f);
    // At the top of the pulse, beside the recharging one.
    for (int i = 0; i < 60 && shown.activeImage->alpha < 0.99f; ++i) game().frames(1);
    screenshot("super_creature_bar.png");
}

TEST_F(SuperCreaturesBarTest, ARefillFillsUpThenBurstsAndLeavesAnUnboughtCreatureAlone) {
    setRecord(kEggs, {.status = "cooking", .fill = 0.5});
    setRecord(kShorter, {.revealed = true, .bought = false});
    startPlay();
    // The rise at scene start must be over, or the refill would begin from less than 0.5 and the
    // times below would not fit.
    game().advanceSeconds(0.6);
    SuperCreatureComponent& bought = indicator(kEggs);
    SuperCreatureComponent& unbought = indicator(kShorter);
    ASSERT_NEAR(clippedFill(bought), 0.5, 0.02);

    SuperCreature::fillAll();
    EXPECT_TRUE(bought.isAnimatedFilling);
    EXPECT_FALSE(unbought.isAnimatedFilling);
    // Twice the missing half in seconds: half way after half a second.
    game().advanceSeconds(0.5);
    // The missing half takes 1 s, so 0.5 s brings half of it: 0.5 + 0.25 = 0.75.
    EXPECT_NEAR(clippedFill(bought), 0.75, 0.03);
    EXPECT_EQ(bought.particles->emitter()->alpha, 0.0f) << "no burst before the fill is full";
    game().advanceSeconds(0.55);
    // 1.05 s after the refill began, just past its 1 s.
    EXPECT_NEAR(clippedFill(bought), 1, 1e-3);
    EXPECT_FALSE(bought.isAnimatedFilling);
    // The emitter's alpha marks the burst: 0 before it, 1 once it has been set off.
    EXPECT_EQ(bought.particles->emitter()->alpha, 1.0f);
    game().frames(3);
    // Particles need a few frames to appear, so the count is checked only after some have run.
    EXPECT_GT(bought.particles->emitter()->particleCount(), 0u);
    EXPECT_EQ(unbought.particles->emitter()->alpha, 0.0f);
}

TEST_F(SuperCreaturesBarTest, ARefillUnderAnOpenPopupRunsOnceWhenItCloses) {
    setRecord(kEggs, {.status = "cooking", .fill = 0.4});
    startPlay();
    SuperCreatureComponent& shown = indicator(kEggs);
    game().advanceSeconds(0.6);
    // With nothing open, the back key on the played scene brings up the exit popup; pressed again,
    // it closes it.
    game().back();
    game().advanceSeconds(0.5);
    ASSERT_EQ(topPopupId(), "exit_popup");

    SuperCreature::fillAll();
    // The missing 0.6 would take 1.2 s to fill, so 1.5 s is long enough to show that the animation
    // is held back and not merely slow.
    game().advanceSeconds(1.5);
    EXPECT_NEAR(clippedFill(shown), 0.4, 0.03) << "nothing moves under the popup";
    EXPECT_EQ(shown.particles->emitter()->alpha, 0.0f);

    game().back();
    game().advanceSeconds(0.5);
    ASSERT_EQ(topPopupId(), "");
    // The charge is already full: the fill jumps there and the burst comes at once.
    EXPECT_NEAR(clippedFill(shown), 1, 1e-3);
    EXPECT_FALSE(shown.isAnimatedFilling);
    EXPECT_EQ(shown.particles->emitter()->alpha, 1.0f);

    // Clears the mark of the first burst, so that a second one would be seen when the exit popup
    // is opened and closed again below.
    shown.particles->emitter()->setAlpha(0);
    game().back();
    game().advanceSeconds(0.5);
    game().back();
    game().advanceSeconds(0.5);
    EXPECT_EQ(shown.particles->emitter()->alpha, 0.0f) << "a later closing brings no second burst";
}

TEST_F(SuperCreaturesBarTest, ALevelUpShowsTheNewLevelsPicturesAndLightsOneMoreStar) {
    setRecord(kEggs, {});
    startPlay();
    SuperCreatureComponent& shown = indicator(kEggs);
    EXPECT_EQ(litStars(shown), 1);
    // All four stars exist from the start; levelling up swaps a star's picture and adds no child.
    ASSERT_EQ(shown.starsEntity->childCount(), 4u);
    creature(kEggs).levelUp();
    game().frames(1);
    const std::string stem = creature(kEggs).indicator_image();
    // The literal pins the new level's name. The comparisons below build on the same stem and
    // would otherwise also pass with the old level's pictures.
    EXPECT_EQ(stem, "Spobbo_indicator_omegasus_2");
    EXPECT_EQ(shown.frontImage->texture(), picture(stem + "_on"));
    EXPECT_EQ(shown.backImage->texture(), picture(stem + "_off"));
    EXPECT_EQ(litStars(shown), 2);
    EXPECT_EQ(shown.starsEntity->childCount(), 4u);
    // The stars form an arc over the indicator's centre, left to right.
    const auto stars = shown.starsEntity->children();
    for (std::size_t k = 1; k < stars.size(); ++k)
        EXPECT_GT(stars[k]->sprite()->x, stars[k - 1]->sprite()->x);
    // y grows downwards, so a smaller y puts the second star higher than the first.
    EXPECT_LT(stars[1]->sprite()->y, stars[0]->sprite()->y);
    EXPECT_LT(stars[1]->sprite()->y, shown.levelBackImage->naturalHeight());
}

TEST_F(SuperCreaturesBarTest, ANewPlayersBarWaitsBelowTheScreenUntilTheFirstRevealsPopupHasClosed) {
    // No creature is revealed yet at this level index; the level-up further down reveals the first
    // one.
    doc()["level"] = 2;
    startPlay();
    const auto height = static_cast<float>(Consts::HEIGHT);
    const float below = height + static_cast<float>(200 * Consts::SIZE_MULTIPLIER);
    // The bar's height is rounded up to a whole number, so 150.3 would count as 151 and leave no
    // gap at the screen's bottom.
    EXPECT_EQ(Consts::BOTTOMBAR_HEIGHT, static_cast<int>(std::ceil(bar().naturalHeight())));
    EXPECT_FLOAT_EQ(bar().y, below);
    World& world = *GameScene::currentWorld();
    ASSERT_NE(world.bottomLeftImage, nullptr);
    ASSERT_NE(world.bottomRightImage, nullptr);
    // The two corner pictures wait right at the screen's lower edge, not 200 design px further
    // down like the bar.
    EXPECT_FLOAT_EQ(world.bottomLeftImage->y, height);
    EXPECT_FLOAT_EQ(world.bottomRightImage->y, height);

    LevelStepper::levelUp();
    // The reveal happens in the data at once, and the indicator shows its egg while still off
    // screen; only the slide waits for the popup.
    ASSERT_TRUE(creature(kShorter).isRevealed.get());
    EXPECT_TRUE(indicator(kShorter).hasEgg());
    EXPECT_EQ(indicator(kShorter).backgroundImage->texture(), picture("Spobbo_indicator_bg"));
    game().advanceSeconds(1);
    ASSERT_EQ(topPopupId(), "level");
    EXPECT_FLOAT_EQ(bar().y, below) << "the level-up popup comes first";

    topPopup()->close();
    // Covers both the popup's closing and the slide that follows it.
    game().advanceSeconds(1.5);
    ASSERT_EQ(topPopupId(), "");
    const float shown = bar().shownY();
    EXPECT_FLOAT_EQ(bar().y, shown);
    EXPECT_FLOAT_EQ(world.bottomLeftImage->y, shown);
    EXPECT_FLOAT_EQ(world.bottomRightImage->y, shown);
    // Checks shownY() against the height worked out independently, since the lines above only
    // compare positions with shownY() itself.
    EXPECT_FLOAT_EQ(shown, height - static_cast<float>(Consts::BOTTOMBAR_HEIGHT));
}

TEST_F(SuperCreaturesBarTest, TheFiveIndicatorsSpreadEvenlyOverTheBarsTopEdge) {
    revealAnyCreature();
    startPlay();
    ASSERT_EQ(bar().components.size(), SuperCreature::creatures().size());
    ASSERT_EQ(bar().components.size(), 5u);
    // The margin is 280 on the default width and scales with the layout: at half that width it
    // would be 140. The first and last indicators mirror each other around the middle.
    const float margin = 280.0f * static_cast<float>(Consts::WIDTH) / Consts::DEFAULT_WIDTH;
    EXPECT_FLOAT_EQ(bar().components.front()->x, margin);
    EXPECT_FLOAT_EQ(bar().components.back()->x, static_cast<float>(Consts::WIDTH) - margin);
    for (std::size_t i = 0; i < 5; ++i) {
        // Indicator i must belong to creature i, so the bar's order from left to right is the
        // creature list's order.
        EXPECT_EQ(bar().components[i]->superCreature, SuperCreature::creatures()[i].get());
        EXPECT_EQ(bar().components[i]->y, 0.0f);
    }
    // With a creature already revealed when the scene starts, the bar stands in place at once and
    // does not slide in.
    EXPECT_FLOAT_EQ(bar().y, bar().shownY());
}

}  // namespace
}  // namespace plimora
