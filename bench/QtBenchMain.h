#pragma once

// The main of a benchmark whose code needs a Qt application (event loop,
// coroutines, timers): the application is made first, then the benchmarks
// run as Google Benchmark's own main would run them.

#include "platform/FreedMemory.h"

#include <QCoreApplication>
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
