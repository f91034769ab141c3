// Runs action scripts on its entity's updates; each action ends exactly once and is then dropped.
#pragma once

#include <string_view>
#include <vector>

#include "engine/Action.h"
#include "engine/Component.h"

namespace engine {

class ActionRunner final : public Component {
  public:
    static constexpr std::string_view Key = "ActionRunner";
    [[nodiscard]] std::string_view name() const override { return Key; }

    // Starts the action at the next update; returns it (valid until it ends or is stopped).
    Action& run(ActionPtr action);
    // Stops one action (it never reports its end); false when it is not running here.
    bool stop(const Action& action);
    void stopAll();
    [[nodiscard]] std::size_t runningCount() const;

  protected:
    // An action whose update throws is dropped and the error is reported.
    void onUpdate(float dt) override;
    void onRemoved() override { stopAll(); }

  private:
    struct Running {
        ActionPtr action;
        bool stopped = false;
    };
    std::vector<std::unique_ptr<Running>> running_;
};

}  // namespace engine
