// A value that announces its real changes as (new, old).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "core/Signal.h"

namespace engine {

template <typename T>
class ObservableValue {
  public:
    explicit ObservableValue(T value = T{}) : value_(std::move(value)) {}
    ObservableValue(const ObservableValue&) = delete;
    ObservableValue& operator=(const ObservableValue&) = delete;

    [[nodiscard]] const T& get() const { return value_; }
    // Emits changed(new, old) only when the new value differs from the old one.
    void set(T value) {
        if (value == value_) return;
        const T old = std::exchange(value_, std::move(value));
        // Its own copy: a listener that sets the value again must not change what later listeners hear.
        const T now = value_;
        changed.emit(now, old);
    }
    ObservableValue& operator=(T value) {
        set(std::move(value));
        return *this;
    }

    core::Signal<const T&, const T&> changed;

  private:
    T value_;
};

using ObservableInt = ObservableValue<int>;
using ObservableUInt = ObservableValue<std::uint32_t>;
using ObservableFloat = ObservableValue<float>;
using ObservableBool = ObservableValue<bool>;
using ObservableString = ObservableValue<std::string>;

}  // namespace engine
