/*
 * Drives the static StoreAppGames interface against simulated game services and a clock that the
 * tests move by hand. The fixture writes each signal into one list of texts, so a test checks
 * which answers came, in what order and how often by taking that list after each step of time.
 * Services have to be handed over before init, and what the simulated service should answer is set
 * before the call it concerns. Since the interface is static, its state is reset after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Log.h"
#include "game/StoreAppGames.h"
#include "support/ServicesAndTimers.h"

namespace plimora {
namespace {

using namespace std::chrono_literals;
using platform::Answer;

// Short enough to step over, yet longer than the 1 s steps in which ordinary answers arrive.
constexpr auto kTimeout = 3s;

class StoreAppGamesTest : public ::testing::Test {
  protected:
    // Listeners are connected before init, so an answer given inside a call is heard too.
    void SetUp() override { listen(); }
    void TearDown() override { StoreAppGames::reset(); }

    platform::SimulatedGameServices& games() { return phone.run.services().gameServices(); }
    // Kept out of SetUp because some tests change the service's behaviour first, such as switching
    // its support off, which init has to see.
    void init() {
        StoreAppGames::useServices(games(), phone.timers, kTimeout);
        StoreAppGames::init();
    }
    void listen() {
        connections.emplace_back(StoreAppGames::signedIn.connect(
            [this](bool ok) { heard.push_back(std::string("signedIn ") + (ok ? "true" : "false")); }));
        connections.emplace_back(StoreAppGames::unlockedAchievement.connect(
            [this](bool ok) { heard.push_back(std::string("unlocked ") + (ok ? "true" : "false")); }));
        connections.emplace_back(StoreAppGames::revealedAchievement.connect(
            [this](bool ok) { heard.push_back(std::string("revealed ") + (ok ? "true" : "false")); }));
    }
    // Hands over what was heard and leaves the list empty, so each check covers only the time
    // since the last one.
    std::vector<std::string> take() { return std::exchange(heard, {}); }

    // Declared before the phone, which is built from its path and destroyed ahead of it.
    support::TempDir dir;
    support::ServicesAndTimers phone{dir.path()};
    std::vector<std::string> heard;
    // Declared last and so destroyed first, while the list that the listeners write to still
    // exists.
    std::vector<core::ScopedConnection> connections;
};

TEST_F(StoreAppGamesTest, SignedInPlayerHasAnIdAndAchievementsReachTheStore) {
    init();
    EXPECT_FALSE(StoreAppGames::isSignedIn());
    EXPECT_EQ(StoreAppGames::getPlayerId(), std::nullopt);
    StoreAppGames::signIn();
    StoreAppGames::signIn();  // joins the waiting sign-in
    EXPECT_TRUE(take().empty()) << "the answer comes later";
    phone.advance(1s);
    // One entry for two calls: the second call did not start a sign-in of its own.
    EXPECT_EQ(take(), std::vector<std::string>{"signedIn true"});
    EXPECT_EQ(StoreAppGames::getPlayerId(), "100000000000000000001");
    EXPECT_EQ(StoreAppGames::getPlayerName(), "Desk Player");

    StoreAppGames::revealAchievement("ach_merge_10");
    StoreAppGames::unlockAchievement("ach_merge_10");
    // Changed while the first unlock is still waiting. That one is nevertheless answered true
    // below, so an answer is settled when the call is made and not when it arrives.
    games().behaviour().unlock.answer = Answer::Fail;
    StoreAppGames::unlockAchievement("ach_hatch_5");
    phone.advance(1s);
    EXPECT_EQ(take(), (std::vector<std::string>{"revealed true", "unlocked true", "unlocked false"}));
    // The refused achievement is not among the unlocked ones.
    EXPECT_EQ(games().unlocked(), std::set<std::string>{"ach_merge_10"});
    EXPECT_EQ(games().revealed(), std::set<std::string>{"ach_merge_10"});
    phone.advance(kTimeout * 2);
    EXPECT_TRUE(take().empty()) << "the time-out of an answered sign-in does nothing";
}

TEST_F(StoreAppGamesTest, RefusedSignInAnswersFalseAndCallsWhileSignedOutAreDropped) {
    init();
    games().behaviour().signIn.answer = Answer::Fail;
    StoreAppGames::signIn();
    phone.advance(1s);
    EXPECT_EQ(take(), std::vector<std::string>{"signedIn false"});
    // Dropped without a signal, as the list taken after the next sign-in holds only that sign-in's
    // answer.
    StoreAppGames::unlockAchievement("ach_merge_10");
    StoreAppGames::revealAchievement("ach_merge_10");
    EXPECT_EQ(StoreAppGames::getPlayerName(), std::nullopt);

    games().behaviour().signIn.answer = Answer::Ok;
    StoreAppGames::signIn();
    phone.advance(1s);
    EXPECT_EQ(take(), std::vector<std::string>{"signedIn true"});
    // Counts the calls that reached the service, which tells a dropped call from one that was sent
    // and failed.
    EXPECT_EQ(games().calls().count("unlockAchievement"), 0u) << "nothing was kept for the later sign-in";
    EXPECT_EQ(games().calls().count("revealAchievement"), 0u);

    games().signOut();
    phone.advance(100ms);
    EXPECT_TRUE(take().empty()) << "a sign-out is not signalled";
    EXPECT_FALSE(StoreAppGames::isSignedIn());
}

TEST_F(StoreAppGamesTest, WithoutTheServiceSignInAnswersFalseDuringTheCall) {
    games().behaviour().supported = false;
    init();
    // Without support init makes no instance, and the static calls below must cope with that.
    EXPECT_EQ(StoreAppGames::instance, nullptr);
    bool answered = false;
    StoreAppGames::signInThen([&answered](bool ok) {
        EXPECT_FALSE(ok);
        answered = true;
    });
    EXPECT_TRUE(answered) << "a listener connected before the call hears the answer given inside it";
    EXPECT_EQ(take(), std::vector<std::string>{"signedIn false"});
    EXPECT_FALSE(StoreAppGames::isSignedIn());
    EXPECT_EQ(StoreAppGames::getPlayerId(), std::nullopt);
    StoreAppGames::unlockAchievement("ach_merge_10");
    phone.advance(1s);
    EXPECT_TRUE(take().empty());
    // The refusal came from StoreAppGames itself; the service was never asked.
    EXPECT_EQ(games().calls().count("signIn"), 0u);
}

TEST_F(StoreAppGamesTest, ASignInThatNeverOrLateAnswersEndsOnceAtTheTimeOut) {
    init();
    core::LogCapture log;
    games().behaviour().signIn.answer = Answer::Never;
    StoreAppGames::signIn();
    // Stops at 2.99 s, just short of the limit; the next step reaches 3.01 s.
    phone.advance(kTimeout - 10ms);
    EXPECT_TRUE(take().empty());
    phone.advance(20ms);
    EXPECT_EQ(take(), std::vector<std::string>{"signedIn false"});
    EXPECT_TRUE(log.contains("no sign-in answer", core::LogLevel::Warning));
    // Goes well past a second time-out to show that the wait is not started again.
    phone.advance(kTimeout * 2);
    EXPECT_TRUE(take().empty());

    // A service that answers after the time-out: the wait ended as signed out; the late success
    // only shows in the service's state.
    phone.run.restart();
    // The reset also drops the connected listeners, hence the new call of listen. Were the old
    // ones still there, each answer would be listed twice.
    StoreAppGames::reset();
    listen();
    // The answer is due at 5 s. The first step below ends at 3.01 s, after the time-out, and the
    // second at 6.01 s, after the answer.
    phone.run.services().gameServices().behaviour().signIn = {Answer::Ok, kTimeout + 2s};
    init();
    StoreAppGames::signIn();
    phone.advance(kTimeout + 10ms);
    EXPECT_EQ(take(), std::vector<std::string>{"signedIn false"});
    phone.advance(3s);
    EXPECT_TRUE(take().empty()) << "one sign-in ends once";
    // This reads the service's own state, so it can turn true although the sign-in was signalled
    // as failed.
    EXPECT_TRUE(StoreAppGames::isSignedIn());
    EXPECT_EQ(StoreAppGames::getPlayerId(), "100000000000000000001");
}

}  // namespace
}  // namespace plimora
