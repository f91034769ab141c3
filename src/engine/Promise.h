// A result that arrives later: the first resolve settles it, and every continuation runs once with it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

// Copies share one state. A continuation added after the result is there runs at once, inside then().
template <typename T>
class Promise {
  public:
    Promise() : state_(std::make_shared<State>()) {}

    // False when the promise was already settled; the first value stays.
    bool resolve(T value) {
        if (state_->value) return false;
        state_->value = std::move(value);
        // Continuations may add others or drop the last copy of this promise: run over a taken list.
        auto waiting = std::exchange(state_->continuations, {});
        const auto keep = state_;
        for (auto& next : waiting) next(*keep->value);
        return true;
    }

    void then(std::function<void(const T&)> next) {
        if (!next) return;
        if (state_->value) {
            next(*state_->value);
        } else {
            state_->continuations.push_back(std::move(next));
        }
    }

    [[nodiscard]] bool settled() const { return state_->value.has_value(); }
    [[nodiscard]] const std::optional<T>& value() const { return state_->value; }

  private:
    struct State {
        std::optional<T> value;
        std::vector<std::function<void(const T&)>> continuations;
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
