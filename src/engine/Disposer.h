// Disposes the connections, timers and clean-ups given to it together with its entity.
#pragma once

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Signal.h"
#include "engine/Component.h"
#include "engine/Timers.h"

namespace engine {

class Entity;

class Disposer final : public Component {
  public:
    static constexpr std::string_view Key = "Disposer";
    [[nodiscard]] std::string_view name() const override { return Key; }

    // The entity's disposer, added when it has none.
    static Disposer& of(Entity& entity);

    Disposer& add(core::SignalConnection connection);
    Disposer& add(TimerHandle timer);
    Disposer& add(std::function<void()> cleanup);

    template <typename... Args, typename F>
    core::SignalConnection connect(core::Signal<Args...>& signal, F&& listener, bool prepend = false) {
        auto connection = signal.connect(std::forward<F>(listener), prepend);
        add(connection);
        return connection;
    }

    // Runs everything given so far now; the disposer stays usable.
    void disposeAll();

  protected:
    void onRemoved() override { disposeAll(); }

  private:
    std::vector<std::function<void()>> cleanups_;
};

}  // namespace engine
