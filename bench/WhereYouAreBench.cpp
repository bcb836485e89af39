// The where-you-are panel over a year of mail (5,000 cards): the heads-up
// decision on arriving at Gmail, the arrival from the application in front
// to the card it shows (without drawing it, then drawn in the panel's
// window to its first frame), and the meeting clock's look with 50
// meetings today.
// Run by hand: QT_QPA_PLATFORM=offscreen taskset -c 10 ./build/bench/bench_WhereYouAreBench

#include "bench/QtBenchMain.h"
#include "bench/UserSizedState.h"
#include "capture/AskAnywherePanel.h"
#include "capture/HeadsUp.h"
#include "capture/WhereYouAre.h"
#include "model/CoreState.h"
#include "speech/DictationFixes.h"
#include "state/Preferences.h"

#include <QQuickView>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

struct PanelWorld {
    bench::LoadedUserState state{bench::kYearOfMail};
    AppModel& model = *state.model;
    windows::WhereYouArePanel& panel = windows::WhereYouArePanel::shared();
    PanelWorld() {
        model.core().mutatePrefs([](Preferences& p) {
            p.showWhereYouAre = true;
            p.headsUpWhen = HeadsUpWhen::everyTime;
        });
    }
};

void BM_HeadsUpDecision(benchmark::State& s) {
    PanelWorld world;
    for (auto _ : s) {
        world.panel.hide();
        windows::headsUp(world.model, LoopSource::gmail, std::nullopt, false);
        benchmark::DoNotOptimize(world.panel.card());
    }
}

void BM_ArrivalToCard(benchmark::State& s) {
    PanelWorld world;
    bool slack = false;
    for (auto _ : s) {
        slack = !slack;
        windows::frontAppChanged(world.model, slack ? QStringLiteral("Slack") : QStringLiteral("thunderbird"));
        benchmark::DoNotOptimize(world.panel.card());
    }
}

// Arriving at Gmail until the window has drawn the card once.
void BM_ArrivalToFirstFrame(benchmark::State& s) {
    PanelWorld world;
    AskAnywhere ask;
    speech::PlainDictationPanel plain;
    speech::DictationFixes fixes(Clock::system(), plain);
    capture::AskAnywherePanel window(ask, [&]() -> speech::DictationFixes& { return fixes; }, Clock::system());
    window.setModel(&world.model);
    world.panel.setWindow(&window);
    bool slack = false;
    for (auto _ : s) {
        slack = !slack;
        windows::frontAppChanged(world.model, slack ? QStringLiteral("Slack") : QStringLiteral("thunderbird"));
        if (window.window()) {
            benchmark::DoNotOptimize(window.window()->grabWindow());
        }
    }
    world.panel.hide();
    world.panel.setWindow(nullptr);
}

void BM_MeetingClockLook(benchmark::State& s) {
    PanelWorld world;
    const Timestamp now = world.model.core().exactNow;
    std::vector<Meeting> meetings;
    for (int i = 0; i < 50; ++i) {
        Meeting m;
        m.id = QStringLiteral("bench-meeting-%1").arg(i);
        m.title = QStringLiteral("Meeting %1").arg(i);
        m.start = now - 3600 * 4 + i * 600;
        m.end = m.start + 1800;
        m.attendees.push_back({QStringLiteral("Ana Kim"), QStringLiteral("ana@example.com")});
        meetings.push_back(std::move(m));
    }
    world.model.core().setMeetings(std::move(meetings));
    world.panel.hide();
    for (auto _ : s) {
        windows::meetingClockTick(world.model);
        benchmark::DoNotOptimize(world.panel.brief());
    }
}

BENCHMARK(BM_HeadsUpDecision)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArrivalToCard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArrivalToFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeetingClockLook)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brx

BRX_QT_GUI_BENCHMARK_MAIN()
