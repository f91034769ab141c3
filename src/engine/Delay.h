// Waits a number of seconds.
#pragma once

#include "engine/Action.h"

namespace engine {

class Delay final : public Action {
  public:
    explicit Delay(float seconds) : seconds_(seconds) {}
    float update(float dt, Entity& actor) override;
    void reset() override;

  private:
    float seconds_;
    float elapsed_ = 0;
};

}  // namespace engine
