// The message over the splash when a pack could not be loaded: it says so and offers to try again. A tap
// anywhere on it removes it and runs the retry once.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Entity.h"

namespace plimora {

class FontPlus;

class PackFailureMessage {
  public:
    static constexpr const char* TEXT = "Could not load the game's files.\nTap to try again.";
    // Pictures of the splash pack: the message and the retry button.
    static constexpr const char* PICTURE = "load_failed";
    static constexpr const char* RETRY_PICTURE = "load_retry";

    // Laid out over the whole layout (WIDTH x HEIGHT); entity "packFailure", its button "packFailureRetry".
    [[nodiscard]] static engine::EntityPtr create(std::function<void()> retry);

    // The same for a pack the start cannot draw anything without (the splash, the configuration), before
    // there is a game view: laid out in stage pixels over a `width` x `height` stage, it names the pack in
    // `font` drawn `scale` times its size, shrunk to fit the stage's width. Without a font only the veil
    // stands (the log names the pack). Entity "startPackFailure", its text "startPackFailureText".
    [[nodiscard]] static engine::EntityPtr createForStartPack(const std::string& pack,
                                                              const std::shared_ptr<FontPlus>& font,
                                                              float width, float height, float scale,
                                                              std::function<void()> retry);
    [[nodiscard]] static std::string startPackText(const std::string& pack);
};

}  // namespace plimora
