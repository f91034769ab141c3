// The message over the splash when a pack could not be loaded: it says so and offers to try again. A tap
// anywhere on it removes it and runs the retry once.
#pragma once

#include <functional>

#include "engine/Entity.h"

namespace plimora {

class PackFailureMessage {
  public:
    static constexpr const char* TEXT = "Could not load the game's files.\nTap to try again.";
    // Pictures of the splash pack: the message and the retry button.
    static constexpr const char* PICTURE = "load_failed";
    static constexpr const char* RETRY_PICTURE = "load_retry";

    // Laid out over the whole layout (WIDTH x HEIGHT); entity "packFailure", its button "packFailureRetry".
    [[nodiscard]] static engine::EntityPtr create(std::function<void()> retry);
};

}  // namespace plimora
