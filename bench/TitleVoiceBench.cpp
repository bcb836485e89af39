// The titles of 5,000 cards as the list shows them, in the reader's voice:
// promises the user wrote to someone (mail and Slack, reworded to the
// addressee), promises others made to the user, the user's own promises and
// lines about "the user", and cards whose title is shown as it is, all with
// reply prefixes to strip. Measured: the time to give every card's title
// once; counted: the titles that changed.
#include "model/Loop.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace brx {
namespace {

constexpr int kCards = 5000;

struct CardShape {
    const char* idPrefix;
    LoopKind kind;
    const char* title;
};

const CardShape kShapes[] = {
    {"promise:wrote:", LoopKind::promise,
     "Re: I'll send you the revised deck and my notes by Friday, if you need them"},
    {"promise:slack:", LoopKind::promise,
     "Let me know if you want me to loop in your team before the review"},
    {"owed:email:", LoopKind::followUp,
     "RE: I'll get back to you on the contract once I have checked with legal"},
    {"owed:slack:", LoopKind::followUp, "I am looking into it and I'll share my numbers tomorrow"},
    {"promise:", LoopKind::promise, "Fwd: The user's budget is ready; remind the user to send it to finance"},
    {"owed:", LoopKind::followUp, "I was asked to intro the user to the vendor; my draft is attached"},
    {"gmail:", LoopKind::followUp, "Re: [ops] Can you check the I-95 delivery schedule for next week?"},
    {"quiet:", LoopKind::promise, "Nothing heard from Ana about the rollout plan since Monday"},
};

const char* const kPeople[] = {"Jane Doe", "Doe, John", "Acme Support", "ana.lima@acme.example",
                               "Dr. Mo Khan"};

std::vector<Loop> cards() {
    std::vector<Loop> loops;
    loops.reserve(kCards);
    constexpr int shapes = int(std::size(kShapes));
    constexpr int people = int(std::size(kPeople));
    for (int i = 0; i < kCards; ++i) {
        const CardShape& shape = kShapes[i % shapes];
        Loop loop;
        loop.id = QLatin1String(shape.idPrefix) + QString::number(i);
        loop.source = LoopSource::gmail;
        loop.kind = shape.kind;
        loop.title = QString::fromUtf8(shape.title);
        loop.counterpart = QString::fromUtf8(kPeople[(i / shapes) % people]);
        loop.promise = PromiseRef{};
        loops.push_back(std::move(loop));
    }
    return loops;
}

void BM_TitlesInTheReadersVoice(benchmark::State& state) {
    const std::vector<Loop> loops = cards();
    int changed = 0;
    for (auto _ : state) {
        changed = 0;
        for (const Loop& loop : loops) {
            const QString title = loop.displayTitle();
            if (title != loop.title) ++changed;
            benchmark::DoNotOptimize(title.constData());
        }
    }
    state.counters["cards"] = kCards;
    state.counters["changed"] = changed;
}
BENCHMARK(BM_TitlesInTheReadersVoice)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BENCHMARK_MAIN();
