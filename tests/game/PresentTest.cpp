// Presents played as a player would on the real packs: one flies, fades out and is gone after its
// living time; a hold opens it and it pays by the configured weights; a release springs it back; and
// the world brings plain presents back by their count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/ActionRunner.h"
#include "engine/DisposalScope.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/Creature.h"
#include "game/GameContext.h"
#include "game/Present.h"
#include "game/PresentSpecial.h"
#include "game/Resources.h"
#include "game/SuperCreature.h"
#include "game/World.h"
#include "support/game/GameBoot.h"
#include "support/game/GameBootTest.h"
#include "support/game/SimulatedAds.h"

namespace plimora {
namespace {

using Json = platform::Json;

// Every test boots the game through the base fixture, starts from two empty worlds and checks
// results from three sides: the reported events kept in events_, the saved document and the
// balances in Resources.
class PresentTest : public support::GameBootTest {
  protected:
    void SetUp() override {
        GameBootTest::SetUp();
        // With the tutorial marked as done, a first present brings no hold hint. Under that hint a
        // present never ages out, so the lifetime tests depend on this. The hint test sets it back
        // to false before showing its world.
        doc()["isFirstPresentTutorialDone"] = true;
        doc()["worlds"] = Json::array({World::emptyRecord(), World::emptyRecord()});
        GameContext::services.reportEvent = [this](const std::string& name, const Json& params) {
            events_.emplace_back(name, params);
        };
        // The durations in the tests are chosen around these two values: a hold of 0.35 s is too
        // short and one of 0.6 s opens, while 24.5 s is still before the fade and 30.1 s is past
        // the end.
        Consts::PRESENT_CLICKING_TIME_SEC = 0.5;
        Consts::PRESENT_LIVING_TIME_SEC = 30;
    }
    std::vector<Json> eventsNamed(const std::string& name) const {
        std::vector<Json> out;
        for (const auto& [n, params] : events_)
            if (n == name) out.push_back(params);
        return out;
    }
    // Built afresh from the world's elements on each call. The pointers are borrowed, so a list
    // taken before a present opens or ages out must not be used afterwards.
    static std::vector<Present*> presents(const World& w) {
        std::vector<Present*> out;
        for (auto* e : w.elements)
            if (auto* p = dynamic_cast<Present*>(e)) out.push_back(p);
        return out;
    }
    // A present of the shown world, started and flying.
    Present& startedPresent(World& w) {
        // The returned reference lasts only as long as the present does. Tests that run past its
        // opening or its end watch it through a Handle instead.
        Present* p = w.addPresent();
        game().frames(2);
        return *p;
    }
    // Goes through localToView, so the point follows the present's current place and scale. Take
    // it before a hold that will open the present, because there is nothing left to ask
    // afterwards.
    static engine::Vec2 middleOf(const Present& p) {
        return p.localToView({p.naturalWidth() / 2, p.naturalHeight() / 2});
    }
    // Holds the present for about `seconds` of frames, following nothing: a held present stops flying.
    void hold(const Present& p, double seconds) {
        // The pointer stays down on return, so the caller decides when to release, and calling
        // advanceSeconds afterwards lengthens the same hold.
        game().press(middleOf(p));
        game().advanceSeconds(seconds);
    }
    // The super creatures as the play scene starts them, those named running at the given level
    // (-1: bought and ready).
    void superCreatures(const std::map<std::string, int>& running) {
        // Walks over all records, not just the named ones, so a creature set active by an earlier
        // case goes back to ready.
        for (Json& r : doc()["superCreatures"]) {
            const auto it = running.find(r["id"].get<std::string>());
            r["is_bought"] = true;
            r["status"] = "ready";
            r["current_fill"] = 1;
            if (it == running.end() || it->second < 0) continue;
            r["level"] = it->second;
            r["status"] = "active";
        }
        // The records are written first and the creatures are then set up anew, so that one case's
        // running creatures do not carry over into the next.
        SuperCreature::reset();
        SuperCreature::init();
    }
    // Replaces the whole table. Weights count relative to each other: 1 and 1 give each entry half
    // the openings, 0 and 3 always give the second.
    static void weights(Json entries) { GameContext::gPresentProbabilityConfig() = std::move(entries); }
    static Json entry(const char* type, double value, double weight) {
        return Json{{"type", type}, {"value", value}, {"weight", weight}};
    }

    std::vector<std::pair<std::string, Json>> events_;
};

TEST_F(PresentTest, AnUntouchedPresentFadesDuringItsLastFiveSecondsAndIsGone) {
    World& w = boot_->showWorld(0);
    Present& p = startedPresent(w);
    // The present is destroyed at the end of its life, so p may not be read then; the handle turns
    // to null instead.
    const core::Handle<engine::Component> handle(&p);
    game().advanceSeconds(24.5);
    EXPECT_FLOAT_EQ(p.alpha.get(), 1.0f);
    // Living time is 30 s and the fade takes the last 5, so at 27.5 s alpha is (30 - 27.5) / 5 =
    // 0.5. The tolerance of 0.05 allows a quarter of a second of frame drift.
    game().advanceSeconds(3.0);  // 27.5 s: half the fading done
    EXPECT_NEAR(p.alpha.get(), 0.5f, 0.05f);
    EXPECT_TRUE(eventsNamed("present_disappeared").empty());
    game().advanceSeconds(2.6);
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_TRUE(presents(w).empty());
    EXPECT_EQ(eventsNamed("present_disappeared").size(), 1u);
    w.saveState();
    EXPECT_EQ(doc()["worlds"][0]["presents"], 0);
}

TEST_F(PresentTest, AHoldOfTheClickingTimeOpensItAndAnEarlyReleaseStartsTheHoldAgain) {
    weights(Json::array({entry("stars", 3, 1)}));
    World& w = boot_->showWorld(0);
    Present& p = startedPresent(w);
    const core::Handle<engine::Component> handle(&p);
    hold(p, 0.35);
    EXPECT_GT(p.scaleY.get(), 1.5f);  // it swells towards twice its size
    EXPECT_NE(p.clickingEffect(), nullptr);
    game().release(middleOf(p));
    game().advanceSeconds(0.2);
    // Only the size is compared, since the sign of the scale may be either.
    EXPECT_NEAR(std::abs(p.scaleY.get()), 1.0f, 0.01f);
    EXPECT_EQ(p.clickingEffect(), nullptr);
    EXPECT_EQ(p.pointerDownSec, 0);

    const engine::Vec2 at = middleOf(p);
    // Were holds added up, 0.35 + 0.35 = 0.7 s would pass the 0.5 s needed and the present would
    // be gone here. Counted from this press, it opens only in the next 0.2 s, at 0.55 s.
    hold(p, 0.35);  // again not long enough: the earlier hold does not count
    ASSERT_NE(handle.get(), nullptr);
    game().advanceSeconds(0.2);
    EXPECT_EQ(handle.get(), nullptr);
    game().release(at);
    EXPECT_EQ(eventsNamed("present_opened").size(), 1u);
    EXPECT_EQ(doc()["presentsOpenedCount"], 1);
}

TEST_F(PresentTest, AHeldPresentDoesNotAgeAndAgesFromNoughtOnceLetGo) {
    // Far longer than the 20 s hold below, so the present stays held without opening.
    Consts::PRESENT_CLICKING_TIME_SEC = 100;
    World& w = boot_->showWorld(0);
    Present& p = startedPresent(w);
    game().advanceSeconds(10);
    hold(p, 20);
    EXPECT_LT(p.livingTime(), 0.1);
    game().release(middleOf(p));
    game().advanceSeconds(24);
    // An age counted from its arrival would have passed the 30 s limit. Counted from the release,
    // it is still one second short of the fade that begins at 25 s.
    EXPECT_FLOAT_EQ(p.alpha.get(), 1.0f);  // 34 s since it came, 24 s since it was let go
    ASSERT_EQ(presents(w).size(), 1u);
}

TEST_F(PresentTest, TheRewardFollowsTheWeightsAndTheMultipliers) {
    World& w = boot_->showWorld(0);
    // Read from the loaded configuration, so the expected coins follow the packs. The floor(x +
    // 0.5) in the table rounds a product such as 2.5 times the gift to the nearest whole coin,
    // halves upwards.
    const auto giftOf = [](int level) { return Creature::configFor(level)["base_gift_coins"].get<double>(); };
    struct Case {
        const char* what;
        Json entries;
        int reached;
        int presentTimeLevel;  // of the running present-time super creature; -1: it does not run
        bool multiplyCoins;    // the multiply-coins super creature runs
        const char* type;
        double value;
    };
    const Case cases[] = {
        {"a Stars entry pays stars", Json::array({entry("Stars", 5, 1)}), 0, -1, false, "stars", 5},
        {"the fourth level of the present-time creature doubles stars", Json::array({entry("stars", 5, 1)}),
         0, 3, false, "stars", 5},
        {"its third level does not", Json::array({entry("stars", 5, 1)}), 0, 2, false, "stars", 5},
        {"coins pay the gift of the store's level: highest 7 gives level 3",
         Json::array({entry("coins", 2, 1)}), 7, -1, false, "coins", std::floor(2 * giftOf(3) + 0.5)},
        {"below a highest level of 5 the gift of level 0", Json::array({entry("coins", 2.5, 1)}), 4, -1,
         false, "coins", std::floor(2.5 * giftOf(0) + 0.5)},
        {"an entry of weight 0 is never chosen, multiply-coins multiplies",
         Json::array({entry("stars", 9, 0), entry("coins", 1, 3)}), 0, -1, true, "coins", giftOf(0)},
    };
    // All cases share one world and one set of balances, so each clears the events and notes the
    // balances before its own present comes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        weights(c.entries);
        GameContext::maxCreatureLevelReached.set(c.reached);
        superCreatures({{Consts::SUPER_CREATURE_SHORTER_PRESENT_TIME, c.presentTimeLevel},
                        {Consts::SUPER_CREATURE_MULTIPLY_COINS, c.multiplyCoins ? 0 : -1}});
        const double coinsFactor = SuperCreature::getModifier(Consts::SUPER_CREATURE_MULTIPLY_COINS, 1);
        if (c.multiplyCoins) {
            // Without this, a factor of 1 would let the multiply-coins case pass with nothing
            // multiplied.
            ASSERT_GT(coinsFactor, 1);
        }
        // Levels count from 0, so level 3 is the fourth level and level 2 the third.
        const int doubled = c.presentTimeLevel == 3 ? 2 : 1;
        events_.clear();
        const double coins = Resources::coins.get();
        const double stars = Resources::stars.get();
        Present& p = startedPresent(w);
        const engine::Vec2 at = middleOf(p);
        hold(p, 0.6);
        game().release(at);
        game().advanceSeconds(6);  // every fly-out has landed
        const auto opened = eventsNamed("present_opened");
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0]["type"], c.type);
        // The event carries the value before any multiplier, with the doubling reported beside it.
        // Five doubled stars are reported as value 5 and multiplier 2, while the balance grows by
        // 10.
        EXPECT_EQ(opened[0]["value"].get<double>(), c.value);
        EXPECT_EQ(opened[0]["incentivized_multiply"], doubled);
        if (std::string(c.type) == "stars") {
            EXPECT_EQ(Resources::stars.get() - stars, c.value * doubled);
        } else {
            // Coins take both factors, the doubling and that of the multiply-coins creature; stars
            // above take only the doubling.
            EXPECT_DOUBLE_EQ(Resources::coins.get() - coins, c.value * doubled * coinsFactor);
        }
        EXPECT_TRUE(presents(w).empty());
    }
}

TEST_F(PresentTest, EqualWeightsChooseEachHalfTheTimeAndNoWeightPaysNothing) {
    World& w = boot_->showWorld(0);
    weights(Json::array({entry("stars", 1, 1), entry("coins", 1, 1)}));
    int starsChosen = 0;
    const int opens = 400;
    for (int i = 0; i < opens; ++i) {
        events_.clear();
        // Opened directly, without a hold or any frames between, so 400 draws stay quick.
        w.addPresent()->open();
        const auto opened = eventsNamed("present_opened");
        ASSERT_EQ(opened.size(), 1u);
        starsChosen += opened[0]["type"] == "stars";
    }
    // Accepts 160 to 240 out of 400. The standard deviation of a fair draw is sqrt(400 * 0.25) =
    // 10, so the margin is four of them and a chance failure is very rare.
    EXPECT_NEAR(starsChosen, opens * 0.5, opens * 0.1);
    EXPECT_EQ(Present::presentsOpenedSinceAdAvailable, opens);
    game().advanceSeconds(8);  // their stars land

    // Three tables with nothing to choose: an empty list, a list whose weights add up to 0 and an
    // object in place of a list. In each case the present still goes away, but without an event or
    // a payment.
    for (const Json& list : {Json::array(), Json::array({entry("stars", 4, 0)}), Json::object()}) {
        SCOPED_TRACE(list.dump());
        weights(list);
        events_.clear();
        const double stars = Resources::stars.get();
        w.addPresent()->open();
        game().advanceSeconds(3);
        EXPECT_TRUE(eventsNamed("present_opened").empty());
        EXPECT_EQ(Resources::stars.get(), stars);
        EXPECT_TRUE(presents(w).empty());
        EXPECT_EQ(doc()["worlds"][0]["presents"], 0);
    }
}

TEST_F(PresentTest, APresentOpenedAgainByTheClosingWorldPaysOnce) {
    weights(Json::array({entry("stars", 7, 1)}));
    World& w = boot_->showWorld(0);
    Present& p = startedPresent(w);
    const double stars = Resources::stars.get();
    {
        // Both calls must stay inside this block: the scope keeps the opened present alive, so the
        // second open() still reaches a live object and has to notice that it was opened already.
        engine::DisposalScope keepAlive;  // the closing animation holds the element while it opens it
        p.open();
        p.open();
    }
    game().advanceSeconds(4);
    EXPECT_EQ(eventsNamed("present_opened").size(), 1u);
    EXPECT_EQ(Resources::stars.get(), stars + 7);
    EXPECT_EQ(doc()["presentsOpenedCount"], 1);
}

TEST_F(PresentTest, AClosingWorldOpensItsPresentsAndOnlyItsOtherElementsTurnIntoStars) {
    weights(Json::array({entry("stars", 4, 1)}));
    Json r = World::emptyRecord();
    r["creatures"].push_back(Json{{"pos_x", 0.3}, {"pos_y", 0.6}, {"level", 1}});
    r["creatures"].push_back(Json{{"pos_x", 0.6}, {"pos_y", 0.7}, {"level", 2}});
    r["presents"] = 2;
    doc()["worlds"][0] = r;
    World& w = boot_->showWorld(0);
    game().frames(2);
    const double stars = Resources::stars.get();
    // The request list keeps growing from the start of the game, so this index separates the
    // sounds of the closing from earlier ones.
    const std::size_t soundsBefore = game().sound().requests().size();
    auto closer = engine::Entity::create("closer");
    // The closing action runs on an entity of its own under the root, not on an element of the
    // world that it empties.
    closer->emplace<engine::ActionRunner>().run(w.closeWorld());
    game().root().addChild(std::move(closer));
    game().advanceSeconds(8);
    EXPECT_EQ(eventsNamed("present_opened").size(), 2u);
    // Two stars of the creatures and four of each present, each paid once.
    EXPECT_EQ(Resources::stars.get(), stars + 2 + 2 * 4);
    EXPECT_EQ(doc()["presentsOpenedCount"], 2);
    std::vector<std::string> coinSounds;
    const auto& requests = game().sound().requests();
    for (std::size_t i = soundsBefore; i < requests.size(); ++i)
        if (requests[i].sound.rfind("passive_coin", 0) == 0) coinSounds.push_back(requests[i].sound);
    // One sound for each of the two creatures, numbered in turn. Presents turned into stars as
    // well would add further sounds here and further stars above.
    EXPECT_EQ(coinSounds, (std::vector<std::string>{"passive_coin1", "passive_coin2"}));
    EXPECT_TRUE(doc()["worlds"][0]["creatures"].empty());
    EXPECT_EQ(doc()["worlds"][0]["presents"], 0);
    EXPECT_EQ(doc()["worlds"][0]["isClosed"], true);
}

TEST_F(PresentTest, TheFirstPresentOfAWorldBringsTheHoldHintUntilOneIsOpenedUnderIt) {
    // Must be set before the world is shown and its first present added, as the fixture has marked
    // the tutorial done.
    doc()["isFirstPresentTutorialDone"] = false;
    World& w = boot_->showWorld(0);
    Present& first = startedPresent(w);
    const core::Handle<engine::Component> handle(&first);
    EXPECT_NE(game().find("tutorial_hold"), nullptr);
    w.addPresent();  // one hint per world
    game().frames(2);
    const auto front = w.frontEntity()->children();
    const auto hints = std::count_if(front.begin(), front.end(),
                                     [](const engine::Entity* e) { return e->name() == "tutorial_hold"; });
    EXPECT_EQ(hints, 1);
    // Ten seconds beyond the living time, enough for the second present to fade out while the
    // first is held back by the hint.
    game().advanceSeconds(40);
    EXPECT_NE(handle.get(), nullptr) << "a present under the hint never ages out";
    EXPECT_EQ(presents(w).size(), 1u);  // the other one has
}

TEST_F(PresentTest, PlainPresentsComeBackByTheirCountAtNewPlaces) {
    Json r = World::emptyRecord();
    r["presents"] = 3;
    doc()["worlds"][0] = r;
    World& w = boot_->showWorld(0);
    game().frames(2);
    const auto restored = presents(w);
    ASSERT_EQ(restored.size(), 3u);
    for (const Present* p : restored) {
        const auto area = WorldElement::playAreaFor(0);
        // A present may start up to its own height above the play area, but not below the area's
        // bottom.
        EXPECT_GE(p->y, area.top - p->naturalHeight());
        EXPECT_LE(p->y, area.bottom);
    }
    EXPECT_NE(restored[0]->x.get(), restored[1]->x.get());
    w.saveState();
    EXPECT_EQ(doc()["worlds"][0]["presents"], 3);
    // Plain presents are saved as a bare number, so their places are not kept and specialPresents
    // stays empty.
    EXPECT_TRUE(doc()["worlds"][0]["specialPresents"].empty());

    // A damaged count does not flood the world.
    doc()["worlds"][1] = World::emptyRecord();
    // A number in floating-point form and far too large; the world reads it and stops at 100
    // presents.
    doc()["worlds"][1]["presents"] = 1e9;
    boot_->leaveWorld();
    World& flooded = boot_->showWorld(1);
    EXPECT_EQ(presents(flooded).size(), 100u);
}

TEST_F(PresentTest, AWorldWithAPresentReadsAsAGameScreen) {
    Json r = World::emptyRecord();
    r["creatures"].push_back(Json{{"pos_x", 0.3}, {"pos_y", 0.6}, {"level", 2}});
    r["creatures"].push_back(Json{{"pos_x", 0.7}, {"pos_y", 0.7}, {"level", 3}});
    doc()["worlds"][0] = r;
    World& w = boot_->showWorld(0);
    Present* plain = w.addPresent();
    support::SimulatedAds ads(game());
    Present* special = w.addPresent(true);
    game().advanceSeconds(0.5);
    // Shorter than the clicking time of 0.5 s, so the present is still there and held when the
    // picture is taken.
    hold(*special, 0.2);
    const engine::Image shot = game().screenshot();
    if (const char* out = std::getenv("PLIMORA_PRESENT_SCREENSHOT")) game().screenshot(out);
    // Boxes in front of the meadow and the sky: the plain one pink, the held special one purple.
    const auto at = [&](const Present& p) {
        const engine::Vec2 v = p.localToView({p.naturalWidth() * 0.3f, p.naturalHeight() * 0.7f});
        // Scales from game units to the picture's pixels, whose size may differ: in a picture
        // twice as wide as Consts::WIDTH, x = 100 reads column 200.
        return shot.pixel(
            static_cast<int>(v.x * static_cast<float>(shot.width()) / static_cast<float>(Consts::WIDTH)),
            static_cast<int>(v.y * static_cast<float>(shot.height()) / static_cast<float>(Consts::HEIGHT)));
    };
    const engine::Color pink = at(*plain);
    // Compares channels by a margin rather than an exact colour, which leaves room for shading and
    // blending.
    EXPECT_GT(pink.r, pink.g + 60) << int(pink.r) << "," << int(pink.g) << "," << int(pink.b);
    const engine::Color purple = at(*special);
    EXPECT_GT(purple.b, purple.g + 40) << int(purple.r) << "," << int(purple.g) << "," << int(purple.b);
    EXPECT_NE(special->clickingEffect(), nullptr);
}

}  // namespace
}  // namespace plimora
