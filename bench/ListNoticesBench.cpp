// The notices under the panel's list over 500 cards that need the user, with
// a hold clash, the archive question about 40 of the cards and a problem
// all showing: the time from one card changing to the notices worked out
// again (the change, and the queued recompute it sets off). The same over
// the saved states of 5,000 cards with 1,000 people and 20,000 with 4,000,
// a change of one of their open cards at a time.
// Run by hand: ./build/bench/bench_ListNoticesBench

#include "bench/QtBenchMain.h"
#include "panel/ListNoticesView.h"
#include "panel/PanelViewState.h"
#include "bench/UserSizedState.h"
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
    explicit NoticesBench(benchmark::State& run) {
        const Timestamp now = model.core().exactNow;
        std::vector<ArchivedAsk> asks;
        if (const std::optional<bench::UserSize> size = bench::userSizeOf(run)) {
            bench::loadUserSized(model, *size);
            for (const Loop& l : model.core().loops()) {
                if (l.status != Loop::Status::open || !l.gmail)
                    continue;
                if (changed.size() % 12 == 0)
                    asks.push_back(ArchivedAsk{l.id, l.gmail->messageId});
                changed.push_back(l.id);
            }
        } else {
            std::vector<Loop> loops;
            for (int i = 0; i < 500; ++i) {
                Loop l = test::gmailReply(QStringLiteral("gmail:%1").arg(i));
                l.rank = 0.3 + (i % 97) / 200.0;
                l.receivedAt = now - 60.0 * (i + 1);
                l.counterpart = QStringLiteral("Person %1").arg(i % 300);
                if (i % 12 == 0)
                    asks.push_back(ArchivedAsk{l.id, l.gmail->messageId});
                changed.push_back(l.id);
                loops.push_back(std::move(l));
            }
            model.core().setLoops(std::move(loops));
        }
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
    // The cards changed in turn.
    std::vector<QString> changed;
};

void BM_NoticesAfterACardChanges(benchmark::State& state) {
    NoticesBench bench(state);
    ListNoticesModel notices(bench.model, bench.state);
    QCoreApplication::processEvents();
    if (!notices.holdClash()->shown() || !notices.archived()->shown() || !notices.problem()->shown()) {
        state.SkipWithError("not every notice shows");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        bench.model.changeLoop(bench.changed[std::size_t(n++) % bench.changed.size()],
                               [n](Loop& l) { l.title = QStringLiteral("Budget, take %1").arg(n); });
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_NoticesAfterACardChanges)->Apply(bench::atUserSizes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
