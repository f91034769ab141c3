// Pointer and touch input: hit-tests a view point against the tree, delivers to sprites, then globally.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Handle.h"
#include "core/Signal.h"
#include "engine/PointerEvent.h"

namespace engine {

class Entity;
class Sprite;

// The frame loop (or a test) submits input in view (stage) pixels; delivery happens at once.
// Order for a press: pointerOut/pointerIn of the sprites the point left/entered, then pointerDown on the hit
// sprite and its ancestors (inner first), then the global `down`. stopPropagation() ends the delivery.
// Touches: every touch is tracked by id; the first touch down (while no other is) drives the pointer.
class Pointer {
  public:
    struct TouchPoint {
        int id = 0;
        float viewX = 0;
        float viewY = 0;
    };

    explicit Pointer(Entity* root = nullptr) : root_(root) {}

    void setRoot(Entity* root) { root_ = root; }

    core::Signal<const PointerEvent&> down, move, up;
    core::Signal<const TouchPoint&> touchDown, touchMove, touchUp;
    // The device's back key.
    core::Signal<> backPressed;

    // A press is in progress (between down and up of the driving mouse button or touch).
    [[nodiscard]] bool isDown() const { return isDown_; }
    [[nodiscard]] float x() const { return x_; }
    [[nodiscard]] float y() const { return y_; }
    [[nodiscard]] const std::vector<TouchPoint>& touchPoints() const { return touches_; }

    void submitDown(float viewX, float viewY);
    void submitMove(float viewX, float viewY);
    void submitUp(float viewX, float viewY);
    void submitTouchDown(int id, float viewX, float viewY);
    void submitTouchMove(int id, float viewX, float viewY);
    void submitTouchUp(int id, float viewX, float viewY);
    void submitBack();

  private:
    enum class Kind { Down, Move, Up };
    void dispatch(Kind kind, float viewX, float viewY, PointerSource source, int touchId);
    void updateHover(const std::vector<Sprite*>& chain, const PointerEvent& base);

    Entity* root_;
    bool isDown_ = false;
    float x_ = 0, y_ = 0;
    std::uint64_t serial_ = 0;
    std::vector<TouchPoint> touches_;
    int drivingTouch_ = -1;
    std::vector<core::Handle<Sprite>> hovered_;  // inner first
};

}  // namespace engine
