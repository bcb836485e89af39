// The glass day card on a clock tick: a working day of eight meetings and
// 400 cards, 40 of them with the pinned meeting's people; each step moves
// the clock a second on, pins the same meeting again and works out the
// card's state. The clock's own step (advanceClock) is a few microseconds
// of it; the views that follow the clock are not woken here (their
// refreshes wait for the event loop). The same with the cards of 5,000
// cards with 1,000 people and 20,000 with 4,000 (made at the day's moment),
// the meetings' people among them.
// Run by hand: QT_QPA_PLATFORM=offscreen ./build/bench/bench_GlassDayCardBench

#include "bench/UserSizedState.h"
#include "bench/ViewBench.h"
#include "day/GlassDayCard.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/records/Moment.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

Timestamp at(int h, int mi) { return test::local(test::kWednesday, h, mi); }

struct DayCardBench {
    explicit DayCardBench(const std::optional<bench::UserSize>& size) {
        model.core().mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.morningHour = 9;
            p.morningMinute = 0;
            p.shutdownHour = 17;
            p.shutdownMinute = 30;
        });
        test::setNow(model, at(10, 0));
        // Ana is the pinned meeting's person with cards of her own.
        const QString ana = size ? bench::userSizedAddress(0) : QStringLiteral("ana@acme.example");
        std::vector<Meeting> meetings;
        for (int i = 0; i < 8; ++i)
            meetings.push_back(test::halfHourMeeting(
                QStringLiteral("Meeting %1").arg(i), at(10 + i, 30),
                {size ? bench::userSizedAddress((i + 1) * 97 % size->people)
                      : QStringLiteral("person%1@acme.example").arg(i),
                 ana}));
        pinned = meetings.front();
        pinned.joinURL = Url(QStringLiteral("https://meet.example.com/abc"));
        meetings.front() = pinned;
        model.core().setMeetings(meetings);
        if (size) {
            bench::fillUserSized(model, *size);
            return;
        }
        std::vector<Loop> loops;
        for (int i = 0; i < 400; ++i) {
            Loop l = test::loop(QStringLiteral("gmail:%1").arg(i), i % 7 == 0 ? LoopKind::reminder : LoopKind::reply);
            l.counterpart = QStringLiteral("Person %1").arg(i);
            l.counterpartEmail = i % 10 == 0 ? QStringLiteral("ana@acme.example")
                                             : QStringLiteral("other%1@example.com").arg(i);
            l.title = QStringLiteral("Budget for the spring launch, part %1").arg(i);
            loops.push_back(std::move(l));
        }
        model.core().setLoops(std::move(loops));
    }
    test::ModelWorld world;
    AppModel model{world.env()};
    Meeting pinned;
};

void BM_DayCardOnAClockTick(benchmark::State& state) {
    DayCardBench bench(bench::userSizeOf(state));
    GlassDayCardView card(bench.model);
    card.setPinned(bench.pinned);
    Timestamp now = at(10, 0);
    for (auto _ : state) {
        // Within the working day's hour after ten.
        now = now - at(10, 0) >= 3600 ? at(10, 0) : now + 1;
        list::advanceClock(bench.model, now);
        card.setPinned(bench.pinned);
        benchmark::DoNotOptimize(card.refresh());
    }
}
BENCHMARK(BM_DayCardOnAClockTick)->Apply(bench::atUserSizes)->Unit(benchmark::kMicrosecond);

// The tick that starts a new minute: the one on which the app's clock wakes
// the card (the seconds between change nothing the card follows). The
// clock's step is left out of the time here: a new minute wakes, at once,
// the views that follow the minute (the rest of the day under the card, the
// meeting rows, the menu-bar pill); its mean is the "clockMs" counter.
void BM_DayCardOnANewMinute(benchmark::State& state) {
    DayCardBench bench(bench::userSizeOf(state));
    GlassDayCardView card(bench.model);
    card.setPinned(bench.pinned);
    Timestamp now = at(10, 0);
    QElapsedTimer clock;
    double clockMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        now = now - at(10, 0) >= 3600 ? at(10, 0) : now + 60;
        clock.start();
        list::advanceClock(bench.model, now);
        clockMs += clock.nsecsElapsed() / 1e6;
        state.ResumeTiming();
        card.setPinned(bench.pinned);
        benchmark::DoNotOptimize(card.refresh());
    }
    state.counters["clockMs"] = benchmark::Counter(clockMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DayCardOnANewMinute)->Apply(bench::atUserSizes)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brx

int main(int argc, char** argv) {
    return brx::bench::runViewBenchmarks(argc, argv);
}
