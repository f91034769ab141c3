// Console reporter that keeps each benchmark's median time, so a program can print its ratios at the end.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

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
