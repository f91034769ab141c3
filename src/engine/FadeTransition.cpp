#include "engine/FadeTransition.h"

#include <algorithm>

#include "engine/Entity.h"
#include "engine/Sprite.h"

namespace engine {

namespace {
Sprite& spriteOf(Entity& scene) {
    if (Sprite* s = scene.sprite()) return *s;
    return scene.add(std::make_unique<Sprite>());
}
}  // namespace

void FadeTransition::init(Entity& from, Entity& to, float width, float height) {
    static_cast<void>(from);
    static_cast<void>(width);
    static_cast<void>(height);
    elapsed_ = 0;
    Sprite& sprite = spriteOf(to);
    sprite.alpha.set(0);
    to_ = &sprite;
}

bool FadeTransition::update(float dt) {
    elapsed_ += dt;
    const float t = seconds_ > 0 ? std::min(1.0f, elapsed_ / seconds_) : 1.0f;
    if (Sprite* s = to_.get()) s->alpha.set(Easing::apply(ease_, t));
    return t >= 1.0f;
}

void FadeTransition::complete() {
    if (Sprite* s = to_.get()) s->alpha.set(1);
    to_.reset();
}

}  // namespace engine
