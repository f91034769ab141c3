/*
 * Tests the ad shown at start-up, from request and ready event to the show and the wait, whose
 * continuation must run once whether the ad closes, fails or never ends. The fixture points the
 * static ad code at a simulated native extension and moves time with phone.advance. Two counters
 * carry the checks: finished counts announced ends, wentOn counts continuations.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "additions/CrossPromotionAd.h"
#include "core/Log.h"
#include "game/ServiceWrappers.h"
#include "liveops/RVLBrambixAds.h"
#include "liveops/RVLDevice.h"
#include "liveops/RaveloNE.h"
#include "support/ServicesAndTimers.h"

namespace plimora {
namespace {

using namespace std::chrono_literals;
using platform::Answer;
using platform::CrossPromoDisplay;

// Longer than the simulated ad, which closes between 1 s and 2 s after the show, so a normal run
// ends well before the time-out.
constexpr auto kTimeout = 5s;

class CrossPromotionAdTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RaveloNE::setNativeExtensions(&extension());
        CrossPromotionAd::useServices(ServiceWrappers::crossPromotionExtension(), phone.timers, kTimeout);
        CrossPromotionAd::init();
        finished_ = CrossPromotionAd::finished.connect([this] { ++finished; });
    }
    // The state reset here is static and would leak into the next test. The extension pointer is
    // cleared while phone, which it points into, still exists.
    void TearDown() override {
        CrossPromotionAd::reset();
        RVLBrambixAds::reset();
        RVLDevice::reset();
        RaveloNE::reset();
        RaveloNE::setNativeExtensions(nullptr);
    }
    platform::SimulatedNativeExtension& extension() { return phone.run.services().nativeExtension(); }
    std::size_t displays() { return extension().calls().count("RVLBrambixAdsDisplayAd"); }
    void requestAndWaitUntilReady() {
        EXPECT_TRUE(CrossPromotionAd::requestAd());
        phone.advance(1s);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(CrossPromotionAd::isReady);
    }
    // Runs the start-up's wait and counts how often its continuation ran.
    void wait() {
        CrossPromotionAd::showAdAndWait([this] { ++wentOn; });
    }

    // Must stand before phone, whose initializer uses its path.
    support::TempDir dir;
    support::ServicesAndTimers phone{dir.path()};
    int finished = 0;
    int wentOn = 0;
    // Declared last and so destroyed first, before the counters its handler writes.
    core::ScopedConnection finished_;
};

TEST_F(CrossPromotionAdTest, ReadyAdIsShownOnceAtStartAndTheWaitEndsWhenItCloses) {
    requestAndWaitUntilReady();
    EXPECT_TRUE(CrossPromotionAd::requestAd()) << "a second request sends nothing";
    // Both requests together make one init call and no separate request call.
    EXPECT_EQ(extension().calls().count("RVLBrambixAdsInit"), 1u);
    EXPECT_EQ(extension().calls().count("RVLBrambixAdsRequestAd"), 0u);

    wait();
    // Showing uses up the ready state at once, not when the ad closes.
    EXPECT_FALSE(CrossPromotionAd::isReady);
    EXPECT_EQ(extension().calls().last("RVLBrambixAdsDisplayAd")->args["args"],
              platform::Json::array({"start"}));
    EXPECT_FALSE(CrossPromotionAd::showAd()) << "one ready event, one show";
    EXPECT_EQ(displays(), 1u);
    phone.advance(1s);
    EXPECT_EQ(wentOn, 0) << "the ad is still on screen";
    phone.advance(1s);
    EXPECT_EQ(wentOn, 1);
    EXPECT_EQ(finished, 1);
    // Ten seconds, well past the 5 s limit of the wait that has already ended.
    phone.advance(kTimeout * 2);
    EXPECT_EQ(wentOn, 1) << "the time-out of an ended wait does nothing";
}

TEST_F(CrossPromotionAdTest, NoReadyAdGoesOnAtOnce) {
    wait();
    EXPECT_EQ(wentOn, 1) << "before any request";
    extension().behaviour().adReady = {Answer::Fail, 100ms};
    CrossPromotionAd::requestAd();
    phone.advance(1s);
    EXPECT_FALSE(CrossPromotionAd::isReady) << "a failed load makes no ad ready";
    // finished can fire with no ad shown, so its count is not a count of displays.
    EXPECT_EQ(finished, 1) << "the load's error is announced as an end";
    wait();
    EXPECT_EQ(wentOn, 2);
    EXPECT_EQ(displays(), 0u);
}

TEST_F(CrossPromotionAdTest, ErrorBeforeTheShowNeitherEndsTheLaterWaitNorDropsTheReadyAd) {
    requestAndWaitUntilReady();
    // Fires finished while nobody waits; the later wait must react only to ends that come after it
    // began.
    ASSERT_TRUE(extension().emitStatus("RVLOnError", "a stray error"));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(CrossPromotionAd::isReady);
    wait();
    EXPECT_EQ(wentOn, 0) << "the stray error came before the wait was joined";
    phone.advance(2s);
    EXPECT_EQ(wentOn, 1);
}

TEST_F(CrossPromotionAdTest, ErrorDuringTheAdEndsTheWaitOnceEvenWhenTheCloseFollows) {
    requestAndWaitUntilReady();
    extension().behaviour().display = CrossPromoDisplay::Error;
    wait();
    phone.advance(100ms);
    EXPECT_EQ(wentOn, 1);
    // The error has already ended the wait, and this close announces a second end: finished
    // reaches 2 while wentOn stays at 1.
    ASSERT_TRUE(extension().emitStatus("RVLBrambixAdsOnClosed", "closed late"));
    phone.advance(kTimeout * 2);
    EXPECT_EQ(wentOn, 1) << "the start-up goes on once";
    EXPECT_EQ(finished, 2);
}

TEST_F(CrossPromotionAdTest, AnAdThatNeverEndsIsLeftAfterTheTimeOut) {
    requestAndWaitUntilReady();
    extension().behaviour().display = CrossPromoDisplay::Never;
    core::LogCapture log;
    wait();
    // The two steps stop 4.99 s and 5.01 s after the wait began, on either side of the 5 s limit.
    phone.advance(kTimeout - 10ms);
    EXPECT_EQ(wentOn, 0);
    phone.advance(20ms);
    EXPECT_EQ(wentOn, 1);
    EXPECT_TRUE(log.contains("did not end", core::LogLevel::Warning));
    ASSERT_TRUE(extension().emitStatus("RVLBrambixAdsOnClosed", "closed after the time-out"));
    EXPECT_EQ(wentOn, 1) << "a late close goes on no further";
}

TEST_F(CrossPromotionAdTest, WithoutTheExtensionNoAdIsEverReady) {
    extension().behaviour().present = false;
    // SetUp has already started everything with the extension present, so the static state is
    // cleared and set up again without it.
    CrossPromotionAd::reset();
    RVLBrambixAds::reset();
    RaveloNE::reset();
    CrossPromotionAd::useServices(ServiceWrappers::crossPromotionExtension(), phone.timers, kTimeout);
    CrossPromotionAd::init();
    // A true answer means only that the request was taken, not that an ad will come.
    EXPECT_TRUE(CrossPromotionAd::requestAd());
    phone.advance(10s, 100ms);
    EXPECT_FALSE(CrossPromotionAd::isReady);
    wait();
    EXPECT_EQ(wentOn, 1);
}

}  // namespace
}  // namespace plimora
