/*
 * Sends each log line to the installed sink or, without one, to stderr. Level and sink share one
 * state, and its mutex guards them. LogCapture installs itself as the sink and puts the previous
 * one back when destroyed, so nested captures must end in reverse order.
 */
#include "core/Log.h"

#include <cstdio>
#include <mutex>

namespace core {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel level = LogLevel::Info;
    Log::Sink sink;
};

LogState& state() {
    static LogState s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::write(LogLevel level, std::string_view message) {
    Sink sink;
    {
        std::lock_guard lock(state().mutex);
        // The level filters stderr only: with a sink set, a Debug line passes even at level Info.
        if (level < state().level && !state().sink) return;
        // Copied so that the call runs without the lock; a sink that logs would otherwise lock the
        // mutex twice.
        sink = state().sink;
    }
    if (sink) {
        sink(level, message);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(message.size()), message.data());
}

void Log::setLevel(LogLevel level) {
    std::lock_guard lock(state().mutex);
    state().level = level;
}

Log::Sink Log::setSink(Sink sink) {
    std::lock_guard lock(state().mutex);
    std::swap(state().sink, sink);
    return sink;
}

LogCapture::LogCapture() {
    previous_ = Log::setSink([this](LogLevel level, std::string_view message) {
        lines_.emplace_back(level, std::string(message));
    });
}

LogCapture::~LogCapture() { Log::setSink(std::move(previous_)); }

bool LogCapture::contains(std::string_view text, LogLevel atLeast) const {
    for (const auto& [level, line] : lines_) {
        if (level >= atLeast && line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace core
