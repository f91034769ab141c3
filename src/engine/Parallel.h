// Runs its actions together; finishes when the last of them has finished.
#pragma once

#include <vector>

#include "engine/Action.h"

namespace engine {

class Parallel final : public Action {
  public:
    Parallel() = default;
    explicit Parallel(std::vector<ActionPtr> actions);
    Parallel& add(ActionPtr action);

    float update(float dt, Entity& actor) override;
    void reset() override;

  private:
    std::vector<ActionPtr> actions_;
    std::vector<char> done_;
};

}  // namespace engine
