// The runner's flags: --headless, --frames N, --seconds S, --screenshot FILE, --settings FILE.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace plimora {

struct CommandLine {
    bool headless = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::string screenshot;
    std::string settings;
    bool help = false;

    // Throws std::invalid_argument naming the flag for an unknown flag or a bad value.
    static CommandLine parse(const std::vector<std::string>& args);
    static const char* usage();
};

}  // namespace plimora
