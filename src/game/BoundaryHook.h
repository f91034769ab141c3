// One late-bound call from the game's root into a feature folder, filled once at start-up. An empty one
// is a programming error (the start-up forgot to wire it): the call is logged with the hook's name and
// answers a value-initialised result (null, false, 0), never a stand-in behaviour of its own.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "core/Log.h"

namespace plimora {

template <class Signature>
class BoundaryHook;

template <class R, class... Args>
class BoundaryHook<R(Args...)> {
  public:
    explicit BoundaryHook(const char* name) : name_(name) {}

    BoundaryHook& operator=(std::function<R(Args...)> fn) {
        fn_ = std::move(fn);
        return *this;
    }
    [[nodiscard]] explicit operator bool() const { return static_cast<bool>(fn_); }
    [[nodiscard]] const char* name() const { return name_; }

    R operator()(Args... args) const {
        if (!fn_) {
            core::Log::error(std::string("hook ") + name_ + " was called before the start-up filled it");
            if constexpr (std::is_void_v<R>) {
                return;
            } else {
                return R{};
            }
        }
        return fn_(std::forward<Args>(args)...);
    }

  private:
    const char* name_;
    std::function<R(Args...)> fn_;
};

}  // namespace plimora
