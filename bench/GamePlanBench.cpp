// The game plan as the list panel reads it every minute: 500 open cards of
// every kind and twelve meetings today, the plan built with its headline and
// glance, and the reason line of every card in it. Budget: 15 ms. The same
// over the saved states of 5,000 cards with 1,000 people and 20,000 with
// 4,000, the meetings' people among them.
#include "day/GamePlan.h"
#include "model/AppModel.h"
#include "model/CoreState.h"

#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "bench/QtBenchMain.h"
#include "bench/UserSizedState.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

constexpr int kCards = 500;
constexpr int kMeetings = 12;
// The saved states' moment.
constexpr Timestamp kNow = bench::kUserSizedNow;

std::vector<Loop> openCards() {
    using K = Loop::Kind;
    using S = Loop::Source;
    const K kinds[] = {K::reply, K::followUp, K::review, K::promise, K::question, K::recap, K::reminder};
    const S sources[] = {S::gmail, S::slack, S::claudeCode, S::github};
    std::vector<Loop> cards;
    for (int i = 0; i < kCards; ++i) {
        Loop l = test::loop(QStringLiteral("gmail:card-%1").arg(i), kinds[i % 7], sources[i % 4]);
        l.counterpart = QStringLiteral("Person %1 Example").arg(i % 40);
        l.counterpartEmail = QStringLiteral("person%1@example.com").arg(i % 40);
        l.receivedAt = kNow - 3600.0 * (i % 200);
        l.rank = 1.0 - i / double(kCards);
        l.message = QStringLiteral("Hi there. Could you look at item %1 before the review? Thanks a lot.").arg(i);
        if (l.kind == K::promise) {
            l.promise = PromiseRef{};
            l.promise->meeting = QStringLiteral("Weekly sync");
            l.promise->dueDate = kNow + 86400.0 * (i % 3 - 1);
        }
        if (l.kind == K::reply && i % 3 == 0)
            l.askedBy = kNow - 3600;
        cards.push_back(std::move(l));
    }
    return cards;
}

std::vector<Meeting> meetingsToday(const std::optional<bench::UserSize>& size) {
    const auto person = [&](int i) {
        return size ? bench::userSizedAddress(i * 37 % size->people) : QStringLiteral("person%1@example.com").arg(i);
    };
    std::vector<Meeting> meetings;
    for (int i = 0; i < kMeetings; ++i)
        meetings.push_back(test::halfHourMeeting(QStringLiteral("Meeting %1").arg(i), kNow - 3600 + 1800.0 * i,
                                                 {person(i), person(i + 1)}));
    return meetings;
}

void BM_GamePlanWithReasonLines(benchmark::State& state) {
    AppModel model(test::modelEnv());
    test::setNow(model, kNow);
    const std::optional<bench::UserSize> size = bench::userSizeOf(state);
    if (size)
        bench::loadUserSized(model, *size);
    else
        model.core().setLoops(openCards());
    model.core().setMeetings(meetingsToday(size));
    qsizetype lines = 0;
    qsizetype cards = 0;
    for (auto _ : state) {
        const GamePlan plan = day::gamePlan(model);
        cards = 0;
        for (const GamePlan::Section& section : plan.sections)
            for (const Loop& loop : section.loops) {
                lines += day::reasonLine(model, loop).size();
                ++cards;
            }
        benchmark::DoNotOptimize(plan.glance);
    }
    benchmark::DoNotOptimize(lines);
    state.counters["cards"] = double(cards);
}
BENCHMARK(BM_GamePlanWithReasonLines)->Apply(bench::atUserSizes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
