// The midday check-in asked on a second of the work day when nothing is
// due: a day of ten meetings, none just ended, and 200 cards on the list.
// Budget: 0.05 ms. The same with the cards of 5,000 cards with 1,000 people
// and 20,000 with 4,000, made at the moment asked.
#include "day/DayNotes.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "state/Preferences.h"

#include "bench/QtBenchMain.h"
#include "bench/UserSizedState.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QDateTime>
#include <QTimeZone>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

Timestamp middayBenchAt(int h, int mi) {
    return Timestamp::fromUnixSeconds(
        double(QDateTime(QDate(2025, 6, 11), QTime(h, mi), QTimeZone::systemTimeZone()).toSecsSinceEpoch()));
}

void BM_MiddayCheckInWhenNothingIsDue(benchmark::State& state) {
    AppModel model(test::modelEnv());
    model.core().savingStopped = true;
    model.core().mutatePrefs([](Preferences& p) {
        p.demoMode = false;
        p.middayCheckInChoice = true;
    });
    std::vector<Meeting> meetings;
    for (int hour : {9, 10, 12, 13, 14, 15, 16, 17, 18, 19})
        meetings.push_back(test::halfHourMeeting(QStringLiteral("m%1").arg(hour), middayBenchAt(hour, 0)));
    model.core().setMeetings(meetings);
    // 11:45, in the window, between two meetings, none of which just ended.
    const Timestamp now = middayBenchAt(11, 45);
    if (const std::optional<bench::UserSize> size = bench::userSizeOf(state)) {
        test::setNow(model, now);
        bench::fillUserSized(model, *size);
    } else {
        std::vector<Loop> cards;
        for (int i = 0; i < 200; ++i)
            cards.push_back(test::rankedReply(QStringLiteral("g:%1").arg(i), 0.5, middayBenchAt(8, 0)));
        model.core().setLoops(cards);
    }
    test::setNow(model, now);
    for (auto _ : state)
        benchmark::DoNotOptimize(day::middayCheckInNote(model));
}
BENCHMARK(BM_MiddayCheckInWhenNothingIsDue)->Apply(bench::atUserSizes)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
