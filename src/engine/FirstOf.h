// Runs its actions together; finishes as soon as any one of them has, abandoning (resetting) the rest.
#pragma once

#include <vector>

#include "engine/Action.h"

namespace engine {

class FirstOf final : public Action {
  public:
    FirstOf() = default;
    explicit FirstOf(std::vector<ActionPtr> actions) : actions_(std::move(actions)) {}
    FirstOf& add(ActionPtr action) {
        actions_.push_back(std::move(action));
        return *this;
    }

    float update(float dt, Entity& actor) override;
    void reset() override;

  private:
    std::vector<ActionPtr> actions_;
};

}  // namespace engine
