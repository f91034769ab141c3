// One pointer or touch event as delivered to sprites (hit sprite first, then its ancestors) and globally.
#pragma once

#include <cstdint>

#include "core/Handle.h"

namespace engine {

class Sprite;

enum class PointerSource { Mouse, Touch };

// A plain value: copying it (to remember a press) is fine; the handles inside never dangle.
struct PointerEvent {
    float viewX = 0;  // stage pixels
    float viewY = 0;
    core::Handle<Sprite> hit;      // the sprite under the point, null when none
    core::Handle<Sprite> current;  // the sprite whose signal is emitting right now
    PointerSource source = PointerSource::Mouse;
    int touchId = 0;
    std::uint64_t id = 0;  // serial of the input that caused it

    // Stops delivery to the remaining ancestors and to the global pointer signal.
    void stopPropagation() const { stopped_ = true; }
    [[nodiscard]] bool stopped() const { return stopped_; }

  private:
    friend class Pointer;
    mutable bool stopped_ = false;
};

}  // namespace engine
