// One frame of the sky's life painted with the software renderer at
// 1240 × 400, as a wide window's header redraws it every 50 ms while it
// lives: a night with its twinkling stars, the shooting star and the New
// Year's bursts, and a day with its blurred clouds and the birds. Budget:
// 4 ms a frame.
#include "ui/SkyLife.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

void paintFrames(benchmark::State& state, DayPhase phase) {
    QImage image(1240, 400, QImage::Format_ARGB32_Premultiplied);
    SkyLifeFrame frame;
    frame.size = QSizeF(1240, 400);
    frame.phase = phase;
    frame.dark = false;
    frame.birds = phase != DayPhase::night;
    frame.fireworks = phase == DayPhase::night;
    frame.shootingStar = phase == DayPhase::night;
    frame.timeZone = QTimeZone::utc();
    const Timestamp start = Timestamp::fromUnixSeconds(1798761300); // 31 December 2026, 23:55 UTC
    std::int64_t i = 0;
    for (auto _ : state) {
        // Ages through the busy seconds: the star, the birds, two bursts.
        const double age = 1.5 + double(i++ % 40) * 0.05;
        frame.date = start + age;
        frame.age = age;
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintSkyLife(painter, frame);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_SkyLifeNightFrame(benchmark::State& state) { paintFrames(state, DayPhase::night); }
BENCHMARK(BM_SkyLifeNightFrame)->Unit(benchmark::kMillisecond);

void BM_SkyLifeDayFrame(benchmark::State& state) { paintFrames(state, DayPhase::day); }
BENCHMARK(BM_SkyLifeDayFrame)->Unit(benchmark::kMillisecond);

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
