/*
 * Adds up frame time and passes the eased, capped share to show(); a length of zero or less
 * finishes on the first update, at t = 1.
 */
#include "engine/TimedTransition.h"

#include <algorithm>
#include <memory>

#include "engine/Entity.h"
#include "engine/Sprite.h"

namespace engine {

bool TimedTransition::update(float dt) {
    elapsed_ += dt;
    const float t = seconds_ > 0 ? std::min(1.0f, elapsed_ / seconds_) : 1.0f;
    show(Easing::apply(ease_, t));
    return t >= 1.0f;
}

Sprite& TimedTransition::spriteOf(Entity& scene) {
    if (Sprite* s = scene.sprite()) return *s;
    return scene.add(std::make_unique<Sprite>());
}

}  // namespace engine
