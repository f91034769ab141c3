// Worlds played as a player would, on the real packs: eggs hatch on a tap, creatures merge when dragged
// together (in place and on into the next world), taps pay by the quick-row rule, a full world refuses,
// records survive a restart; and the faults a world must not have (lost merges, lost rewards, calls into
// a disposed world, levels out of range).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/Popup.h"
#include "common/PopupManager.h"
#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/ImageSprite.h"
#include "engine/Timers.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/Creature.h"
#include "game/CreatureEgg.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/Resources.h"
#include "game/SuperCreature.h"
#include "game/World.h"
#include "support/game/GameBoot.h"
#include "support/game/GameBootTest.h"
#include "support/game/SimulatedAds.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {
namespace {

using Json = platform::Json;

// Plays whole worlds through taps, drags and time steps and compares the living elements with the
// stored records. A typical test writes a record, shows its world, acts on elements found through
// the helpers, lets time run, and then looks at the world, the document or the log. The document
// is shared with the game: a world takes its elements from its record when it is built, so records
// come before showWorld, and changes to elements are looked for in the record after saveState or
// leaveWorld. Merges, hatches and world changes remove elements, so tests fetch the list again
// afterwards.
class WorldTest : public support::GameBootTest {
  protected:
    // Gives a reference into the live document, so writing through it changes what the game itself
    // reads; the record must exist already.
    Json& record(int w) { return doc()["worlds"][static_cast<std::size_t>(w)]; }
    void setRecord(int w, Json r) {
        // Fills the gap below w with empty records: setRecord(2, r) on an empty list makes records
        // 0 and 1 empty and then puts r at 2.
        while (doc()["worlds"].size() <= static_cast<std::size_t>(w))
            doc()["worlds"].push_back(World::emptyRecord());
        record(w) = std::move(r);
    }
    static Json recordWith(std::initializer_list<int> levels) {
        Json r = World::emptyRecord();
        // Creatures stand a quarter of the width apart at one height: three levels land at 0.2,
        // 0.45 and 0.7.
        double x = 0.2;
        for (int level : levels) {
            r["creatures"].push_back(Json{{"pos_x", x}, {"pos_y", 0.6}, {"level", level}});
            x += 0.25;
        }
        return r;
    }
    // Builds a fresh list in the order of w.elements, leaving out eggs and presents. A list
    // fetched earlier does not follow later merges, and its pointers may be gone by then.
    static std::vector<Creature*> creatures(const World& w) {
        std::vector<Creature*> out;
        for (auto* e : w.elements)
            if (auto* c = dynamic_cast<Creature*>(e)) out.push_back(c);
        return out;
    }
    // Keeps the stored order, so comparisons with it also check where a creature was put in the
    // list.
    static std::vector<int> levelsOf(const Json& r) {
        std::vector<int> out;
        for (const Json& c : r["creatures"]) out.push_back(c["level"].get<int>());
        return out;
    }
    // The middle of the element's picture, where a finger presses it.
    static engine::Vec2 middleOf(const WorldElement& e) {
        // Taking off the anchor gives the picture's top left corner, and half the size leads on to
        // the middle. For an anchor at the foot's centre that comes to x and y minus half the
        // height.
        return {e.x - e.anchorX + e.naturalWidth() / 2, e.y - e.anchorY + e.naturalHeight() / 2};
    }
    // Two creatures of a level side by side, with their entries of the record cleared first.
    std::pair<Creature*, Creature*> pairOf(World& w, int level) {
        // Both share the height 600 and stand 220 apart; the two frames let them start before a
        // test drags them.
        Creature* a = w.addCreature(200, 600, level);
        Creature* b = w.addCreature(420, 600, level);
        game().frames(2);
        return {a, b};
    }
    // The middles are read at the moment of the call, so a creature that has wandered since it was
    // added is still hit.
    void dragOnto(const Creature& from, const Creature& to) { game().drag(middleOf(from), middleOf(to), 8); }
    static bool popupShown(const std::string& id) {
        // Looks only at popups open now; one that was closed again does not count.
        for (Popup* p : PopupManager::current())
            if (p->id == id) return true;
        return false;
    }
};

TEST_F(WorldTest, AnEggHatchesOnATapAndTheCreatureStandsWhereTheEggStood) {
    setRecord(0, World::emptyRecord());
    World& w = boot_->showWorld(0);
    CreatureEgg* egg = w.addEggRandomly(true);
    ASSERT_NE(egg, nullptr);
    EXPECT_LT(egg->y, 0.0f);  // it drops in from above the screen
    // Long enough for the fall to end; the assertion on isResting guards the tap that follows.
    game().advanceSeconds(1.5);
    ASSERT_TRUE(egg->isResting());
    // Copied before the tap, since the egg is gone once it has hatched.
    const engine::Vec2 foot{egg->x, egg->y};
    game().tap(middleOf(*egg));
    const auto hatched = creatures(w);
    ASSERT_EQ(hatched.size(), 1u);
    EXPECT_EQ(hatched[0]->level, w.minCreatureLevel);
    EXPECT_NEAR(hatched[0]->x, foot.x, 1.0f);
    EXPECT_NEAR(hatched[0]->y, foot.y, 1.0f);
    EXPECT_EQ(w.eggsOpened, 1);
    // The record follows the living elements only when the world saves, so the checks on it come
    // after this.
    w.saveState();
    EXPECT_TRUE(record(0)["eggs"].empty());
    EXPECT_EQ(levelsOf(record(0)), std::vector<int>{0});
    EXPECT_EQ(record(0)["eggsOpened"], 1);
}

TEST_F(WorldTest, TwoCreaturesDraggedTogetherMergeIntoTheNextLevelInPlace) {
    setRecord(0, World::emptyRecord());
    World& w = boot_->showWorld(0);
    // One below the merge's result, so level 3 is a new highest level and must be written as such.
    doc()["maxCreatureLevelReached"] = 2;
    auto [a, b] = pairOf(w, 2);
    const int mergesBefore = doc().value("mergeCount", 0);
    const double experienceBefore = doc().value("experience", 0.0);
    dragOnto(*a, *b);
    game().advanceSeconds(1.0);
    // Fetched anew: one of the two creatures no longer exists.
    const auto left = creatures(w);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->level, 3);
    // A merged creature must take presses again, or it could not be dragged into its next merge.
    EXPECT_TRUE(left[0]->pointerEnabled());
    EXPECT_FLOAT_EQ(left[0]->anchorY, left[0]->naturalHeight());  // back on its foot
    EXPECT_EQ(doc()["mergeCount"], mergesBefore + 1);
    EXPECT_EQ(doc()["experience"].get<double>(), experienceBefore + 1);
    EXPECT_EQ(doc()["maxCreatureLevelReached"], 3);
    w.saveState();
    EXPECT_EQ(levelsOf(record(0)), std::vector<int>{3});
}

TEST_F(WorldTest, AMergeAtTheWorldsTopLevelGoesOnIntoTheNextWorldAsACreatureOrAnEgg) {
    // World 1 takes creatures; world 3 is made to take eggs for the other case.
    const int eggWorld = 2;
    GameContext::gWorldsConfig()[static_cast<std::size_t>(eggWorld) + 1]["is_receiving_eggs"] = true;
    // The default of true makes a missing key fail here too, so the creature case cannot silently
    // turn into the egg case.
    ASSERT_FALSE(GameContext::gWorldsConfig()[1].value("is_receiving_eggs", true));

    // From world 0 a creature of level top + 1 arrives next door, from world 2 an egg.
    for (const int from : {0, eggWorld}) {
        SCOPED_TRACE(from);
        setRecord(from, World::emptyRecord());
        setRecord(from + 1, World::emptyRecord());
        World& w = boot_->showWorld(from);
        const int top = w.maxCreatureLevel;
        // The merge gives top + 1, so with this value it is no new highest level.
        doc()["maxCreatureLevelReached"] = top + 1;
        auto [a, b] = pairOf(w, top);
        dragOnto(*a, *b);
        game().advanceSeconds(1.0);
        EXPECT_TRUE(creatures(w).empty());
        // The test never saves the next world; what is found here was written by the merge itself.
        const Json& next = record(from + 1);
        if (from == 0) {
            EXPECT_EQ(levelsOf(next), std::vector<int>{top + 1});
            EXPECT_TRUE(next["eggs"].empty());
        } else {
            EXPECT_TRUE(next["creatures"].empty());
            EXPECT_EQ(next["eggs"].size(), 1u);
        }
        EXPECT_TRUE(record(from)["creatures"].empty());
        boot_->leaveWorld();
    }
}

TEST_F(WorldTest, APassIntoAWorldWithoutARecordMakesItAndSlidesThere) {
    // World 1 has no record yet, so the pass has to make it before it can put the creature there.
    doc()["worlds"] = Json::array({World::emptyRecord()});
    // Sliding between worlds is the play scene's work, so this test needs the scene and not just a
    // world.
    boot_->startPlayScene();
    ASSERT_NE(GameScene::currentWorld(), nullptr);
    World& w = *GameScene::currentWorld();
    doc()["maxCreatureLevelReached"] = 6;
    std::vector<int> changes;
    // Listens for as long as the test lives; the list it fills is declared first and so outlives
    // it.
    core::ScopedConnection watch =
        GameScene::worldChanging.connect([&](int, int to) { changes.push_back(to); });
    auto [a, b] = pairOf(w, w.maxCreatureLevel);
    dragOnto(*a, *b);
    game().advanceSeconds(1.0);
    ASSERT_EQ(doc()["worlds"].size(), 2u);
    EXPECT_EQ(levelsOf(record(1)), std::vector<int>{6});
    EXPECT_FALSE(record(1).contains("halfEggTime"));
    // After one second the creature is already stored next door, but the slide has not begun; it
    // follows within the next second.
    EXPECT_TRUE(changes.empty());
    game().advanceSeconds(1.0);
    EXPECT_EQ(changes, std::vector<int>{1});
}

TEST_F(WorldTest, TapsPayByTheQuickRowRule) {
    setRecord(0, recordWith({0}));
    World& w = boot_->showWorld(0);
    Creature* c = creatures(w).at(0);
    const engine::Vec2 at = middleOf(*c);
    for (int i = 0; i < 16; ++i) game().tap(at);  // two frames each: well inside the quick-row gap
    EXPECT_EQ(c->clicksInRow(), 16);
    // Once their squash is over the coins stand at their size: the sixteenth pays twice and is 1.5
    // times the size, the fifteenth once.
    game().advanceSeconds(0.42);
    // Coins that have landed are no longer children, so the list may be shorter than sixteen.
    // Newer coins come later, which makes the last entry the sixteenth tap's.
    std::vector<float> scales;
    for (engine::Entity* child : w.owner()->children())
        if (child->name() == "coin_flyout") scales.push_back(child->sprite()->scaleY.get());
    ASSERT_GE(scales.size(), 2u);
    EXPECT_FLOAT_EQ(scales.back(), 1.5f);
    EXPECT_FLOAT_EQ(scales[scales.size() - 2], 1.0f);
    const double before = Resources::coins.get();
    game().advanceSeconds(1.0);
    EXPECT_GT(Resources::coins.get(), before);
    // A pause of 250 ms starts the row again.
    game().advanceTime(core::Milliseconds(250));
    game().tap(at);
    // The count restarts at 1, not 0: the tap after the pause is itself the first of the new row.
    EXPECT_EQ(c->clicksInRow(), 1);
}

TEST_F(WorldTest, EveryTapPaysWhatItShowsOnceItsCoinLands) {
    setRecord(0, recordWith({3}));
    World& w = boot_->showWorld(0);
    Creature* c = creatures(w).at(0);
    const double before = Resources::coins.get();
    game().tap(middleOf(*c));
    // The tap only sends the coin off; the balance moves when it lands.
    EXPECT_EQ(Resources::coins.get(), before);  // not before the credit step
    game().advanceSeconds(0.6);
    // The power of ten is drawn at random, so the exact pay cannot be foretold, only the set it
    // comes from.
    const double paid = Resources::coins.get() - before;
    const double base = ConfigValue::number(Creature::configFor(3), "base_income_tap", 0);
    const bool oneOfTheAmounts = std::any_of(std::begin({-1, 0, 1, 2}), std::end({-1, 0, 1, 2}), [&](int p) {
        return paid == std::ceil(base * std::pow(10.0, p));
    });
    EXPECT_TRUE(oneOfTheAmounts) << paid;
}

TEST_F(WorldTest, AFullWorldRefusesNewElementsAndAMergeIntoItShowsThePopup) {
    Json full = World::emptyRecord();
    // Exactly as many as the limit allows, all of level 6, the lowest of world 1.
    for (int i = 0; i < Consts::MAX_WORLD_ELEMENTS; ++i)
        full["creatures"].push_back(Json{{"pos_x", 0.5}, {"pos_y", 0.6}, {"level", 6}});
    setRecord(1, full);
    setRecord(0, World::emptyRecord());
    {
        World& w1 = boot_->showWorld(1);
        EXPECT_TRUE(w1.isElementsCapped());
        // A refusal is a null pointer, so callers of addEggRandomly have to check what they get.
        EXPECT_EQ(w1.addEggRandomly(), nullptr);
        boot_->leaveWorld();
    }
    World& w = boot_->showWorld(0);
    doc()["maxCreatureLevelReached"] = 6;
    // Two creatures of level 5 would give a level 6, whose place is in the full world next door.
    auto [a, b] = pairOf(w, w.maxCreatureLevel);
    const float ax = a->x;
    dragOnto(*a, *b);
    game().advanceSeconds(1.0);
    EXPECT_TRUE(popupShown("world_full"));
    EXPECT_EQ(creatures(w).size(), 2u);
    EXPECT_NE(a->x, ax);  // stays where it was let go
    // The refused merge must not have squeezed an eleventh creature into the record either.
    EXPECT_EQ(record(1)["creatures"].size(), static_cast<std::size_t>(Consts::MAX_WORLD_ELEMENTS));
    // The automatic merge skips the pair silently.
    PopupManager::instance()->clear(true);
    game().advanceSeconds(0.5);
    EXPECT_FALSE(w.autoMergeCreature());
    EXPECT_FALSE(popupShown("world_full"));
}

TEST_F(WorldTest, ADropMergesWithTheFrontMostOfItsLevelAndNothingElse) {
    setRecord(0, World::emptyRecord());
    World& w = boot_->showWorld(0);
    doc()["maxCreatureLevelReached"] = 3;
    Creature* dropped = w.addCreature(150, 600, 1);
    Creature* otherLevel = w.addCreature(400, 560, 2);
    game().frames(2);
    for (Creature* c : creatures(w)) c->removeAnimations();  // no wandering under the finger
    dragOnto(*dropped, *otherLevel);
    game().advanceSeconds(1);
    // A drop on another level is no merge: both stay, and the dropped one can be picked up again.
    EXPECT_EQ(creatures(w).size(), 2u);
    EXPECT_EQ(dropped->level, 1);
    EXPECT_TRUE(dropped->pointerEnabled());
    // Two of its level under the drop: the one standing lower, in front, is taken.
    dropped->x = 270;
    dropped->y = 760;
    // The position was set by hand, so the drawing order has to be brought in line with the new
    // foot.
    dropped->setDepthToBottom();
    // Both lie under the dropped creature's picture; the feet at 700 and 720 decide which one is
    // in front.
    Creature* back = w.addCreature(330, 700, 1);
    Creature* front = w.addCreature(210, 720, 1);
    game().frames(1);
    back->removeAnimations();
    front->removeAnimations();
    // A tap is a press and a release, which counts as a drop on the spot.
    game().tap(middleOf(*dropped));
    game().advanceSeconds(1);
    // Sorted, because the order of the elements follows their depth and says nothing about levels.
    const auto levels = [&] {
        std::vector<int> out;
        for (Creature* c : creatures(w)) out.push_back(c->level);
        std::sort(out.begin(), out.end());
        return out;
    }();
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(std::count(w.elements.begin(), w.elements.end(), front), 0);  // merged away
    ASSERT_EQ(std::count(w.elements.begin(), w.elements.end(), back), 1);
    EXPECT_EQ(back->level, 1);
    // The dropped creature lives on with its level raised; the one it was dropped on goes.
    EXPECT_EQ(dropped->level, 2);
}

TEST_F(WorldTest, TwoCreaturesOfTheGamesLastLevelNeverMerge) {
    const int last = GameContext::get_maxWorld() - 1;
    setRecord(last, World::emptyRecord());
    World& w = boot_->showWorld(last);
    // The highest level there is: with six levels to a world, a last world of index 3 would end at
    // 3 * 6 + 5 = 23.
    const int top = last * Creature::kLevelsPerWorld + 5;
    doc()["maxCreatureLevelReached"] = top;
    auto [a, b] = pairOf(w, top);
    dragOnto(*a, *b);
    game().advanceSeconds(1);
    // The player is told why nothing happened, and both creatures stay.
    EXPECT_TRUE(popupShown("no_more_creatures"));
    EXPECT_EQ(creatures(w).size(), 2u);
}

TEST_F(WorldTest, ASwipeOnTheBackgroundGoesToANeighbourThatHadARecordWhenTheWorldWasBuilt) {
    // World 1 is built below with a neighbour at 0 and none at 2.
    doc()["worlds"] = Json::array({World::emptyRecord(), World::emptyRecord()});
    boot_->startPlayScene();
    GameScene::changeWorld(1);
    game().advanceSeconds(1);
    ASSERT_NE(GameScene::currentWorld(), nullptr);
    ASSERT_EQ(GameScene::currentWorld()->index, 1);
    // Set up after the first change is over, so the list holds only what the swipes and the later
    // call cause.
    std::vector<int> changes;
    core::ScopedConnection watch =
        GameScene::worldChanging.connect([&](int, int to) { changes.push_back(to); });
    setRecord(2, World::emptyRecord());  // too late for this world
    const float x = static_cast<float>(Consts::WIDTH) * 0.5f;
    // Below the play scene's bars.
    const float top = static_cast<float>(Consts::HEIGHT) * 0.3f;
    // A swipe down asks for the next world. World 1 found no record there when it was built, so
    // nothing moves.
    game().swipe({x, top}, {x, top + 400});
    EXPECT_TRUE(changes.empty());
    // A swipe up goes to the world before, which did have a record.
    game().swipe({x, top + 400}, {x, top});
    EXPECT_EQ(changes, std::vector<int>{0});
    game().advanceSeconds(1);
    // Built again, world 1 knows its new neighbour.
    GameScene::changeWorld(1);
    game().advanceSeconds(3);
    ASSERT_EQ(GameScene::currentWorld()->index, 1);
    game().swipe({x, top}, {x, top + 400});
    // 0 from the swipe up, 1 from the call that went back, 2 from the last swipe.
    EXPECT_EQ(changes, (std::vector<int>{0, 1, 2}));
}

TEST_F(WorldTest, TheRecordWrittenBackRestoresTheSameWorldAfterARestart) {
    Json start = World::emptyRecord();
    // An unopened special present comes back while a rewarded video is ready to back it.
    std::optional<support::SimulatedAds> ads;
    ads.emplace(game());
    start["specialPresents"].push_back(
        Json{{"pos_x", 0.5}, {"pos_y", 0.6}, {"perk", 1}, {"creature_level", 0}, {"is_opened", false}});
    setRecord(0, start);
    World& w = boot_->showWorld(0);
    w.addCreature(150, 500, 1);
    w.addCreature(380, 700, 4);
    w.addCreatureEgg(0.7, 0.55, true, true, false);
    game().frames(2);
    w.saveState();
    // A copy, not a reference, because the restart and the second save both replace the document's
    // content.
    const Json written = record(0);
    boot_->restart();
    // Compares with what was really stored, so a save that only reached the document in memory
    // would fail.
    EXPECT_EQ(boot_->storedDocument()["worlds"][0], written);
    // A new run hands the ad service over again.
    ads.reset();
    ads.emplace(game());
    World& again = boot_->showWorld(0);
    // Saving the restored world straight away shows whether reading and writing undo each other
    // exactly.
    again.saveState();
    EXPECT_EQ(record(0)["creatures"], written["creatures"]);
    EXPECT_EQ(record(0)["eggs"], written["eggs"]);
    EXPECT_EQ(record(0)["eggsOpened"], written["eggsOpened"]);
    // It flies about, so only its perk and level come back as they were.
    ASSERT_EQ(record(0)["specialPresents"].size(), 1u);
    EXPECT_EQ(record(0)["specialPresents"][0]["perk"], 1);
    EXPECT_EQ(record(0)["specialPresents"][0]["creature_level"], 0);
    EXPECT_EQ(record(0)["specialPresents"][0]["is_opened"], false);
}

TEST_F(WorldTest, AMergeCutByAWorldChangeLeavesItsResultInTheRecord) {
    for (const int cutAtMs : {50, 300}) {  // before and after the other creature is gone
        SCOPED_TRACE(cutAtMs);
        setRecord(0, World::emptyRecord());
        World& w = boot_->showWorld(0);
        doc()["maxCreatureLevelReached"] = 2;
        auto [a, b] = pairOf(w, 1);
        dragOnto(*a, *b);
        // Fifty milliseconds cut the merge while both creatures exist, three hundred after one has
        // gone.
        game().advanceTime(core::Milliseconds(cutAtMs));
        boot_->leaveWorld();
        // One level 2 in both cases: neither the old pair of level 1 nor an empty world.
        EXPECT_EQ(levelsOf(record(0)), std::vector<int>{2});
        game().advanceSeconds(1.0);  // the merge's later steps find no world and do nothing
        EXPECT_EQ(levelsOf(record(0)), std::vector<int>{2});
    }
}

TEST_F(WorldTest, RewardsInFlightArePaidWhenTheWorldChanges) {
    setRecord(0, recordWith({2}));
    World& w = boot_->showWorld(0);
    Creature* c = creatures(w).at(0);
    const double coinsBefore = Resources::coins.get();
    const double starsBefore = Resources::stars.get();
    game().tap(middleOf(*c));
    c->addStarsAnimation(3);
    // A few frames put coin and stars in the air, but do not let them land.
    game().frames(3);
    // The flyouts go with the world, so their worth has to be paid out apart from their pictures.
    boot_->leaveWorld();
    game().advanceSeconds(3);
    EXPECT_GT(Resources::coins.get(), coinsBefore);
    // Stars are checked to the exact number; the coins only for a rise, since a tap's amount is
    // random.
    EXPECT_EQ(Resources::stars.get(), starsBefore + 3);
}

TEST_F(WorldTest, ALargeStarRewardFliesAFewStarsAndPaysTheWhole) {
    setRecord(0, recordWith({0}));
    World& w = boot_->showWorld(0);
    const double before = Resources::stars.get();
    creatures(w).at(0)->addStarsAnimation(1000);
    int shown = 0;
    // Counts by adding the comparison's result, 1 for a star and 0 for another child.
    for (engine::Entity* child : w.owner()->children()) shown += child->name() == "star_flyout";
    EXPECT_EQ(shown, WorldElement::kMaxStarImages);
    game().advanceSeconds(10);
    // The whole amount is paid although far fewer than a thousand pictures fly, so the pay must
    // not be reckoned from the number of pictures.
    EXPECT_EQ(Resources::stars.get(), before + 1000);
}

TEST_F(WorldTest, DelayedCallsDieWithTheirWorld) {
    setRecord(0, World::emptyRecord());
    World& w = boot_->showWorld(0);
    std::vector<std::pair<char, long long>> ran;
    const auto start = World::now();
    auto note = [&](char c) {
        // The letter is captured by value because the parameter ends with this call; the list and
        // the start time outlive the calls made here and go by reference.
        return [&ran, &start, c] { ran.emplace_back(c, (World::now() - start).count()); };
    };
    // The numbers are gaps between neighbours, not times from the start: a runs at 0, b at 200 and
    // c at 200 + 500 = 700.
    w.callFunctions({note('a'), note('b'), note('c')}, {200, 500});
    // A first step of no time, then a hundred of 10 ms. The due times are multiples of 10, so the
    // stamps can be compared exactly.
    for (int i = 0; i <= 100; ++i) game().advanceTime(core::Milliseconds(i == 0 ? 0 : 10));
    ASSERT_EQ(ran.size(), 3u);
    EXPECT_EQ(ran[0], std::make_pair('a', 0LL));
    EXPECT_EQ(ran[1], std::make_pair('b', 200LL));
    EXPECT_EQ(ran[2], std::make_pair('c', 700LL));
    ran.clear();
    World& again = boot_->showWorld(0);
    again.callFunctions({note('a'), note('b')}, {200});
    again.delay(note('d'), 700);  // as the egg hint's call
    // No time has passed since the calls were queued, so even a, which is due at once, must not
    // run.
    boot_->leaveWorld();
    game().advanceSeconds(1);
    EXPECT_TRUE(ran.empty());
}

TEST_F(WorldTest, OverlappingCreaturesTheLowerIsInFrontAndTakesThePress) {
    setRecord(0, World::emptyRecord());
    World& w = boot_->showWorld(0);
    Creature* upper = w.addCreature(270, 560, 0);
    Creature* lower = w.addCreature(280, 600, 1);
    game().frames(1);
    // The two orders run against each other: the front-most element is first in elements, while
    // its entity is the last child of the layer and is drawn on top.
    ASSERT_EQ(w.elements.front(), lower);
    engine::Entity* layer = w.elementsEntity();
    EXPECT_EQ(layer->childAt(layer->childCount() - 1), lower->owner());
    // The point lies on both pictures, so only the order in depth can decide who gets the press.
    game().press({275, 540});
    EXPECT_TRUE(lower->isMouseDownOnMe.get());
    EXPECT_FALSE(upper->isMouseDownOnMe.get());
    game().release({275, 540});
    // With a popup open a press presses nothing.
    GameScene::showNextWorldIsFull();
    // Gives the popup time to open before the press.
    game().frames(30);
    game().press({275, 540});
    EXPECT_FALSE(lower->isMouseDownOnMe.get());
}

TEST_F(WorldTest, AutomaticMergingSparesTheTopLevelAndEggsStillDropping) {
    setRecord(0, World::emptyRecord());
    World& w = boot_->showWorld(0);
    doc()["maxCreatureLevelReached"] = 1;
    // Level 1 is the highest reached, so merging this pair would give the player a new level; the
    // automatic merge leaves that to the player.
    pairOf(w, 1);
    EXPECT_FALSE(w.autoMergeCreature());
    CreatureEgg* egg = w.addEggRandomly(true);
    ASSERT_NE(egg, nullptr);
    game().frames(2);
    EXPECT_FALSE(w.autoMergeCreature());  // still dropping in
    game().advanceSeconds(0.6);
    // The fall takes a varying time; an egg still on its way gets a little longer.
    if (!egg->isResting()) game().advanceSeconds(0.8);
    EXPECT_TRUE(w.autoMergeCreature());
    // The pair of level 1 is still there and a third creature has joined it: the automatic step
    // opened the egg.
    EXPECT_EQ(creatures(w).size(), 3u);
    // Level 0 lies below the highest reached, so this pair may be merged without the player.
    pairOf(w, 0);
    EXPECT_TRUE(w.autoMergeCreature());
}

TEST_F(WorldTest, AnOffScreenWorldMergesAtOnceAndCreditsNothing) {
    setRecord(0, recordWith({1, 1}));
    setRecord(1, World::emptyRecord());
    // Well above the pair's result of 2, so the rule that spares the highest level does not stop
    // the merge.
    doc()["maxCreatureLevelReached"] = 3;
    support::SimulatedAds ads(game());
    record(0)["specialPresents"].push_back(
        Json{{"pos_x", 0.5}, {"pos_y", 0.6}, {"perk", 1}, {"creature_level", 0}, {"is_opened", false}});
    const double experience = doc().value("experience", 0.0);
    const int merges = doc().value("mergeCount", 0);
    // The second argument makes the world an off-screen one. The entity returned here owns it, so
    // w is good only until fake is reset.
    auto fake = World::create(0, true);
    World* w = World::of(*fake);
    EXPECT_TRUE(w->autoMergeCreature());
    // No frame runs between the merge and this save, so the merge has to be complete when
    // autoMergeCreature returns.
    w->saveState();
    fake.reset();
    EXPECT_EQ(levelsOf(record(0)), std::vector<int>{2});
    // The merge is counted as one, though it earns no experience.
    EXPECT_EQ(doc()["mergeCount"], merges + 1);
    EXPECT_EQ(doc().value("experience", 0.0), experience);
    EXPECT_EQ(ads.service().calls().count("isAvailable"), 0u) << "an off-screen world asks for no video";
    EXPECT_EQ(record(0)["specialPresents"].size(), 1u);  // unopened, kept though no video is ready
}

TEST_F(WorldTest, LevelsStayInsideTheirWorldAndTheTable) {
    core::LogCapture log;
    // A hatch lifted by the super creature stays in its world.
    boot_->activateSuperCreature(Consts::SUPER_CREATURE_HIGHER_CREATURES_IN_EGGS, 40);
    setRecord(0, World::emptyRecord());
    World& w = boot_->showWorld(0);
    CreatureEgg* egg = w.addCreatureEgg(270, 600);
    game().frames(1);
    // Calls the egg's press action directly, so neither the pointer nor the position matters here.
    egg->onPointerDownAction();
    EXPECT_EQ(creatures(w).at(0)->level, w.maxCreatureLevel);
    // Ends the lift, so the levels given below are not changed by it.
    SuperCreature::reset();
    // A level beyond the table wears the last entry's picture; one whose pack is missing a placeholder.
    const int beyond = GameContext::get_maxWorld() * Creature::kLevelsPerWorld + 3;
    const std::string lastImage = GameContext::gCreaturesConfig().back()["image"].get<std::string>();
    Creature* far = nullptr;
    EXPECT_NO_THROW(far = w.addCreature(270, 600, beyond));
    EXPECT_EQ(far->texture(), GameContext::worlds.back()->getTexture(lastImage));
    // Level 7 belongs to world 1, since 7 / 6 is 1, so taking that pack away leaves the creature
    // added next without its picture.
    GameContext::worlds[1].reset();
    Creature* orphan = nullptr;
    EXPECT_NO_THROW(orphan = w.addCreature(270, 600, 7));
    EXPECT_EQ(orphan->texture(), GameContext::atlas->getTexture("egg_red"));
    EXPECT_TRUE(log.contains("placeholder", core::LogLevel::Error));
    // Passing on from the last world is refused.
    const int last = GameContext::get_maxWorld() - 1;
    // Also fills the worlds before it with empty records, so the list is at its full length
    // already.
    setRecord(last, World::emptyRecord());
    World& lastWorld = boot_->showWorld(last);
    Creature* top = lastWorld.addCreature(270, 600, last * Creature::kLevelsPerWorld + 5);
    game().frames(1);
    // Called directly, because a drag would stop earlier, at the popup for the last level.
    top->passToNextWorld();
    EXPECT_EQ(creatures(lastWorld).size(), 1u);
    // The refused pass must not have made a record for a world that does not exist.
    EXPECT_EQ(doc()["worlds"].size(), static_cast<std::size_t>(GameContext::get_maxWorld()));
    EXPECT_TRUE(log.contains("is the last world", core::LogLevel::Error));
}

TEST_F(WorldTest, ARecordOfMoreThanAWorldCanHoldRestoresWhatItHoldsTheHighestLevelsFirst) {
    // The first case relies on this number: its 6 + 7 = 13 elements are over the limit of 10 for
    // new ones, yet must be restored.
    ASSERT_EQ(Consts::MAX_WORLD_ELEMENTS, 10);
    const int holds = World::restoreCapacity();
    ASSERT_GT(holds, Consts::MAX_WORLD_ELEMENTS);
    struct Case {
        const char* name;
        int creatures;
        int eggs;
        int keptCreatures;
        int keptEggs;
    };
    const Case cases[] = {
        // A full egg world into which videos and presents then put creatures: nothing is lost.
        {"creatures won into a full world", 6, 7, 6, 7},
        {"as much as it holds", holds - 4, 4, holds - 4, 4},
        // Only damage or forgery gives these; creatures go before eggs.
        {"too many creatures", 900, 300, holds, 0},
        {"too many eggs", 5, 900, 5, holds - 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json r = World::emptyRecord();
        std::vector<int> stored;
        for (int i = 0; i < c.creatures; ++i) {
            // Levels run 0 to 5 over and over, so the highest are spread through the record and
            // keeping just its first entries would fail.
            stored.push_back(i % Creature::kLevelsPerWorld);
            r["creatures"].push_back(
                Json{{"pos_x", 0.1 + 0.8 * (i % 10) / 10.0}, {"pos_y", 0.6}, {"level", stored.back()}});
        }
        for (int i = 0; i < c.eggs; ++i)
            r["eggs"].push_back(
                Json{{"pos_x", 0.5}, {"pos_y", 0.7}, {"quick_egg", false}, {"super_egg", false}});
        setRecord(0, r);
        core::LogCapture log;
        World& w = boot_->showWorld(0);
        int eggs = 0;
        for (auto* e : w.elements)
            if (dynamic_cast<CreatureEgg*>(e)) ++eggs;
        std::vector<int> kept;
        for (const Creature* creature : creatures(w)) kept.push_back(creature->level);
        EXPECT_EQ(eggs, c.keptEggs);
        ASSERT_EQ(static_cast<int>(kept.size()), c.keptCreatures);
        // The most valuable ones stay: the highest levels of the record.
        std::sort(stored.rbegin(), stored.rend());
        // Both lists are sorted downwards, so cutting this one to the number kept leaves the
        // highest levels stored.
        stored.resize(kept.size());
        std::sort(kept.rbegin(), kept.rend());
        EXPECT_EQ(kept, stored);
        // What the next save writes.
        EXPECT_EQ(static_cast<int>(record(0)["creatures"].size()), c.keptCreatures);
        EXPECT_EQ(static_cast<int>(record(0)["eggs"].size()), c.keptEggs);
        int dropLines = 0;
        // Only error lines that speak of dropping count; other messages from building the world
        // are ignored.
        for (const auto& [level, line] : log.lines())
            if (level == core::LogLevel::Error && line.find("dropped") != std::string::npos) ++dropLines;
        // For 5 creatures and 900 eggs this is 905 less what the world holds.
        const int dropped = c.creatures + c.eggs - c.keptCreatures - c.keptEggs;
        // One line sums up the whole loss, so a damaged record with hundreds of entries does not
        // flood the log.
        EXPECT_EQ(dropLines, dropped > 0 ? 1 : 0);
        if (dropped > 0) {
            EXPECT_TRUE(log.contains(std::to_string(c.creatures - c.keptCreatures) + " creatures"));
            EXPECT_TRUE(log.contains(std::to_string(c.eggs - c.keptEggs) + " eggs"));
        }
        boot_->leaveWorld();
    }
}

TEST_F(WorldTest, TheRepairMovesEveryCreatureToItsWorldsRecord) {
    struct Case {
        const char* what;
        Json worlds;
        std::vector<std::vector<int>> expected;
    };
    // Each inner list becomes one world's record, in order; an empty list gives an empty record.
    auto worlds = [](std::initializer_list<std::initializer_list<int>> lists) {
        Json out = Json::array();
        for (auto levels : lists) out.push_back(recordWith(levels));
        return out;
    };
    // A creature's world is its level divided by six: 11 belongs to 1, 5 to 0 and 14 to 2. In the
    // last case record 1 has to be made as well, empty, so that 2 can follow it.
    const Case cases[] = {
        {"a level-11 creature in world 0 goes last into world 1", worlds({{0, 11}, {6}}), {{0}, {6, 11}}},
        {"a level-5 creature in world 1 goes back to world 0", worlds({{1}, {5, 6}}), {{1, 5}, {6}}},
        {"a carried creature's world gets its record", worlds({{0, 14}}), {{0}, {}, {14}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc()["worlds"] = c.worlds;
        // Works on the document alone; no world is shown in this part.
        World::fixWorldData();
        ASSERT_EQ(doc()["worlds"].size(), c.expected.size());
        for (std::size_t w = 0; w < c.expected.size(); ++w)
            EXPECT_EQ(levelsOf(record(static_cast<int>(w))), c.expected[w]);
    }
    // Starts only now, so the messages looked for below come from the damaged entries.
    core::LogCapture log;
    Json bad = recordWith({2});
    bad["creatures"].push_back(Json{{"pos_x", 0.5}, {"pos_y", 0.5}, {"level", -3}});
    bad["creatures"].push_back(Json{{"pos_x", 0.5}, {"pos_y", 0.5}, {"level", "four"}});
    doc()["worlds"] = Json::array({bad});
    World& w = boot_->showWorld(0);
    // A negative level and one that is text are passed over singly; the sound creature beside them
    // is still restored.
    EXPECT_EQ(creatures(w).size(), 1u);
    EXPECT_TRUE(log.contains("\"four\"", core::LogLevel::Error));
    EXPECT_TRUE(log.contains("-3", core::LogLevel::Error));
}

TEST_F(WorldTest, AWorldWithCreaturesEggsAndOverlaysReadsAsAGameScreen) {
    Json r = World::emptyRecord();
    const double spots[][2] = {{0.2, 0.45},  {0.5, 0.42},  {0.8, 0.47},  {0.3, 0.55},
                               {0.65, 0.57}, {0.15, 0.66}, {0.45, 0.68}, {0.8, 0.7},
                               {0.3, 0.78},  {0.6, 0.8},   {0.85, 0.6},  {0.5, 0.52}};
    int level = 0;
    for (const auto& s : spots)
        r["creatures"].push_back(Json{{"pos_x", s[0]}, {"pos_y", s[1]}, {"level", level++ % 6}});
    r["eggs"].push_back(Json{{"pos_x", 0.86}, {"pos_y", 0.8}, {"quick_egg", false}, {"super_egg", false}});
    r["eggs"].push_back(Json{{"pos_x", 0.14}, {"pos_y", 0.86}, {"quick_egg", false}, {"super_egg", false}});
    setRecord(0, r);
    // Raised before the world is shown, so that the record's 14 elements fit under the limit.
    Consts::MAX_WORLD_ELEMENTS = 20;
    World& w = boot_->showWorld(0);
    EXPECT_NE(w.topLeftImage, nullptr);
    EXPECT_NE(w.bottomRightImage, nullptr);
    game().advanceSeconds(0.5);
    // Puts a large amount in the air, so the picture also holds flying coins when it is taken 0.3
    // seconds later.
    creatures(w).at(3)->addCoinsAnimation(1250);
    game().advanceSeconds(0.3);
    const engine::Image shot = game().screenshot();
    // Written to disk only when the variable is set; its value is the file's path.
    if (const char* out = std::getenv("PLIMORA_WORLD_SCREENSHOT")) game().screenshot(out);
    // The background fills the screen: no pixel is the clear colour's black.
    int black = 0;
    // Looks at one pixel in 16 each way, which is enough for a bare strip or corner wider than
    // that.
    for (int y = 0; y < shot.height(); y += 16)
        for (int x = 0; x < shot.width(); x += 16) {
            const engine::Color c = shot.pixel(x, y);
            black += c.r == 0 && c.g == 0 && c.b == 0;
        }
    EXPECT_EQ(black, 0);
}

}  // namespace
}  // namespace plimora
