// Shared set-up of the live-ops SDK tests: a data directory that outlives restarts, the loopback
// stand-in server, hand-driven clocks, the simulated phone services and one run of the SDK at a time.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "core/Log.h"
#include "core/ManualMonotonicClock.h"
#include "core/ManualWallClock.h"
#include "liveops/Ravelo.h"
#include "liveops/RaveloStorage.h"
#include "platform/AppLifecycle.h"
#include "platform/HttpClient.h"
#include "platform/Json.h"
#include "support/LiveOpsStandIn.h"
#include "support/RunRestart.h"
#include "support/TempDir.h"

namespace plimora::test {

using Json = platform::Json;
using namespace std::chrono_literals;
using support::StandInAction;
using support::StandInReply;
using support::StandInRoute;

class RaveloTest : public ::testing::Test {
  protected:
    RaveloTest() : phone_(dir_.path()) {
        phone_.settings().services.attribution.conversionData.reset();
        phone_.restart();
    }

    void SetUp() override {
        // The faults these tests provoke are logged on purpose; LogCapture still sees every line.
        previousSink_ = core::Log::setSink([](core::LogLevel, std::string_view) {});
        Ravelo::resetStatics();
    }
    void TearDown() override {
        Ravelo::resetStatics();
        http_.reset();
        core::Log::setSink(previousSink_);
    }

    // A new process on the same data directory: nothing of the last run stays in memory, and requests
    // still in flight are dropped. An empty url: no server configured.
    void newRun(const std::string& url) {
        Ravelo::resetStatics();
        http_.reset();
        phone_.restart();
        http_ = std::make_unique<platform::HttpClient>(url, 5s);
        lifecycle_ = std::make_unique<platform::AppLifecycle>();
        RaveloEnvironment env;
        env.http = http_.get();
        env.wallClock = &wall_;
        env.monotonicClock = &phone_.clock();
        env.random = [this] { return random_(); };
        env.lifecycle = lifecycle_.get();
        env.attribution = withAttribution_ ? &phone_.services().attribution() : nullptr;
        env.dataDir = dir_.path();
        env.settings = settings_;
        if (advertisingId_) {
            env.requestAdvertisingId = [this](RaveloEnvironment::AdvertisingIdCallback callback) {
                pendingAdvertisingId_ = std::move(callback);
            };
        }
        Ravelo::setEnvironment(std::move(env));
    }
    void newRun() { newRun(server_.baseUrl()); }

    // init with the test's game version and default configuration; counts the callbacks.
    void init(const std::function<void(bool)>& inCallback = {}) {
        Ravelo::init("plimora", gameVersion_, defaultConfig_, Json::object(), [this, inCallback](bool ok) {
            ++callbacks_;
            lastSuccess_ = ok;
            if (inCallback) inCallback(ok);
        });
    }

    // Polls the HTTP client, the SDK and the services as the frame loop would, waiting on the sockets in
    // between, until done() holds (fails the test after 10 s of real time).
    void pumpUntil(const std::function<bool()>& done, const char* what = "the condition") {
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                ADD_FAILURE() << "timed out waiting for " << what;
                return;
            }
            http_->waitForActivity(20ms);
            http_->poll();
            Ravelo::poll();
            phone_.services().poll();
        }
    }
    // Until every request has been answered and handled.
    void settle() {
        pumpUntil([this] { return http_->inFlight() == 0; }, "every request to end");
        http_->poll();
    }
    void startAndSettle() {
        init();
        pumpUntil([this] { return callbacks_ > 0; }, "the start-up callback");
        settle();
    }
    // Both hand-driven clocks move together, as real time does.
    void advance(std::chrono::milliseconds by) { phone_.advance(by, by); }

    // The SDK's record as stored on disk.
    Json storedRecord() { return RaveloStorage::storageGet(Ravelo::kRecordKey); }

    support::TempDir dir_{"plimora-ravelo"};
    support::LiveOpsStandIn server_;
    support::RunRestart phone_;
    // The calendar clock of the phone's run: it stamps the events.
    core::ManualWallClock& wall_ = phone_.wallClock();
    std::mt19937_64 random_{20261229};
    std::unique_ptr<platform::HttpClient> http_;
    std::unique_ptr<platform::AppLifecycle> lifecycle_;
    RaveloSettings settings_;
    bool withAttribution_ = true;
    bool advertisingId_ = false;
    RaveloEnvironment::AdvertisingIdCallback pendingAdvertisingId_;
    std::string gameVersion_ = "1.2.6";
    Json defaultConfig_ = {{"max_world", 12}, {"source", "default"}};
    int callbacks_ = 0;
    bool lastSuccess_ = false;
    core::Log::Sink previousSink_;
};

}  // namespace plimora::test
