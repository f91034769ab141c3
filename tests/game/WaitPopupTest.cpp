// The wait spinner: its frames at half-second steps, over and over.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Entity.h"
#include "game/WaitPopup.h"
#include "support/game/GameBoot.h"
#include "support/game/GameBootTest.h"

namespace plimora {
namespace {

using WaitPopupTest = support::GameBootTest;

// Puts the spinner under the root and samples its frame twice a second, checking that the four
// frames come round again.
TEST_F(WaitPopupTest, TheSpinnerTurnsAFrameEveryHalfSecondForever) {
    auto entity = engine::Entity::create("spinner");
    auto& spinner = entity->emplace<WaitPopup>();
    game().root().addChild(std::move(entity));
    EXPECT_EQ(spinner.digits(), 2);
    std::vector<int> frames;
    // The frame is read before the clock moves, so the nine readings fall at 0 to 4 seconds, two
    // full turns and one more.
    for (int step = 0; step < 9; ++step) {
        frames.push_back(spinner.currentFrame());
        game().advanceSeconds(0.5);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0}));
    EXPECT_NE(spinner.texture(), nullptr);
}

}  // namespace
}  // namespace plimora
