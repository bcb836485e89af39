// The main-thread work of one Linear read on a list of a year of mail (5,000
// cards), the network left out: an inbox of 200 notifications taken into
// cards (fresh, then all known), and 50 overdue issues given to others made
// into wait cards.

#include "bench/QtBenchMain.h"
#include "bench/UserSizedState.h"
#include "model/CoreState.h"
#include "trackers/LinearSync.h"

#include "tests/support/ModelEnv.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

// Indexes divisible by three are assigned, 67 of the 200, and the other 133 are mentions. Creation
// times step back an hour each from kUserSizedNow, so the last item is 199 hours old, a little
// over 8 days.
LinearClient::Inbox inbox() {
    LinearClient::Inbox inbox;
    for (int i = 0; i < 200; ++i) {
        LinearItem item;
        item.id = QStringLiteral("n%1").arg(i);
        item.kind = i % 3 == 0 ? LinearItem::Kind::assigned : LinearItem::Kind::mention;
        item.identifier = QStringLiteral("ENG-%1").arg(i);
        item.title = QStringLiteral("Issue %1").arg(i);
        item.url = Url(QStringLiteral("https://linear.app/acme/issue/ENG-%1").arg(i));
        item.actor = QStringLiteral("Ana");
        item.createdAt = bench::kUserSizedNow - 3600.0 * i;
        inbox.items.push_back(std::move(item));
    }
    inbox.isComplete = true;
    return inbox;
}

// The i ids and OPS identifiers keep these issues apart from the inbox's n ids and ENG
// identifiers. The date is fixed text, so it is the model's clock, set by the benchmark, that has
// to lie past it.
std::vector<LinearClient::DelegatedIssue> waits() {
    std::vector<LinearClient::DelegatedIssue> issues;
    for (int i = 0; i < 50; ++i)
        issues.push_back({QStringLiteral("i%1").arg(i), QStringLiteral("OPS-%1").arg(i), QStringLiteral("Wait %1").arg(i),
                          Url(QStringLiteral("https://linear.app/acme/issue/OPS-%1").arg(i)), QStringLiteral("2025-01-02"),
                          QStringLiteral("Bo"), std::nullopt});
    return issues;
}

void BM_LinearReadOnAYearOfMail(benchmark::State& state) {
    test::ModelWorld world;
    AppModel model(world.env());
    bench::fillUserSized(model, bench::kYearOfMail);
    test::setNow(model, bench::kUserSizedNow);
    const LinearClient::Inbox read = inbox();
    const std::vector<LinearClient::DelegatedIssue> overdue = waits();
    const bool known = state.range(0) != 0;
    if (known) {
        trackers::applyLinearInbox(model, read);
        trackers::applyLinearWaits(model, overdue);
    }
    // Taken after the untimed pass above: with argument 1 it already holds what that pass did to
    // the cards, with 0 it is the list before either read.
    const std::vector<Loop> start = model.core().loops();
    for (auto _ : state) {
        state.PauseTiming();
        // Puts the same list back before each pass; otherwise the run with argument 0 would meet
        // its own cards from the second iteration on. Copying the thousands of cards stays off the
        // clock.
        model.core().setLoops(start);
        state.ResumeTiming();
        trackers::applyLinearInbox(model, read);
        trackers::applyLinearWaits(model, overdue);
    }
}
BENCHMARK(BM_LinearReadOnAYearOfMail)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
