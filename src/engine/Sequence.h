// Runs its actions one after the other; the time an action leaves over goes to the next one.
#pragma once

#include <vector>

#include "engine/Action.h"

namespace engine {

// An empty sequence finishes at once.
class Sequence final : public Action {
  public:
    Sequence() = default;
    explicit Sequence(std::vector<ActionPtr> actions) : actions_(std::move(actions)) {}
    Sequence& add(ActionPtr action) {
        actions_.push_back(std::move(action));
        return *this;
    }
    [[nodiscard]] std::size_t size() const { return actions_.size(); }

    float update(float dt, Entity& actor) override;
    void reset() override;

  private:
    std::vector<ActionPtr> actions_;
    std::size_t index_ = 0;
};

}  // namespace engine
