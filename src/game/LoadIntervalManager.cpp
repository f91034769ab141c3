/*
 * Stores only start instants; end works out the length, and start goes through end, so a restarted
 * name is still reported.
 */
#include "game/LoadIntervalManager.h"

#include <utility>

#include "engine/Engine.h"

namespace plimora {

core::MonotonicTime LoadIntervalManager::now() { return engine::Engine::current().monotonicClock().now(); }

void LoadIntervalManager::start(const std::string& name) {
    end(name);
    intervals_[name] = now();
}

void LoadIntervalManager::end(const std::string& name) {
    const auto found = intervals_.find(name);
    if (found == intervals_.end()) return;
    const double seconds = core::Seconds(now() - found->second).count();
    // Removed before the report, so a callback that starts the same name again does not lose its
    // new interval.
    intervals_.erase(found);
    // A copy: the function may replace itself or start and end intervals.
    if (CompleteFunction report = onEndFunction_) report(name, seconds);
}

void LoadIntervalManager::setCompleteFunction(CompleteFunction function) {
    onEndFunction_ = std::move(function);
}

void LoadIntervalManager::reset() {
    intervals_.clear();
    onEndFunction_ = nullptr;
}

}  // namespace plimora
