// The toasts on the booted play scene: one at a time in the order queued, never under a popup or during a
// world change, sent away by a popup that opens, and what a tap on each kind opens.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/Popup.h"
#include "common/PopupManager.h"
#include "engine/Entity.h"
#include "engine/FillSprite.h"
#include "engine/SoundSystem.h"
#include "engine/TextSprite.h"
#include "game/AchievementsController.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/NotificationController.h"
#include "game/Wiki.h"
#include "support/game/GameBoot.h"
#include "support/game/GameBootTest.h"

namespace plimora {
namespace {

using Json = platform::Json;

// Boots the play scene and notes when each toast starts, is fully in and ends. Toasts are
// identified by their text, and the times come from a clock that only run() moves forward, so
// frames must go through run() for the times to be right.
class NotificationControllerTest : public support::GameBootTest {
  protected:
    // Coarse frames: the toasts' times are whole tenths of seconds apart.
    static constexpr float kStep = 0.1f;

    void SetUp() override {
        GameBootTest::SetUp();
        GameContext::services.reportEvent = [this](const std::string& name, const Json& params) {
            // Other events are dropped, so the tests can index the reports by the order of the
            // toasts.
            if (name == "notification") reports.push_back(params);
        };
        doc()["gotFirstEgg"] = true;
        doc()["lastCoinsAddedAt"] = game().wallClock().seconds();
        boot_->startPlayScene();
        game().frames(2);
        game().setDesignMapping(1);
        // The connections are scoped because their functions capture this fixture; they are cut
        // when the list is destroyed.
        connections.emplace_back(NotificationController::started.connect(
            [this](engine::Sprite* toast) { log.emplace_back("started " + textOf(toast), now); }));
        connections.emplace_back(NotificationController::shown.connect([this](engine::Sprite* toast) {
            log.emplace_back("shown " + textOf(toast), now);
            EXPECT_FLOAT_EQ(toast->y.get(), NotificationController::targetY) << "fully in";
        }));
        connections.emplace_back(NotificationController::ended.connect(
            [this](engine::Sprite* toast) { log.emplace_back("ended " + textOf(toast), now); }));
    }

    static std::string textOf(engine::Sprite* toast) {
        // A missing toast, owner or text gives "?" instead of a crash, so a comparison fails with
        // something readable.
        engine::Entity* text =
            toast && toast->owner() ? toast->owner()->findChild("notification_text") : nullptr;
        auto* t = text ? dynamic_cast<engine::TextSprite*>(text->sprite()) : nullptr;
        return t ? t->text() : "?";
    }
    static std::string creatureName(int level) {
        return GameContext::gCreaturesConfig()[static_cast<std::size_t>(level)]["display_name"]
            .get<std::string>();
    }
    // Seconds of coarse frames; `now` counts them from the test's start.
    void run(double seconds) {
        // Rounded because the step is a float slightly above 0.1: 0.5 s divided by it comes out
        // just below 5, and cutting off the fraction would lose a frame.
        const auto n = std::lround(seconds / kStep);
        for (long i = 0; i < n; ++i) {
            game().frames(1, kStep);
            // The clock moves on after the frame, so a signal is logged with the time at which its
            // frame began. Times are therefore exact to one step, which is why the checks allow
            // 0.11 s.
            now += kStep;
        }
    }
    double timeOf(const std::string& entry) const {
        for (const auto& e : log)
            if (e.first == entry) return e.second;
        // Marks the test as failed but lets it go on, and -1 then spoils the time checks that use
        // it.
        ADD_FAILURE() << "no \"" << entry << "\" in the log";
        return -1;
    }
    static Popup& showPopup(const std::string& id) {
        auto entity = engine::Entity::create("popup_" + id);
        entity->emplace<engine::FillSprite>(engine::Color{40, 40, 40, 255}, 200.f, 200.f);
        auto& popup = entity->emplace<Popup>(id);
        // Ownership passes to the manager, but the popup itself does not move, so the reference
        // returned stays valid until the manager drops it.
        PopupManager::instance()->show(std::move(entity));
        return popup;
    }
    void tapToast() {
        engine::Sprite* toast = NotificationController::currentNotification;
        ASSERT_NE(toast, nullptr);
        // The middle of the toast is converted to view coordinates and tapped through the game, so
        // the tap takes the same way as a player's.
        game().tap(toast->localToView({toast->naturalWidth() / 2, toast->naturalHeight() / 2}));
    }
    static void shot(const char* file, support::HeadlessGame& g) {
        // Pictures are written only when the environment names a folder for them; otherwise this
        // does nothing.
        if (const char* dir = std::getenv("PLIMORA_SCREENSHOT_DIR"))
            g.screenshot(std::filesystem::path(dir) / file);
    }
    int played(const char* sound) {
        int n = 0;
        // Counts all requests since the game was booted, so later checks see earlier sounds as
        // well.
        for (const auto& r : game().sound().requests())
            if (r.sound == sound) ++n;
        return n;
    }

    double now = 0;
    std::vector<std::pair<std::string, double>> log;
    std::vector<Json> reports;
    std::vector<core::ScopedConnection> connections;
};

TEST_F(NotificationControllerTest, ToastsQueuedTogetherShowOneAfterTheOtherOldestFirst) {
    for (int level : {1, 2, 3}) NotificationController::showNewCreature(level);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0], (Json{{"action", "appeared"}, {"type", "new_creature"}, {"level", 1}}));
    EXPECT_EQ(NotificationController::currentNotification, nullptr) << "queuing shows nothing itself";

    // Long enough for a poll tick to come, whatever the moment at which the toasts were queued.
    run(1.1);
    ASSERT_NE(NotificationController::currentNotification, nullptr) << "the next poll tick shows it";
    EXPECT_EQ(NotificationController::currentNotification->owner()->parent(), GameScene::notificationsEntity);
    EXPECT_FLOAT_EQ(NotificationController::currentNotification->x.get(),
                    static_cast<float>(Consts::WIDTH_CENTER));
    run(0.5);
    shot("toast_new_creature.png", game());
    // Brings the total to 20.1 s. Three toasts of 5.45 s, each after a wait of up to a second,
    // need at most about 19.4 s.
    run(18.5);

    std::vector<std::string> order;
    for (const auto& e : log)
        if (e.first.rfind("started ", 0) == 0) order.push_back(e.first.substr(8));
    std::vector<std::string> expected;
    for (int level : {1, 2, 3}) {
        std::string text = "NEW VEDORO UNLOCKED:\n" + creatureName(level);
        // The toast shows its whole text in capitals, the creature's name included. The cast is
        // needed because toupper is undefined for negative values of char.
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        expected.push_back(text);
    }
    ASSERT_EQ(order, expected);
    for (std::size_t i = 0; i < 3; ++i) {
        const double start = timeOf("started " + expected[i]);
        // Half a second to slide in, and 5.45 s from the start until the toast is removed.
        EXPECT_NEAR(timeOf("shown " + expected[i]) - start, 0.5, 0.11);
        EXPECT_NEAR(timeOf("ended " + expected[i]) - start, 5.45, 0.11);
        if (i > 0) {
            const double gap = start - timeOf("ended " + expected[i - 1]);
            EXPECT_GE(gap, 0) << "never two at once";
            EXPECT_LE(gap, 1.11) << "the first poll tick after the previous one went";
        }
    }
    EXPECT_EQ(GameScene::notificationsEntity->childCount(), 0u) << "every toast removed";
    EXPECT_FALSE(NotificationController::isAnimating);
}

TEST_F(NotificationControllerTest, AToastWaitsForThePopupsAndAnOpeningPopupSendsItAwayInASecond) {
    Popup& store = showPopup("store");
    run(0.5);
    NotificationController::showNewCreature(1);
    // Two seconds cover at least one poll tick. The flag then says that a toast has been taken up,
    // not that it can be seen.
    run(2);
    EXPECT_TRUE(NotificationController::isAnimating) << "requested by the poll";
    EXPECT_EQ(NotificationController::currentNotification, nullptr) << "but off the screen under a popup";
    store.close();
    double closedAt = -1;
    // Closing only begins with the call above; the signal comes during the frames that follow, so
    // connecting here is early enough.
    core::ScopedConnection watch = PopupManager::closed.connect([&](Popup*) { closedAt = now; });
    run(0.5);
    ASSERT_GE(closedAt, 0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NEAR(log[0].second, closedAt, 0.11) << "slides in as the last popup closes, not at a tick";

    run(1);
    ASSERT_NE(NotificationController::currentNotification, nullptr);
    showPopup("sound");
    const double openedAt = now;
    run(0.9);
    EXPECT_NE(NotificationController::currentNotification, nullptr) << "still sliding out";
    run(0.2);
    EXPECT_EQ(NotificationController::currentNotification, nullptr) << "gone a second after the popup opened";
    EXPECT_NEAR(log.back().second - openedAt, 1.0, 0.11);

    // A popup opening in the final pause, with the toast already down, still costs it a second.
    PopupManager::instance()->clear(true);
    run(0.2);
    // Cleared so that the two entries awaited below are the start and the arrival of the second
    // toast.
    log.clear();
    NotificationController::showNewCreature(2);
    // Goes one frame at a time, for 3 s at most, so that the next wait is counted from the moment
    // the toast is fully in.
    for (int i = 0; i < 30 && log.size() < 2; ++i) run(kStep);
    ASSERT_EQ(log.size(), 2u) << "started and shown";
    // The toast stands for 4 s and slides out in 0.75 s. With the 0.5 s of sliding in that makes
    // 5.25 s, which leaves a pause of 0.2 s before the end at 5.45 s, and the extra step lands
    // inside it.
    run(4 + 0.75 + 0.1);
    EXPECT_FLOAT_EQ(NotificationController::currentNotification->y.get(), NotificationController::startY)
        << "down, in the pause";
    showPopup("sound");
    run(0.9);
    EXPECT_NE(NotificationController::currentNotification, nullptr);
    run(0.2);
    EXPECT_EQ(NotificationController::currentNotification, nullptr);
}

TEST_F(NotificationControllerTest, AToastRequestedDuringAWorldChangeStartsWhenItEnds) {
    GameScene::isWorldChanging = true;
    NotificationController::showNewCreature(1);
    // Several poll ticks pass, and none of them may start the toast.
    run(3);
    EXPECT_TRUE(log.empty());
    // The change ends with a popup open: it waits for that popup as well.
    Popup& popup = showPopup("store");
    // The flag falls before the signal goes out, so that those who hear the signal find the change
    // already over.
    GameScene::isWorldChanging = false;
    GameScene::worldChanged.emit(0, 1);
    run(1);
    EXPECT_TRUE(log.empty());
    popup.close();
    run(0.5);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(NotificationControllerTest, ANewCreatureToastOpensTheEncyclopediaAtItsLevelOnItsFirstTapOnly) {
    doc()["maxCreatureLevelReached"] = 4;
    NotificationController::showNewCreature(4);
    // Up to a second for the poll tick and half a second for sliding in, so the toast stands still
    // when it is tapped.
    run(1.7);
    // Drops the "appeared" report, so that only the taps are counted from here on.
    reports.clear();
    tapToast();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (Json{{"action", "clicked"}, {"type", "new_creature"}, {"level", 4}}));
    ASSERT_NE(GameScene::wiki(), nullptr);
    EXPECT_EQ(GameScene::wiki()->currentCreatureIndex(), 4);
    run(0.5);
    ASSERT_EQ(PopupManager::current().size(), 1u);
    EXPECT_EQ(PopupManager::current()[0]->id, "wiki");
    // The toast is still sliding out under the popup; a second tap there counts no more.
    PopupManager::instance()->clear(true);
    run(0.1);
    // The toast may be gone by now. Either way the count of reports must stay at one.
    if (NotificationController::currentNotification) tapToast();
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(NotificationControllerTest, AchievementToastsSoundWhenTheySlideInAndATapOpensTheAchievements) {
    NotificationController::showAchievement("merge_10");
    NotificationController::showNewAchievements("hatch_5");
    EXPECT_EQ(
        reports[0],
        (Json{{"action", "appeared"}, {"type", "achievement_unlocked"}, {"achievement_id", "merge_10"}}));
    EXPECT_EQ(reports[1], (Json{{"action", "appeared"}, {"type", "achievement_available"}}));
    EXPECT_EQ(played("achievement_unlocked"), 0) << "not when queued";
    run(1.1);
    EXPECT_EQ(played("achievement_unlocked"), 1) << "when it starts to slide in";
    EXPECT_EQ(textOf(NotificationController::currentNotification), "ACHIEVEMENT\nUNLOCKED");
    reports.clear();
    tapToast();
    EXPECT_EQ(reports,
              (std::vector<Json>{Json{
                  {"action", "clicked"}, {"type", "achievement_unlocked"}, {"achievement_id", "merge_10"}}}));
    run(0.5);
    ASSERT_EQ(PopupManager::current().size(), 1u);
    EXPECT_EQ(PopupManager::current()[0]->id, "achievements");
    // The next toast waits for the popup to close.
    PopupManager::instance()->clear(true);
    // Enough for the tapped toast to finish leaving and for a poll tick to bring up the one queued
    // behind it.
    run(6);
    EXPECT_EQ(textOf(NotificationController::currentNotification), "NEW ACHIEVEMENTS\nARE AVAILABLE!");
    reports.clear();
    tapToast();
    EXPECT_EQ(reports, (std::vector<Json>{Json{{"action", "clicked"}, {"type", "achievement_available"}}}));
    run(0.5);
    ASSERT_EQ(PopupManager::current().size(), 1u);
    EXPECT_EQ(PopupManager::current()[0]->id, "achievements");
    EXPECT_EQ(played("achievement_unlocked"), 1) << "only the reached one sounds";
}

TEST_F(NotificationControllerTest, AnAchievementReachedInPlayRaisesItsToastWhoseTapOpensTheAchievements) {
    ASSERT_NE(GameScene::achievementsController(), nullptr);
    doc()["mergeCount"] = 45;  // the second merge achievement's target
    // Leaves time for the achievement to be noticed in the document and then for a poll tick to
    // show its toast.
    run(2.1);
    ASSERT_NE(NotificationController::currentNotification, nullptr);
    EXPECT_EQ(textOf(NotificationController::currentNotification), "ACHIEVEMENT\nUNLOCKED");
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports[0]["type"], "achievement_unlocked");
    tapToast();
    run(0.5);
    ASSERT_FALSE(PopupManager::current().empty());
    EXPECT_EQ(PopupManager::current().back()->id, "achievements");
}

TEST_F(NotificationControllerTest, ACreaturePictureIsLeftOutWhileItsWorldPackIsNotLoaded) {
    const int level = 7;
    const int world = NotificationController::worldOfLevel(level);
    ASSERT_EQ(world, 1);
    // The pack is taken away for the first toast only and put back before the second is queued, so
    // the two differ in nothing else.
    auto kept = GameContext::worlds[1];
    GameContext::worlds[1] = nullptr;
    NotificationController::showNewCreature(level);
    GameContext::worlds[1] = kept;
    NotificationController::showNewCreature(level);
    ASSERT_EQ(NotificationController::notifications.size(), 2u);
    // New toasts go to the front of the list, so index 1 is the one queued first, without the
    // pack. Putting the pack back does not add the picture afterwards, because it is decided when
    // the toast is made.
    EXPECT_EQ(NotificationController::notifications[1]->findChild("notification_creature"), nullptr);
    EXPECT_NE(NotificationController::notifications[0]->findChild("notification_creature"), nullptr);
    EXPECT_NE(NotificationController::notifications[1]->findChild("notification_pedia"), nullptr);
}

TEST_F(NotificationControllerTest, LevelsFindTheFirstWorldThatReachesThem) {
    // Level 5 is still in world 0 and level 6 is the first of world 1. Level 500 is beyond the
    // last world and falls back to 0.
    const struct { int level, world; } cases[] = {{0, 0}, {5, 0}, {6, 1}, {71, 11}, {500, 0}};
    for (const auto& c : cases) EXPECT_EQ(NotificationController::worldOfLevel(c.level), c.world) << c.level;
}

}  // namespace
}  // namespace plimora
