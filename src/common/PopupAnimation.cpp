#include "common/PopupAnimation.h"

#include <utility>

#include "common/Popup.h"
#include "engine/AnimateTo.h"
#include "engine/Easing.h"
#include "engine/Parallel.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

namespace plimora {

namespace {

// Places the sprite's centre at the popup's centre point; answers the sprite, or null without one.
engine::Sprite* place(Popup& popup) {
    engine::Sprite* sprite = popup.sprite();
    if (!sprite) return nullptr;
    sprite->centerAnchor();
    sprite->setXY(popup.widthCenter, popup.heightCenter);
    return sprite;
}

engine::ActionPtr to(engine::AnimatedFloat& value, float target, float seconds,
                     engine::EaseFunction ease = nullptr) {
    return std::make_unique<engine::AnimateTo>(value, target, seconds, ease);
}

template <typename... Actions>
engine::ActionPtr together(Actions... actions) {
    std::vector<engine::ActionPtr> list;
    (list.push_back(std::move(actions)), ...);
    return std::make_unique<engine::Parallel>(std::move(list));
}

template <typename... Actions>
engine::ActionPtr inTurn(Actions... actions) {
    std::vector<engine::ActionPtr> list;
    (list.push_back(std::move(actions)), ...);
    return std::make_unique<engine::Sequence>(std::move(list));
}

}  // namespace

engine::ActionPtr PopupAnimation::none(Popup& popup) {
    place(popup);
    return std::make_unique<engine::Sequence>();
}

engine::ActionPtr PopupAnimation::tvIn(Popup& popup) {
    engine::Sprite* s = place(popup);
    if (!s) return std::make_unique<engine::Sequence>();
    s->setScale(0);
    return inTurn(together(to(s->scaleY, 0.01f, 0.2f), to(s->scaleX, 1, 0.2f)), to(s->scaleY, 1, 0.1f));
}

engine::ActionPtr PopupAnimation::tvOut(Popup& popup) {
    engine::Sprite* s = popup.sprite();
    if (!s) return std::make_unique<engine::Sequence>();
    return inTurn(to(s->scaleY, 0.01f, 0.1f), together(to(s->scaleY, 0, 0.2f), to(s->scaleX, 0, 0.2f)));
}

engine::ActionPtr PopupAnimation::fadeIn(Popup& popup) {
    engine::Sprite* s = place(popup);
    if (!s) return std::make_unique<engine::Sequence>();
    s->setAlpha(0);
    return to(s->alpha, 1, 0.3f);
}

engine::ActionPtr PopupAnimation::elasticIn(Popup& popup) {
    engine::Sprite* s = place(popup);
    if (!s) return std::make_unique<engine::Sequence>();
    s->setScale(0);
    return together(to(s->scaleX, 1, 1, engine::Easing::elasticOut),
                    to(s->scaleY, 1, 1, engine::Easing::elasticOut));
}

engine::ActionPtr PopupAnimation::backOut(Popup& popup) {
    engine::Sprite* s = popup.sprite();
    if (!s) return std::make_unique<engine::Sequence>();
    return together(to(s->scaleX, 0, 0.5f, engine::Easing::backIn),
                    to(s->scaleY, 0, 0.5f, engine::Easing::backIn));
}

}  // namespace plimora
