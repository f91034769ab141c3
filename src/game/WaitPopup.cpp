/*
 * Loops the spinner's frames from the main atlas, each shown for half a second.
 */
#include "game/WaitPopup.h"

#include "game/GameContext.h"

namespace plimora {

WaitPopup::WaitPopup() : PngSequenceImageSprite("spinner", -1, FRAMES_PER_SEC, GameContext::atlas) {}

}  // namespace plimora
