// Runs an action a number of times, or forever.
#pragma once

#include "engine/Action.h"

namespace engine {

class Repeat final : public Action {
  public:
    static constexpr int Forever = -1;
    // count Forever (or any negative) never finishes; 0 finishes at once.
    explicit Repeat(ActionPtr action, int count = Forever) : action_(std::move(action)), count_(count) {}
    float update(float dt, Entity& actor) override;
    void reset() override;

  private:
    ActionPtr action_;
    int count_;
    int done_ = 0;
};

}  // namespace engine
