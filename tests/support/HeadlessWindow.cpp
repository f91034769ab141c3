/*
 * Starts SDL video, opens a hidden OpenGL window and puts a renderer on it, then undoes these
 * steps in reverse.
 */
#include "HeadlessWindow.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "GpuDriverLeaks.h"

namespace support {

HeadlessWindow::HeadlessWindow(int width, int height) {
    keepGpuDriversLoaded();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("SDL video init failed: ") + SDL_GetError());
    }
    window_ = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(std::string("SDL window failed: ") + SDL_GetError());
    }
    renderer_ = std::make_unique<engine::Renderer>(window_);
}

HeadlessWindow::~HeadlessWindow() {
    // Members are destroyed only after this body, so the renderer is dropped by hand while its
    // window still exists.
    renderer_.reset();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace support
