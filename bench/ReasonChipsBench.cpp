// Why each card is on the list, as the list draws it: the reason chips (the
// card's three) and the reason line of 500 open cards of every kind, with
// relationships and priority people to read. Budget: 20 ms for the 500;
// 1 ms when kept: the cards' views read what they worked out at the last
// change.
// And the lead score of 5,000 open cards (a dozen recaps among them), the
// list's order. Budget: 5 ms.
#include "card/CardView.h"
#include "card/ItemReasons.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/records/NeedsYou.h"
#include "model/records/Relationship.h"
#include "state/Preferences.h"
#include "ui/CardReasons.h"

#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "bench/QtBenchMain.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace brx {
namespace {

constexpr Timestamp kNow{800000000};

std::vector<Loop> openCards(int count) {
    using K = Loop::Kind;
    using S = Loop::Source;
    const K kinds[] = {K::reply, K::followUp, K::review, K::promise, K::question, K::recap, K::reminder, K::waiting};
    const S sources[] = {S::gmail, S::slack, S::claudeCode, S::github};
    std::vector<Loop> cards;
    for (int i = 0; i < count; ++i) {
        // A recap card stands for a meeting of the last day: a few at most.
        const K kind = kinds[i % 8] == K::recap && i % 400 != 5 ? K::reply : kinds[i % 8];
        Loop l = test::loop(QStringLiteral("gmail:card-%1").arg(i), kind, sources[i % 4]);
        l.counterpart = QStringLiteral("Person %1 Example").arg(i % 40);
        l.counterpartEmail = QStringLiteral("person%1@example.com").arg(i % 40);
        l.receivedAt = kNow - 3600.0 * (i % 200);
        l.rank = 1.0 - i / double(count);
        l.why = QStringLiteral("Direct question \u00B7 Mentioned in #eng \u00B7 waiting on this since Monday");
        l.newToYou = i % 5 == 0;
        if (l.kind == K::promise) {
            l.promise = PromiseRef{};
            l.promise->meeting = QStringLiteral("Weekly sync");
            l.promise->due = QStringLiteral("Friday");
            l.promise->dueDate = kNow + 86400.0 * (i % 3 - 1);
        }
        if (l.kind == K::reply && i % 3 == 0) {
            l.askedBy = kNow - 3600;
            l.askedByWords = QStringLiteral("today");
            l.timesAsked = 2;
        }
        if (l.kind == K::followUp && i % 2 == 0)
            l.awayUntil = kNow + 86400;
        cards.push_back(std::move(l));
    }
    return cards;
}

void fill(AppModel& model, int count) {
    test::setNow(model, kNow);
    model.core().setLoops(openCards(count));
    TextMap<Relationship> relationships;
    for (int i = 0; i < 40; ++i) {
        Relationship r;
        r.answered = i % 7;
        r.dismissed = i % 3;
        r.theyAnswered = 3;
        r.theirReplyTime = 3600.0 * (i % 30);
        relationships[QStringLiteral("person%1@example.com").arg(i)] = r;
    }
    model.list().setRelationships(relationships);
    model.core().mutatePrefs([](Preferences& p) { p.priorityPeople = {QStringLiteral("person3@example.com")}; });
}

void BM_ReasonChipsAndLines(benchmark::State& state) {
    AppModel model(test::modelEnv());
    fill(model, 500);
    qsizetype chips = 0;
    for (auto _ : state) {
        for (const Loop& loop : model.core().loops()) {
            chips += qsizetype(list::reasonChips(loop, model, list::reasonChipCount(true)).size());
            benchmark::DoNotOptimize(list::reasonLine(model, loop));
        }
    }
    benchmark::DoNotOptimize(chips);
}
BENCHMARK(BM_ReasonChipsAndLines)->Unit(benchmark::kMillisecond);

void BM_ReasonChipsAndLinesKept(benchmark::State& state) {
    AppModel model(test::modelEnv());
    fill(model, 500);
    std::vector<std::unique_ptr<LoopCardView>> views;
    for (const Loop& loop : model.core().loops())
        views.push_back(std::make_unique<LoopCardView>(model, loop.id));
    qsizetype size = 0;
    for (auto _ : state)
        for (const auto& view : views) {
            size += view->chips().size();
            size += view->reasonLine().size();
        }
    benchmark::DoNotOptimize(size);
}
BENCHMARK(BM_ReasonChipsAndLinesKept)->Unit(benchmark::kMillisecond);

void BM_LeadScore(benchmark::State& state) {
    AppModel model(test::modelEnv());
    fill(model, 5000);
    double sum = 0;
    for (auto _ : state)
        for (const Loop& loop : model.core().loops())
            sum += list::leadScore(model, loop);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_LeadScore)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
