#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "liveops/RVLBrambixAds.h"
#include "liveops/RVLDevice.h"
#include "liveops/RaveloNE.h"
#include "support/ServicesAndTimers.h"

namespace plimora {
namespace {

using namespace std::chrono_literals;

class RaveloNETest : public ::testing::Test {
  protected:
    void SetUp() override { RaveloNE::setNativeExtensions(&extension()); }
    void TearDown() override {
        RVLBrambixAds::reset();
        RVLDevice::reset();
        RaveloNE::reset();
        RaveloNE::setNativeExtensions(nullptr);
    }
    platform::SimulatedNativeExtension& extension() { return phone.run.services().nativeExtension(); }

    support::TempDir dir;
    support::ServicesAndTimers phone{dir.path()};
};

TEST_F(RaveloNETest, OneInstanceOpensTheExtensionOnceAndEachModuleStartsOnce) {
    EXPECT_EQ(&RaveloNE::getInstance(), &RaveloNE::getInstance());
    EXPECT_TRUE(RaveloNE::getInstance().hasContext());
    EXPECT_EQ(&RVLBrambixAds::getInstance(), &RVLBrambixAds::getInstance());
    EXPECT_EQ(&RVLDevice::getInstance(), &RVLDevice::getInstance());
    EXPECT_EQ(extension().calls().names(),
              (std::vector<std::string>{"open", "RVLBrambixAdsInit", "RVLDeviceInitFunction"}));
    EXPECT_EQ(extension().calls().last("open")->args["extensionId"], "com.brambix.RaveloNE");
    EXPECT_EQ(extension().calls().last("RVLBrambixAdsInit")->args["args"], platform::Json::array({false}));

    RVLBrambixAds::getInstance().displayAd();
    RVLBrambixAds::getInstance().displayAd("start");
    const auto& calls = extension().calls().all();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2].args["args"], platform::Json::array({""}));
    EXPECT_EQ(calls.back().args["args"], platform::Json::array({"start"}));
}

TEST_F(RaveloNETest, KnownStatusCodesReachTheirListenersInOrderAndOthersNone) {
    auto& ne = RaveloNE::getInstance();
    std::vector<std::string> heard;
    const std::vector<std::string> codes = {"RVLDeviceOnAdvertisingId",
                                            "RVLBrambixAdsOnLoaded",
                                            "RVLBrambixAdsOnReady",
                                            "RVLBrambixAdsOnShown",
                                            "RVLBrambixAdsOnClicked",
                                            "RVLBrambixAdsOnClosed",
                                            "RVLOnError",
                                            "RVLBrambixAdsOnExploded"};
    std::vector<core::ScopedConnection> listening;
    for (const auto& code : codes) {
        listening.emplace_back(ne.addEventListener(code, [&heard](const RVLAPIEvent& event) {
            heard.push_back("first " + event.type + ":" + event.data);
        }));
        listening.emplace_back(ne.addEventListener(
            code, [&heard](const RVLAPIEvent& event) { heard.push_back("second " + event.type); }));
    }
    for (const auto& code : codes) EXPECT_TRUE(extension().emitStatus(code, "t"));
    std::vector<std::string> expected;
    for (std::size_t i = 0; i + 1 < codes.size(); ++i) {
        expected.push_back("first " + codes[i] + ":t");
        expected.push_back("second " + codes[i]);
    }
    EXPECT_EQ(heard, expected) << "a code outside the table dispatches nothing";
}

TEST_F(RaveloNETest, AdvertisingIdAnswersEveryWaitingRequestOnceAndNeverWithoutAnAnswer) {
    std::vector<std::string> ids;
    auto& device = RVLDevice::getInstance();
    device.requestAdvertisingId([&ids](const std::string& id) { ids.push_back("a:" + id); });
    device.requestAdvertisingId([&ids](const std::string& id) { ids.push_back("b:" + id); });
    EXPECT_TRUE(ids.empty()) << "the answer comes later";
    phone.advance(50ms);
    EXPECT_TRUE(ids.empty());
    phone.advance(100ms);
    const std::string id = "38400000-8cf0-11bd-b23e-10b96e40000d";
    // The first answer takes both waiting listeners; the second request's answer then finds none.
    EXPECT_EQ(ids, (std::vector<std::string>{"a:" + id, "b:" + id}));
    ids.clear();
    // An answer nobody asked for finds no listener.
    EXPECT_TRUE(extension().emitStatus("RVLDeviceOnAdvertisingId", "unasked"));
    EXPECT_TRUE(ids.empty());

    extension().behaviour().advertisingId.reset();
    device.requestAdvertisingId([&ids](const std::string& answer) { ids.push_back(answer); });
    phone.advance(10min, 1s);
    EXPECT_TRUE(ids.empty()) << "a device that never answers never calls back";
}

TEST_F(RaveloNETest, WithoutTheExtensionEveryCallIsDropped) {
    extension().behaviour().present = false;
    auto& ne = RaveloNE::getInstance();
    EXPECT_FALSE(ne.hasContext());
    std::vector<std::string> ids;
    RVLDevice::getInstance().requestAdvertisingId([&ids](const std::string& id) { ids.push_back(id); });
    RVLBrambixAds::getInstance().displayAd("start");
    phone.advance(5s);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(extension().calls().names(), std::vector<std::string>{"open"});
}

}  // namespace
}  // namespace plimora
