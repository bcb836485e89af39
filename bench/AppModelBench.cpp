// The app model with a long list: one change of one loop with everything it
// sets off (the change notices, the needs-you list computed again for the
// pill), one computation of the needs-you list by itself, and the ordered
// list with the pill over a list of every kind, as copies and as pointers.
// Each also over the saved states of 5,000 cards with 1,000 people and
// 20,000 with 4,000 (the list of every kind: their cards made at its
// morning).
#include "bench/UserSizedState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "state/Snapshot.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"

#include "model/records/CalendarDayNumber.h"
#include "model/records/FirstThing.h"

#include <QDateTime>
#include <algorithm>
#include <QTimeZone>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

const int kLoops = qEnvironmentVariableIsSet("BRENVIX_BENCH_LOOPS") ? qEnvironmentVariableIntValue("BRENVIX_BENCH_LOOPS") : 5000;
// One loop in this many is open (the rest are done); BRENVIX_BENCH_OPEN_EVERY
// sets another. A long-used list is mostly done: 20 leaves 250 open.
const int kOpenEvery = qEnvironmentVariableIsSet("BRENVIX_BENCH_OPEN_EVERY") ? qEnvironmentVariableIntValue("BRENVIX_BENCH_OPEN_EVERY") : 20;

// A list of `kLoops` full entries, one in `kOpenEvery` open.
void fillFull(AppModel& model) {
    std::vector<Loop> loops;
    loops.reserve(std::size_t(kLoops));
    for (int i = 0; i < kLoops; ++i) {
        Loop l = test::fullLoop(i);
        l.status = i % kOpenEvery == 0 ? Loop::Status::open : Loop::Status::done;
        l.kind = i % 7 == 0 ? Loop::Kind::review : Loop::Kind::reply;
        l.snoozedUntil.reset();
        l.reminder.reset();
        l.rank = double(i % 97) / 97.0;
        loops.push_back(std::move(l));
    }
    model.core().setLoops(std::move(loops));
}

// The run's list: the full entries, or a saved state of a user's size.
void fill(AppModel& model, benchmark::State& state) {
    if (const std::optional<bench::UserSize> size = bench::userSizeOf(state))
        bench::loadUserSized(model, *size);
    else
        fillFull(model);
}

void BM_ChangeLoop(benchmark::State& state) {
    test::ModelWorld world;
    AppModel model(world.env());
    fill(model, state);
    model.core().savingStopped = true;
    (void)model.needsYou();
    // An open one from the middle of the list.
    const std::vector<Loop>& loops = model.core().loops();
    const auto open = std::find_if(loops.begin() + std::ptrdiff_t(loops.size() / 2), loops.end(),
                                   [](const Loop& l) { return l.status == Loop::Status::open; });
    if (open == loops.end()) {
        state.SkipWithError("no open loop");
        return;
    }
    const QString id = open->id;
    int n = 0;
    for (auto _ : state) {
        model.changeLoop(id, [&](Loop& l) { l.title = QStringLiteral("Title %1").arg(++n); });
        // The debounced save comes half a second later and is not part of
        // the change: BM_SaveSnapshot measures what it adds.
    }
}
BENCHMARK(BM_ChangeLoop)->Apply(bench::atUserSizes)->Unit(benchmark::kMicrosecond);

// Building what the debounced save writes, once per burst of changes.
void BM_MakeSnapshot(benchmark::State& state) {
    test::ModelWorld world;
    AppModel model(world.env());
    fill(model, state);
    for (auto _ : state)
        benchmark::DoNotOptimize(model.makeSnapshot());
}
BENCHMARK(BM_MakeSnapshot)->Apply(bench::atUserSizes)->Unit(benchmark::kMicrosecond);

void BM_ComputeNeedsYou(benchmark::State& state) {
    test::ModelWorld world;
    AppModel model(world.env());
    fill(model, state);
    for (auto _ : state)
        benchmark::DoNotOptimize(model.computeNeedsYou());
}
BENCHMARK(BM_ComputeNeedsYou)->Apply(bench::atUserSizes)->Unit(benchmark::kMicrosecond);

// A list of every kind: agent cards, replies (some due), reviews, promises,
// recaps, hand-offs and follow-ups, one in `kOpenEvery` open; today's next
// meeting 20 minutes ahead with people some cards are owed to, and a first
// thing, so that every step of the order runs.
void fillMixed(AppModel& model) {
    const Timestamp now = model.core().exactNow;
    std::vector<Loop> loops;
    loops.reserve(std::size_t(kLoops));
    const Loop::Kind kinds[] = {Loop::Kind::reply,   Loop::Kind::review, Loop::Kind::promise, Loop::Kind::reply,
                                Loop::Kind::recap,   Loop::Kind::handoff, Loop::Kind::followUp, Loop::Kind::reply,
                                Loop::Kind::question, Loop::Kind::waiting};
    for (int i = 0; i < kLoops; ++i) {
        Loop l = test::fullLoop(i);
        l.status = i % kOpenEvery == 0 ? Loop::Status::open : Loop::Status::done;
        l.kind = kinds[(i / kOpenEvery) % 10];
        l.source = l.kind == Loop::Kind::question || l.kind == Loop::Kind::waiting ? Loop::Source::claudeCode
                                                                                   : Loop::Source::gmail;
        l.snoozedUntil.reset();
        l.reminder.reset();
        l.prepFor.reset();
        l.rank = double(i % 97) / 97.0;
        l.askedBy = now + double((i % 5) - 2) * 86400;
        l.counterpartEmail = QStringLiteral("person%1@client.example").arg(i % 50);
        if (l.recap)
            l.recap->meetingEnd = now - 3600;
        loops.push_back(std::move(l));
    }
    model.core().setLoops(std::move(loops));
    Meeting next;
    next.id = QStringLiteral("next");
    next.title = QStringLiteral("Quarterly review with the client");
    next.start = now + 1200;
    next.end = now + 3000;
    for (int i = 0; i < 3; ++i) {
        Meeting::Attendee a;
        a.email = QStringLiteral("Person%1@client.example").arg(40 + i);
        next.attendees.push_back(a);
    }
    model.core().setMeetings({next});
    model.day().setFirstThing(FirstThing{Calendar::current().dayNumber(now),
                                         model.core().loops()[std::size_t(kOpenEvery * 3)].id, std::nullopt,
                                         std::nullopt});
}

// A model holding the mixed list (or the cards of a user's size) at ten in
// the morning of an ordinary day, in working hours, that saves nothing.
void mixedMorning(AppModel& model, benchmark::State& state) {
    model.core().savingStopped = true;
    model.core().exactNow = test::local(QDate(2024, 6, 12), 10, 0);
    model.core().setShownNow(model.core().exactNow);
    if (const std::optional<bench::UserSize> size = bench::userSizeOf(state))
        bench::fillUserSized(model, *size);
    else
        fillMixed(model);
}

// What every change of the list costs on top of the change: the ordered
// needs-you list computed afresh, then the pill from it.
void BM_NeedsYouAndPill(benchmark::State& state) {
    test::ModelWorld world;
    AppModel model(world.env());
    mixedMorning(model, state);
    for (auto _ : state) {
        model.core().keptNeedsYou.invalidate();
        const std::vector<Loop>& list = model.needsYou();
        benchmark::DoNotOptimize(model.computePill(list));
    }
    state.counters["listed"] = double(model.needsYou().size());
}
BENCHMARK(BM_NeedsYouAndPill)->Apply(bench::atUserSizes)->Unit(benchmark::kMillisecond);

// The same work as the pill refresh of a change does it: the ordered list
// kept as places in the loops and the pill from pointers, no loop copied.
void BM_NeedsYouPointersAndPill(benchmark::State& state) {
    test::ModelWorld world;
    AppModel model(world.env());
    mixedMorning(model, state);
    for (auto _ : state) {
        model.core().keptNeedsYou.invalidate();
        benchmark::DoNotOptimize(model.computePill(model.needsYouPointers()));
    }
    state.counters["listed"] = double(model.needsYouPointers().size());
}
BENCHMARK(BM_NeedsYouPointersAndPill)->Apply(bench::atUserSizes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BENCHMARK_MAIN();
