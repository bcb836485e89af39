// The notices under the panel's list over 500 cards that need the user, with
// a hold clash, the archive question about 40 of the cards and a problem
// all showing: the time from one card changing to the notices worked out
// again (the change, and the queued recompute it sets off).
// Run by hand: ./build/bench/bench_ListNoticesBench

#include "bench/QtBenchMain.h"
#include "panel/ListNoticesView.h"
#include "panel/PanelViewState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/SourcesState.h"
#include "model/records/ArchivedAsk.h"
#include "model/records/HeldTime.h"
#include "model/records/MovedHold.h"
#include "tests/support/ActingModel.h"
#include "tests/support/ModelEnv.h"

#include <QCoreApplication>

namespace brx {
namespace {

struct NoticesBench {
    NoticesBench() {
        const Timestamp now = model.core().exactNow;
        std::vector<Loop> loops;
        std::vector<ArchivedAsk> asks;
        for (int i = 0; i < 500; ++i) {
            Loop l = test::gmailReply(QStringLiteral("gmail:%1").arg(i));
            l.rank = 0.3 + (i % 97) / 200.0;
            l.receivedAt = now - 60.0 * (i + 1);
            l.counterpart = QStringLiteral("Person %1").arg(i % 300);
            if (i % 12 == 0)
                asks.push_back(ArchivedAsk{l.id, l.gmail->messageId});
            loops.push_back(std::move(l));
        }
        model.core().setLoops(std::move(loops));
        model.markPlanStarted();
        model.sources().setArchivedAsking(std::move(asks));
        model.day().setHeldTimes(
            {HeldTime{QStringLiteral("ev1"), QStringLiteral("Focus"), now + 3600, now + 7200, QStringLiteral("c"), false}});
        model.day().setHoldClash(MovedHold{QStringLiteral("ev1"), QStringLiteral("me@acme.com"), {now + 3600, 3600},
                                           {now + 86400, 3600}});
        model.recordProblem(QStringLiteral("Google sign-in needs renewing. Reconnect in Settings \u2192 Accounts."),
                            ErrorSource::google(QStringLiteral("me@acme.com")));
    }
    test::ModelWorld world;
    AppModel model{world.env()};
    PanelViewState state;
};

void BM_NoticesAfterACardChanges(benchmark::State& state) {
    NoticesBench bench;
    ListNoticesModel notices(bench.model, bench.state);
    QCoreApplication::processEvents();
    if (!notices.holdClash()->shown() || !notices.archived()->shown() || !notices.problem()->shown()) {
        state.SkipWithError("not every notice shows");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        bench.model.changeLoop(QStringLiteral("gmail:%1").arg(n++ % 500),
                               [n](Loop& l) { l.title = QStringLiteral("Budget, take %1").arg(n); });
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_NoticesAfterACardChanges)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
