// The question shown by the back key when no popup is open: leave the game or stay.
#pragma once

#include <string_view>

#include "engine/ImageSprite.h"

namespace plimora {

class Popup;

class ExitPopup : public engine::ImageSprite {
  public:
    static constexpr int FRAME_HEIGHT = 400;

    // Draws the frame only; the contents are built when the popup starts.
    ExitPopup();

    Popup* popup = nullptr;

  protected:
    // Throws std::runtime_error "Cannot start ExitPopup without Popup" when its entity has none.
    void onStart() override;
};

}  // namespace plimora
