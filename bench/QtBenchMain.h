#pragma once

// The main of a benchmark whose code needs a Qt application (event loop,
// coroutines, timers): the application is made first, then the benchmarks
// run as Google Benchmark's own main would run them.

#include "platform/FreedMemory.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#define BRX_QT_BENCHMARK_MAIN()                                                                              \
    int main(int argc, char** argv) {                                                                        \
        brx::keepFreedMemoryForReuse();                                                                      \
        QCoreApplication app(argc, argv);                                                                    \
        benchmark::Initialize(&argc, argv);                                                                  \
        benchmark::RunSpecifiedBenchmarks();                                                                 \
        benchmark::Shutdown();                                                                               \
        return 0;                                                                                            \
    }

// The same with a GUI application, for benchmarks that draw in a window
// (run them with QT_QPA_PLATFORM=offscreen).
#define BRX_QT_GUI_BENCHMARK_MAIN()                                                                          \
    int main(int argc, char** argv) {                                                                        \
        brx::keepFreedMemoryForReuse();                                                                      \
        QGuiApplication app(argc, argv);                                                                     \
        benchmark::Initialize(&argc, argv);                                                                  \
        benchmark::RunSpecifiedBenchmarks();                                                                 \
        benchmark::Shutdown();                                                                               \
        return 0;                                                                                            \
    }
