// Taking a pull into a list of 5,000 mail cards: 5,000 changed card facts
// from another computer (each snoozed there), budget 200 ms of main-thread
// work in slices of at most 16 ms, and a pull of 50 changed cards, budget
// 5 ms. The time is the sum of the slices, as the app takes them; the list
// is set back between iterations.
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "service/GraphFactBodies.h"
#include "service/GraphFacts.h"
#include "service/GraphPullApply.h"

#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"
#include "bench/QtBenchMain.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <algorithm>

namespace brx {
namespace {

// This is the length of the list and also the upper limit for `changed` in pullInto, which reads
// `cards[i]` for each i below it.
constexpr int kPulledCards = 5000;
const Timestamp kPullNow{800000000};

// The ids run from gmail:m0 to gmail:m4999 without repeats, and no card has `snoozedUntil` set.
// The count at the end of pullInto relies on that: a snoozed card can only have come from a pulled
// fact.
std::vector<Loop> pulledBenchCards() {
    std::vector<Loop> cards;
    for (int i = 0; i < kPulledCards; ++i) {
        Loop l;
        l.id = QStringLiteral("gmail:m%1").arg(i);
        l.source = LoopSource::gmail;
        l.status = LoopStatus::open;
        l.title = QStringLiteral("Re: the quarterly numbers for the platform team, draft %1").arg(i);
        l.why = QStringLiteral("Ana asked whether the figures are ready before Thursday's review");
        l.counterpart = QStringLiteral("Ana Ribeiro");
        l.counterpartEmail = QStringLiteral("ana.ribeiro@partner.example");
        l.receivedAt = kPullNow - i * 60.0;
        l.rank = i;
        GmailRef ref;
        ref.threadId = QStringLiteral("t%1").arg(i);
        ref.messageId = QStringLiteral("m%1").arg(i);
        ref.subject = l.title;
        ref.account = QStringLiteral("me@acme.example");
        l.gmail = ref;
        cards.push_back(std::move(l));
    }
    return cards;
}

// The facts are made once, from the first `changed` cards, and every iteration takes the same ones
// into a list put back to its unsnoozed state. Setting up and counting happen with the timer
// paused.
void pullInto(benchmark::State& state, int changed) {
    test::ServedModelWithSecrets w;
    AppModel& model = *w.model;
    test::setNow(model, kPullNow);
    model.sources().setGoogleAccounts({test::googleAccount(QStringLiteral("me@acme.example"))});
    const std::vector<Loop> cards = pulledBenchCards();
    std::vector<GraphFact> facts;
    for (int i = 0; i < changed; ++i) {
        // A copy is changed, because `cards` has to stay unsnoozed to reset the list from.
        Loop there = cards[std::size_t(i)];
        there.snoozedUntil = kPullNow + 3600;
        facts.push_back(GraphFact{QStringLiteral("loop"), there.id, QStringLiteral("me@acme.example"),
                                  *service::jsonValueOf(there), std::nullopt, kPullNow, QStringLiteral("DESK")});
    }
    // `snoozed` is overwritten by each iteration, while `longest` and `slices` carry on across all
    // of them.
    std::size_t snoozed = 0;
    double longest = 0;
    qint64 slices = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Passed as a copy, not moved, since the next iteration needs `cards` again. This also
        // removes the snoozes the iteration before left behind.
        model.core().setLoops(cards);
        model.sync().graph.pushed.clear();
        service::graphFacts(model, kPullNow); // the push before: bodies made
        state.ResumeTiming();
        {
            // The block ends the life of `taking` before the timer is paused, so building and
            // destroying it count towards the measured time along with its slices.
            service::PulledFactsTaking taking(model, facts, false);
            // `step` does one slice and returns true once the work is finished, so at least one
            // slice is always run.
            for (bool done = false; !done;) {
                QElapsedTimer slice;
                slice.start();
                done = taking.step();
                longest = std::max(longest, double(slice.nsecsElapsed()) / 1e6);
                ++slices;
            }
        }
        state.PauseTiming();
        // Read after the pull to show that it took effect: with 50 changed cards "taken" should
        // equal "facts", both 50.
        snoozed = std::size_t(std::count_if(model.core().loops().begin(), model.core().loops().end(),
                                            [](const Loop& l) { return l.snoozedUntil.has_value(); }));
        state.ResumeTiming();
    }
    state.counters["facts"] = double(facts.size());
    state.counters["taken"] = double(snoozed);
    // The total is divided by the iterations, so 30 slices over 10 iterations show as 3.
    // "longest_ms" is not averaged: it is the worst single slice of the whole run.
    state.counters["slices"] = benchmark::Counter(double(slices), benchmark::Counter::kAvgIterations);
    state.counters["longest_ms"] = longest;
}

void BM_PullOf5000ChangedCards(benchmark::State& state) { pullInto(state, kPulledCards); }
BENCHMARK(BM_PullOf5000ChangedCards)->Unit(benchmark::kMillisecond);

// Only cards 0 to 49 have a fact here, but the list they are taken into still holds all 5,000.
void BM_PullOf50ChangedCards(benchmark::State& state) { pullInto(state, 50); }
BENCHMARK(BM_PullOf50ChangedCards)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
