// The achievement registry on the booted core: stored statuses, polling once a second of play only while
// active and activated, the order of announcements, and failing every open record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "game/Achievement.h"
#include "game/AchievementManager.h"
#include "game/GameContext.h"
#include "support/HeadlessGame.h"

namespace plimora {
namespace {

using Json = platform::Json;

// Each test gets a headless game, an empty game state and its own manager. The manager starts
// outside the tree, so nothing is polled until a test calls activate(). Tests steer the records
// through `count` and read `checks` to see whether a poll took place.
class AchievementManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Log output is dropped during a test; the old sink is kept so that TearDown() can put it
        // back.
        previous_ = core::Log::setSink([](core::LogLevel, std::string_view) {});
        GameContext::gameState = Json::object();
        manager_ = &AchievementManager::createUnattached();
    }
    void TearDown() override {
        // The sink goes back last, so that whatever the steps before it log stays silent too.
        AchievementManager::reset();
        GameContext::gameState = nullptr;
        core::Log::setSink(previous_);
    }

    AchievementManager& manager() { return *manager_; }
    support::HeadlessGame& game() { return game_; }
    Json& doc() { return GameContext::gameState; }

    // A record whose check answers `count` and counts its calls.
    std::unique_ptr<Achievement> record(const std::string& id, double target, bool active = true,
                                        const std::string& category = "pack0") {
        // The check captures `this` and reads `count` at call time, so a test can change the
        // answer of a record it has already made. For the same reason a record must not be polled
        // once the fixture is gone.
        return AchievementManager::create(
            id, target,
            [this] {
                ++checks;
                return count;
            },
            active, category);
    }
    std::string stored(const std::string& id) {
        // contains() comes first because `all` is const and cannot gain a missing key. An entry
        // that is not a string reads the same as a missing one, which the "no text" row below
        // relies on.
        const Json& all = doc()["achievements"];
        return all.contains(id) && all[id].is_string() ? all[id].get<std::string>() : "<none>";
    }

    double count = 0;
    int checks = 0;

  private:
    support::HeadlessGame game_;
    AchievementManager* manager_ = nullptr;
    core::Log::Sink previous_;
};

TEST_F(AchievementManagerTest, TheStoredStatusDecidesANewRecord) {
    struct Case {
        const char* name;
        Json stored;  // null: no entry
        bool active;
        AchievementStatus status;
        double progress;
        const char* storedAfter;
        bool callsCheck;
    };
    count = 25;  // above the target: capped
    // With a target of 10, the new active record caps 25 to a progress of 10. The achieved and
    // claimed rows report the full 10 without calling the check, and the failed ones report 0. An
    // unknown text counts as hidden and stays in the document unchanged; a number counts as hidden
    // too and is not replaced by a status text.
    const Case cases[] = {
        {"new hidden", nullptr, false, AchievementStatus::hidden, 0, "hidden", false},
        {"new active", nullptr, true, AchievementStatus::active, 10, "active", true},
        {"hidden", "hidden", true, AchievementStatus::hidden, 0, "hidden", false},
        {"achieved", "achieved", false, AchievementStatus::achieved, 10, "achieved", false},
        {"claimed", "claimed", false, AchievementStatus::claimed, 10, "claimed", false},
        {"failed", "failed", true, AchievementStatus::failed, 0, "failed", false},
        {"failedClaimed", "failedClaimed", true, AchievementStatus::failedClaimed, 0, "failedClaimed", false},
        {"unknown text", "done", true, AchievementStatus::hidden, 0, "done", false},
        {"no text", 3, true, AchievementStatus::hidden, 0, "<none>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one document, so each needs an id of its own.
        const std::string id = std::string("a_") + c.name;
        if (!c.stored.is_null()) doc()["achievements"][id] = c.stored;
        checks = 0;
        auto r = record(id, 10, c.active);
        EXPECT_EQ(r->status(), c.status);
        EXPECT_EQ(r->progress(), c.progress);
        EXPECT_EQ(checks > 0, c.callsCheck);
        EXPECT_EQ(stored(id), c.storedAfter);
    }
}

TEST_F(AchievementManagerTest, AMissingOrBrokenAchievementsObjectStartsEmpty) {
    doc().erase("achievements");
    // The argument is evaluated first: making "y" recreates the object and stores its status. The
    // save under the unknown id "x" must then add no entry.
    AchievementManager::saveAchievementData("x", *record("y", 1, false));  // creates "y" only
    EXPECT_EQ(doc()["achievements"], (Json{{"y", "hidden"}}));
    doc()["achievements"] = "broken";
    auto r = record("z", 1, true);
    EXPECT_EQ(doc()["achievements"], (Json{{"z", "active"}}));
}

TEST_F(AchievementManagerTest, AnActiveRecordPollsOnceASecondOfPlayOnlyOnceActivated) {
    count = 3;
    Achievement& r = manager().register_(record("merge", 3));
    std::vector<std::string> achieved;
    manager().achieved.connect([&](Achievement* a) { achieved.push_back(a->id); });
    EXPECT_EQ(r.progress(), 3);  // reached from the start, achieved only at a poll

    // Making an active record already calls the check, so the count starts again here.
    checks = 0;
    game().advanceSeconds(3);
    EXPECT_EQ(checks, 0) << "no poll outside the tree";
    EXPECT_EQ(r.status(), AchievementStatus::active);

    int activations = 0;
    manager().managerActivated.connect([&] { ++activations; });
    manager().activate();
    manager().activate();
    EXPECT_EQ(activations, 1);

    // At 60 frames a second, 54 frames stay short of the one-second poll; 7 more reach 61 frames,
    // about 1.017 s, so the poll is due by then with a frame to spare.
    game().frames(54);  // 0.9 s
    EXPECT_EQ(checks, 0);
    EXPECT_TRUE(achieved.empty());
    game().frames(7);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(achieved, std::vector<std::string>{"merge"});
    EXPECT_EQ(r.status(), AchievementStatus::achieved);
    EXPECT_EQ(stored("merge"), "achieved");

    game().advanceSeconds(3);
    EXPECT_EQ(checks, 1) << "an achieved record polls no more";
    EXPECT_EQ(achieved.size(), 1U);
}

TEST_F(AchievementManagerTest, ProgressFollowsTheCheckBothWaysAndNeverPassesTheTarget) {
    manager().activate();
    Achievement& r = manager().register_(record("coins", 100));
    std::vector<double> updates;
    r.updated.connect([&](double progress, double) { updates.push_back(progress); });
    // Each round lasts a little over a second, enough for one poll. The repeated 40 brings no
    // update, 10 shows that progress may fall, and 250 is cut to the target of 100.
    for (double c : {40.0, 40.0, 10.0, 250.0}) {
        count = c;
        game().advanceSeconds(1.02);
    }
    EXPECT_EQ(updates, (std::vector<double>{40, 10, 100}));
    EXPECT_EQ(r.status(), AchievementStatus::achieved);
    EXPECT_EQ(r.progress(), 100);
}

TEST_F(AchievementManagerTest, AClaimMadeDuringTheAchievedAnnouncementIsAnnouncedAfterIt) {
    manager().activate();
    count = 1;
    Achievement& r = manager().register_(record("egg", 1));
    std::vector<std::string> log;
    manager().achieved.connect([&](Achievement*) { log.push_back("manager achieved " + stored("egg")); });
    manager().claimed.connect([&](Achievement*) { log.emplace_back("manager claimed"); });
    r.changedStatus.connect([&](AchievementStatus s, Achievement* a) {
        log.push_back(std::string("record ") + std::string(statusText(s)));
        if (s == AchievementStatus::achieved) a->claim();
    });
    game().advanceSeconds(1.02);
    // The manager speaks before the record, and at that moment the document still says active. The
    // claim is made inside the record's achieved signal, so the stored text checked last shows
    // that saving achieved does not overwrite the later claimed.
    EXPECT_EQ(log, (std::vector<std::string>{"manager achieved active", "record achieved", "manager claimed",
                                             "record claimed"}));
    EXPECT_EQ(stored("egg"), "claimed");
}

TEST_F(AchievementManagerTest, SettingTheSameStatusAnnouncesAndWritesItAgain) {
    Achievement& r = manager().register_(record("same", 5, true));
    int actives = 0;
    manager().active.connect([&](Achievement*) { ++actives; });
    // Changed behind the record's back, so that the stored text shows whether setting an equal
    // status writes again.
    doc()["achievements"]["same"] = "hidden";
    r.set_status(AchievementStatus::active);
    EXPECT_EQ(actives, 1);
    EXPECT_EQ(stored("same"), "active");
}

TEST_F(AchievementManagerTest, ClaimMovesOnlyAchievedAndFailedRecords) {
    const std::pair<AchievementStatus, AchievementStatus> cases[] = {
        {AchievementStatus::hidden, AchievementStatus::hidden},
        {AchievementStatus::active, AchievementStatus::active},
        {AchievementStatus::achieved, AchievementStatus::claimed},
        {AchievementStatus::claimed, AchievementStatus::claimed},
        {AchievementStatus::failed, AchievementStatus::failedClaimed},
        {AchievementStatus::failedClaimed, AchievementStatus::failedClaimed},
    };
    for (const auto& [before, after] : cases) {
        // Built directly with its starting status, so neither the manager nor a stored entry takes
        // part.
        Achievement r("c", 1, before, [] { return 0.0; });
        r.claim();
        EXPECT_EQ(r.status(), after) << statusText(before);
    }
}

TEST_F(AchievementManagerTest, FailAllFailsTheActiveRecordsOfEveryPackAndNothingElse) {
    manager().activate();
    // Seeded before the records are made, because a record takes its stored status on creation;
    // this makes p0a achieved and p0c claimed although both ask to be active.
    doc()["achievements"] = {{"p0a", "achieved"}, {"p0c", "claimed"}};
    Achievement& p0a = manager().register_(record("p0a", 5, true, "pack0"));
    Achievement& p0b = manager().register_(record("p0b", 5, true, "pack0"));
    Achievement& p0c = manager().register_(record("p0c", 5, true, "pack0"));
    Achievement& p1a = manager().register_(record("p1a", 5, true, "pack1"));
    Achievement& p1h = manager().register_(record("p1h", 5, false, "pack1"));
    // Counted across both packs: p0b and p1a. getAll() includes hidden records, so pack1 yields
    // p1a and p1h.
    EXPECT_EQ(manager().getActive().size(), 2U);
    EXPECT_EQ(manager().getAll("pack1").size(), 2U);
    AchievementManager::failAll();
    EXPECT_EQ(p0a.status(), AchievementStatus::achieved);
    EXPECT_EQ(p0b.status(), AchievementStatus::failed);
    EXPECT_EQ(p0c.status(), AchievementStatus::claimed);
    EXPECT_EQ(p1a.status(), AchievementStatus::failed);
    EXPECT_EQ(p1h.status(), AchievementStatus::hidden);
    EXPECT_EQ(stored("p1a"), "failed");
    EXPECT_TRUE(manager().getActive().empty());
    checks = 0;
    game().advanceSeconds(2);
    EXPECT_EQ(checks, 0) << "failed records poll no more";
    EXPECT_EQ(manager().get("p1h"), &p1h);
    EXPECT_EQ(manager().get("nope"), nullptr);
}

}  // namespace
}  // namespace plimora
