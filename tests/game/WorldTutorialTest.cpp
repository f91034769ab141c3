// The first-time hints of a world played as a player would: when each starts, what ends it, what it
// marks done and reports, and what happens when the element it points at goes away first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Entity.h"
#include "engine/ImageSprite.h"
#include "game/Consts.h"
#include "game/Creature.h"
#include "game/CreatureEgg.h"
#include "game/GameContext.h"
#include "game/World.h"
#include "support/game/GameBoot.h"
#include "support/game/GameBootTest.h"

namespace plimora {
namespace {

using Json = platform::Json;

// Drives a world's hints through the booted game and judges them from outside: by hint names among
// the front entity's children, by the done flags in doc(), and by the event names a hook collects
// in events_. SetUp clears the three flags. Tests that need creatures from the start write them
// into the record before showWorld; others add eggs or creatures to the shown world. Time moves
// when a test advances frames or seconds, or sends a press, so what a check sees depends on the
// steps before it.
class WorldTutorialTest : public support::GameBootTest {
  protected:
    // The base set-up runs first, because the flags, records and hook are laid over the document
    // and services it prepares. GoogleTest builds a new fixture for each test, so events_ starts
    // empty.
    void SetUp() override {
        GameBootTest::SetUp();
        doc()["isFirstEggTutorialDone"] = false;
        doc()["isFirstMergeTutorialDone"] = false;
        doc()["isFirstPresentTutorialDone"] = false;
        doc()["worlds"] = Json::array({World::emptyRecord(), World::emptyRecord()});
        GameContext::services.reportEvent = [this](const std::string& name, const Json&) {
            events_.push_back(name);
        };
    }
    // Appends to world 0's record without clearing it, so a repeated use needs a fresh record
    // first. Levels {0, 1} land at x 0.2 and 0.45; because x rises with the list, sorting
    // creatures by x gives the list order back.
    void setCreatures(std::initializer_list<int> levels) {
        Json& list = doc()["worlds"][0]["creatures"];
        double x = 0.2;
        for (int level : levels) {
            list.push_back(Json{{"pos_x", x}, {"pos_y", 0.62}, {"level", level}});
            x += 0.25;
        }
    }
    // Returns the first child of that name, or null when there is none, so it cannot tell one hint
    // from two of the same name.
    static engine::Entity* hint(const World& w, const std::string& name) {
        for (engine::Entity* e : w.frontEntity()->children())
            if (e->name() == name) return e;
        return nullptr;
    }
    // The moving hand of the merge hint is the sprite of the hint's first child, not of the hint
    // entity itself. Null covers a missing hint, one without children, and a sprite of another
    // type.
    static engine::ImageSprite* hand(const World& w) {
        engine::Entity* h = hint(w, "tutorial_merge");
        if (!h || h->children().empty()) return nullptr;
        return dynamic_cast<engine::ImageSprite*>(h->children()[0]->sprite());
    }
    int reported(const std::string& name) const {
        return static_cast<int>(std::count(events_.begin(), events_.end(), name));
    }
    // Subtracting the anchor gives the left top corner, and half the size leads to the middle: x
    // 300, anchorX 40 and width 100 give 310. It reads the current y, so it is where a press must
    // go now.
    static engine::Vec2 middleOf(const WorldElement& e) {
        return {e.x - e.anchorX + e.naturalWidth() / 2, e.y - e.anchorY + e.naturalHeight() / 2};
    }
    // Where a hint's corner goes over an element: a quarter of its width left and half its height up
    // from the middle of the element's resting place.
    static engine::Vec2 cornerOver(const WorldElement& e, const engine::Sprite& hintSprite) {
        // With an element's middle at x 310 and a hint 80 wide, the corner is at 290. The height
        // uses depth instead of y, so an element whose y is off its resting place still gives the
        // resting corner.
        return {e.x - e.anchorX + e.naturalWidth() / 2 - hintSprite.naturalWidth() / 4,
                e.depth - e.anchorY + e.naturalHeight() / 2 - hintSprite.naturalHeight() / 2};
    }
    // Eggs and other elements fail the cast and are left out. The order is that of w.elements, so
    // callers that care which creature is which sort by x. The pointers still belong to the world
    // and must not outlive it.
    std::vector<Creature*> creatures(const World& w) {
        std::vector<Creature*> out;
        for (auto* e : w.elements)
            if (auto* c = dynamic_cast<Creature*>(e)) out.push_back(c);
        return out;
    }
    // An empty spot of the play area, away from every element.
    engine::Vec2 emptySpot() const {
        return {static_cast<float>(Consts::WIDTH) * 0.5f, static_cast<float>(Consts::TOPBAR_HEIGHT) + 60};
    }

    // Names in order of arrival; the data sent with an event is dropped.
    std::vector<std::string> events_;
};

TEST_F(WorldTutorialTest, TheEggHintEndsWithAPressOnItsEggAndIsDoneForGood) {
    World& w = boot_->showWorld(0);
    CreatureEgg* egg = w.addCreatureEgg(0.5, 0.6, true);
    game().frames(1);
    engine::Entity* tap = hint(w, "tutorial_tap");
    ASSERT_NE(tap, nullptr) << "an egg added to the world shows the hint at once";
    const engine::Vec2 corner = cornerOver(*egg, *tap->sprite());
    EXPECT_NEAR(tap->sprite()->x, corner.x, 0.5f);
    EXPECT_NEAR(tap->sprite()->y, corner.y, 0.5f);
    EXPECT_FALSE(tap->sprite()->pointerEnabled()) << "presses go through the hand to the egg";

    // One tap has to do two things, end the hint and hatch the egg, which is why the creature
    // count is checked beside the flag and the report.
    game().tap(middleOf(*egg));
    EXPECT_EQ(hint(w, "tutorial_tap"), nullptr);
    EXPECT_EQ(creatures(w).size(), 1u) << "the press hatched the egg too";
    EXPECT_EQ(doc()["isFirstEggTutorialDone"], true);
    EXPECT_EQ(reported("tutorial_egg_done"), 1);

    // One more egg goes into the same world and another into a world shown afresh. That second
    // showWorld replaces the world behind w, so from here on the world is asked from boot_.
    w.addCreatureEgg(0.3, 0.6, true);
    boot_->showWorld(0);
    boot_->shownWorld()->addCreatureEgg(0.3, 0.7, true);
    game().frames(1);
    EXPECT_EQ(hint(*boot_->shownWorld(), "tutorial_tap"), nullptr) << "done for good, in every world";
    EXPECT_EQ(reported("tutorial_egg_done"), 1);
}

TEST_F(WorldTutorialTest, ADroppedEggShowsItsHintAfterSevenHundredMilliseconds) {
    World& w = boot_->showWorld(0);
    ASSERT_NE(w.addEggRandomly(true), nullptr);
    // The two advances bracket the delay: 0.65 s is just short of 0.7 s, and 0.75 s in total is
    // just past it.
    game().advanceSeconds(0.65);
    EXPECT_EQ(hint(w, "tutorial_tap"), nullptr);
    game().advanceSeconds(0.1);
    EXPECT_NE(hint(w, "tutorial_tap"), nullptr);
    ASSERT_NE(w.addEggRandomly(true), nullptr);
    // A full second is longer than the 0.7 s delay, so a second hint would have appeared by now if
    // the second egg brought one.
    game().advanceSeconds(1);
    const auto hints = w.frontEntity()->children();
    // Counted over all children, since hint() stops at the first match and would hide a duplicate.
    EXPECT_EQ(std::count_if(hints.begin(), hints.end(), [](auto* e) { return e->name() == "tutorial_tap"; }),
              1)
        << "one egg hint per world";
}

TEST_F(WorldTutorialTest, AnEggHintWhoseEggGoesWithoutAPressEndsUnmarked) {
    World& w = boot_->showWorld(0);
    w.addCreatureEgg(0.5, 0.6, true);
    game().frames(1);
    ASSERT_NE(hint(w, "tutorial_tap"), nullptr);
    // Takes the egg away with no pointer involved. The assertion matters: if nothing hatched, the
    // egg would still be there and the checks below would say nothing about a vanished target.
    ASSERT_TRUE(w.autoMergeCreature()) << "the automatic merge hatches the resting egg";
    game().frames(2);
    EXPECT_EQ(hint(w, "tutorial_tap"), nullptr) << "no hand is left over nothing";
    EXPECT_EQ(doc()["isFirstEggTutorialDone"], false);
    EXPECT_EQ(reported("tutorial_egg_done"), 0);
}

TEST_F(WorldTutorialTest, TheMergeHintDragsFromOneCreatureOntoAnotherOfItsLevel) {
    struct Case {
        const char* what;
        std::vector<int> levels;
        std::size_t from, to;  // positions in the record
    };
    // In {0, 1, 0} the pair is at 0 and 2, so the hand goes from 2 to 0. In {1, 0, 2, 0, 1} level
    // 1 is at 0 and 4 and level 0 at 1 and 3; the pair with the earliest member wins, not the
    // closest one, so the hand goes from 4 to 0.
    const Case cases[] = {
        {"no pair of one level: the second onto the first", {0, 1}, 1, 0},
        {"a pair of one level is preferred", {0, 1, 0}, 2, 0},
        {"the first such pair", {1, 0, 2, 0, 1}, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc()["worlds"][0] = World::emptyRecord();
        doc()["maxCreatureLevelReached"] = 5;
        // x grows with the index, 0.15 for the first and 0.75 for the fifth, so the sort by x
        // below restores positions that from and to refer to.
        for (std::size_t i = 0; i < c.levels.size(); ++i)
            doc()["worlds"][0]["creatures"].push_back(Json{{"pos_x", 0.15 + 0.15 * static_cast<double>(i)},
                                                           {"pos_y", 0.55 + 0.04 * static_cast<double>(i)},
                                                           {"level", c.levels[i]}});
        World& w = boot_->showWorld(0);
        auto list = creatures(w);
        ASSERT_EQ(list.size(), c.levels.size());
        // Back to the record's order (the world sorts its elements by depth every frame).
        std::sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->x < b->x; });
        engine::ImageSprite* h = hand(w);
        ASSERT_NE(h, nullptr);
        const engine::Vec2 start = cornerOver(*list[c.from], *h);
        EXPECT_NEAR(h->x, start.x, 0.5f);
        EXPECT_NEAR(h->y, start.y, 0.5f);
        // get() takes plain numbers out of the properties, so the later comparison is with a
        // snapshot. It is exact, without tolerance: even a small step by either creature fails it.
        const auto before = std::pair{list[c.from]->x.get(), list[c.to]->x.get()};
        game().advanceSeconds(0.25 + 0.6 + 3.0);  // past the press and the whole travel
        ASSERT_NE(hand(w), nullptr) << "the hint cycles while no merge has been made";
        // The hinted creatures keep still, so the hand keeps pointing at them.
        EXPECT_EQ(before, (std::pair{list[c.from]->x.get(), list[c.to]->x.get()}));
        boot_->leaveWorld();
    }
}

TEST_F(WorldTutorialTest, TheHandTravelsToTheSecondCreatureAndStartsAgain) {
    setCreatures({0, 1});
    World& w = boot_->showWorld(0);
    auto list = creatures(w);
    std::sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->x < b->x; });
    engine::ImageSprite* h = hand(w);
    ASSERT_NE(h, nullptr);
    const engine::Vec2 target = cornerOver(*list[0], *h);
    const engine::Vec2 start{h->x.get(), h->y.get()};
    // The hand covers 0.4 screen widths a second, so a distance of 0.2 widths takes 0.5 s.
    const float travel =
        std::hypot(target.x - start.x, target.y - start.y) / (static_cast<float>(Consts::WIDTH) * 0.4f);
    // Waits 0.3 s for the start of the travel, then the travel, then a small margin. The check
    // must fall after the arrival but before the next cycle moves the hand back.
    game().advanceSeconds(0.3 + travel + 0.05);
    ASSERT_EQ(hand(w), h);
    EXPECT_NEAR(h->x, target.x, 0.5f);
    EXPECT_NEAR(h->y, target.y, 0.5f);
    // Long enough for the next cycle to begin. The hand is looked up again below, because the new
    // cycle need not use the sprite h points at.
    game().advanceSeconds(0.3);
    ASSERT_NE(hand(w), nullptr);
    EXPECT_NEAR(hand(w)->x, start.x, 0.5f) << "the next cycle starts from the first creature again";
}

TEST_F(WorldTutorialTest, TheMergeHintEndsByTheReleaseRules) {
    struct Case {
        const char* what;
        bool tapAfterMerge;
        int reports;
    };
    const Case cases[] = {
        {"a tap after the merge, while the hand shows, ends it and reports", true, 1},
        {"without a further tap it ends with its cycle, unreported", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases share one fixture, and the first leaves a report and a true flag behind, so
        // events, flag and record are reset before the world is shown.
        events_.clear();
        doc()["isFirstMergeTutorialDone"] = false;
        doc()["maxCreatureLevelReached"] = 1;
        doc()["worlds"][0] = World::emptyRecord();
        setCreatures({1, 1});
        World& w = boot_->showWorld(0);
        const auto list = creatures(w);
        ASSERT_NE(hand(w), nullptr);
        game().drag(middleOf(*list[1]), middleOf(*list[0]), 8);
        EXPECT_NE(hint(w, "tutorial_merge"), nullptr) << "the release of the merging drag does not end it";
        game().frames(2);
        ASSERT_EQ(doc()["isFirstMergeTutorialDone"], true);
        if (c.tapAfterMerge) {
            // By now the merge is recorded, so this release, unlike the one that ended the drag,
            // finds the flag true. The empty spot keeps the tap from touching the merged creature.
            game().tap(emptySpot());
            EXPECT_EQ(hint(w, "tutorial_merge"), nullptr);
        }
        // Outlasts the running cycle, which is what ends the hint when no tap came. The flag is
        // true in both cases; only the report differs.
        game().advanceSeconds(6);
        EXPECT_EQ(hint(w, "tutorial_merge"), nullptr);
        EXPECT_EQ(reported("tutorial_merge_done"), c.reports);
        EXPECT_EQ(creatures(w).size(), 1u) << "the pair merged";
        boot_->leaveWorld();
    }
}

TEST_F(WorldTutorialTest, AMergeHintWhoseCreatureLeftStartsNoNewCycle) {
    setCreatures({0, 1});
    World& w = boot_->showWorld(0);
    ASSERT_NE(hand(w), nullptr);
    auto list = creatures(w);
    std::sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->x < b->x; });
    // With levels {0, 1} there is no pair, so the hand drags the second creature onto the first,
    // and list[0] is the destination. The pointer must not be used after this.
    list[0]->owner()->dispose();  // gone, as a creature passed on or sold would be
    game().advanceSeconds(6);
    EXPECT_EQ(hint(w, "tutorial_merge"), nullptr);
    EXPECT_EQ(reported("tutorial_merge_done"), 0);
    EXPECT_EQ(doc()["isFirstMergeTutorialDone"], false);
}

TEST_F(WorldTutorialTest, AHoldHintEndsWhenAReleaseFindsItsTargetGone) {
    World& w = boot_->showWorld(0);
    // Keeps the egg hint away from the egg added further down, so its press concerns the hold hint
    // alone.
    doc()["isFirstEggTutorialDone"] = true;
    // A creature stays when pressed and let go, as a present does before it has opened; an egg goes
    // with the press, as a present does once held long enough.
    Creature* stays = w.addCreature(0.3, 0.6, 0, true);
    game().frames(1);
    w.showLongTapTutorial(*stays);
    ASSERT_NE(hint(w, "tutorial_hold"), nullptr);
    game().tap(middleOf(*stays));
    game().advanceSeconds(1);
    EXPECT_NE(hint(w, "tutorial_hold"), nullptr) << "released before it opened: the hint stays";
    EXPECT_EQ(doc()["isFirstPresentTutorialDone"], false);

    // The first hint is still up; leaving the world removes it, so that the lookups below can find
    // only the new one.
    boot_->leaveWorld();
    World& again = boot_->showWorld(0);
    CreatureEgg* goes = again.addCreatureEgg(0.7, 0.6, true);
    game().frames(1);
    again.showLongTapTutorial(*goes);
    // Taken before the press, because the egg is gone by the time of the release and can no longer
    // be asked for its place.
    const engine::Vec2 at = middleOf(*goes);
    game().press(at);
    game().frames(2);
    EXPECT_NE(hint(again, "tutorial_hold"), nullptr) << "held: the release decides";
    game().release(at);
    game().frames(1);
    EXPECT_EQ(hint(again, "tutorial_hold"), nullptr);
    EXPECT_EQ(doc()["isFirstPresentTutorialDone"], true);
    EXPECT_EQ(reported("tutorial_present_done"), 1);
}

TEST_F(WorldTutorialTest, AHoldHintWhoseTargetGoesWithoutAPressEndsUnmarked) {
    doc()["isFirstEggTutorialDone"] = true;
    World& w = boot_->showWorld(0);
    CreatureEgg* egg = w.addCreatureEgg(0.5, 0.6, true);
    game().frames(1);
    w.showLongTapTutorial(*egg);
    // The target vanishes as in the hold test before, but no release follows to find it gone, so
    // the hint ends with the flag false and no report.
    ASSERT_TRUE(w.autoMergeCreature());
    game().frames(2);
    EXPECT_EQ(hint(w, "tutorial_hold"), nullptr);
    EXPECT_EQ(doc()["isFirstPresentTutorialDone"], false);
    EXPECT_EQ(reported("tutorial_present_done"), 0);
}

}  // namespace
}  // namespace plimora
