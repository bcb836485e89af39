// The day column and the day section read again on a minute's tick of a
// busy working day: 30 meetings today (with attendees who have open items),
// 500 open items, and the minute moving on before each read. Budget: 10 ms
// each. The same with the cards of 5,000 cards with 1,000 people and 20,000
// with 4,000 (made at the day's moment), the meetings' attendees among them.
#include "day/DayColumn.h"
#include "day/DaySection.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "state/Preferences.h"

#include "bench/QtBenchMain.h"
#include "bench/UserSizedState.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QDateTime>
#include <QTimeZone>
#include <benchmark/benchmark.h>
#include <memory>

namespace brx {
namespace {

// Builds one fixed working day in the system's time zone and times two reads of it, the day column
// and the day section, with the clock moved on before each. dayColumnBenchModel fills the model
// once per run, outside the timed loop; the loops then change nothing but the time. Without a user
// size the model holds 500 items made here, and with one bench::fillUserSized supplies the cards.
// The meetings are the same in both cases except for their attendees' addresses, which have to
// match whichever people the cards belong to.
Timestamp dayColumnBenchAt(int h, int mi) {
    return Timestamp::fromUnixSeconds(
        double(QDateTime(QDate(2025, 6, 11), QTime(h, mi), QTimeZone::systemTimeZone()).toSecsSinceEpoch()));
}

std::unique_ptr<AppModel> dayColumnBenchModel(const std::optional<bench::UserSize>& size) {
    auto model = std::make_unique<AppModel>(test::modelEnv());
    model->core().savingStopped = true;
    model->core().mutatePrefs([](Preferences& p) {
        p.demoMode = false;
        p.morningHour = 8;
        p.shutdownHour = 18;
    });
    std::vector<Loop> loops;
    const Loop::Kind kinds[] = {Loop::Kind::reply, Loop::Kind::followUp, Loop::Kind::promise, Loop::Kind::reminder};
    for (int i = 0; i < 500; ++i) {
        Loop l = test::loop(QStringLiteral("c:%1").arg(i), kinds[i % 4]);
        // The 80 people share the 500 items, so the first 20 have seven each and the rest six. As
        // 80 is a multiple of 4, a person's items are all of one kind: person 5 has only
        // follow-ups.
        l.counterpart = QStringLiteral("Person %1").arg(i % 80);
        l.counterpartEmail = QStringLiteral("p%1@firm.example").arg(i % 80);
        l.receivedAt = dayColumnBenchAt(7, 0) - 3600.0 * (i % 50);
        l.rank = 0.3 + (i % 10) / 20.0;
        loops.push_back(l);
    }
    std::vector<Meeting> meetings;
    for (int i = 0; i < 30; ++i) {
        TextList attendees;
        for (int a = 0; a < 4; ++a)
            attendees.push_back(size ? bench::userSizedAddress((i * 3 + a) * 20 % size->people)
                                     : QStringLiteral("p%1@firm.example").arg((i * 3 + a) % 80));
        Meeting m = test::halfHourMeeting(QStringLiteral("Meeting %1").arg(i), dayColumnBenchAt(8, 0) + 1200.0 * i,
                                          attendees);
        // Cut to 20 minutes, the step between starts, so the meetings run back to back from 8:00
        // and the last, starting at 17:40, ends at 18:00, the shutdown hour.
        m.end = m.start + 1200;
        meetings.push_back(m);
    }
    if (size) {
        // The clock is set before filling because the cards are dated from the model's moment.
        test::setNow(*model, dayColumnBenchAt(11, 0));
        bench::fillUserSized(*model, *size);
    } else {
        model->core().setLoops(loops);
    }
    model->core().setMeetings(meetings);
    model->day().setCalendarRead(true);
    test::setNow(*model, dayColumnBenchAt(11, 0));
    return model;
}

void BM_DayColumnMinute(benchmark::State& state) {
    const std::unique_ptr<AppModel> model = dayColumnBenchModel(bench::userSizeOf(state));
    double minute = 0;
    for (auto _ : state) {
        // Moving the clock is part of the timed work. The first read is at 11:00 and the 61st at
        // 12:00.
        test::setNow(*model, dayColumnBenchAt(11, 0) + 60 * minute++);
        benchmark::DoNotOptimize(day::dayColumnModel(*model));
    }
}
BENCHMARK(BM_DayColumnMinute)->Apply(bench::atUserSizes)->Unit(benchmark::kMillisecond);

void BM_DaySectionMinute(benchmark::State& state) {
    const std::unique_ptr<AppModel> model = dayColumnBenchModel(bench::userSizeOf(state));
    double minute = 0;
    for (auto _ : state) {
        test::setNow(*model, dayColumnBenchAt(11, 0) + 60 * minute++);
        benchmark::DoNotOptimize(day::daySectionModel(*model, std::nullopt, false, false));
    }
}
BENCHMARK(BM_DaySectionMinute)->Apply(bench::atUserSizes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
