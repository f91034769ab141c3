/*
 * Opens the simulated extension as a game would, scripts its behaviour, calls its functions by
 * name and checks which status events come back. Events are collected while simulated time is
 * advanced, so an answer can only be expected after an advance. Behaviour is set before the call
 * it should influence. The collected list is compared as a whole, so an extra or reordered event
 * fails just like a missing one.
 */
#include <gtest/gtest.h>

#include "platform/SimulatedNativeExtension.h"
#include "support/RunRestart.h"

using namespace std::chrono_literals;
using platform::Answer;
using platform::CrossPromoDisplay;
using platform::Json;

namespace {

// Members are destroyed from the bottom up: the listener is cut before the list it writes to, the
// context goes before the run it was opened from, and the directory goes last.
struct ExtensionFixture {
    support::TempDir dir;
    support::RunRestart run{dir.path()};
    std::shared_ptr<platform::NativeExtensionContext> context;
    std::vector<std::string> heard;
    core::ScopedConnection listening;

    platform::SimulatedNativeExtension& extension() { return run.services().nativeExtension(); }
    // Returns void because ASSERT_TRUE leaves the function it stands in with a plain return.
    void open() {
        context = extension().open("com.brambix.RaveloNE");
        ASSERT_TRUE(context);
        listening = context->status.connect([this](const std::string& code, const std::string& text) {
            // The advertising id alone keeps its text. Other codes are recorded bare, so the
            // expected lists do not depend on the wording of an error.
            heard.push_back(code + (code == "RVLDeviceOnAdvertisingId" ? "=" + text : ""));
        });
    }
};

}  // namespace

TEST(SimulatedNativeExtension, OpensOnlyWhenPresentAndUnderItsOwnId) {
    ExtensionFixture f;
    EXPECT_FALSE(f.extension().open("com.other.Extension"));
    f.extension().behaviour().present = false;
    EXPECT_FALSE(f.extension().open("com.brambix.RaveloNE"));
    f.extension().behaviour().present = true;
    EXPECT_TRUE(f.extension().open("com.brambix.RaveloNE"));
    // Refused opens are recorded too: wrong id, extension absent, then success make three.
    EXPECT_EQ(f.extension().calls().count("open"), 3u);
}

TEST(SimulatedNativeExtension, CrossPromotionAdRunsAsScripted) {
    struct Case {
        Answer ready;
        CrossPromoDisplay display;
        std::vector<std::string> afterInit;
        std::vector<std::string> afterDisplay;
    };
    // If readiness fails, the ad still reports that it loaded, then an error. If it is never
    // answered, not even the load is heard. In both cases a later display gives an error, whatever
    // display outcome is scripted.
    const Case cases[] = {
        {Answer::Ok,
         CrossPromoDisplay::Closed,
         {"RVLBrambixAdsOnLoaded", "RVLBrambixAdsOnReady"},
         {"RVLBrambixAdsOnShown", "RVLBrambixAdsOnClosed"}},
        {Answer::Ok,
         CrossPromoDisplay::Error,
         {"RVLBrambixAdsOnLoaded", "RVLBrambixAdsOnReady"},
         {"RVLOnError"}},
        {Answer::Ok, CrossPromoDisplay::Never, {"RVLBrambixAdsOnLoaded", "RVLBrambixAdsOnReady"}, {}},
        {Answer::Fail, CrossPromoDisplay::Closed, {"RVLBrambixAdsOnLoaded", "RVLOnError"}, {"RVLOnError"}},
        {Answer::Never, CrossPromoDisplay::Closed, {}, {"RVLOnError"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        ExtensionFixture f;
        f.extension().behaviour().adReady.answer = c.ready;
        f.extension().behaviour().display = c.display;
        f.open();
        f.context->call("RVLBrambixAdsInit", Json::array({false}));
        f.run.advance(5s);
        EXPECT_EQ(f.heard, c.afterInit);
        f.heard.clear();
        f.context->call("RVLBrambixAdsDisplayAd", Json::array({"start"}));
        f.run.advance(5s);
        EXPECT_EQ(f.heard, c.afterDisplay);
        EXPECT_EQ(f.extension().calls().last("RVLBrambixAdsDisplayAd")->args["args"], Json::array({"start"}));
    }
}

TEST(SimulatedNativeExtension, AdvertisingIdIsAnsweredOrNeverAndUnknownCallsReportAnError) {
    ExtensionFixture f;
    f.open();
    f.context->call("RVLDeviceInitFunction", Json::array());
    f.context->call("RVLDeviceRequestAdvertisingId", Json::array());
    f.run.advance(1s);
    EXPECT_EQ(f.heard,
              std::vector<std::string>{"RVLDeviceOnAdvertisingId=38400000-8cf0-11bd-b23e-10b96e40000d"});

    f.heard.clear();
    // With no id the request stays silent, so the single error expected below can only come from
    // the unknown call.
    f.extension().behaviour().advertisingId.reset();
    f.context->call("RVLDeviceRequestAdvertisingId", Json::array());
    f.context->call("NoSuchCall", Json::array({1}));
    f.run.advance(5s);
    EXPECT_EQ(f.heard, std::vector<std::string>{"RVLOnError"});
}

TEST(SimulatedNativeExtension, NothingArrivesOnceTheContextIsGone) {
    ExtensionFixture f;
    f.open();
    f.context->call("RVLBrambixAdsInit", Json::array({false}));
    f.listening.dispose();
    f.context.reset();
    f.run.advance(5s);  // the queued notices find no context and are dropped
    EXPECT_FALSE(f.extension().emitStatus("RVLBrambixAdsOnReady", ""));
}
