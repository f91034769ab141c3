// Calls a function once and finishes at once, using no time.
#pragma once

#include <functional>

#include "engine/Action.h"

namespace engine {

class CallFunction final : public Action {
  public:
    explicit CallFunction(std::function<void()> fn) : fn_(std::move(fn)) {}
    float update(float dt, Entity& actor) override;
    void reset() override;

  private:
    std::function<void()> fn_;
};

}  // namespace engine
