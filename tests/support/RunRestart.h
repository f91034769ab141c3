// "Runs" of the platform that can be thrown away and started again on the same data.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "TempDir.h"
#include "core/ManualMonotonicClock.h"
#include "core/ManualWallClock.h"
#include "platform/LocalStore.h"
#include "platform/PhoneServices.h"
#include "platform/Settings.h"

namespace support {

// One run of the app's platform side on a data directory: services on hand-driven clocks and the stores
// opened through it. restart() drops everything in memory (unflushed store changes are lost, as when the
// process dies) and starts again on the same directory and settings.
class RunRestart {
  public:
    // Settings default to Settings::defaults() with the data directory set to dataDir.
    explicit RunRestart(const std::filesystem::path& dataDir);
    explicit RunRestart(platform::Settings settings);

    [[nodiscard]] platform::Settings& settings() { return settings_; }
    [[nodiscard]] platform::PhoneServices& services() { return *services_; }
    // Real elapsed time (the services' delays) and the calendar clock (receipts); both survive restart().
    [[nodiscard]] core::ManualMonotonicClock& clock() { return clock_; }
    [[nodiscard]] core::ManualWallClock& wallClock() { return wall_; }
    // The store of that name, opened on first use in this run.
    [[nodiscard]] platform::LocalStore& store(const std::string& name);
    // Moves both clocks on and runs the services' answers that came due, in steps so that chains of answers
    // run.
    void advance(std::chrono::milliseconds by,
                 std::chrono::milliseconds step = std::chrono::milliseconds(10));
    void restart();
    [[nodiscard]] int runs() const { return runs_; }

  private:
    platform::Settings settings_;
    core::ManualMonotonicClock clock_;
    core::ManualWallClock wall_;
    std::unique_ptr<platform::PhoneServices> services_;
    std::map<std::string, std::unique_ptr<platform::LocalStore>> stores_;
    int runs_ = 1;
};

}  // namespace support
