// The running program: SDL set-up, the window (or a hidden offscreen one), the engine, renderer and
// sound, and the frame loop that turns SDL events into input. The life cycle is not read here: the
// application follows the one that maps SDL's events (the platform's AppLifecycle).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/ManualMonotonicClock.h"
#include "core/ManualWallClock.h"
#include "core/MonotonicClock.h"
#include "core/Signal.h"
#include "core/WallClock.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/SoundSystem.h"

namespace engine {

struct ApplicationOptions {
    std::string title = "Plimora";
    int width = 540;
    int height = 960;
    // No visible window; SDL's offscreen driver unless SDL_VIDEODRIVER names another. Time then moves
    // only when step() is called: fixed dt on the frame clock and on manual monotonic and wall clocks.
    bool headless = false;
    std::optional<std::uint64_t> seed;
    // The clocks; when null, headless runs get manual ones (the wall clock starting at wallStart) and
    // windowed runs the system's.
    std::unique_ptr<core::WallClock> wallClock;
    std::unique_ptr<core::MonotonicClock> monotonicClock;
    double wallStart = 1'700'000'000.0;
    Color clearColor{0, 0, 0, 255};
};

class Application {
  public:
    // Throws RenderError when SDL or the renderer cannot start.
    explicit Application(ApplicationOptions options = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The live application, if any.
    static Application* instance();

    [[nodiscard]] Engine& engine() { return *engine_; }
    [[nodiscard]] Renderer& renderer() { return *renderer_; }
    [[nodiscard]] SoundSystem& sound() { return *sound_; }
    [[nodiscard]] SDL_Window* window() const { return window_; }
    [[nodiscard]] bool headless() const { return headless_; }
    // The manual clocks of a headless run (null when a given or the system's clock is in use).
    [[nodiscard]] core::ManualWallClock* manualWallClock() const { return manualWall_; }
    [[nodiscard]] core::ManualMonotonicClock* manualMonotonicClock() const { return manualMonotonic_; }

    // Every SDL event, before the application handles it (window, quit and app events for the platform).
    core::Signal<const SDL_Event&> sdlEvent;
    // Start of every frame, before input (the HTTP poll hooks here).
    core::Signal<> beforeFrame;

    // Follows a life cycle: into the background on `suspended`, back on `activated`, quits on `exiting`.
    // The signals may go first; the connections end with the application or the next call.
    void followLifecycle(core::Signal<>& suspended, core::Signal<>& activated, core::Signal<>& exiting);

    // One frame of dt seconds: events, beforeFrame, engine update (unless in the background), sound,
    // draw and present. Headless runs advance the manual monotonic and wall clocks by dt too, also in the
    // background: real time passes there. A frame nobody will see may skip its drawing.
    enum class Drawing { Draw, Skip };
    void step(float dt, Drawing drawing = Drawing::Draw);
    // Real-time loop until quit() (or until maxSeconds of real time pass, when > 0).
    void run(double maxSeconds = 0);
    // Draws the tree and presents at once, outside the loop (a progress bar during a blocking load).
    void drawNow();
    // Draws the tree into a texture of the screen's size and reads it back.
    [[nodiscard]] Image capture();
    void screenshot(const std::filesystem::path& file);

    // Ends the loop after the current frame.
    void quit() { quitRequested_ = true; }
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }

    // In the background nothing is updated or drawn; the followed life cycle sets it.
    [[nodiscard]] bool inBackground() const { return background_; }
    void setBackground(bool background);

    [[nodiscard]] Color clearColor() const { return clearColor_; }
    void setClearColor(Color color) { clearColor_ = color; }
    [[nodiscard]] std::uint64_t frameCount() const { return frames_; }

    // Handles one SDL event as the loop does (tests inject events with it).
    void handleEvent(const SDL_Event& event);

  private:
    void pumpEvents();
    void draw();
    void syncStageSize();

    bool headless_;
    Color clearColor_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<SoundSystem> sound_;
    core::ManualWallClock* manualWall_ = nullptr;
    core::ManualMonotonicClock* manualMonotonic_ = nullptr;
    core::ScopedConnection onSuspended_, onActivated_, onExiting_;
    core::ScopedConnection orientationLock_;
    bool quitRequested_ = false;
    bool background_ = false;
    std::uint64_t frames_ = 0;
    Application* previous_ = nullptr;
};

}  // namespace engine
