// A popup that answers its maker with a value; a dialog from construction.
#pragma once

#include <any>

#include "common/Popup.h"

namespace plimora {

class PopupDialog : public Popup {
  public:
    explicit PopupDialog(std::string id, PopupAnimationFn startAnimation = {},
                         PopupAnimationFn endAnimation = {}, bool dialog = true);

    // Stores the answer, emits `respond` with it and, unless told otherwise, closes with the end animation.
    void response(std::any value, bool close = true);

    std::any value;
    core::Signal<const std::any&> respond;
};

}  // namespace plimora
