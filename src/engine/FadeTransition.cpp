/*
 * Drives the alpha of the new scene's sprite from 0 to 1 and leaves the old scene alone; later
 * steps do nothing once the sprite's handle gives null.
 */
#include "engine/FadeTransition.h"

#include "engine/Sprite.h"

namespace engine {

void FadeTransition::init(Entity& from, Entity& to, float width, float height) {
    static_cast<void>(from);
    static_cast<void>(width);
    static_cast<void>(height);
    restart();
    Sprite& sprite = spriteOf(to);
    sprite.alpha.set(0);
    to_ = &sprite;
}

void FadeTransition::show(float progress) {
    if (Sprite* s = to_.get()) s->alpha.set(progress);
}

void FadeTransition::complete() {
    if (Sprite* s = to_.get()) s->alpha.set(1);
    to_.reset();
}

}  // namespace engine
