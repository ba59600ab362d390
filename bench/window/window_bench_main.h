// The main of the window benchmarks: a QApplication (offscreen unless a platform is given) with
// the program's fonts and allocator setting, then the benchmarks, reported by `reporter` when one
// is given.
#pragma once

#include "platform/process.h"
#include "ui/fonts.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace zhidu::bench {

inline int RunWindowBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr) {
    MergeFreedBlocksAtOnce();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace zhidu::bench
