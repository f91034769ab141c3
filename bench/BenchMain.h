// What every benchmark program shares: the headless set-up, the registration of interleaved repetitions,
// the run, and the reporter that keeps each benchmark's median for the summary lines printed at the end.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/Renderer.h"

namespace bench {

class MedianReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Medians of the interleaved repetitions: other work on the machine hits both sides alike.
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians_[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median of benchmark `name` with argument `arg`, in its own unit; 0 when it did not run.
    [[nodiscard]] double median(const std::string& name, int arg) const {
        const auto it = medians_.find(name + "/" + std::to_string(arg));
        return it == medians_.end() ? 0.0 : it->second;
    }

  private:
    std::map<std::string, double> medians_;
};

// SDL without a display or a sound card; `needsPacks` also asks for the generated packs. False, with the
// reason printed, when the run cannot go on.
[[nodiscard]] inline bool prepareHeadless(const char* program, bool needsPacks) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (needsPacks && !std::getenv("PLIMORA_ASSETS_DIR")) {
        std::fprintf(stderr, "%s: set PLIMORA_ASSETS_DIR to the generated packs\n", program);
        return false;
    }
    return true;
}

// The game's log would drown the report.
inline void silenceLog() {
    static_cast<void>(core::Log::setSink([](core::LogLevel, std::string_view) {}));
}

struct Repeat {
    double minTime = 0.2;
    bool manualTime = false;
};

// Registers `body` as `name` once per argument: seven repetitions in milliseconds, aggregates only.
inline void repeat(const char* name, const std::function<void(benchmark::State&)>& body,
                   std::initializer_list<int> args, Repeat how = {}) {
    for (int arg : args) {
        auto* b = benchmark::RegisterBenchmark(name, body);
        b->Arg(arg)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(how.minTime)
            ->Repetitions(7)
            ->ReportAggregatesOnly(true);
        if (how.manualTime) b->UseManualTime();
    }
}

struct RunOptions {
    // Repetitions of the compared benchmarks run interleaved, so a slow moment of the machine is shared.
    bool interleave = true;
    // One group at a time (each a filter, such as "/500/"), so each comparison sees one state of the
    // machine; none runs everything at once.
    std::vector<std::string> groups{};
    // Runs after the command line is read and before the first benchmark (a boot, a line of context).
    std::function<void()> beforeRun{};
};

// Runs every registered benchmark, then `summary`, which prints the goal lines; main's exit status.
inline int runAll(int argc, char** argv, benchmark::BenchmarkReporter& reporter,
                  const std::function<void()>& summary, const RunOptions& options = {}) {
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    if (options.interleave) args.push_back(interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (options.beforeRun) options.beforeRun();
    if (options.groups.empty()) {
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } else {
        for (const std::string& group : options.groups) benchmark::RunSpecifiedBenchmarks(&reporter, group);
    }
    std::printf("\n");
    summary();
    benchmark::Shutdown();
    return 0;
}

// Presents the frame after reading one pixel back, so its GPU work is finished inside the timed loop.
inline void presentFinished(engine::Renderer& r) {
    std::uint8_t pixel[4];
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r.sdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
    SDL_RenderPresent(r.sdlRenderer());
}

}  // namespace bench
