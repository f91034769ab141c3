// The rules of single world elements on the real packs: the wander step near the play area's bounds,
// the tap's power of ten, flight, blinking, passive coins, the highest level reached, an egg's record
// while it drops, and what a world-less creature may not do.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/Log.h"
#include "game/Consts.h"
#include "game/Creature.h"
#include "game/CreatureEgg.h"
#include "game/GameContext.h"
#include "game/Resources.h"
#include "game/World.h"
#include "support/game/GameBoot.h"
#include "support/game/GameBootTest.h"

namespace plimora {
namespace {

using Json = platform::Json;

// Plays single creatures and eggs in a booted game and checks the rules they keep. SetUp gives the
// document two empty world records and turns the report hook into a recorder, so a test can show a
// world, add an element, step frames or time, and then read the element, the document or the
// recorded events. The document and GameContext are shared with the running game, so records and
// config that a world reads while it is built must be in place before showWorld. Element pointers
// are of no use once leaveWorld has run.
class WorldElementTest : public support::GameBootTest {
  protected:
    void SetUp() override {
        GameBootTest::SetUp();
        doc()["worlds"] = Json::array({World::emptyRecord(), World::emptyRecord()});
        GameContext::services.reportEvent = [this](const std::string& name, const Json& params) {
            events_.emplace_back(name, params);
        };
    }
    // Matches by name alone; the parameters play no part.
    int count(const std::string& event) const {
        return static_cast<int>(
            std::count_if(events_.begin(), events_.end(), [&](const auto& e) { return e.first == event; }));
    }

    // Kept in order of arrival, so back() is the latest report.
    std::vector<std::pair<std::string, Json>> events_;
};

TEST_F(WorldElementTest, AWanderStepTurnsBackAtTheBoundsAndKeepsItsLength) {
    World& w = boot_->showWorld(0);
    // With both limits at 40 the length of a step is fixed and only its direction is left to
    // chance.
    Consts::MIN_WANDER_DISTANCE = 40;
    Consts::MAX_WANDER_DISTANCE = 40;
    Creature* c = w.addCreature(270, 600, 0);
    game().frames(1);
    c->active = false;  // no wander of its own between the steps below
    const WorldElement::PlayArea a = c->playArea();
    // Four layout units scaled by the multiplier, which puts the second case just short of the
    // bounds, not on them.
    const float near = static_cast<float>(4 * Consts::SIZE_MULTIPLIER);
    struct Case {
        const char* what;
        float x, y;
        float dx, dy;  // 0: either way
    };
    const Case cases[] = {
        {"at the left and top bounds it steps right and down", a.left, a.top, 40, 40},
        {"within 5 of the right and bottom bounds it steps left and up", a.right - near, a.bottom - near, -40,
         -40},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A step in a free direction would pass one draw by luck half the time; twenty in a row on
        // one axis leave about one chance in a million.
        for (int draw = 0; draw < 20; ++draw) {
            c->x = k.x;
            c->y = k.y;
            c->animate();
            // One large update carries the started animation to its end, so the whole step can be
            // read without running frames.
            c->x.update(10);
            c->y.update(10);
            EXPECT_FLOAT_EQ(c->x - k.x, k.dx);
            EXPECT_FLOAT_EQ(c->y - k.y, k.dy);
        }
    }
    // Away from the bounds every step is 40 on each axis, either way; facing follows x.
    for (int draw = 0; draw < 20; ++draw) {
        c->x = 270;
        c->y = 600;
        c->animate();
        c->x.update(10);
        c->y.update(10);
        EXPECT_FLOAT_EQ(std::abs(c->x - 270), 40);
        EXPECT_FLOAT_EQ(std::abs(c->y - 600), 40);
        // A step right from 270 to 310 gives scaleX -1, a step left to 230 gives 1.
        EXPECT_FLOAT_EQ(c->scaleX, c->x > 270 ? -1 : 1);
    }
}

TEST_F(WorldElementTest, ATapsPowerOfTenFollowsTheLevelWithinItsWorld) {
    World& w = boot_->showWorld(1);
    // k is the level counted from the world's lowest: 0 is the bottom, 5 the top.
    for (int k : {0, 3, 5}) {
        SCOPED_TRACE(k);
        Creature* c = w.addCreature(270, 600, w.minCreatureLevel + k);
        std::array<int, 4> seen{};  // 10^-1, 10^0, 10^1, 10^2
        const int draws = 40000;
        for (int i = 0; i < draws; ++i) {
            // The power runs from -1 to 2; adding 1 makes it an index from 0 to 3.
            const int slot = c->tapRandomPow() + 1;
            ++seen[static_cast<std::size_t>(slot)];
        }
        // Shares in percent that add up to 100 for each k: at k = 5 they are 10, 64, 15 and 11, so
        // higher creatures trade plain taps for rich ones.
        const double expected[4] = {10, 79 - 3.0 * k, 10.0 + k, 1 + 2.0 * k};
        // At 40000 draws a share of 64 percent has a standard deviation of about 0.24 points, so
        // 0.8 leaves room for more than three of them.
        for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(100.0 * seen[i] / draws, expected[i], 0.8) << i;
    }
}

TEST_F(WorldElementTest, AFlyingCreatureFliesUntilPressedAndGoesOnWhenLetGo) {
    // Set before the world is shown and the creature added, so both start with flying switched on.
    GameContext::gWorldsConfig()[0]["is_creatures_flying_animation"] = true;
    World& w = boot_->showWorld(0);
    Creature* c = w.addCreature(270, 600, 0);
    game().frames(2);
    const float x0 = c->x, y0 = c->y;
    game().advanceSeconds(1);
    EXPECT_TRUE(c->x != x0 || c->y != y0);
    // A creature's y is at its foot, so half the picture's height is taken off to press its
    // middle.
    game().press({c->x, c->y - c->naturalHeight() / 2});
    ASSERT_TRUE(c->isMouseDownOnMe.get());
    // A copy of the number, since x itself goes on changing; twenty frames under the finger must
    // leave it equal.
    const float held = c->x;
    game().frames(20);
    EXPECT_FLOAT_EQ(c->x, held);
    game().release({c->x, c->y - c->naturalHeight() / 2});
    game().advanceSeconds(1);
    EXPECT_NE(c->x, held);
}

TEST_F(WorldElementTest, ACreatureBlinksWithItsEyePictureAndPassiveCoinsPayNothing) {
    World& w = boot_->showWorld(0);
    Creature* c = w.addCreature(270, 600, 2);
    game().frames(1);
    c->blink();
    // A step of no time runs what is due at once, which is enough for the eye picture to appear.
    game().advanceTime(core::Milliseconds(0));
    ASSERT_NE(c->owner()->findChild("eye"), nullptr);
    game().advanceTime(core::Milliseconds(75));
    EXPECT_EQ(c->owner()->findChild("eye"), nullptr);
    // Several passive pop-ups show coins, also while coins are multiplied, and pay none.
    boot_->activateSuperCreature(Consts::SUPER_CREATURE_MULTIPLY_COINS, 3.0);
    const double coins = Resources::coins.get();
    int framesWithACoin = 0;
    // Pop-ups come and go, so the world's children are looked at after each of the 720 frames and
    // not just at the end.
    for (int i = 0; i < 12 * 60; ++i) {
        game().frames(1);
        const auto children = w.owner()->children();
        // Adds one for a frame that shows at least one coin, however many are in the air.
        framesWithACoin += std::any_of(children.begin(), children.end(),
                                       [](const engine::Entity* e) { return e->name() == "coin_flyout"; });
    }
    EXPECT_GT(framesWithACoin, 0);
    EXPECT_EQ(Resources::coins.get(), coins);
}

TEST_F(WorldElementTest, TheHighestLevelRisesWhenACreatureStartsAndAWorldlessOneChangesNothing) {
    // The document and the live value start out equal, so a rise can be checked in both.
    doc()["maxCreatureLevelReached"] = 1;
    GameContext::maxCreatureLevelReached.set(1);
    Creature loose(nullptr, 0, 0, 4);
    // Both shares lie outside the screen: 2.0 is held at the right bound and -1.0 at the top one.
    loose.setRelativeXY(2.0, -1.0);
    const Json state = loose.getState();
    EXPECT_EQ(state["level"], 4);
    const WorldElement::PlayArea a = loose.playArea();
    EXPECT_NEAR(state["pos_x"].get<double>(), a.right / Consts::WIDTH, 1e-6);
    EXPECT_NEAR(state["pos_y"].get<double>(), a.top / Consts::HEIGHT, 1e-6);
    EXPECT_EQ(GameContext::maxCreatureLevelReached.get(), 1);
    EXPECT_EQ(count("new_creature"), 0);

    // The entry is written before the world is shown, so the creature starts as part of building
    // it; level 3 beats the 1 reached so far.
    doc()["worlds"][0]["creatures"].push_back(Json{{"pos_x", 0.5}, {"pos_y", 0.6}, {"level", 3}});
    boot_->showWorld(0);
    EXPECT_EQ(GameContext::maxCreatureLevelReached.get(), 3);
    EXPECT_EQ(doc()["maxCreatureLevelReached"], 3);
    ASSERT_EQ(count("new_creature"), 1);
    EXPECT_EQ(events_.back().second, (Json{{"creature_level", 3}}));
}

TEST_F(WorldElementTest, AnEggSavedWhileDroppingIsSavedWhereItWillLand) {
    World& w = boot_->showWorld(0);
    CreatureEgg* egg = w.addEggRandomly(true);
    ASSERT_NE(egg, nullptr);
    game().frames(3);
    // Without this the save might come after the landing and prove nothing about a falling egg.
    ASSERT_TRUE(egg->y.isAnimating());
    w.saveState();
    const Json saved = doc()["worlds"][0]["eggs"][0];
    // Copied out now, because the egg goes away with its world below.
    const float landing = egg->_targetY;
    EXPECT_NEAR(saved["pos_y"].get<double>(), landing / Consts::HEIGHT, 1e-6);
    boot_->leaveWorld();
    World& again = boot_->showWorld(0);
    ASSERT_EQ(again.elements.size(), 1u);
    // The stored share goes back through a multiplication by the height, hence a small tolerance.
    EXPECT_NEAR(again.elements[0]->y, landing, 0.01);
}

TEST_F(WorldElementTest, AnEggTappedTwiceHatchesOnceAndTheFirstHatchIsReportedOnce) {
    World& w = boot_->showWorld(0);
    CreatureEgg* first = w.addCreatureEgg(200, 600);
    CreatureEgg* second = w.addCreatureEgg(400, 600);
    game().frames(1);
    // Both points are worked out before the first tap, while the two eggs still exist.
    const engine::Vec2 at{first->x, first->y - first->naturalHeight() / 2};
    const engine::Vec2 other{second->x, second->y - second->naturalHeight() / 2};
    game().tap(at);
    game().tap(at);  // now the creature is pressed, not the egg
    game().tap(other);
    EXPECT_EQ(count("open_egg"), 1);
    // Both hatches count in the world, yet only the first one is reported as an event.
    EXPECT_EQ(w.eggsOpened, 2);
    int creatures = 0;
    for (auto* e : w.elements) creatures += dynamic_cast<Creature*>(e) != nullptr;
    EXPECT_EQ(creatures, 2);
}

TEST_F(WorldElementTest, TheFasterEggsMarkPassesThroughAndTheCountIsAsLastSaved) {
    // With no record at all, showing world 0 has to make one.
    doc()["worlds"] = Json::array();
    {
        World& w = boot_->showWorld(0);
        EXPECT_FALSE(doc()["worlds"][0].contains("halfEggTime"));
        // Written into the record behind the open world's back; the save below must carry it over
        // and not rebuild the record without it.
        doc()["worlds"][0]["halfEggTime"] = 1234.5;
        w.addCreature(270, 600, 0);
        EXPECT_EQ(w.elementsCount(), 0);  // as last saved
        w.saveState();
        EXPECT_EQ(w.elementsCount(), 1);
        EXPECT_EQ(doc()["worlds"][0]["halfEggTime"], 1234.5);
    }
    doc()["worlds"][0].erase("halfEggTime");
    boot_->leaveWorld();
    boot_->showWorld(0);
    EXPECT_TRUE(doc()["worlds"][0]["halfEggTime"].is_null());
    EXPECT_TRUE(doc()["worlds"][0].contains("halfEggTime"));
}

}  // namespace
}  // namespace plimora
