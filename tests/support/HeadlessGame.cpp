/*
 * Builds one headless engine::Application and turns test calls into frames, clock moves and
 * pointer input. Input points go from design to view coordinates through toView, are submitted to
 * the engine's pointer, and one frame then lets the game react. Taps, drags and swipes are built
 * from press, moveTo and release. Time moves through frames or, without stepping the application,
 * through advanceTime.
 */
#include "HeadlessGame.h"

#include <gtest/gtest.h>

#include <cmath>

#include "GpuDriverLeaks.h"

namespace support {

HeadlessGame::HeadlessGame(HeadlessGameOptions options) : options_(options) {
    keepGpuDriversLoaded();
    engine::ApplicationOptions app;
    app.headless = true;
    app.width = options.width;
    app.height = options.height;
    app.seed = options.seed;
    app.wallStart = options.wallStart;
    app_ = std::make_unique<engine::Application>(std::move(app));
    // Must agree with the option that later picks between touch and mouse calls in press, moveTo
    // and release.
    engine().stage().setTouchSupported(options.touch);
    // Wired as the runner wires it.
    lifecycleEvents_ =
        app_->sdlEvent.connect([this](const SDL_Event& event) { lifecycle_.handleSdlEvent(event); });
    app_->followLifecycle(lifecycle_.suspended, lifecycle_.activated, lifecycle_.exiting);
}

void HeadlessGame::setDesignMapping(float scale, engine::Vec2 offset) {
    scale_ = scale;
    offset_ = offset;
}

// With scale 2 and offset (10, 0), design (100, 50) becomes view (210, 100).
engine::Vec2 HeadlessGame::toView(engine::Vec2 design) const { return design * scale_ + offset_; }

void HeadlessGame::frames(int count, float dt) {
    // Only the last frame of a run of frames is drawn: no test looks at the ones between, and each drawn
    // frame waits for the software renderer to finish it.
    for (int i = 0; i < count; ++i)
        app_->step(dt,
                   i + 1 == count ? engine::Application::Drawing::Draw : engine::Application::Drawing::Skip);
}

void HeadlessGame::advanceSeconds(double seconds) {
    // Rounds up so the whole span is covered: 0.02 s is 1.2 frames and runs 2. The 1e-6 keeps a
    // quotient a hair above a whole number from costing an extra frame.
    frames(static_cast<int>(std::ceil(seconds / static_cast<double>(kFrame) - 1e-6)));
}

void HeadlessGame::advanceTime(core::Milliseconds by) {
    // Both clocks jump before the timers run, so a due callback already reads the new time.
    monotonicClock().advance(by);
    wallClock().advance(by);
    engine().guard([&] { engine().timers().run(); });
}

void HeadlessGame::press(engine::Vec2 at) {
    const auto v = toView(at);
    engine().guard([&] {
        if (options_.touch) {
            engine().pointer().submitTouchDown(0, v.x, v.y);
        } else {
            engine().pointer().submitDown(v.x, v.y);
        }
    });
    frames(1);
}

void HeadlessGame::moveTo(engine::Vec2 at) {
    const auto v = toView(at);
    engine().guard([&] {
        if (options_.touch) {
            engine().pointer().submitTouchMove(0, v.x, v.y);
        } else {
            engine().pointer().submitMove(v.x, v.y);
        }
    });
    frames(1);
}

void HeadlessGame::release(engine::Vec2 at) {
    const auto v = toView(at);
    engine().guard([&] {
        if (options_.touch) {
            engine().pointer().submitTouchUp(0, v.x, v.y);
        } else {
            engine().pointer().submitUp(v.x, v.y);
        }
    });
    frames(1);
}

void HeadlessGame::tap(engine::Vec2 at) {
    press(at);
    release(at);
}

void HeadlessGame::drag(engine::Vec2 from, engine::Vec2 to, int steps) {
    press(from);
    steps = std::max(1, steps);
    // Starts at 1 because press already covered from; the last step has t = 1, so the pointer
    // reaches to before release.
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        moveTo(from + (to - from) * t);
    }
    release(to);
}

void HeadlessGame::swipe(engine::Vec2 from, engine::Vec2 to, float seconds) {
    // 0.1 s gives 6 moves, plus one frame each for press and release.
    drag(from, to, std::max(1, static_cast<int>(std::lround(seconds / kFrame))));
}

void HeadlessGame::back() {
    engine().guard([&] { engine().pointer().submitBack(); });
    frames(1);
}

void HeadlessGame::resizeWindow(int width, int height) {
    SDL_SetWindowSize(app_->window(), width, height);
    frames(1);
}

engine::Entity* HeadlessGame::find(std::string_view name) {
    // The root is compared here first, so it wins over a descendant of the same name.
    if (root().name() == name) return &root();
    return root().findChild(name);
}

engine::Entity& HeadlessGame::require(std::string_view name) {
    engine::Entity* found = find(name);
    if (!found) {
        ADD_FAILURE() << "no entity named '" << name << "' in the tree";
        // A reference cannot be null, so the throw ends the caller after the failure is recorded.
        throw std::runtime_error("no entity named " + std::string(name));
    }
    return *found;
}

}  // namespace support
