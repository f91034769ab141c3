// The load stopwatch: intervals by name on the monotonic clock, reported once each in seconds with fraction,
// untouched by moves of the calendar clock.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "core/ManualMonotonicClock.h"
#include "core/ManualWallClock.h"
#include "engine/Engine.h"
#include "game/LoadIntervalManager.h"

namespace plimora {
namespace {

using namespace std::chrono_literals;

// Runs the static stopwatch on an engine whose two clocks move only when a test moves them. The
// reports are gathered in the order in which the intervals end.
class LoadIntervalManagerTest : public ::testing::Test {
  protected:
    LoadIntervalManagerTest() {
        auto wall = std::make_unique<core::ManualWallClock>(1'700'000'000.0);
        auto monotonic = std::make_unique<core::ManualMonotonicClock>();
        // The plain pointers are taken before the clocks are moved into the engine, since the
        // moved-from owners are null afterwards. They stay usable for as long as the engine lives.
        wall_ = wall.get();
        monotonic_ = monotonic.get();
        engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{
            .wallClock = std::move(wall), .monotonicClock = std::move(monotonic), .seed = 1});
    }
    void SetUp() override {
        // The manager is static, so whatever an earlier test left running is cleared before this
        // test's function is set.
        LoadIntervalManager::reset();
        LoadIntervalManager::setCompleteFunction(
            [this](const std::string& name, double seconds) { reports_.emplace_back(name, seconds); });
    }
    // The function set above captures this fixture, so the manager is reset before the fixture
    // goes away.
    void TearDown() override { LoadIntervalManager::reset(); }

    // Real time passes; the device's calendar clock may do anything meanwhile.
    void pass(core::Milliseconds by) { monotonic_->advance(by); }

    core::ManualWallClock* wall_ = nullptr;
    core::ManualMonotonicClock* monotonic_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::pair<std::string, double>> reports_;
};

using Reports = std::vector<std::pair<std::string, double>>;

TEST_F(LoadIntervalManagerTest, TheStartUpsIntervalsOverlapAndEachIsReportedOnceInSeconds) {
    // "Essentials" spans all the others: 250 + 1250 + 500 + 125 + 2000 + 5 = 4130 ms, reported as
    // 4.13. It starts first but ends last, so it stands last in the list.
    LoadIntervalManager::start("Essentials");
    pass(250ms);
    LoadIntervalManager::start("Config");
    pass(1250ms);
    LoadIntervalManager::end("Config");
    LoadIntervalManager::start("Bootstrap");
    pass(500ms);
    LoadIntervalManager::end("Bootstrap");
    LoadIntervalManager::start("Fonts");
    pass(125ms);
    LoadIntervalManager::end("Fonts");
    LoadIntervalManager::start("Main assets");
    pass(2000ms);
    LoadIntervalManager::end("Main assets");
    pass(5ms);
    LoadIntervalManager::end("Essentials");
    // The seconds are compared as exact doubles, so a length put together from parts that were
    // each rounded could fail here.
    EXPECT_EQ(reports_, (Reports{{"Config", 1.25},
                                 {"Bootstrap", 0.5},
                                 {"Fonts", 0.125},
                                 {"Main assets", 2.0},
                                 {"Essentials", 4.13}}));
    EXPECT_TRUE(LoadIntervalManager::intervals().empty());
}

TEST_F(LoadIntervalManagerTest, StartingARunningNameReportsItAndBeginsAgain) {
    LoadIntervalManager::start("Fonts");
    pass(300ms);
    // The second start closes the running interval at 0.3 s and measures from zero again, so the
    // end after another 700 ms reports 0.7 and not 1.0.
    LoadIntervalManager::start("Fonts");
    EXPECT_EQ(reports_, (Reports{{"Fonts", 0.3}}));
    EXPECT_TRUE(LoadIntervalManager::isRunning("Fonts"));
    pass(700ms);
    LoadIntervalManager::end("Fonts");
    EXPECT_EQ(reports_, (Reports{{"Fonts", 0.3}, {"Fonts", 0.7}}));
}

TEST_F(LoadIntervalManagerTest, NamesThatAreNotRunningAreIgnored) {
    LoadIntervalManager::end("Bootstrap");  // never started
    LoadIntervalManager::start("Bootstrap");
    pass(40ms);
    LoadIntervalManager::end("Bootstrap");
    LoadIntervalManager::end("Bootstrap");  // ended already
    EXPECT_EQ(reports_, (Reports{{"Bootstrap", 0.04}}));
    // An interval that never ends stays running and is never reported.
    LoadIntervalManager::start("world_11");
    pass(10s);
    // The one report is that of "Bootstrap"; ten seconds of a running interval add none.
    EXPECT_EQ(reports_.size(), 1u);
    EXPECT_TRUE(LoadIntervalManager::isRunning("world_11"));
}

TEST_F(LoadIntervalManagerTest, TheCalendarClockMovingDuringALoadChangesNoLength) {
    struct Case {
        const char* move;
        double wallBy;  // seconds the device's clock jumps while the interval runs
    };
    for (const Case c :
         {Case{"set back an hour", -3600}, Case{"set forward a day", 86400}, Case{"still", 0}}) {
        SCOPED_TRACE(c.move);
        // The reports add up across the cases, so they are cleared for each one.
        reports_.clear();
        LoadIntervalManager::start("Config");
        pass(600ms);
        // The jump falls between the two passes, whose sum is 600 + 150 = 750 ms in every case.
        // Measured on the calendar clock, the first case would give -3599.25 s.
        wall_->set(wall_->seconds() + c.wallBy);
        pass(150ms);
        LoadIntervalManager::end("Config");
        EXPECT_EQ(reports_, (Reports{{"Config", 0.75}}));
    }
}

TEST_F(LoadIntervalManagerTest, IntervalsEndedWithoutAFunctionAreDroppedAndTheLatestFunctionWins) {
    // A null function is allowed: "Config" then ends silently and is forgotten, not kept for a
    // function set later.
    LoadIntervalManager::setCompleteFunction(nullptr);
    LoadIntervalManager::start("Essentials");
    LoadIntervalManager::start("Config");
    pass(100ms);
    LoadIntervalManager::end("Config");
    EXPECT_FALSE(LoadIntervalManager::isRunning("Config"));
    std::vector<std::string> second;
    LoadIntervalManager::setCompleteFunction(
        [this](const std::string& name, double seconds) { reports_.emplace_back(name, seconds); });
    // This replaces the function set just before it. "Essentials" began when there was no function
    // at all, yet it is reported, because the function that counts is the one in place when the
    // interval ends.
    LoadIntervalManager::setCompleteFunction(
        [&](const std::string& name, double) { second.push_back(name); });
    LoadIntervalManager::end("Essentials");
    EXPECT_TRUE(reports_.empty());
    EXPECT_EQ(second, (std::vector<std::string>{"Essentials"}));
}

TEST_F(LoadIntervalManagerTest, TheFunctionMayStartTheNameItIsToldAbout) {
    // A report that starts the next phase under the same name must not end it again.
    LoadIntervalManager::setCompleteFunction([this](const std::string& name, double seconds) {
        reports_.emplace_back(name, seconds);
        // Only the first report starts the name again, so the second end really finishes it. The
        // manager must drop the old interval before it calls the function, or it would remove the
        // one just begun.
        if (reports_.size() == 1) LoadIntervalManager::start(name);
    });
    LoadIntervalManager::start("Main assets");
    pass(200ms);
    LoadIntervalManager::end("Main assets");
    EXPECT_TRUE(LoadIntervalManager::isRunning("Main assets"));
    // The new interval began inside the report, so its length is 0.3 s and not the 0.5 s since the
    // first start.
    pass(300ms);
    LoadIntervalManager::end("Main assets");
    EXPECT_EQ(reports_, (Reports{{"Main assets", 0.2}, {"Main assets", 0.3}}));
}

}  // namespace
}  // namespace plimora
