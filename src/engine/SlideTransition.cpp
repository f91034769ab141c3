#include "engine/SlideTransition.h"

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

void SlideTransition::init(Entity& from, Entity& to, float width, float height) {
    elapsed_ = 0;
    dx_ = dy_ = 0;
    switch (direction_) {
        case SlideFrom::Right:
            dx_ = width;
            break;
        case SlideFrom::Left:
            dx_ = -width;
            break;
        case SlideFrom::Bottom:
            dy_ = height;
            break;
        case SlideFrom::Top:
            dy_ = -height;
            break;
    }
    Sprite& f = spriteOf(from);
    Sprite& t = spriteOf(to);
    from_ = &f;
    to_ = &t;
    fromX_ = f.x;
    fromY_ = f.y;
    toX_ = t.x;
    toY_ = t.y;
    place(0);
}

void SlideTransition::place(float progress) {
    if (Sprite* f = from_.get()) f->setXY(fromX_ - dx_ * progress, fromY_ - dy_ * progress);
    if (Sprite* t = to_.get()) t->setXY(toX_ + dx_ * (1 - progress), toY_ + dy_ * (1 - progress));
}

bool SlideTransition::update(float dt) {
    elapsed_ += dt;
    const float t = seconds_ > 0 ? std::min(1.0f, elapsed_ / seconds_) : 1.0f;
    place(Easing::apply(ease_, t));
    return t >= 1.0f;
}

void SlideTransition::complete() {
    if (Sprite* f = from_.get()) f->setXY(fromX_, fromY_);
    if (Sprite* t = to_.get()) t->setXY(toX_, toY_);
    from_.reset();
    to_.reset();
}

}  // namespace engine
