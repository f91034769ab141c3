// The core object: root entity, stage, pointer, clocks, random, timers and the uncaught-error signal. The
// one source of time, stage size and randomness for a run: hand them on to what needs them.
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/MonotonicClock.h"
#include "core/Signal.h"
#include "core/WallClock.h"
#include "engine/Entity.h"
#include "engine/FrameClock.h"
#include "engine/Pointer.h"
#include "engine/Random.h"
#include "engine/Stage.h"
#include "engine/Timers.h"

namespace engine {

struct EngineOptions {
    std::unique_ptr<core::WallClock> wallClock;            // the system's calendar clock when null
    std::unique_ptr<core::MonotonicClock> monotonicClock;  // the system's steady clock when null
    std::optional<std::uint64_t> seed;                     // a fresh seed (logged) when empty
    int stageWidth = 540;
    int stageHeight = 960;
};

// One per run, reachable as Engine::current() while it lives (the newest one when several exist).
class Engine {
  public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live engine, for the game's code that is not handed it. Throws std::logic_error when none is
    // running: code that needs time, timers, the pointer or randomness before there is an engine is a
    // programming error, and there is no second source to fall back on.
    [[nodiscard]] static Engine& current();

    [[nodiscard]] Entity& root() { return *root_; }
    [[nodiscard]] Stage& stage() { return stage_; }
    [[nodiscard]] Pointer& pointer() { return pointer_; }
    [[nodiscard]] FrameClock& frameClock() { return frameClock_; }
    // Both clocks live as long as the engine; whoever keeps a reference must not outlive it.
    [[nodiscard]] const core::WallClock& wallClock() const { return *wallClock_; }
    [[nodiscard]] const core::MonotonicClock& monotonicClock() const { return *monotonicClock_; }
    [[nodiscard]] Random& random() { return random_; }
    [[nodiscard]] Timers& timers() { return timers_; }

    // One frame: caps dt to [0, 1] s, advances the frame clock, updates the tree depth first, runs the
    // due timers. An exception from a component or timer is signalled and the frame goes on; only
    // std::bad_alloc escapes.
    void update(float dt);

    // Runs fn, turning an escaping exception into the uncaught-error signal. For input and other callbacks.
    void guard(const std::function<void()>& fn);

    // The message of every exception that escaped a callback, timer or update.
    core::Signal<const std::string&> uncaughtError;

    // Logs and signals the exception through the live engine; rethrows it when there is none, and always
    // rethrows std::bad_alloc, which ends the run.
    static void reportUncaught(const std::exception_ptr& error, std::string_view where);

  private:
    std::unique_ptr<core::WallClock> wallClock_;
    std::unique_ptr<core::MonotonicClock> monotonicClock_;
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
