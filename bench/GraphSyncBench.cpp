// The graph facts of a push for a list of 5,000 cards of usual size (mail
// cards with a title, a reason, a counterpart and a Gmail reference) and
// 2,000 endings: the first build, which encodes every body, and a build with
// nothing changed, which reuses them. Budgets: 300 ms and 20 ms. Then a
// fresh computer adopting a whole graph of 5,000 card facts: 200 ms of work
// in all, none of its slices (the main thread's longest stop) over 16 ms.
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "service/GraphAdoption.h"
#include "service/GraphFacts.h"

#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"
#include "bench/QtBenchMain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace brx {
namespace {

constexpr int kCards = 5000;
constexpr int kEndings = 2000;
// A fixed moment serves as the model's clock, as the base of the cards' and endings' times and as
// the time given to graphFacts, so repeated builds see the same input.
const Timestamp kNow{800000000};

// Gives a model the connected account, the cards and the endings that all three benchmarks start
// from. The account's address is the same one that each card's Gmail reference and each ending
// carry.
void fill(AppModel& model) {
    test::setNow(model, kNow);
    model.sources().setGoogleAccounts({test::googleAccount(QStringLiteral("me@acme.example"))});
    std::vector<Loop> cards;
    for (int i = 0; i < kCards; ++i) {
        Loop l;
        l.id = QStringLiteral("gmail:m%1").arg(i);
        l.source = LoopSource::gmail;
        // Every fourth card is done, which makes 1,250 done and 3,750 open.
        l.status = i % 4 == 0 ? LoopStatus::done : LoopStatus::open;
        l.title = QStringLiteral("Re: the quarterly numbers for the platform team, draft %1").arg(i);
        l.why = QStringLiteral("Ana asked whether the figures are ready before Thursday's review");
        l.counterpart = QStringLiteral("Ana Ribeiro");
        l.counterpartEmail = QStringLiteral("ana.ribeiro@partner.example");
        l.receivedAt = kNow - i * 60.0;
        l.rank = i;
        l.message = QString(800, u'm');
        GmailRef ref;
        ref.threadId = QStringLiteral("t%1").arg(i);
        ref.messageId = QStringLiteral("m%1").arg(i);
        ref.subject = l.title;
        ref.account = QStringLiteral("me@acme.example");
        l.gmail = ref;
        cards.push_back(std::move(l));
    }
    model.core().setLoops(std::move(cards));
    std::vector<Interaction> endings;
    for (int i = 0; i < kEndings; ++i) {
        Interaction e;
        // The "old" in the id keeps the endings apart from the cards on the list, whose ids start
        // with gmail:m.
        e.loopID = QStringLiteral("gmail:old%1").arg(i);
        e.person = QStringLiteral("ana.ribeiro@partner.example");
        e.name = QStringLiteral("Ana Ribeiro");
        // One ending an hour going back, so the last of the 2,000 closed 1,999 hours before
        // `kNow`, about 83 days. Each was received two hours before it closed.
        e.closedAt = kNow - i * 3600.0;
        e.receivedAt = e.closedAt - 7200;
        e.account = QStringLiteral("me@acme.example");
        endings.push_back(std::move(e));
    }
    model.list().setInteractions(std::move(endings));
}

void BM_GraphFactsFirstBuild(benchmark::State& state) {
    test::ServedModelWithSecrets w;
    AppModel& model = *w.model;
    fill(model);
    std::size_t facts = 0;
    for (auto _ : state) {
        // Both stores of made bodies are emptied in every iteration. Without this only the first
        // iteration would encode, and the rest would measure the reuse that the next benchmark is
        // for. The clearing itself is inside the measured time.
        model.sync().graphBodies.cards.clear();
        model.sync().graphBodies.endings.clear();
        const std::vector<service::OfferedFact> made = service::graphFacts(model, kNow);
        facts = made.size();
        benchmark::DoNotOptimize(made);
    }
    state.counters["facts"] = double(facts);
}
BENCHMARK(BM_GraphFactsFirstBuild)->Unit(benchmark::kMillisecond);

void BM_GraphFactsNothingChanged(benchmark::State& state) {
    test::ServedModelWithSecrets w;
    AppModel& model = *w.model;
    fill(model);
    // This untimed build makes the bodies that the loop then reuses.
    service::graphFacts(model, kNow);
    // Read after the build above, so that its encodings are left out of "encodedAgain".
    const qint64 written = model.sync().graphBodies.written;
    for (auto _ : state) {
        const std::vector<service::OfferedFact> made = service::graphFacts(model, kNow);
        benchmark::DoNotOptimize(made);
    }
    // A sum over all iterations, not an average: it stays 0 as long as every body is reused, and a
    // single body encoded again shows up.
    state.counters["encodedAgain"] = double(model.sync().graphBodies.written - written);
}
BENCHMARK(BM_GraphFactsNothingChanged)->Unit(benchmark::kMillisecond);

// The facts come from a filled model that is gone before the loop starts; each iteration then
// adopts them into a new model, slice by slice, with only the slices timed.
void BM_AdoptWholeGraph(benchmark::State& state) {
    std::vector<GraphFact> facts;
    {
        test::ServedModelWithSecrets source;
        fill(*source.model);
        // Only the card facts are kept, so the endings that `fill` also puts in the source model
        // are not part of the adoption. The facts are moved out of the returned list, which is not
        // used again.
        for (service::OfferedFact& f : service::graphFacts(*source.model, kNow))
            if (f.fact.kind == u"loop")
                facts.push_back(std::move(f.fact));
    }
    std::size_t restored = 0;
    double slowest = 0;
    double last = 0;
    std::size_t slices = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Adoption fills the model it is given, so each iteration needs an empty one. Making it,
        // with its clock and account, is not timed.
        auto fresh = std::make_unique<test::ServedModelWithSecrets>();
        AppModel& model = *fresh->model;
        test::setNow(model, kNow);
        model.sources().setGoogleAccounts({test::googleAccount(QStringLiteral("me@acme.example"))});
        // Constructed while the timer is paused, so its set-up is in neither the benchmark's time
        // nor the slice figures.
        service::WholeGraphAdoption adoption(model, facts, 1);
        state.ResumeTiming();
        for (bool done = false; !done;) {
            // Each slice is timed on its own as well, because the benchmark's time gives only
            // their sum and would hide one long stop among many short ones.
            const auto begun = std::chrono::steady_clock::now();
            done = adoption.step();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - begun;
            slowest = std::max(slowest, took.count());
            // The finishing slice is also recorded separately, which shows whether the longest
            // stop falls at the end. Like `slowest`, it keeps the worst value of all iterations.
            if (done)
                last = std::max(last, took.count());
            ++slices;
        }
        state.PauseTiming();
        // The list's size after the last iteration, reported beside "facts" so that cards lost in
        // adoption would show as a difference.
        restored = model.core().loops().size();
        fresh.reset();
        state.ResumeTiming();
    }
    state.counters["facts"] = double(facts.size());
    state.counters["restored"] = double(restored);
    state.counters["slowestSliceMs"] = slowest;
    state.counters["lastSliceMs"] = last;
    state.counters["slicesPerRun"] = benchmark::Counter(double(slices), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AdoptWholeGraph)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
