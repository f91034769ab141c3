/*
 * Joins the parts of a message, drops it when its level is above the threshold, and passes the
 * rest to the game's log under a common prefix.
 */
#include "liveops/RaveloLogger.h"

#include "core/Log.h"

namespace plimora {

std::string RaveloLogger::join(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const auto part : parts) {
        // No blank is put before the first text; an empty part later on still adds one.
        if (!text.empty()) text += ' ';
        text += part;
    }
    return text;
}

void RaveloLogger::verbose(std::initializer_list<std::string_view> parts) {
    log(Level::Verbose, join(parts));
}

void RaveloLogger::debug(std::initializer_list<std::string_view> parts) { log(Level::Debug, join(parts)); }

void RaveloLogger::error(std::initializer_list<std::string_view> parts) {
    log(Level::Error, "ERROR - " + join(parts));
}

void RaveloLogger::log(Level level, std::string_view text) {
    // A higher number means more detail: at the threshold Debug (1), Error (0) and Debug pass and
    // Verbose (2) is dropped.
    if (static_cast<int>(level) > static_cast<int>(logLevel)) return;
    if (level == Level::Error) {
        core::Log::error(std::string("ravelo: ") + std::string(text));
    } else {
        core::Log::debug(std::string("ravelo: ") + std::string(text));
    }
}

}  // namespace plimora
