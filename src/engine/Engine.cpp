#include "engine/Engine.h"

#include <new>
#include <random>
#include <stdexcept>

#include "core/Log.h"
#include "core/SystemClocks.h"
#include "engine/DisposalScope.h"

namespace engine {

namespace {
Engine* currentEngine = nullptr;

// A run without a given seed still gets one seed for all its randomness, and says which, so that it can be
// replayed.
std::uint64_t freshSeed() {
    std::random_device device;
    const std::uint64_t seed = (std::uint64_t{device()} << 32) ^ device();
    core::Log::info("Random seed " + std::to_string(seed));
    return seed;
}

template <typename Clock, typename System>
std::unique_ptr<Clock> orSystem(std::unique_ptr<Clock> clock) {
    if (clock) return clock;
    return std::make_unique<System>();
}
}  // namespace

Engine::Engine(EngineOptions options)
    : wallClock_(orSystem<core::WallClock, core::SystemWallClock>(std::move(options.wallClock))),
      monotonicClock_(
          orSystem<core::MonotonicClock, core::SystemMonotonicClock>(std::move(options.monotonicClock))),
      stage_(options.stageWidth, options.stageHeight),
      random_(options.seed ? *options.seed : freshSeed()),
      timers_(*monotonicClock_),
      root_(Entity::create("root")),
      pointer_(root_.get()),
      previous_(currentEngine) {
    currentEngine = this;
}

Engine::~Engine() {
    // The tree goes first, while hooks can still reach this engine.
    {
        DisposalScope scope;
        timers_.cancelAll();
        root_.reset();
    }
    pointer_.setRoot(nullptr);
    if (currentEngine == this) currentEngine = previous_;
}

Engine& Engine::current() {
    if (!currentEngine)
        throw std::logic_error("Engine::current(): no engine is running; create the engine first");
    return *currentEngine;
}

void Engine::update(float dt) {
    // NaN and negative steps count as none; long stalls (a breakpoint, the app in the background) as 1 s.
    if (!(dt > 0)) dt = 0;
    if (dt > 1) dt = 1;
    DisposalScope scope;
    frameClock_.advance(dt);
    guard([&] { root_->update(dt); });
    guard([&] { timers_.run(); });
}

void Engine::guard(const std::function<void()>& fn) {
    DisposalScope scope;
    try {
        fn();
    } catch (...) {
        reportUncaught(std::current_exception(), "callback");
    }
}

void Engine::reportUncaught(const std::exception_ptr& error, std::string_view where) {
    if (!error) return;
    if (!currentEngine) std::rethrow_exception(error);
    std::string message;
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        // Out of memory is no error of one callback that the run could go on after: the report itself
        // needs memory, and a start that never got its scene would end as a success. It stops the run.
        core::Log::error("Out of memory in " + std::string(where) + "; the run stops");
        throw;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown error";
    }
    core::Log::error("Uncaught error in " + std::string(where) + ": " + message);
    Engine& engine = *currentEngine;
    engine.errorQueue_.push_back(std::move(message));
    if (engine.reportingError_) return;  // the running report delivers it next
    engine.reportingError_ = true;
    while (!engine.errorQueue_.empty()) {
        const std::string next = std::move(engine.errorQueue_.front());
        engine.errorQueue_.pop_front();
        try {
            engine.uncaughtError.emit(next);
        } catch (const std::exception& e) {
            core::Log::error(std::string("Uncaught-error listener failed: ") + e.what());
        } catch (...) {
            core::Log::error("Uncaught-error listener failed");
        }
    }
    engine.reportingError_ = false;
}

}  // namespace engine
