// A hidden SDL window with the engine's renderer on it, for tests that draw without a whole game.
#pragma once

#include <SDL.h>

#include <memory>

#include "engine/Renderer.h"

namespace support {

class HeadlessWindow {
  public:
    // Uses SDL's offscreen video driver unless SDL_VIDEODRIVER says otherwise.
    explicit HeadlessWindow(int width = 64, int height = 64);
    ~HeadlessWindow();
    HeadlessWindow(const HeadlessWindow&) = delete;
    HeadlessWindow& operator=(const HeadlessWindow&) = delete;

    [[nodiscard]] engine::Renderer& renderer() { return *renderer_; }
    [[nodiscard]] SDL_Window* window() const { return window_; }

  private:
    SDL_Window* window_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
};

}  // namespace support
