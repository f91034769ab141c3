// The world arrows on the played scene: shown toward a reached neighbour only, re-judged when a world
// change starts, and a press moves one world up or down from the world shown at that moment.
#include <gtest/gtest.h>

#include <vector>

#include "common/Button.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/World.h"
#include "game/gui/Arrows.h"
#include "game/gui/HudBarsFixture.h"

namespace plimora {
namespace {

using Json = platform::Json;

// Checks the two world arrows against the records in doc()["worlds"], where a null entry means a
// world not reached. One test builds arrows on a bare entity for a table of situations; the others
// start play and tap the arrows of the scene. Both ways share the static
// GameScene::currentWorldIndex, and the records must be in place before the arrows are built or
// play starts.
class ArrowsTest : public HudBarsFixture {
  protected:
    // Records for exactly the reached worlds; the others are absent (null entries).
    void reach(const std::vector<int>& worlds) {
        // Replaces the whole array, so nothing of an earlier case remains. For {1, 2}, world 1
        // pads two nulls and overwrites the second, then world 2 adds one more, giving null,
        // record, record.
        Json records = Json::array();
        for (int w : worlds) {
            while (records.size() <= static_cast<std::size_t>(w)) records.push_back(nullptr);
            records[static_cast<std::size_t>(w)] = World::emptyRecord();
        }
        doc()["worlds"] = records;
    }
    Arrows& arrows() { return *GameScene::arrows; }
    // Not the opposite of hidden(): an arrow halfway through a fade, at alpha 0.5, is neither.
    // Hence the tests check both, and wait for a change to settle.
    static bool shown(const Button& b) { return b.pointerEnabled() && b.alpha > 0.99f; }
    static bool hidden(const Button& b) { return !b.pointerEnabled() && b.alpha < 0.01f; }
};

TEST_F(ArrowsTest, AnArrowShowsOnlyTowardAReachedNeighbour) {
    struct Case {
        const char* name;
        std::vector<int> reached;
        int shownWorld;
        bool up, down;
    };
    const int last = GameContext::get_maxWorld() - 1;
    // The table needs world 1 to have a neighbour on both sides; with fewer than three worlds it
    // would be the last one.
    ASSERT_GE(last, 2);
    std::vector<int> all;
    for (int w = 0; w <= last; ++w) all.push_back(w);
    const std::vector<Case> cases = {
        {"first world, next reached", {0, 1}, 0, true, false},
        {"first world alone", {0}, 0, false, false},
        {"middle world, both reached", {0, 1, 2}, 1, true, true},
        {"middle world, next never reached", {0, 1}, 1, false, true},
        {"a gap below", {1, 2}, 1, true, false},
        {"last world", all, last, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reach(c.reached);
        // Set before build, which judges the arrows at once: no frame runs before the checks.
        GameScene::currentWorldIndex = c.shownWorld;
        auto entity = engine::Entity::create("arrows_under_test");
        Arrows& a = Arrows::build(*entity);
        EXPECT_EQ(shown(*a.arrowUp), c.up);
        EXPECT_EQ(hidden(*a.arrowUp), !c.up);
        EXPECT_EQ(shown(*a.arrowDown), c.down);
        EXPECT_EQ(hidden(*a.arrowDown), !c.down);
    }
}

TEST_F(ArrowsTest, PressingAnArrowMovesOneWorldAndTheArrowsFollowTheChange) {
    reach({0, 1, 2});
    startPlay();
    ASSERT_EQ(GameScene::currentWorldIndex, 0);
    EXPECT_TRUE(shown(*arrows().arrowUp));
    EXPECT_TRUE(hidden(*arrows().arrowDown));

    tapOn(*arrows().arrowUp);
    game().advanceSeconds(0.5);
    EXPECT_EQ(GameScene::currentWorldIndex, 1);
    EXPECT_TRUE(shown(*arrows().arrowUp));
    EXPECT_TRUE(shown(*arrows().arrowDown));

    // The same arrow is pressed again, now from world 1, so it must lead to 2 and not repeat the
    // first move.
    tapOn(*arrows().arrowUp);
    game().advanceSeconds(0.5);
    EXPECT_EQ(GameScene::currentWorldIndex, 2);
    EXPECT_TRUE(hidden(*arrows().arrowUp)) << "world 3 was never reached";

    tapOn(*arrows().arrowDown);
    game().advanceSeconds(0.5);
    EXPECT_EQ(GameScene::currentWorldIndex, 1);
}

TEST_F(ArrowsTest, AHiddenArrowTakesNoPressAndANewRecordWaitsForTheNextChange) {
    reach({0});
    startPlay();
    tapOn(*arrows().arrowUp);
    game().advanceSeconds(0.5);
    EXPECT_EQ(GameScene::currentWorldIndex, 0);

    // The record lands at index 1, making world 1 reached, yet the arrow stays hidden while no
    // change starts.
    doc()["worlds"].push_back(World::emptyRecord());
    game().advanceSeconds(0.5);
    EXPECT_TRUE(hidden(*arrows().arrowUp));
    // Changing to the world already shown is enough to have the arrows judged again.
    GameScene::changeWorld(0);
    game().advanceSeconds(0.5);
    EXPECT_TRUE(shown(*arrows().arrowUp));
}

}  // namespace
}  // namespace plimora
