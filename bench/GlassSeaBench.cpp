// One frame of the glass sea painted with the software renderer at
// 1240 × 800, as a wide window redraws it 15 times a second while it moves:
// three wave layers and the light's path, by day and at night. Budget: 4 ms
// a frame.
#include "ui/GlassSea.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

void paintFrames(benchmark::State& state, bool night) {
    QImage image(1240, 800, QImage::Format_ARGB32_Premultiplied);
    SeaFrame frame;
    frame.shownVesk = 0.7;
    frame.night = night;
    frame.lightAt = 0.4;
    std::int64_t i = 0;
    for (auto _ : state) {
        frame.time = 800000000 + double(i++) / 15;
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintGlassSea(painter, image.size(), frame);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_GlassSeaDayFrame(benchmark::State& state) { paintFrames(state, false); }
BENCHMARK(BM_GlassSeaDayFrame)->Unit(benchmark::kMillisecond);

void BM_GlassSeaNightFrame(benchmark::State& state) { paintFrames(state, true); }
BENCHMARK(BM_GlassSeaNightFrame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
