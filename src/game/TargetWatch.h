// Ends its entity in the first frame in which one of the watched targets is gone: a hint or effect that
// points at an element never outlives it, and never reaches into it once it has been disposed.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "core/Handle.h"
#include "engine/Component.h"

namespace plimora {

class TargetWatch final : public engine::Component {
  public:
    static constexpr std::string_view Key = "TargetWatch";
    // While `waitWhile` answers true the watch lets a gone target be (its hint still has a use).
    explicit TargetWatch(std::vector<core::Handle<engine::Component>> targets,
                         std::function<bool()> waitWhile = {})
        : targets_(std::move(targets)), waitWhile_(std::move(waitWhile)) {}
    [[nodiscard]] std::string_view name() const override { return Key; }

    // Every target is still there.
    [[nodiscard]] bool allAlive() const;

  protected:
    void onUpdate(float dt) override;

  private:
    std::vector<core::Handle<engine::Component>> targets_;
    std::function<bool()> waitWhile_;
};

}  // namespace plimora
