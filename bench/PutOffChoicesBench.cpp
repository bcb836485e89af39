// The put-off choices of one card, as the Later menu asks for them when it
// opens: the clock, the day's settings, today's timeline for the next free
// start, the meetings for one with the card's person, and the card's due
// day. A busy model: 5,000 cards, 30 meetings today (the person's last) and
// 300 more this week, with holds and busy blocks. The Later menu waits on
// this, so one card should take 2 ms at most. Berlin time, US English.
// The same with the cards of 5,000 cards with 1,000 people and 20,000 with
// 4,000 beside the card, made at the model's moment.
#include "bench/UserSizedState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "sending/LaterChoices.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "triage/SnoozeOption.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

const QTimeZone kBenchZone("Europe/Berlin");

// 2024-06-12 (a Wednesday) plus `d` days, at `h`:`mi` in Berlin.
Timestamp day(int d, int h, int mi = 0) { return test::inZone(kBenchZone, 2024, 6, 12 + d, h, mi); }

Meeting meetingAt(int i, Timestamp start, double minutes, const QString& attendee) {
    Meeting m;
    m.id = QStringLiteral("m%1").arg(i);
    m.title = QStringLiteral("Meeting %1").arg(i);
    m.start = start;
    m.end = start + minutes * 60;
    for (int a = 0; a < 6; ++a)
        m.attendees.push_back(Meeting::Attendee{QString(), QStringLiteral("guest%1.%2@acme.test").arg(i).arg(a),
                                                std::nullopt, false});
    m.attendees.push_back(Meeting::Attendee{QString(), attendee, std::nullopt, false});
    return m;
}

struct BusyModel {
    test::ScopedTimeZone zone{"Europe/Berlin"};
    test::ScopedLocale english;
    test::ModelWorld world;
    AppModel model{world.env()};
    Loop card;

    explicit BusyModel(const std::optional<bench::UserSize>& size = std::nullopt) {
        model.core().exactNow = day(0, 9, 5);
        std::vector<Meeting> meetings;
        // Today: back to back from 9:30, every 15 minutes, the person's last.
        for (int i = 0; i < 30; ++i)
            meetings.push_back(meetingAt(i, day(0, 9, 30) + i * 900.0, 20,
                                         i == 29 ? QStringLiteral("Ana.Lima@Acme.test")
                                                 : QStringLiteral("other%1@acme.test").arg(i)));
        model.core().setMeetings(meetings);
        std::vector<Meeting> week = meetings;
        for (int i = 30; i < 330; ++i)
            week.push_back(meetingAt(i, day(1 + i % 6, 8 + i % 9), 45, QStringLiteral("other@acme.test")));
        model.day().setWeekMeetings(week);
        std::vector<BusyBlock> blocks;
        for (int i = 0; i < 10; ++i) {
            BusyBlock b;
            b.start = day(0, 9, 40) + i * 1800.0;
            b.end = b.start + 600;
            blocks.push_back(b);
        }
        model.day().setBusyBlocks(blocks);

        std::vector<Loop> cards;
        if (size) {
            cards = bench::userSizedCards(*size, model.core().exactNow);
        } else {
            cards.reserve(5000);
            for (int i = 0; i < 5000; ++i) {
                Loop l = test::loop(QStringLiteral("c%1").arg(i));
                l.counterpart = QStringLiteral("Person %1").arg(i % 40);
                l.counterpartEmail = QStringLiteral("person%1@acme.test").arg(i % 40);
                cards.push_back(std::move(l));
            }
        }
        card = test::loop(QStringLiteral("ana"));
        card.counterpart = QStringLiteral("Ana Lima");
        card.counterpartEmail = QStringLiteral("ana.lima@acme.test");
        card.askedBy = day(4, 17);
        cards.push_back(card);
        model.core().setLoops(cards);
    }
};

// The put-off times of the card, with everything they read made afresh.
void BM_PutOffChoicesOfOneCard(benchmark::State& state) {
    BusyModel busy(bench::userSizeOf(state));
    size_t choices = 0;
    for (auto _ : state)
        choices = sending::snoozeOptions(busy.model, busy.card).size();
    state.counters["choices"] = double(choices);
}
BENCHMARK(BM_PutOffChoicesOfOneCard)->Apply(bench::atUserSizes)->Unit(benchmark::kMicrosecond);

// The whole Later menu of the card: "When Ana next writes", the meeting with
// her and the put-off times.
void BM_LaterMenuOfOneCard(benchmark::State& state) {
    BusyModel busy(bench::userSizeOf(state));
    size_t choices = 0;
    for (auto _ : state)
        choices = sending::laterChoices(busy.model, busy.card).size();
    state.counters["choices"] = double(choices);
}
BENCHMARK(BM_LaterMenuOfOneCard)->Apply(bench::atUserSizes)->Unit(benchmark::kMicrosecond);

// The choices alone, from inputs already gathered.
void BM_ChoicesFromInputs(benchmark::State& state) {
    BusyModel busy;
    const SnoozeOption::Inputs in = sending::snoozeSetting(busy.model).shared;
    for (auto _ : state)
        benchmark::DoNotOptimize(SnoozeOption::choices(in));
}
BENCHMARK(BM_ChoicesFromInputs)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brx

BENCHMARK_MAIN();
