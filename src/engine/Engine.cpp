#include "engine/Engine.h"

#include <random>

#include "core/Log.h"
#include "engine/DisposalScope.h"

namespace engine {

namespace {
Engine* current = nullptr;

std::uint64_t freshSeed() {
    std::random_device device;
    return (std::uint64_t{device()} << 32) ^ device();
}
}  // namespace

Engine::Engine(EngineOptions options)
    : wallClock_(options.wallClock ? std::move(options.wallClock) : std::make_unique<SystemWallClock>()),
      stage_(options.stageWidth, options.stageHeight),
      random_(options.seed ? *options.seed : freshSeed()),
      timers_(*wallClock_),
      root_(Entity::create("root")),
      pointer_(root_.get()),
      previous_(current) {
    current = this;
}

Engine::~Engine() {
    // The tree goes first, while hooks can still reach this engine.
    {
        DisposalScope scope;
        timers_.cancelAll();
        root_.reset();
    }
    pointer_.setRoot(nullptr);
    if (current == this) current = previous_;
}

Engine* Engine::instance() { return current; }

void Engine::setWallClock(std::unique_ptr<WallClock> clock) {
    if (!clock) return;
    wallClock_ = std::move(clock);
    timers_.setClock(*wallClock_);
}

ManualWallClock& Engine::useManualWallClock(double startSeconds) {
    auto clock = std::make_unique<ManualWallClock>(startSeconds);
    ManualWallClock& ref = *clock;
    setWallClock(std::move(clock));
    return ref;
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

void Engine::reportUncaught(std::exception_ptr error, std::string_view where) {
    if (!error) return;
    if (!current) std::rethrow_exception(error);
    std::string message;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown error";
    }
    core::Log::error("Uncaught error in " + std::string(where) + ": " + message);
    Engine& engine = *current;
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
