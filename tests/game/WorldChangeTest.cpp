// World change and world closing on the booted play scene: the slide's direction and sound, a rebuild
// in place, the signals and the changing flag (also across overlapping changes), refused indexes; and a
// close from start to end: timing, touch and saves resting, stars credited, the eggs handed on, the
// document saved after, and what is ignored while it runs.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Entity.h"
#include "engine/Sprite.h"
#include "game/ConfigValue.h"
#include "game/Creature.h"
#include "game/CreatureEgg.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/Resources.h"
#include "game/World.h"
#include "support/game/GameBoot.h"
#include "support/game/GameBootTest.h"

namespace plimora {
namespace {

using Json = platform::Json;

// Changes and closes worlds on a booted play scene and compares what was signalled, reported,
// played and stored with what is expected. play() writes the document, starts the scene and then
// connects to its four signals, so a test calls it before steering the scene. The signals land in
// one list of kinds and indexes, which lets a test compare their order as a whole. The clock is
// advanced by amounts chosen around the 0.4 s slide, with the flags read between the steps. A
// close lasts several seconds, so runCloseToEnd polls the same list for its last signal.
struct Signalled {
    std::string kind;
    int a = 0;
    int b = 0;
    friend bool operator==(const Signalled&, const Signalled&) = default;
};

// GoogleTest prints values through this operator when a comparison fails. It has to stay in the
// namespace of Signalled, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const Signalled& s) {
    return out << s.kind << "(" << s.a << ", " << s.b << ")";
}

class WorldChangeTest : public support::GameBootTest {
  protected:
    void SetUp() override {
        GameBootTest::SetUp();
        GameContext::services.reportEvent = [this](const std::string& name, const Json& params) {
            // Other reports are dropped, so an empty list means that no world change was reported.
            if (name == "change_world") changeEvents.push_back(params);
        };
    }
    // A returning player with a record for every configured world; world 0 holds three creatures and
    // an egg. The scene starts on world `start`, which receives the eggs.
    void play(int start = 0) {
        doc()["gotFirstEgg"] = true;
        doc()["lastCoinsAddedAt"] = game().wallClock().seconds();
        // This value also settles which world the scene starts on: play(1) starts on world 1. The
        // closing tests set it to one past the world they close, just before the close.
        doc()["achievementsPacksClaimed"] = start;
        doc()["worlds"] = Json::array();
        // With a record present for each configured world from the start, a test can tell from the
        // size of the array whether one was added.
        for (int w = 0; w < GameContext::get_maxWorld(); ++w) doc()["worlds"].push_back(World::emptyRecord());
        Json& first = doc()["worlds"][0];
        // The creatures stand at pos_x 0.2, 0.45 and 0.7, all of level 0. Together with the egg
        // they are the four elements behind the four stars expected later.
        for (int i = 0; i < 3; ++i)
            first["creatures"].push_back(Json{{"pos_x", 0.2 + 0.25 * i}, {"pos_y", 0.6}, {"level", 0}});
        first["eggs"].push_back(
            Json{{"pos_x", 0.5}, {"pos_y", 0.75}, {"quick_egg", false}, {"super_egg", false}});
        boot_->startPlayScene();
        game().frames(2);
        // Connected after the scene has started, so signals from its start stay out of the list.
        // The signals are static while the handlers write into this fixture, so the fixture holds
        // the connections itself.
        connections.emplace_back(GameScene::worldChanging.connect([this](int a, int b) {
            signalled.push_back({"changing", a, b});
        }));
        connections.emplace_back(GameScene::worldChanged.connect([this](int a, int b) {
            signalled.push_back({"changed", a, b});
        }));
        connections.emplace_back(GameScene::worldClosing.connect([this](int w) {
            signalled.push_back({"closing", w, 0});
        }));
        connections.emplace_back(GameScene::worldClosed.connect([this](int w) {
            signalled.push_back({"closed", w, 0});
        }));
    }
    // Shows world `index` with a change and lets it end; forgets what it signalled and played.
    void settleOn(int index) {
        // Changing to the index already shown would build the world anew, so that call is skipped.
        // The 0.6 s outlast a slide of 0.4 s.
        if (GameScene::currentWorldIndex != index) GameScene::changeWorld(index);
        game().advanceSeconds(0.6);
        ASSERT_EQ(GameScene::currentWorldIndex, index);
        forget();
    }
    // The sound requests go too, so played() answers just for what follows.
    void forget() {
        signalled.clear();
        changeEvents.clear();
        game().sound().clearRequests();
    }
    std::vector<std::string> sounds() {
        std::vector<std::string> names;
        for (const auto& r : game().sound().requests()) names.push_back(r.sound);
        return names;
    }
    bool played(const std::string& name) {
        for (const auto& s : sounds())
            if (s == name) return true;
        return false;
    }
    // A root without a sprite has nothing that could switch touch off, so it counts as on.
    bool touchOn() {
        const engine::Sprite* s = game().root().sprite();
        return !s || s->pointerEnabled();
    }
    Json& record(int w) { return doc()["worlds"][static_cast<std::size_t>(w)]; }
    // Advances in small steps until the close has ended; answers the seconds it took (none: it never did).
    std::optional<double> runCloseToEnd(double limit = 20) {
        // The list is searched before each step, so a close that has already ended answers 0, and
        // the answer is at most about one step of 0.05 s late. A "closed" entry left from an
        // earlier close would also match; a test that closes again has to call forget() first.
        for (double t = 0; t < limit; t += 0.05) {
            for (const auto& s : signalled)
                if (s.kind == "closed") return t;
            game().advanceSeconds(0.05);
        }
        return std::nullopt;
    }
    static int eggsIn(const World& w) {
        int n = 0;
        // The elements hold creatures and eggs through one base type, so the cast picks out the
        // eggs.
        for (auto* e : w.elements)
            if (dynamic_cast<CreatureEgg*>(e)) ++n;
        return n;
    }

    std::vector<Signalled> signalled;
    std::vector<Json> changeEvents;
    std::vector<core::ScopedConnection> connections;
};

TEST_F(WorldChangeTest, AChangeSlidesTowardsTheNewWorldWithItsSoundAndSignalsAfterItsDuration) {
    play();
    struct Case {
        int from, to;
        int comesFrom;  // sign of the new world's y mid-slide: -1 from above, +1 from below, 0 in place
        std::optional<std::string> sound;
    };
    // A higher index comes from above and a lower one from below, however far apart they are, as 0
    // to 5 shows. The same index is rebuilt in place without a slide or a sound.
    const std::vector<Case> cases = {
        {2, 3, -1, "switch_regions_up"},
        {3, 2, +1, "switch_regions_down"},
        {0, 5, -1, "switch_regions_up"},
        {2, 2, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        settleOn(c.from);
        const World* before = GameScene::currentWorld();
        GameScene::changeWorld(c.to);
        EXPECT_TRUE(GameScene::isWorldChanging);
        EXPECT_EQ(signalled, (std::vector<Signalled>{{"changing", c.from, c.to}}));
        ASSERT_EQ(changeEvents.size(), 1u);
        EXPECT_EQ(changeEvents[0], (Json{{"source_world_index", c.from}, {"target_world_index", c.to}}));
        World* after = GameScene::currentWorld();
        ASSERT_NE(after, nullptr);
        EXPECT_NE(after, before) << "a new world object, also for the same index";
        EXPECT_EQ(after->index, c.to);
        // Half of the 0.4 s slide, when a moving world is well away from both its ends.
        game().advanceSeconds(0.2);
        const float y = after->y;
        // A world less than 10 units off but not exactly at 0 gives 99, which matches no case. So
        // y = -300 gives -1, 0 gives 0, and 4 fails the check.
        const int side = y < -10 ? -1 : y > 10 ? 1 : y == 0 ? 0 : 99;
        EXPECT_EQ(side, c.comesFrom) << "y mid-slide " << y;
        EXPECT_EQ(played("switch_regions_up"), c.sound == "switch_regions_up");
        EXPECT_EQ(played("switch_regions_down"), c.sound == "switch_regions_down");
        game().advanceSeconds(0.15);
        EXPECT_TRUE(GameScene::isWorldChanging) << "still changing at 0.35 s";
        EXPECT_EQ(signalled.size(), 1u);
        // Brings the total from 0.35 s to 0.45 s, just past the end of the slide.
        game().advanceSeconds(0.1);
        EXPECT_FALSE(GameScene::isWorldChanging);
        EXPECT_EQ(signalled.back(), (Signalled{"changed", c.from, c.to}));
        EXPECT_EQ(after->y, 0);
        EXPECT_EQ(GameScene::director->scenes().size(), 1u) << "the old world has gone";
    }
}

TEST_F(WorldChangeTest, OverlappingChangesClearTheFlagOnlyWhenTheLatestEnds) {
    play();
    GameScene::changeWorld(1);
    game().advanceSeconds(0.2);
    GameScene::changeWorld(2);
    // The first change runs from 0 to 0.4 s and the second from 0.2 to 0.6 s. At 0.45 s only the
    // first has ended, and at 0.65 s both have.
    game().advanceSeconds(0.25);
    EXPECT_EQ(signalled.back(), (Signalled{"changed", 0, 1})) << "each change signals its own end";
    EXPECT_TRUE(GameScene::isWorldChanging) << "the second change still runs";
    game().advanceSeconds(0.2);
    EXPECT_EQ(signalled.back(), (Signalled{"changed", 1, 2}));
    EXPECT_FALSE(GameScene::isWorldChanging);
    EXPECT_EQ(GameScene::currentWorldIndex, 2);
    EXPECT_EQ(GameScene::director->scenes().size(), 1u);
}

TEST_F(WorldChangeTest, AnIndexOutsideTheConfiguredWorldsIsRefused) {
    play();
    const World* shown = GameScene::currentWorld();
    const std::size_t records = doc()["worlds"].size();
    // One below the range, the first index above it, and one far above.
    for (int index : {-1, GameContext::get_maxWorld(), GameContext::get_maxWorld() + 7}) {
        SCOPED_TRACE(index);
        GameScene::changeWorld(index);
        EXPECT_FALSE(GameScene::isWorldChanging);
        GameScene::closeWorld(index);
        EXPECT_FALSE(GameScene::isClosingWorld);
        // Longer than a slide, so an effect that came late would still be seen by the checks
        // below.
        game().advanceSeconds(0.5);
        EXPECT_EQ(GameScene::currentWorld(), shown);
        EXPECT_TRUE(signalled.empty());
        EXPECT_TRUE(changeEvents.empty());
        EXPECT_EQ(doc()["worlds"].size(), records);
        EXPECT_TRUE(touchOn());
    }
}

TEST_F(WorldChangeTest, ClosingTheShownWorldTurnsItsElementsIntoStarsAndHandsTheEggsOn) {
    play();
    const double stars = Resources::stars.get();
    // Taken before the close begins, to show three seconds into it that storage has not moved.
    const Json storedBefore = boot_->storedDocument();
    doc()["achievementsPacksClaimed"] = 1;
    GameScene::closeWorld(0);

    EXPECT_TRUE(GameScene::isClosingWorld);
    EXPECT_TRUE(GameScene::isPreventMidroll);
    EXPECT_TRUE(GameScene::isWorldChanging);
    EXPECT_FALSE(touchOn());
    // Both signals are sent within the call itself, and "closing" comes before "changing".
    EXPECT_EQ(signalled, (std::vector<Signalled>{{"closing", 0, 0}, {"changing", 0, 1}}));
    EXPECT_TRUE(changeEvents.empty()) << "a close reports no change_world";
    // The record is closed and empty at once, while the animation has not played.
    EXPECT_EQ(record(0)["isClosed"], true);
    EXPECT_TRUE(record(0)["creatures"].empty());
    EXPECT_TRUE(record(0)["eggs"].empty());
    EXPECT_FALSE(GameContext::save());
    // Well inside the close, which takes at least 5.4 s.
    game().advanceSeconds(3);
    EXPECT_FALSE(touchOn());
    EXPECT_EQ(boot_->storedDocument(), storedBefore) << "nothing is saved while the world closes";

    // Counting starts 3 s into the close, hence the 3 added to both bounds.
    const auto took = runCloseToEnd();
    ASSERT_TRUE(took);
    // 1 s pause, the animation, 4 s, and the 0.4 s slide on.
    EXPECT_GE(3 + *took, 5.4 - 0.05);
    // The fixed parts are 1 + 4 + 0.4 = 5.4 s; the 6 s on top are the room given to the animation.
    EXPECT_LE(3 + *took, 5.4 + 6);
    EXPECT_EQ(signalled, (std::vector<Signalled>{
                             {"closing", 0, 0}, {"changing", 0, 1}, {"changed", 0, 1}, {"closed", 0, 0}}));
    EXPECT_FALSE(GameScene::isClosingWorld);
    EXPECT_FALSE(GameScene::isPreventMidroll);
    EXPECT_FALSE(GameScene::isWorldChanging);
    EXPECT_TRUE(touchOn());
    // World 1 has the higher index, yet the slide that ends a close plays the down sound, where an
    // ordinary change from 0 to 1 would play the up sound.
    EXPECT_TRUE(played("switch_regions_down"));
    ASSERT_NE(GameScene::currentWorld(), nullptr);
    EXPECT_EQ(GameScene::currentWorld()->index, 1);
    EXPECT_EQ(eggsIn(*GameScene::currentWorld()), 1) << "the next world receives the eggs";
    // Gives the stars time to arrive in the balance before it is read.
    game().advanceSeconds(2);
    EXPECT_EQ(Resources::stars.get(), stars + 4) << "one star for each creature and egg";
    const Json stored = boot_->storedDocument();
    EXPECT_EQ(stored["worlds"][0]["isClosed"], true);
    EXPECT_EQ(stored["achievementsPacksClaimed"], 1);
    EXPECT_EQ(stored["worlds"][1]["eggs"].size(), 1u);
    EXPECT_EQ(record(0)["isClosed"], true);
    EXPECT_TRUE(record(0)["creatures"].empty());
}

TEST_F(WorldChangeTest, ClosingAWorldThatIsNotShownFirstSlidesUpToIt) {
    play(1);
    settleOn(3);
    doc()["achievementsPacksClaimed"] = 2;
    GameScene::closeWorld(1);
    EXPECT_EQ(GameScene::currentWorldIndex, 1);
    EXPECT_TRUE(played("switch_regions_down"));
    game().advanceSeconds(0.2);
    EXPECT_GT(GameScene::currentWorld()->y, 10) << "world 1 comes in from below";
    const auto took = runCloseToEnd();
    ASSERT_TRUE(took);
    // The slide to the world being closed comes on top: 0.4 + 5.4 = 5.8 s. The 0.2 s already
    // advanced are added back, and one polling step is allowed.
    EXPECT_GE(0.2 + *took, 5.8 - 0.05);
    EXPECT_EQ(signalled.front(), (Signalled{"closing", 1, 0}));
    // One change covers both slides: it names the world shown at the call, 3, and the one shown at
    // the end, 2, but not world 1 in between.
    EXPECT_EQ(signalled[1], (Signalled{"changing", 3, 2}));
    EXPECT_EQ(signalled.back(), (Signalled{"closed", 1, 0}));
    EXPECT_EQ(GameScene::currentWorldIndex, 2);
    EXPECT_EQ(record(1)["isClosed"], true);
}

TEST_F(WorldChangeTest, WhileAWorldClosesChangesAndASecondCloseAreIgnored) {
    play(1);
    // A change under way when the close starts must not end the close's changing flag.
    GameScene::changeWorld(2);
    game().advanceSeconds(0.1);
    doc()["achievementsPacksClaimed"] = 2;
    GameScene::closeWorld(1);
    // The first change began 0.1 s before the close, so at 0.5 s its 0.4 s are over while the
    // close still runs.
    game().advanceSeconds(0.4);
    EXPECT_TRUE(GameScene::isWorldChanging) << "the earlier change's end leaves the close's flag";
    // Emptied here so that anything found in the lists below must come from the two calls that
    // follow.
    forget();
    GameScene::changeWorld(4);
    GameScene::closeWorld(3);
    game().advanceSeconds(0.5);
    EXPECT_TRUE(changeEvents.empty());
    EXPECT_TRUE(signalled.empty());
    EXPECT_EQ(GameScene::currentWorldIndex, 1);
    // Compared with true rather than false, so a record that has no such key also counts as open.
    EXPECT_NE(record(3)["isClosed"], true);
    ASSERT_TRUE(runCloseToEnd());
    EXPECT_EQ(GameScene::currentWorldIndex, 2);
    EXPECT_FALSE(GameScene::isWorldChanging);
    EXPECT_FALSE(GameScene::isClosingWorld);
    EXPECT_TRUE(touchOn());
}

TEST_F(WorldChangeTest, ClosingTheLastWorldBuildsNoWorldBeyondTheConfiguration) {
    const int last = GameContext::get_maxWorld() - 1;
    play(last);
    doc()["achievementsPacksClaimed"] = last + 1;
    GameScene::closeWorld(last);
    // With no world after the last one, the target stays at the last index instead of becoming
    // last + 1.
    EXPECT_EQ(signalled.back(), (Signalled{"changing", last, last}));
    ASSERT_TRUE(runCloseToEnd());
    EXPECT_EQ(GameScene::currentWorldIndex, last);
    EXPECT_EQ(record(last)["isClosed"], true);
    EXPECT_EQ(doc()["worlds"].size(), static_cast<std::size_t>(last + 1));
    EXPECT_FALSE(GameScene::isClosingWorld);
    EXPECT_FALSE(GameScene::isWorldChanging);
    EXPECT_TRUE(touchOn());
    // The clock lays no egg in a world that has no configuration either.
    game().advanceSeconds(15);
    EXPECT_EQ(doc()["worlds"].size(), static_cast<std::size_t>(last + 1));
}

TEST_F(WorldChangeTest, AClosesStarsSurviveASuspendAndReachStorageWithItsEnd) {
    play();
    const double stars = Resources::stars.get();
    doc()["achievementsPacksClaimed"] = 1;
    GameScene::closeWorld(0);
    // Past the opening pause of 1 s, so the suspend falls into the running close.
    game().advanceSeconds(1.2);
    game().lifecycle().suspend();
    EXPECT_NE(boot_->storedDocument()["worlds"][0]["isClosed"], true) << "no save during the close";
    // Five minutes pass while suspended; the close must still reach its end after the return.
    game().advanceTime(std::chrono::minutes(5));
    game().lifecycle().activate();
    ASSERT_TRUE(runCloseToEnd());
    game().advanceSeconds(2);
    EXPECT_EQ(Resources::stars.get(), stars + 4);
    const Json stored = boot_->storedDocument();
    EXPECT_EQ(stored["worlds"][0]["isClosed"], true);
    // A lower bound, with 1e-9 allowed for rounding in the stored number.
    EXPECT_GE(stored["stars"].get<double>(), stars + 4 - 1e-9);
}

}  // namespace
}  // namespace plimora
