// A test fixture that plays the booted game core with the log silenced and the first egg and merge
// tutorials done, so that a test sees only the rules it drives.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/Log.h"
#include "support/game/GameBoot.h"

namespace support {

class GameBootTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = core::Log::setSink([](core::LogLevel, std::string_view) {});
        boot_ = std::make_unique<GameBoot>();
        doc()["isFirstEggTutorialDone"] = true;
        doc()["isFirstMergeTutorialDone"] = true;
    }
    void TearDown() override {
        boot_.reset();
        core::Log::setSink(previous_);
    }

    platform::Json& doc() { return boot_->document(); }
    HeadlessGame& game() { return boot_->game(); }

    std::unique_ptr<GameBoot> boot_;

  private:
    core::Log::Sink previous_;
};

}  // namespace support
