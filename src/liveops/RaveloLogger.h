// The SDK's logger: parts joined by blanks, kept when at or below the threshold and handed to the
// game's log. Never given ids, keys or event contents.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace plimora {

class RaveloLogger {
  public:
    enum class Level { Error = 0, Debug = 1, Verbose = 2 };

    static inline Level logLevel = Level::Error;

    static void verbose(std::initializer_list<std::string_view> parts);
    static void debug(std::initializer_list<std::string_view> parts);
    // Prefixed "ERROR - ".
    static void error(std::initializer_list<std::string_view> parts);
    static void log(Level level, std::string_view text);

    [[nodiscard]] static std::string join(std::initializer_list<std::string_view> parts);
};

}  // namespace plimora
