/*
 * Builds the actions that move a popup's sprite in and out. Calling an animation sets the start
 * state at once, while the change over time waits in the returned action until a runner plays it.
 * PopupManager::push calls it while building its sequence, so an opening popup already has its
 * start scale or alpha before the overlay fades in. Without a sprite each answers an empty
 * sequence, so the caller can add the result unchecked.
 */
#include "common/PopupAnimation.h"

#include <utility>

#include "common/Popup.h"
#include "engine/ActionBuilders.h"
#include "engine/AnimateTo.h"
#include "engine/Easing.h"
#include "engine/Parallel.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

namespace plimora {

namespace {

using engine::inTurn;
using engine::together;

// Places the sprite's centre at the popup's centre point; answers the sprite, or null without one.
engine::Sprite* place(Popup& popup) {
    engine::Sprite* sprite = popup.sprite();
    if (!sprite) return nullptr;
    sprite->centerAnchor();
    sprite->setXY(popup.widthCenter, popup.heightCenter);
    return sprite;
}

}  // namespace

engine::ActionPtr PopupAnimation::none(Popup& popup) {
    place(popup);
    return std::make_unique<engine::Sequence>();
}

engine::ActionPtr PopupAnimation::tvIn(Popup& popup) {
    engine::Sprite* s = place(popup);
    if (!s) return std::make_unique<engine::Sequence>();
    // Set here and not in the action, so the sprite does not show at full size while earlier steps
    // run.
    s->setScale(0);
    return inTurn(together(animateTo(s->scaleY, 0.01f, 0.2f), animateTo(s->scaleX, 1, 0.2f)),
                  animateTo(s->scaleY, 1, 0.1f));
}

engine::ActionPtr PopupAnimation::tvOut(Popup& popup) {
    // Not placed again: the popup closes where it stands, even if it was moved since opening.
    engine::Sprite* s = popup.sprite();
    if (!s) return std::make_unique<engine::Sequence>();
    return inTurn(animateTo(s->scaleY, 0.01f, 0.1f),
                  together(animateTo(s->scaleY, 0, 0.2f), animateTo(s->scaleX, 0, 0.2f)));
}

engine::ActionPtr PopupAnimation::fadeIn(Popup& popup) {
    engine::Sprite* s = place(popup);
    if (!s) return std::make_unique<engine::Sequence>();
    s->setAlpha(0);
    return animateTo(s->alpha, 1, 0.3f);
}

engine::ActionPtr PopupAnimation::elasticIn(Popup& popup) {
    engine::Sprite* s = place(popup);
    if (!s) return std::make_unique<engine::Sequence>();
    s->setScale(0);
    return together(animateTo(s->scaleX, 1, 1, engine::Easing::elasticOut),
                    animateTo(s->scaleY, 1, 1, engine::Easing::elasticOut));
}

engine::ActionPtr PopupAnimation::backOut(Popup& popup) {
    engine::Sprite* s = popup.sprite();
    if (!s) return std::make_unique<engine::Sequence>();
    return together(animateTo(s->scaleX, 0, 0.5f, engine::Easing::backIn),
                    animateTo(s->scaleY, 0, 0.5f, engine::Easing::backIn));
}

}  // namespace plimora
