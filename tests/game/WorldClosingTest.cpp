// A closed world's doors with their peeks, and the closing animation played as the play scene plays
// it: the staggering, the sounds, the record closed at once, and every star credited even when the
// world goes before the animation has ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ActionRunner.h"
#include "engine/Entity.h"
#include "engine/ImageSprite.h"
#include "engine/SoundSystem.h"
#include "game/Consts.h"
#include "game/Creature.h"
#include "game/CreatureEgg.h"
#include "game/GameContext.h"
#include "game/Resources.h"
#include "game/World.h"
#include "support/game/GameBoot.h"
#include "support/game/GameBootTest.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {
namespace {

using Json = platform::Json;

// Shows single worlds without the play scene and checks the doors of a closed one and the
// animation that closes an open one. Records are written first, then showWorld builds the world
// from them, and runClose plays the closing action on an entity outside that world. Time passes in
// single frames where a moment matters and in whole seconds elsewhere. The tests then read the
// doors' positions, the sound requests, the stored record and the star balance. Tests with several
// cases reset the record and leave the world between them, since a close empties the record for
// good.
class WorldClosingTest : public support::GameBootTest {
  protected:
    void SetUp() override {
        GameBootTest::SetUp();
        // World 0 is the one shown and closed; world 1 is there so that a test can see whether
        // anything leaks into the next record.
        doc()["worlds"] = Json::array({World::emptyRecord(), World::emptyRecord()});
    }
    Json& record(int w) { return doc()["worlds"][static_cast<std::size_t>(w)]; }
    void setCreatures(int count, int eggs = 0) {
        // The creatures fill rows of six from the left. For i = 7 the row is 1 and the column 1,
        // which gives pos_x 0.27, pos_y 0.55 and level 1.
        for (int i = 0; i < count; ++i) {
            const int row = i / 6;  // six to a row
            record(0)["creatures"].push_back(
                Json{{"pos_x", 0.15 + 0.12 * (i % 6)}, {"pos_y", 0.5 + 0.05 * row}, {"level", i % 3}});
        }
        for (int i = 0; i < eggs; ++i)
            record(0)["eggs"].push_back(
                Json{{"pos_x", 0.3 + 0.2 * i}, {"pos_y", 0.75}, {"quick_egg", false}, {"super_egg", false}});
    }
    // Runs the closing animation on an entity of its own, as the play scene runs it on its own.
    engine::Entity& runClose(World& w) {
        auto runnerEntity = engine::Entity::create("closer");
        // The action belongs to this entity and not to the world, so it goes on running after
        // leaveWorld has taken the world away.
        runnerEntity->emplace<engine::ActionRunner>().run(w.closeWorld());
        return game().root().addChild(std::move(runnerEntity));
    }
    // Looks at direct children only and answers null if none has the name, which the tests use to
    // check that something is absent.
    static engine::Entity* child(const engine::Entity& parent, const std::string& name) {
        for (engine::Entity* e : parent.children())
            if (e->name() == name) return e;
        return nullptr;
    }
    std::vector<std::string> soundsSince(std::size_t from) {
        std::vector<std::string> out;
        const auto& requests = game().sound().requests();
        for (std::size_t i = from; i < requests.size(); ++i) out.push_back(requests[i].sound);
        return out;
    }
    // Turns a design length into the scaled units in which the sprites are placed.
    static float sm(double v) { return static_cast<float>(v * Consts::SIZE_MULTIPLIER); }
};

TEST_F(WorldClosingTest, AClosedWorldShowsItsDoorsAtRestUnderTheHints) {
    record(0)["isClosed"] = true;
    World& w = boot_->showWorld(0);
    ASSERT_NE(w._doorTop, nullptr);
    ASSERT_NE(w._doorBottom, nullptr);
    const float topBar = static_cast<float>(GameContext::atlas->getTexture("Top_bar")->height());
    // The middle of the area below the top bar. With a height of 1000 and a bar of 100 it would be
    // 450 + 100 = 550.
    const float seam = (static_cast<float>(Consts::HEIGHT) - topBar) / 2 + topBar;
    // The upper door hangs from its bottom edge, the lower stands on its top edge; they overlap.
    EXPECT_FLOAT_EQ(w._doorTop->y, seam + sm(4));
    EXPECT_FLOAT_EQ(w._doorTop->anchorY, w._doorTop->naturalHeight());
    EXPECT_FLOAT_EQ(w._doorBottom->y, seam - sm(4));
    EXPECT_FLOAT_EQ(w._doorBottom->anchorY, 0);
    EXPECT_FLOAT_EQ(w._doorTop->x, static_cast<float>(Consts::WIDTH_CENTER));
    EXPECT_FALSE(w._doorTop->pointerEnabled());
    // Later children are drawn over earlier ones, so a position in this list stands for a depth.
    std::vector<engine::Entity*> order = w.owner()->children();
    const auto at = [&](const engine::Entity* e) {
        return std::find(order.begin(), order.end(), e) - order.begin();
    };
    EXPECT_LT(at(w.presentsEntity()), at(w._doorTop->owner()));
    EXPECT_LT(at(w._doorBottom->owner()), at(w.frontEntity())) << "the front layer stays over the doors";
}

TEST_F(WorldClosingTest, AClosedWorldShownTwelveSecondsPeeksAtThreeAndAtElevenSeconds) {
    record(0)["isClosed"] = true;
    World& w = boot_->showWorld(0);
    const float restTop = w._doorTop->y, restBottom = w._doorBottom->y;
    struct Moment {
        double at;
        bool peeking;
    };
    // Taken just before and after the two starts at 3 and 11 s, once after the first peek has
    // ended, and once during the second.
    const Moment moments[] = {{2.9, false},  {3.1, true},  {7.8, false},
                              {10.9, false}, {11.1, true}, {12, true}};
    double now = 1.0 / 60;
    // y grows downwards, so the highest point the upper door reaches is the smallest y seen.
    float highest = restTop;
    for (const Moment& m : moments) {
        while (now < m.at) {
            game().frames(1);
            now += 1.0 / 60;
            highest = std::min(highest, w._doorTop->y.get());
        }
        EXPECT_EQ(child(*w.owner(), "door_peek") != nullptr, m.peeking) << "at " << m.at << " s";
        // Picks out the moment at 7.8 s, when the first peek is over and the second has not begun,
        // so the highest point belongs to the first alone.
        if (m.at > 7.5 && m.at < 8) {
            EXPECT_FLOAT_EQ(w._doorTop->y, restTop) << "the doors come back exactly";
            EXPECT_FLOAT_EQ(w._doorBottom->y, restBottom);
            EXPECT_LE(highest, restTop - sm(40) + 0.5f) << "the doors parted by at least 40";
            EXPECT_GE(highest, restTop - sm(70) - 0.5f) << "and by at most 70";
        }
    }
}

TEST_F(WorldClosingTest, TheClosingStaggersItsElementsAndCountsTheCoinSounds) {
    struct Case {
        int creatures;
        float step;
        std::vector<std::string> sounds;
    };
    // Up to four elements follow each other at 0.5 s in these cases, five and six at 0.3 s. The
    // sound number runs from 1 to 4 and starts again, so the fifth element plays passive_coin1.
    const Case cases[] = {
        {6,
         0.3f,
         {"passive_coin1", "passive_coin2", "passive_coin3", "passive_coin4", "passive_coin1",
          "passive_coin2"}},
        {5, 0.3f, {"passive_coin1", "passive_coin2", "passive_coin3", "passive_coin4", "passive_coin1"}},
        {4, 0.5f, {"passive_coin1", "passive_coin2", "passive_coin3", "passive_coin4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.creatures);
        // The previous case left this record closed and empty, so each case starts from a new one.
        record(0) = World::emptyRecord();
        setCreatures(c.creatures);
        World& w = boot_->showWorld(0);
        game().sound().clearRequests();
        runClose(w);
        std::vector<double> times;
        for (double t = 0; t < 3.5; t += 1.0 / 60) {
            game().frames(1);
            // Each new request gets the time of the frame in which it first shows up, so the times
            // are exact to one frame.
            const auto heard = soundsSince(0);
            while (times.size() < heard.size()) times.push_back(t);
        }
        const auto heard = soundsSince(0);
        std::vector<std::string> coins;
        std::copy_if(heard.begin(), heard.end(), std::back_inserter(coins),
                     [](const std::string& s) { return s.rfind("passive_coin", 0) == 0; });
        EXPECT_EQ(coins, c.sounds);
        // The times cover all sounds, not just the coins, so the gaps below are right only while
        // the coin sounds come first.
        ASSERT_GE(times.size(), c.sounds.size());
        for (std::size_t i = 1; i < c.sounds.size(); ++i)
            EXPECT_NEAR(times[i] - times[i - 1], c.step, 1.5 / 60) << "element " << i;
        boot_->leaveWorld();
    }
}

TEST_F(WorldClosingTest, AWorldWithoutElementsShutsItsDoorsAtOnce) {
    World& w = boot_->showWorld(0);
    game().sound().clearRequests();
    runClose(w);
    game().frames(1);
    ASSERT_NE(w._doorTop, nullptr);
    ASSERT_EQ(w._doorTop->owner()->parent(), w.owner()) << "the doors are on screen in the first frame";
    EXPECT_FLOAT_EQ(w._doorTop->anchorY, w._doorTop->naturalHeight());
    game().advanceSeconds(1.05);
    // Whole numbers on purpose: an odd 1001 below the bar gives a half of 500, and the seam lies
    // on a whole unit.
    const int below = static_cast<int>(Consts::HEIGHT - Consts::TOPBAR_HEIGHT);
    const int half = below / 2;
    const float seam = static_cast<float>(half + Consts::TOPBAR_HEIGHT);
    EXPECT_FLOAT_EQ(w._doorTop->y, seam + sm(4));
    EXPECT_FLOAT_EQ(w._doorBottom->y, seam - sm(4));
    const auto heard = soundsSince(0);
    EXPECT_NE(std::find(heard.begin(), heard.end(), "doors_closing"), heard.end());
    EXPECT_NE(child(*w.owner(), "close_smoke"), nullptr);
    EXPECT_EQ(w.owner()->children().back(), child(*w.owner(), "close_smoke"))
        << "the smoke is over everything";
}

TEST_F(WorldClosingTest, TheRecordIsEmptyAndClosedFromTheCallOn) {
    setCreatures(3, 2);
    doc()["maxCreatureLevelReached"] = 5;
    World& w = boot_->showWorld(0);
    // A merge under way when the close starts must not level on, nor pass anything into the next world.
    Creature* a = w.addCreature(400, 1000, 5);
    Creature* b = w.addCreature(430, 1000, 5);
    game().frames(1);
    ASSERT_TRUE(a->isNextLevelInNextWorld());
    ASSERT_TRUE(a->mergeWith(*b));
    // Taken after the merge has begun and before the close, so any later difference comes from the
    // two running together.
    const Json nextBefore = record(1);
    // The action is only created here and has not run yet; the checks that follow show that the
    // call itself empties and closes the record.
    auto action = w.closeWorld();
    EXPECT_TRUE(record(0)["creatures"].empty());
    EXPECT_TRUE(record(0)["eggs"].empty());
    EXPECT_EQ(record(0)["isClosed"], true);
    EXPECT_TRUE(w.elements.empty());

    auto runner = engine::Entity::create("closer");
    runner->emplace<engine::ActionRunner>().run(std::move(action));
    game().root().addChild(std::move(runner));
    game().advanceSeconds(1);
    // A save in the middle of the animation must not write the elements still on screen back into
    // the record.
    w.saveState();
    EXPECT_TRUE(record(0)["creatures"].empty()) << "nothing comes back into the record while it plays";
    EXPECT_TRUE(record(0)["eggs"].empty());
    game().advanceSeconds(4);
    boot_->leaveWorld();
    EXPECT_TRUE(record(0)["creatures"].empty());
    EXPECT_EQ(record(0)["isClosed"], true);
    EXPECT_EQ(record(1), nextBefore);
}

TEST_F(WorldClosingTest, EveryStarIsCreditedWholeWhenTheWorldGoesMidAnimation) {
    struct Case {
        const char* what;
        double leaveAt;  // seconds into the animation; negative: the world stays
        bool dropAction;
    };
    const Case cases[] = {
        {"the animation plays to its end", -1, false},
        {"the world goes before any element has turned", 0.05, false},
        {"the world goes half-way", 1.2, false},
        {"the world goes while the doors shut", 3.0, false},
        {"the animation is dropped unplayed", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record(0) = World::emptyRecord();
        // Five creatures and two eggs make seven elements, hence the seven stars expected in each
        // case.
        setCreatures(5, 2);
        World& w = boot_->showWorld(0);
        const double before = Resources::stars.get();
        if (c.dropAction) {
            // The action is destroyed without having run a frame, and the stars must be credited
            // all the same.
            w.closeWorld().reset();
        } else {
            engine::Entity& closer = runClose(w);
            if (c.leaveAt >= 0) {
                game().advanceSeconds(c.leaveAt);
                boot_->leaveWorld();
            }
            // The closer keeps running for 8 s even where the world has gone, so a star credited
            // twice would show in the total.
            game().advanceSeconds(8);
            closer.dispose();
        }
        game().advanceSeconds(2);
        EXPECT_DOUBLE_EQ(Resources::stars.get(), before + 7);
        // The document must agree with the balance, as the stars have to reach what gets saved.
        EXPECT_DOUBLE_EQ(doc()["stars"].get<double>(), before + 7);
        boot_->leaveWorld();
    }
}

}  // namespace
}  // namespace plimora
