// The start-up's stopwatch: named intervals started and ended by name on the run's monotonic clock, each
// finished one handed with its length to one completion function.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "core/Time.h"

namespace plimora {

class LoadIntervalManager {
  public:
    // The interval's name and its length in seconds.
    using CompleteFunction = std::function<void(const std::string&, double)>;

    LoadIntervalManager() = delete;

    // Starts the named interval; one already running under the name is ended (and reported) first.
    static void start(const std::string& name);
    // Ends a running interval: the completion function, when set, gets its length; then the name is free.
    // A name that is not running is ignored.
    static void end(const std::string& name);
    // Replaces the completion function; intervals that end without one are dropped unreported.
    static void setCompleteFunction(CompleteFunction function);

    // Start instants of the running intervals, by name.
    [[nodiscard]] static const std::map<std::string, core::MonotonicTime>& intervals() { return intervals_; }
    [[nodiscard]] static bool isRunning(const std::string& name) { return intervals_.contains(name); }
    // No running interval and no completion function, as at the start of a run.
    static void reset();

  private:
    // The engine's monotonic clock: moving the device's calendar clock during a load changes no length.
    static core::MonotonicTime now();

    static inline std::map<std::string, core::MonotonicTime> intervals_;
    static inline CompleteFunction onEndFunction_;
};

}  // namespace plimora
