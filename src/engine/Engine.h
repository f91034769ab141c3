// The core object: root entity, stage, pointer, clocks, random, timers and the uncaught-error signal.
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Signal.h"
#include "engine/Clock.h"
#include "engine/Entity.h"
#include "engine/Pointer.h"
#include "engine/Random.h"
#include "engine/Stage.h"
#include "engine/Timers.h"

namespace engine {

struct EngineOptions {
    std::unique_ptr<WallClock> wallClock;  // the system clock when null
    std::optional<std::uint64_t> seed;     // a random seed when empty
    int stageWidth = 540;
    int stageHeight = 960;
};

// One per run, reachable as Engine::instance() while it lives (the newest one when several exist).
class Engine {
  public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    [[nodiscard]] static Engine* instance();

    [[nodiscard]] Entity& root() { return *root_; }
    [[nodiscard]] Stage& stage() { return stage_; }
    [[nodiscard]] Pointer& pointer() { return pointer_; }
    [[nodiscard]] FrameClock& frameClock() { return frameClock_; }
    [[nodiscard]] const WallClock& wallClock() const { return *wallClock_; }
    [[nodiscard]] Random& random() { return random_; }
    [[nodiscard]] Timers& timers() { return timers_; }

    // Replaces the wall clock (timers follow it); returns the manual one for a test to drive.
    void setWallClock(std::unique_ptr<WallClock> clock);
    ManualWallClock& useManualWallClock(double startSeconds = 1'700'000'000.0);

    // One frame: caps dt to [0, 1] s, advances the frame clock, updates the tree depth first, runs the
    // due timers. An exception from a component or timer is signalled and the frame goes on.
    void update(float dt);

    // Runs fn, turning an escaping exception into the uncaught-error signal. For input and other callbacks.
    void guard(const std::function<void()>& fn);

    // The message of every exception that escaped a callback, timer or update.
    core::Signal<const std::string&> uncaughtError;

    // Logs and signals the exception through the live engine; rethrows it when there is none.
    static void reportUncaught(std::exception_ptr error, std::string_view where);

  private:
    std::unique_ptr<WallClock> wallClock_;
    Stage stage_;
    FrameClock frameClock_;
    Random random_;
    Timers timers_;
    EntityPtr root_;
    Pointer pointer_;
    Engine* previous_ = nullptr;
    std::deque<std::string> errorQueue_;
    bool reportingError_ = false;
};

}  // namespace engine
