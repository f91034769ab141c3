// An image sprite that tells a tap from a swipe, reports swipes by direction, tests overlap with another,
// and takes its whole entity with it when it is removed.
#pragma once

#include "core/Signal.h"
#include "engine/ImageSprite.h"
#include "engine/PointerEvent.h"

namespace plimora {

class ImageSpriteExtension : public engine::ImageSprite {
  public:
    // Presses that move at most this many view pixels on each axis are taps.
    static constexpr float kTapSlop = 8;

    explicit ImageSpriteExtension(engine::TexturePtr texture = nullptr);
    ~ImageSpriteExtension() override;

    // Whether the two boxes overlap in their parents' space; this box reaches anchorY / 2 below the picture.
    // Not symmetric. False when the other has no entity or sprite.
    [[nodiscard]] bool isHit(const ImageSpriteExtension& other) const;

    core::Signal<const engine::PointerEvent&> pointerClick;
    core::Signal<const engine::PointerEvent&, const engine::PointerEvent&> pointerSlide;
    core::Signal<float> pointerSlideUp, pointerSlideDown, pointerSlideLeft, pointerSlideRight;

    [[nodiscard]] bool pressInProgress() const { return pointerClickFlag_; }

  protected:
    // Disposes the entity that held the sprite, with all its components and children.
    void onRemoved() override;

  private:
    void onDown(const engine::PointerEvent& event);
    void onUp(const engine::PointerEvent& event);
    void onSlide(const engine::PointerEvent& down, const engine::PointerEvent& up);
    void dropReleaseListener();

    bool pointerClickFlag_ = false;
    engine::PointerEvent lastDownPointerEvent_;
    core::SignalConnection globalRelease_;  // one-shot, dies with the sprite
};

}  // namespace plimora
