// The offline catch-up on the booted play scene: what a stay away pays (a table of stays and of damaged
// stored stamps and caps), the eggs it lays, an egg interval that is no time, and the rich popup with
// its waits for open popups and world changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "additions/Helpers.h"
#include "common/Popup.h"
#include "common/PopupAnimation.h"
#include "common/PopupManager.h"
#include "engine/Entity.h"
#include "engine/FillSprite.h"
#include "engine/TextSprite.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/Creature.h"
#include "game/CreatureEgg.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/OfflineSpan.h"
#include "game/Resources.h"
#include "game/RichPopup.h"
#include "game/SuperCreature.h"
#include "game/World.h"
#include "support/game/GameBoot.h"
#include "support/game/GameBootTest.h"

namespace plimora {
namespace {

using Json = platform::Json;
constexpr double kRate = 5;
constexpr double kHour = 3600;

class OfflineCatchUpTest : public support::GameBootTest {
  protected:
    // A returning player on world 0 with creatures of level 0, four of which earn 5 coins a second.
    void play(int creatures = 4) {
        GameContext::gCreaturesConfig()[0]["base_income_passive"] = kRate / 4;
        doc()["gotFirstEgg"] = true;
        doc()["lastCoinsAddedAt"] = now();
        Json record = World::emptyRecord();
        for (int i = 0; i < creatures; ++i)
            record["creatures"].push_back(
                Json{{"pos_x", 0.15 + 0.14 * i}, {"pos_y", 0.55 + 0.05 * (i % 2)}, {"level", 0}});
        doc()["worlds"] = Json::array({record});
        boot_->startPlayScene();
        ASSERT_DOUBLE_EQ(Resources::coinsPerSec.get(),
                         kRate / 4 * creatures * SuperCreature::getModifier("multiply_coins", 1));
    }
    double now() { return game().wallClock().seconds(); }
    // The player comes back after `seconds` away: the catch-up runs at the first frame.
    void awayFor(double seconds) {
        doc()["lastCoinsAddedAt"] = now();
        game().advanceTime(std::chrono::milliseconds(static_cast<long long>(seconds * 1000)));
        game().frames(1);
    }
    static Popup* popup(std::string_view id) {
        for (Popup* p : PopupManager::current())
            if (p->id == id) return p;
        return nullptr;
    }
    // A plain popup of the stack, as the store or a level-up reward would be.
    static Popup& openPopup(const std::string& id) {
        auto entity = engine::Entity::create(id);
        entity->emplace<engine::FillSprite>(engine::Color::fromRgb(0x336699), 200.f, 200.f);
        auto& p = entity->emplace<Popup>(id, &PopupAnimation::tvIn, &PopupAnimation::tvOut);
        PopupManager::instance()->show(std::move(entity));
        return p;
    }
    // The super creature runs at level index `level` with `secondsLeft` of its active time to go, from
    // its record as a stored game would hold it.
    void activeSuperCreature(const std::string& id, int level, double secondsLeft) {
        for (Json& entry : GameContext::gSuperCreaturesConfig())
            if (entry["id"] == id)
                entry["levels"][static_cast<std::size_t>(level)]["duration"] = secondsLeft * 2;
        for (Json& record : doc()["superCreatures"]) {
            if (record["id"] != id) continue;
            record["level"] = level;
            record["status"] = "active";
            record["current_fill"] = 0.5;
            record["is_bought"] = true;
            record["is_revealed"] = true;
        }
    }
    static int eggsIn(const World& w) {
        int n = 0;
        for (auto* e : w.elements)
            if (dynamic_cast<CreatureEgg*>(e)) ++n;
        return n;
    }
};

TEST_F(OfflineCatchUpTest, AStayAwayPaysItsCountedSecondsWhateverTheStoredStampAndCap) {
    play();
    const double configuredCap = ConfigValue::number(GameContext::gConfig(), "max_offline_counts_seconds", 0);
    ASSERT_EQ(configuredCap, 43200);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::function<void(Json&, double now)> stored;
        std::optional<double> counted;  // none: nothing is paid and the stamp stays
    };
    const std::vector<Case> cases = {
        {"away 30 s", [](Json& d, double t) { d["lastCoinsAddedAt"] = t - 30; }, 30},
        {"away 59.5 s rounds up", [](Json& d, double t) { d["lastCoinsAddedAt"] = t - 59.5; }, 60},
        {"away 1 h", [](Json& d, double t) { d["lastCoinsAddedAt"] = t - kHour; }, kHour},
        {"away 20 h stops at the cap", [](Json& d, double t) { d["lastCoinsAddedAt"] = t - 20 * kHour; },
         43200},
        {"a kept higher cap",
         [](Json& d, double t) {
             d["lastCoinsAddedAt"] = t - 20 * kHour;
             d["maxOfflineCountsSeconds"] = 86400;
         },
         20 * kHour},
        {"clock set back 10 min", [](Json& d, double t) { d["lastCoinsAddedAt"] = t + 600; }, std::nullopt},
        {"no time away", [](Json& d, double t) { d["lastCoinsAddedAt"] = t; }, std::nullopt},
        {"no stamp (a new player)", [](Json& d, double) { d.erase("lastCoinsAddedAt"); }, std::nullopt},
        {"stamp NaN", [nan](Json& d, double) { d["lastCoinsAddedAt"] = nan; }, std::nullopt},
        {"stamp infinite", [inf](Json& d, double) { d["lastCoinsAddedAt"] = -inf; }, std::nullopt},
        {"stamp no number", [](Json& d, double) { d["lastCoinsAddedAt"] = "yesterday"; }, std::nullopt},
        {"stamp as decimal text", [](Json& d, double t) { d["lastCoinsAddedAt"] = std::to_string(t - 90); },
         90},
        {"stamp far in the future", [](Json& d, double) { d["lastCoinsAddedAt"] = 1e300; }, std::nullopt},
        {"stamp at the epoch", [](Json& d, double) { d["lastCoinsAddedAt"] = 0; }, 43200},
        {"stamp far in the past", [](Json& d, double) { d["lastCoinsAddedAt"] = -1e300; }, 43200},
        {"cap NaN",
         [nan](Json& d, double t) {
             d["lastCoinsAddedAt"] = t - 20 * kHour;
             d["maxOfflineCountsSeconds"] = nan;
         },
         43200},
        {"cap infinite",
         [inf](Json& d, double t) {
             d["lastCoinsAddedAt"] = t - 90 * 86400.0;
             d["maxOfflineCountsSeconds"] = inf;
         },
         43200},
        {"cap absurd",
         [](Json& d, double t) {
             d["lastCoinsAddedAt"] = t - 90 * 86400.0;
             d["maxOfflineCountsSeconds"] = 1e300;
         },
         OfflineSpan::MAX_CAP_SECONDS},
        {"cap negative",
         [](Json& d, double t) {
             d["lastCoinsAddedAt"] = t - 20 * kHour;
             d["maxOfflineCountsSeconds"] = -5;
         },
         43200},
        {"cap no number",
         [](Json& d, double t) {
             d["lastCoinsAddedAt"] = t - 20 * kHour;
             d["maxOfflineCountsSeconds"] = "lots";
         },
         43200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc()["maxOfflineCountsSeconds"] = configuredCap;
        const double t = now();
        c.stored(doc(), t);
        const Json stampBefore = ConfigValue::member(doc(), "lastCoinsAddedAt");
        Resources::coins.set(1000);
        GameScene::getOfflineElements();
        const double paid = Resources::coins.get() - 1000;
        ASSERT_TRUE(std::isfinite(paid));
        if (c.counted) {
            EXPECT_DOUBLE_EQ(paid, kRate * *c.counted);
            EXPECT_EQ(doc()["lastCoinsAddedAt"], t);
            EXPECT_EQ(doc()["coins"], Resources::coins.get());
        } else {
            EXPECT_EQ(paid, 0);
            const Json& stamp = ConfigValue::member(doc(), "lastCoinsAddedAt");
            const bool wasNaN = stampBefore.is_number() && std::isnan(stampBefore.get<double>());
            if (!wasNaN) {
                EXPECT_EQ(stamp, stampBefore);
            }
        }
        // The clock's next full second pays from now on, whatever the stored stamp was.
        game().advanceSeconds(1.05);
        EXPECT_NEAR(doc()["lastCoinsAddedAt"].get<double>(), now(), 1.0);
        PopupManager::instance()->clear(true);
        game().frames(2);
    }
}

TEST_F(OfflineCatchUpTest, TheRichPopupNeedsMoreThanAMinuteAwayAndSomethingEarned) {
    play();
    struct Case {
        const char* name;
        double away;
        double rate;
        bool popup;
    };
    const std::vector<Case> cases = {
        {"away 30 s", 30, kRate, false},
        {"away exactly 60 s", 60, kRate, false},
        {"away 61 s", 61, kRate, true},
        {"away 1 h", kHour, kRate, true},
        {"away 1 h with nothing earning", kHour, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameContext::gCreaturesConfig()[0]["base_income_passive"] = c.rate / 4;
        Resources::recalculateCoinsPerSec();
        const double before = Resources::coins.get();
        awayFor(c.away);
        const double earned = Resources::coins.get() - before;
        EXPECT_DOUBLE_EQ(earned, c.rate * c.away);
        game().advanceSeconds(0.45);
        EXPECT_EQ(popup(RichPopup::ID), nullptr) << "before its 500 ms";
        game().advanceSeconds(0.1);
        ASSERT_EQ(popup(RichPopup::ID) != nullptr, c.popup);
        if (c.popup) {
            auto* amount = game().require("offline_coins_amount").get<engine::TextSprite>();
            ASSERT_NE(amount, nullptr);
            EXPECT_EQ(amount->text(), Helpers::formatNumber(earned));
        }
        PopupManager::instance()->clear(true);
        game().frames(2);
    }
    // An hour at 5 coins a second reads with the thousands suffix.
    EXPECT_EQ(Helpers::formatNumber(kRate * kHour), "18.00k");
}

TEST_F(OfflineCatchUpTest, EggsOfAStayAreLaidUntilTheWorldIsFullAndTheTimerKeepsTheRest) {
    play();
    doc()["eggGotDT"] = Json::array({2});
    awayFor(kHour);
    World* shown = GameScene::currentWorld();
    ASSERT_NE(shown, nullptr);
    // Four creatures leave room for six eggs of the 360 an hour offers at 10 s each.
    const int room = Consts::MAX_WORLD_ELEMENTS - 4;
    EXPECT_EQ(eggsIn(*shown), room);
    EXPECT_EQ(doc()["worlds"][0]["eggs"].size(), static_cast<std::size_t>(room));
    EXPECT_NEAR(doc()["eggGotDT"][0].get<double>(), 2 + kHour - room * GameScene::getEggTimeSec(0), 0.05);
}

TEST_F(OfflineCatchUpTest, TheEggWorldGetsItsEggsWhileNotShownAndWithoutARecord) {
    play();
    doc()["achievementsPacksClaimed"] = 1;
    ASSERT_EQ(doc()["worlds"].size(), 1u);
    awayFor(kHour);
    ASSERT_EQ(doc()["worlds"].size(), 2u);
    EXPECT_EQ(doc()["worlds"][1]["eggs"].size(), static_cast<std::size_t>(Consts::MAX_WORLD_ELEMENTS));
    EXPECT_EQ(eggsIn(*GameScene::currentWorld()), 0) << "world 0 no longer receives eggs";
}

TEST_F(OfflineCatchUpTest, AnEggIntervalThatIsNoTimeNeverHangsTheCatchUp) {
    play();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double interval : {0.0, -5.0, nan, 1e-300}) {
        SCOPED_TRACE(interval);
        boot_->restart();
        play();
        Consts::EGG_TIME_SEC = interval;
        awayFor(kHour);
        const World* shown = GameScene::currentWorld();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(eggsIn(*shown), Consts::MAX_WORLD_ELEMENTS - 4);
        EXPECT_TRUE(std::isfinite(doc()["eggGotDT"][0].get<double>()));
    }
}

TEST_F(OfflineCatchUpTest, SecondsOfAnActiveSuperCreatureAreReplayedAtItsRateAndTheRestPaidPlain) {
    // "multiply_coins" at its second level multiplies by 3, with 100 s of its time to go.
    activeSuperCreature("multiply_coins", 1, 100);
    play();
    SuperCreature* multiply = SuperCreature::get("multiply_coins");
    ASSERT_NE(multiply, nullptr);
    ASSERT_DOUBLE_EQ(multiply->activeSecondsLeft(), 100);
    ASSERT_DOUBLE_EQ(multiply->modifier(), 3);
    const double before = Resources::coins.get();
    awayFor(kHour);
    // Each second at the rate in force at its start: all 100 at three times the rate, the second in
    // which it runs out included, and the rest of the hour at the plain rate.
    EXPECT_DOUBLE_EQ(Resources::coins.get() - before, 3 * kRate * 100 + kRate * (kHour - 100));  // 19000
    EXPECT_DOUBLE_EQ(Resources::coinsPerSec.get(), kRate);
    // Its cooling took the rest of the hour, longer than its cooldown: it is ready again.
    EXPECT_EQ(multiply->status.get(), SuperCreature::STATUS_READY);
    EXPECT_FALSE(GameScene::isSimulate);
}

TEST_F(OfflineCatchUpTest, TheReplaysAutomaticMergesNeverTakeACreatureThatIsMidMerge) {
    // Six creatures of level 0 on the shown world; "auto_merge" at its last level merges every second.
    activeSuperCreature("auto_merge", 3, 60);
    doc()["maxCreatureLevelReached"] = 3;
    play(6);
    const World* before = GameScene::currentWorld();
    awayFor(kHour);
    game().advanceSeconds(3);
    const World& shown = *GameScene::currentWorld();
    EXPECT_EQ(&shown, before);
    // Three pairs start to merge in the replay; none of them is taken again before its merge has ended.
    std::vector<int> live;
    for (auto* e : shown.elements)
        if (auto* c = dynamic_cast<Creature*>(e)) live.push_back(c->level);
    std::sort(live.begin(), live.end());
    EXPECT_EQ(live, (std::vector<int>{1, 1, 1}));
    std::vector<int> stored;
    for (const Json& c : doc()["worlds"][0]["creatures"]) stored.push_back(c["level"].get<int>());
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, live);
}

TEST_F(OfflineCatchUpTest, TheRichPopupWaitsForOpenPopupsAndWorldChanges) {
    play();
    doc()["worlds"].push_back(World::emptyRecord());
    struct Case {
        const char* name;
        std::function<void()> before;      // the state the catch-up finds
        std::function<void()> after;       // what the player does then
        std::optional<double> shownAfter;  // seconds after `after`; none: never
    };
    const std::vector<Case> cases = {
        {"nothing open", [] {}, [] {}, 0.0},
        {"the store open", [] { openPopup("store"); },
         [] {
             if (Popup* p = popup("store")) p->close();
         },
         std::nullopt},
        {"a level-up reward open", [] { openPopup("level_up"); },
         [] {
             if (Popup* p = popup("level_up")) p->close();
         },
         1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        game().frames(30);
        awayFor(kHour);
        game().advanceSeconds(0.6);
        c.after();
        if (!c.shownAfter) {
            game().advanceSeconds(3);
            EXPECT_EQ(popup(RichPopup::ID), nullptr);
        } else {
            // Up to half a second more while the popup in the way closes and the overlay fades.
            if (*c.shownAfter > 0) {
                game().advanceSeconds(*c.shownAfter - 0.1);
                EXPECT_EQ(popup(RichPopup::ID), nullptr);
            }
            game().advanceSeconds(0.6);
            EXPECT_NE(popup(RichPopup::ID), nullptr);
        }
        PopupManager::instance()->clear(true);
        game().frames(30);
    }

    SCOPED_TRACE("a world change");
    GameScene::changeWorld(1);
    GameScene::showRichPopup(1234);
    game().advanceSeconds(0.4 + 0.9);
    EXPECT_EQ(popup(RichPopup::ID), nullptr);
    game().advanceSeconds(0.2);
    ASSERT_NE(popup(RichPopup::ID), nullptr);
    EXPECT_EQ(game().require("offline_coins_amount").get<engine::TextSprite>()->text(),
              Helpers::formatNumber(1234));
}

TEST_F(OfflineCatchUpTest, TheRichPopupsStoreButtonOpensTheCreatureStoreInItsPlace) {
    play();
    game().frames(2);
    GameScene::showRichPopup(1234);
    game().advanceSeconds(1.5);
    ASSERT_NE(popup(RichPopup::ID), nullptr);
    game().setDesignMapping(1);
    const engine::Sprite& button = *game().require("offline_coins_go_to_store").sprite();
    game().tap(button.localToView({button.naturalWidth() / 2, button.naturalHeight() / 2}));
    game().advanceSeconds(0.2);
    EXPECT_EQ(popup("store"), nullptr) << "the press shows first, the store follows";
    game().advanceSeconds(1.5);
    EXPECT_EQ(popup(RichPopup::ID), nullptr);
    EXPECT_NE(popup("store"), nullptr);
}

}  // namespace
}  // namespace plimora
