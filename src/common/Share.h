// Hands a picture of the game, with a title and a text, to the platform's share sheet and answers
// whether the player shared it.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "engine/Image.h"
#include "engine/Promise.h"
#include "platform/ShareSheet.h"

namespace engine {
class Renderer;
class Sprite;
class Timers;
}  // namespace engine

namespace plimora {

class Share {
  public:
    static constexpr const char* DEFAULT_TITLE = "My Vedoro";
    static constexpr const char* DEFAULT_TEXT = "Look at my Vedoro!";

    // The device offers the share service; set by init.
    static inline bool isShareSupported = false;

    // The device's share sheet, the renderer that draws the pictures, and the timers and time-out (a
    // setting) that bound the wait for the sheet's answer; handed over by the app before init.
    static void useServices(platform::ShareSheet& sheet, engine::Renderer& renderer, engine::Timers& timers,
                            std::chrono::milliseconds timeout);
    // Takes the sheet when the device supports it.
    static void init();
    static void reset();

    // A missing title or text takes the default; an empty one stays empty. The promise holds false at
    // once (before the call returns) when sharing is not possible now or the picture is smaller than
    // one pixel; otherwise true once the sheet reports the message shared, false for any other answer
    // and when no answer comes within the time-out. The first answer settles it.
    static engine::Promise<bool> shareImage(const std::optional<std::string>& title,
                                            const std::optional<std::string>& text, engine::Sprite& sprite);
    // The sprite drawn at its natural size (cut to whole pixels) from its top-left corner, with its
    // children when it belongs to an entity; its position and anchor are the same afterwards. Empty
    // when the size is below one pixel or there is no renderer.
    static engine::Image convertImageSpriteToBitmapData(engine::Sprite& sprite);
};

}  // namespace plimora
