// The one small logger: levelled lines to stderr, with a sink that tests can swap in.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void debug(std::string_view message) { write(LogLevel::Debug, message); }
    static void info(std::string_view message) { write(LogLevel::Info, message); }
    static void warning(std::string_view message) { write(LogLevel::Warning, message); }
    static void error(std::string_view message) { write(LogLevel::Error, message); }
    static void write(LogLevel level, std::string_view message);

    // Lines below this level are dropped (Info by default).
    static void setLevel(LogLevel level);
    // Replaces stderr as the destination; an empty sink restores stderr. Returns the previous sink.
    static Sink setSink(Sink sink);
};

// Collects log lines while it lives; tests use it to check that an error was reported.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] bool contains(std::string_view text, LogLevel atLeast = LogLevel::Debug) const;
    [[nodiscard]] const std::vector<std::pair<LogLevel, std::string>>& lines() const { return lines_; }

  private:
    std::vector<std::pair<LogLevel, std::string>> lines_;
    Log::Sink previous_;
};

}  // namespace core
