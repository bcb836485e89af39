// A quick-add line's rows and marks, asked on every change of the typed
// line, which should stay under 5 ms: the line grows letter by letter up to
// a promise to a known person with a due day, with 1,000 cards whose 200
// people are known; and over the saved states of 5,000 cards with 1,000
// people and 20,000 with 4,000, to one of their people.
#include "bench/QtBenchMain.h"
#include "bench/UserSizedState.h"
#include "capture/QuickAddLine.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

namespace brx {
namespace {

constexpr int kCards = 1000;
constexpr int kPeople = 200;
const Timestamp kNow{800000000};

std::vector<Loop> cards() {
    std::vector<Loop> out;
    out.reserve(kCards);
    for (int i = 0; i < kCards; ++i) {
        Loop l = test::loop(QStringLiteral("c%1").arg(i));
        const int who = i % kPeople;
        l.counterpart = QStringLiteral("Person%1 Lee").arg(who);
        l.counterpartEmail = QStringLiteral("person%1@company%2.test").arg(who).arg(who % 40);
        l.title = QStringLiteral("About the quarterly numbers %1").arg(i);
        l.receivedAt = kNow - 3600.0 * (i % 400);
        out.push_back(std::move(l));
    }
    return out;
}

void BM_QuickAddLine(benchmark::State& state) {
    AppModel model(test::modelEnv());
    test::setNow(model, kNow);
    model.core().savingStopped = true;
    const std::optional<bench::UserSize> size = bench::userSizeOf(state);
    if (size)
        bench::loadUserSized(model, *size);
    else
        model.core().setLoops(cards());
    const QString typed = QStringLiteral("remind me to send ") +
                          (size ? bench::userSizedName(17) : QStringLiteral("Person17 Lee")) +
                          QStringLiteral(" the deck by end of the month");
    qsizetype n = 1;
    for (auto _ : state) {
        const QString line = typed.left(n);
        n = n % typed.size() + 1;
        benchmark::DoNotOptimize(capture::quickAddRows(model, line));
        benchmark::DoNotOptimize(capture::quickAddMarks(model, line));
    }
}
BENCHMARK(BM_QuickAddLine)->Apply(bench::atUserSizes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
