/*
 * Turns a press and release on the sprite into pointerClick or pointerSlide, and a slide into at
 * most one direction signal. onDown stores the press and raises pointerClickFlag_, onUp measures
 * the distance from it, and onSlide, connected to pointerSlide in the constructor, picks the
 * direction. A one-shot listener on the engine's pointer lowers the flag when the release lands
 * elsewhere.
 */
#include "additions/ImageSpriteExtension.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Pointer.h"

namespace plimora {

ImageSpriteExtension::ImageSpriteExtension(engine::TexturePtr texture)
    : engine::ImageSprite(std::move(texture)) {
    // The sprite's own signals: these connections end with the sprite.
    pointerDown.connect([this](const engine::PointerEvent& e) { onDown(e); });
    pointerUp.connect([this](const engine::PointerEvent& e) { onUp(e); });
    pointerSlide.connect(
        [this](const engine::PointerEvent& d, const engine::PointerEvent& u) { onSlide(d, u); });
}

ImageSpriteExtension::~ImageSpriteExtension() { dropReleaseListener(); }

void ImageSpriteExtension::dropReleaseListener() {
    globalRelease_.dispose();
    globalRelease_ = {};
}

void ImageSpriteExtension::onDown(const engine::PointerEvent& event) {
    pointerClickFlag_ = true;
    lastDownPointerEvent_ = event;
    // Clears the flag when the release happens elsewhere; the sprite's own release is heard first.
    dropReleaseListener();
    // The listener captures a handle instead of this: once the sprite is gone the handle yields
    // null, the cast does too, and no flag is touched.
    const core::Handle<engine::Sprite> self(this);
    globalRelease_ = engine::Engine::current().pointer().up.connectOnce([self](const engine::PointerEvent&) {
        if (auto* s = dynamic_cast<ImageSpriteExtension*>(self.get())) s->pointerClickFlag_ = false;
    });
}

void ImageSpriteExtension::onUp(const engine::PointerEvent& event) {
    if (!pointerClickFlag_) return;
    pointerClickFlag_ = false;
    dropReleaseListener();
    // The larger of the two axis distances decides, not the diagonal: a move of (8, 8) is still a
    // tap, (9, 0) is a slide.
    const float d = std::max(std::fabs(event.viewX - lastDownPointerEvent_.viewX),
                             std::fabs(event.viewY - lastDownPointerEvent_.viewY));
    // A local copy, because listeners get it by reference and a new press during the emission
    // would overwrite lastDownPointerEvent_.
    const engine::PointerEvent down = lastDownPointerEvent_;
    if (d > kTapSlop) {
        pointerSlide.emit(down, event);
    } else {
        pointerClick.emit(event);
    }
}

void ImageSpriteExtension::onSlide(const engine::PointerEvent& down, const engine::PointerEvent& up) {
    const float dx = up.viewX - down.viewX, dy = up.viewY - down.viewY;
    // A move of (12, -5) emits pointerSlideRight with 12 and (3, -20) emits pointerSlideUp with
    // 20; distances go out positive. An exact diagonal such as (10, 10) emits no direction.
    if (std::fabs(dx) > std::fabs(dy)) {
        if (dx > 0) {
            pointerSlideRight.emit(dx);
        } else {
            pointerSlideLeft.emit(-dx);
        }
    } else if (std::fabs(dy) > std::fabs(dx)) {
        if (dy > 0) {
            pointerSlideDown.emit(dy);
        } else {
            pointerSlideUp.emit(-dy);
        }
    }
}

void ImageSpriteExtension::onRemoved() {
    engine::ImageSprite::onRemoved();
    dropReleaseListener();
    pointerClickFlag_ = false;
    // Entity::dispose is idempotent and defers freeing, so calling it from this hook (also while the
    // entity is already disposing) is safe.
    if (engine::Entity* entity = owner()) entity->dispose();
}

bool ImageSpriteExtension::isHit(const ImageSpriteExtension& other) const {
    const engine::Entity* otherEntity = other.owner();
    const engine::Sprite* o = otherEntity ? otherEntity->sprite() : nullptr;
    if (!o) return false;
    const float left = x - anchorX, right = x + naturalWidth() - anchorX;
    const float top = y - anchorY, bottom = y + naturalHeight() - anchorY / 2;
    const float oLeft = o->x - o->anchorX, oRight = o->x + o->naturalWidth() - o->anchorX;
    const float oTop = o->y - o->anchorY, oBottom = o->y + o->naturalHeight() - o->anchorY;
    // The comparisons are strict, so boxes that merely share an edge count as overlapping.
    return !(right < oLeft || left > oRight || bottom < oTop || top > oBottom);
}

}  // namespace plimora
