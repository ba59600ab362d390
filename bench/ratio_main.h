// A benchmark main that, after the usual table, prints for every benchmark "X" that has a twin
// "XReference" with the same arguments the ratio of their throughputs (or of their times).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace zhidu::bench {

// Keeps one time per benchmark run, plus a throughput when the run has one, keyed by the run's
// name with its run settings removed, so that Finalize can pair each benchmark with its reference
// once all runs are in.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Aggregate rows such as means are skipped, and so are runs with errors. A later run
            // with the same stripped name overwrites an earlier one, so with repetitions the last
            // one is used.
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const std::string name = WithoutRunSettings(run.benchmark_name());
            // The bytes_per_second counter exists only if the benchmark called SetBytesProcessed;
            // without it the pair is compared by time.
            const auto bytes = run.counters.find("bytes_per_second");
            seconds_[name] = run.GetAdjustedRealTime();
            if (bytes != run.counters.end()) throughput_[name] = bytes->second.value;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nRatios (ours against the literal reference, same run):\n");
        // The map's sorted order sets the print order. Each name is split at its first slash:
        // "Search/1" looks up "SearchReference/1", while a reference's own name finds no twin and
        // is skipped.
        for (const auto& [name, ourTime] : seconds_) {
            const std::size_t slash = name.find('/');
            const std::string base = name.substr(0, slash);
            const std::string args = slash == std::string::npos ? "" : name.substr(slash);
            const auto ref = seconds_.find(base + "Reference" + args);
            if (ref == seconds_.end()) continue;
            // Both sides need the counter; ours over reference, so a value above 1 means ours
            // moves more bytes per second.
            if (throughput_.count(name) && throughput_.count(ref->first)) {
                std::printf("  %-40s %10.1f MB/s vs %10.1f MB/s  = %.1fx\n", name.c_str(),
                            throughput_[name] / 1e6, throughput_[ref->first] / 1e6,
                            throughput_[name] / throughput_[ref->first]);
            } else {
                // Time is inverted: a reference taking 30 against our 3 prints 10.0x.
                std::printf("  %-40s %.1fx faster\n", name.c_str(), ref->second / ourTime);
            }
        }
    }

  private:
    // "X/20000/iterations:1" compares with "XReference/20000".
    static std::string WithoutRunSettings(std::string name) {
        // Trace: in "X/20000/iterations:1", "/iterations:" is found at 7 and no later slash
        // exists, so npos minus 7 exceeds the length and erase cuts to the end, leaving "X/20000".
        for (const char* setting : {"/iterations:", "/min_time:", "/repeats:"}) {
            const std::size_t at = name.find(setting);
            if (at != std::string::npos) name.erase(at, name.find('/', at + 1) - at);
        }
        return name;
    }

    std::map<std::string, double> seconds_;
    std::map<std::string, double> throughput_;
};

} // namespace zhidu::bench

// Stands in for BENCHMARK_MAIN so that the reporter sees every run; the ratio list prints when the
// library finalizes the reporter after the last benchmark.
#define ZHIDU_BENCHMARK_MAIN_WITH_RATIOS()                                                                   \
    int main(int argc, char** argv) {                                                                        \
        benchmark::Initialize(&argc, argv);                                                                  \
        zhidu::bench::RatioReporter reporter;                                                                \
        benchmark::RunSpecifiedBenchmarks(&reporter);                                                        \
        benchmark::Shutdown();                                                                               \
        return 0;                                                                                            \
    }
