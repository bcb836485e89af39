// The simple look's texts and lists: the progress line of 500 items (budget
// 2 ms for all of them), and the history page's list over 5,000 entries of
// the last 90 days, made afresh (opening History) and filtered again for a
// keystroke in its search.
#include "bench/HistoryLog.h"
#include "bench/QtBenchMain.h"
#include "list/SimpleActions.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "windows/SimpleHistory.h"

#include <benchmark/benchmark.h>

#include <iterator>

namespace brx {
namespace {

std::vector<Loop> sendingCards() {
    static constexpr Loop::Kind kinds[] = {Loop::Kind::reply, Loop::Kind::followUp, Loop::Kind::review,
                                           Loop::Kind::promise, Loop::Kind::recap};
    std::vector<Loop> cards;
    for (int i = 0; i < 500; ++i) {
        Loop l = test::fullLoop(i);
        l.kind = kinds[i % std::size(kinds)];
        l.status = Loop::Status::sending;
        // Most sends are replies and nudges, which run down every rule to
        // the names of the reply.
        l.rsvp.reset();
        l.proposal.reset();
        if (i % 5) {
            l.agentDraft.reset();
            l.recap.reset();
        }
        cards.push_back(std::move(l));
    }
    return cards;
}

void BM_ProgressLineOf500(benchmark::State& state) {
    test::ModelWorld world;
    AppModel model{world.env()};
    model.core().savingStopped = true;
    const std::vector<Loop> cards = sendingCards();
    model.core().setLoops(cards);
    for (auto _ : state)
        for (const Loop& card : cards)
            benchmark::DoNotOptimize(list::progressLine(card, model));
}
BENCHMARK(BM_ProgressLineOf500)->Unit(benchmark::kMillisecond);

struct HistoryLog {
    HistoryLog() {
        model.core().savingStopped = true;
        const Timestamp now = model.core().exactNow;
        model.list().setActivity(bench::historyLog(now, 5000));
    }
    test::ModelWorld world;
    AppModel model{world.env()};
};

void BM_HistoryListOpens(benchmark::State& state) {
    HistoryLog log;
    for (auto _ : state) {
        windows::HistoryListModel history(log.model);
        benchmark::DoNotOptimize(history.rowCount());
    }
}
BENCHMARK(BM_HistoryListOpens)->Unit(benchmark::kMillisecond);

void BM_HistoryKeystroke(benchmark::State& state) {
    HistoryLog log;
    windows::HistoryListModel history(log.model);
    bool longer = false;
    for (auto _ : state) {
        history.setQuery(longer ? QStringLiteral("budget re") : QStringLiteral("budget r"));
        longer = !longer;
        benchmark::DoNotOptimize(history.rowCount());
    }
}
BENCHMARK(BM_HistoryKeystroke)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
