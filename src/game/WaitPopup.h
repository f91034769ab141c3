// The spinner of the popup "wait", shown while the game waits for the share sheet or the billing
// service.
#pragma once

#include "additions/PngSequenceImageSprite.h"

namespace plimora {

class WaitPopup : public PngSequenceImageSprite {
  public:
    static constexpr int FRAMES_PER_SEC = 2;

    // Frames "spinner00".. of the main atlas, endlessly; put it on an entity together with a Popup.
    WaitPopup();
};

}  // namespace plimora
