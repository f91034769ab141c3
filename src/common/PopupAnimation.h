// The opening and closing animations of popups: each places the popup's sprite when called and answers
// the action that animates it.
#pragma once

#include <functional>

#include "engine/Action.h"

namespace plimora {

class Popup;

// Empty means "none given" where an animation is optional.
using PopupAnimationFn = std::function<engine::ActionPtr(Popup&)>;

class PopupAnimation {
  public:
    PopupAnimation() = delete;

    // Opening: centre anchor at the popup's centre point; finishes at once.
    static engine::ActionPtr none(Popup& popup);
    // Opening: from scale 0, scaleY to 0.01 with scaleX to 1 in 0.2 s, then scaleY to 1 in 0.1 s.
    static engine::ActionPtr tvIn(Popup& popup);
    // Closing: scaleY to 0.01 in 0.1 s, then both scales to 0 in 0.2 s.
    static engine::ActionPtr tvOut(Popup& popup);
    // Opening: alpha 0 to 1 in 0.3 s.
    static engine::ActionPtr fadeIn(Popup& popup);
    // Opening: both scales 0 to 1 in 1 s, elastic out.
    static engine::ActionPtr elasticIn(Popup& popup);
    // Closing: both scales to 0 in 0.5 s, back in.
    static engine::ActionPtr backOut(Popup& popup);
};

}  // namespace plimora
