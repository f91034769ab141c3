// Boots the engine headless at a stage size and drives it like a player: frames, time, taps, drags,
// swipes, the back key, the life cycle, finding entities and screenshots. Each game has its own data folder.
// Both clocks are manual: frames move them, and a test can set the calendar clock as a player would.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string_view>

#include "TempDir.h"
#include "core/ManualMonotonicClock.h"
#include "core/ManualWallClock.h"
#include "core/Signal.h"
#include "core/Time.h"
#include "engine/Application.h"
#include "engine/Entity.h"
#include "engine/Geometry.h"
#include "platform/AppLifecycle.h"

namespace support {

struct HeadlessGameOptions {
    int width = 540;
    int height = 960;
    std::uint64_t seed = 1;
    double wallStart = 1'700'000'000.0;
    // Input as touches (id 0) like a phone, or as mouse presses.
    bool touch = true;
};

class HeadlessGame {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit HeadlessGame(HeadlessGameOptions options = {});

    [[nodiscard]] engine::Application& app() { return *app_; }
    [[nodiscard]] engine::Engine& engine() { return app_->engine(); }
    [[nodiscard]] engine::Entity& root() { return app_->engine().root(); }
    [[nodiscard]] engine::Renderer& renderer() { return app_->renderer(); }
    [[nodiscard]] engine::SoundSystem& sound() { return app_->sound(); }
    // The calendar clock: frames move it; a test may also set it back or forward.
    [[nodiscard]] core::ManualWallClock& wallClock() { return *app_->manualWallClock(); }
    // Real elapsed time (timers): frames and advanceTime move it.
    [[nodiscard]] core::ManualMonotonicClock& monotonicClock() { return *app_->manualMonotonicClock(); }
    // The life cycle the application follows, fed by the SDL events the application handles.
    [[nodiscard]] platform::AppLifecycle& lifecycle() { return lifecycle_; }
    // A fresh folder for this game's stored data, removed with the game.
    [[nodiscard]] const std::filesystem::path& dataDir() const { return data_.path(); }

    // Design coordinates -> view (stage) pixels: view = design * scale + offset. Identity by default;
    // a game that letterboxes sets its own.
    void setDesignMapping(float scale, engine::Vec2 offset = {});
    [[nodiscard]] engine::Vec2 toView(engine::Vec2 design) const;

    // Frames of dt (the frame clock, the monotonic clock and the wall clock all move).
    void frames(int count = 1, float dt = kFrame);
    // Frames of 1/60 s covering the given seconds.
    void advanceSeconds(double seconds);
    // Real time passes without frames (the app away, or one long stall): moves the monotonic and wall
    // clocks and runs the timers that became due.
    void advanceTime(core::Milliseconds by);

    // Input at design coordinates; each call is followed by one frame.
    void press(engine::Vec2 at);
    void moveTo(engine::Vec2 at);
    void release(engine::Vec2 at);
    void tap(engine::Vec2 at);
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 8);
    // A quick drag: from, to, over seconds of frames.
    void swipe(engine::Vec2 from, engine::Vec2 to, float seconds = 0.1f);
    void back();
    // The window takes a new size, as a player dragging its corner does: SDL reports it and the next
    // frame passes it to the stage.
    void resizeWindow(int width, int height);

    // Depth-first search from the root; null when absent.
    [[nodiscard]] engine::Entity* find(std::string_view name);
    // As find, but fails the running test when absent.
    engine::Entity& require(std::string_view name);

    [[nodiscard]] engine::Image screenshot() { return app_->capture(); }
    void screenshot(const std::filesystem::path& file) { app_->screenshot(file); }

  private:
    HeadlessGameOptions options_;
    TempDir data_{"plimora-data"};
    platform::AppLifecycle lifecycle_;
    std::unique_ptr<engine::Application> app_;
    core::ScopedConnection lifecycleEvents_;
    float scale_ = 1;
    engine::Vec2 offset_;
};

}  // namespace support
