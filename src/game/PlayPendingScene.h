// The scene the start-up ends on while the play scene is not part of the game yet: the splash ground with
// a line saying that play would start here.
#pragma once

#include "engine/Entity.h"

namespace plimora {

class PlayPendingScene {
  public:
    static constexpr const char* TEXT = "Play would start here";
    [[nodiscard]] static engine::EntityPtr create();
};

}  // namespace plimora
