/*
 * Turns the program's arguments into a CommandLine value in one left-to-right pass, and throws
 * std::invalid_argument at the first one it cannot accept. Flags with a value take the next
 * argument through valueOf, which also moves the loop's index.
 */
#include "CommandLine.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace plimora {

namespace {

// More than a day is a typo, not a run.
constexpr int kMaxSeconds = 86400;

// Steps i onto the value, so that the loop's own ++i then passes it. Whatever follows counts as
// the value, even text that looks like a flag: "--screenshot --headless" names a file
// "--headless".
const std::string& valueOf(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size() || args[i + 1].empty()) throw std::invalid_argument(args[i] + " needs a value");
    return args[++i];
}

}  // namespace

// A repeated flag overwrites its earlier value. Help does not end the pass, so a bad flag after it
// still throws.
CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--frames") {
            const std::string& v = valueOf(args, i);
            int n = 0;
            const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // from_chars stops at the first character it cannot use, so "12abc" gives 12 without
            // an error; only the check of ptr against the end refuses it.
            if (ec != std::errc() || ptr != v.data() + v.size() || n <= 0) {
                throw std::invalid_argument("--frames wants a positive whole number, not '" + v + "'");
            }
            out.frames = n;
        } else if (arg == "--seconds") {
            const std::string& v = valueOf(args, i);
            double s = 0;
            const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
            // from_chars also reads "nan", which passes both range comparisons because each is
            // false for it; isfinite catches it.
            if (ec != std::errc() || ptr != v.data() + v.size() || !std::isfinite(s) || s <= 0 ||
                s > kMaxSeconds) {
                throw std::invalid_argument("--seconds wants a positive number of seconds, at most " +
                                            std::to_string(kMaxSeconds) + " (one day), not '" + v + "'");
            }
            out.seconds = s;
        } else if (arg == "--screenshot") {
            out.screenshot = valueOf(args, i);
        } else if (arg == "--settings") {
            out.settings = valueOf(args, i);
        } else if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else {
            throw std::invalid_argument("unknown flag '" + arg + "'");
        }
    }
    return out;
}

const char* CommandLine::usage() {
    return "usage: plimora [--settings FILE] [--headless] [--frames N] [--seconds S] [--screenshot FILE]\n"
           "  --headless         run without a window (also chosen when no display exists)\n"
           "  --frames N         stop after N frames (headless: N steps of 1/60 s)\n"
           "  --seconds S        stop after S seconds (headless: of game time)\n"
           "  --screenshot FILE  write the last frame as PNG\n"
           "  --settings FILE    the phone's settings (JSON)\n";
}

}  // namespace plimora
