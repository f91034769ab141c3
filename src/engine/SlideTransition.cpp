/*
 * init records both sprites' resting positions and a travel vector one screen long, show places
 * them along it, and complete puts both back at rest and drops the handles.
 */
#include "engine/SlideTransition.h"

#include "engine/Sprite.h"

namespace engine {

void SlideTransition::init(Entity& from, Entity& to, float width, float height) {
    restart();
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
    show(0);
}

void SlideTransition::show(float progress) {
    // With width 540 and SlideFrom::Right, progress 0.25 draws the old sprite 135 left of its rest
    // and the new one 405 right of its own.
    if (Sprite* f = from_.get()) f->setXY(fromX_ - dx_ * progress, fromY_ - dy_ * progress);
    if (Sprite* t = to_.get()) t->setXY(toX_ + dx_ * (1 - progress), toY_ + dy_ * (1 - progress));
}

void SlideTransition::complete() {
    if (Sprite* f = from_.get()) f->setXY(fromX_, fromY_);
    if (Sprite* t = to_.get()) t->setXY(toX_, toY_);
    from_.reset();
    to_.reset();
}

}  // namespace engine
