// The day review and the week review read at the end of a Friday's work day
// from 2,000 items closed over the week (as many interactions) and 20,000
// activity entries. Budget: 20 ms each.
#include "day/DayReview.h"
#include "day/WeekReview.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "state/Preferences.h"

#include "bench/QtBenchMain.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QDateTime>
#include <QTimeZone>
#include <benchmark/benchmark.h>
#include <memory>

namespace brx {
namespace {

// 2025-06-13 is a Friday.
Timestamp reviewsBenchAt(int dayOffset, int h, int mi) {
    return Timestamp::fromUnixSeconds(double(
        QDateTime(QDate(2025, 6, 13).addDays(dayOffset), QTime(h, mi), QTimeZone::systemTimeZone())
            .toSecsSinceEpoch()));
}

std::unique_ptr<AppModel> reviewsBenchModel() {
    auto model = std::make_unique<AppModel>(test::modelEnv());
    model->core().savingStopped = true;
    model->core().mutatePrefs([](Preferences& p) { p.demoMode = false; });
    const Loop::Kind kinds[] = {Loop::Kind::reply, Loop::Kind::promise, Loop::Kind::followUp};
    const char* resolutions[] = {"Sent", "Marked done", "Ann replied"};
    std::vector<Loop> loops;
    std::vector<Interaction> interactions;
    for (int i = 0; i < 2000; ++i) {
        const int k = i % 3;
        // Spread over the week, Monday to Friday, a third of them today.
        const int dayOffset = i % 3 == 0 ? 0 : -(i % 5);
        const Timestamp closedAt = reviewsBenchAt(dayOffset, 9 + i % 7, i % 60);
        Loop l = test::loop(QStringLiteral("g:%1").arg(i), kinds[k]);
        l.status = Loop::Status::done;
        l.closedAt = closedAt;
        l.resolution = QString::fromLatin1(resolutions[k]);
        l.counterpart = QStringLiteral("Person %1").arg(i % 150);
        l.receivedAt = closedAt - 3600;
        loops.push_back(l);
        Interaction in;
        in.loopID = l.id;
        in.person = QStringLiteral("p%1").arg(i % 150);
        in.name = l.counterpart;
        in.kind = l.kind;
        in.outcome = k == 2 ? Interaction::Outcome::theyAnswered : Interaction::Outcome::answered;
        in.receivedAt = l.receivedAt;
        in.closedAt = closedAt;
        interactions.push_back(in);
    }
    for (int i = 0; i < 50; ++i)
        loops.push_back(test::rankedReply(QStringLiteral("open:%1").arg(i), 0.5, reviewsBenchAt(-3, 9, i)));
    std::vector<Activity> activity;
    const Activity::Kind entryKinds[] = {Activity::Kind::sent, Activity::Kind::replied, Activity::Kind::answered,
                                         Activity::Kind::closedOnItsOwn};
    for (int i = 0; i < 20000; ++i) {
        Activity a;
        a.id = QStringLiteral("a%1").arg(i);
        a.at = reviewsBenchAt(-(i % 6), 8 + i % 9, i % 60);
        a.kind = entryKinds[i % 4];
        a.source = i % 8 == 2 ? Loop::Source::calendar : Loop::Source::gmail;
        a.card = test::loop(QStringLiteral("g:%1").arg(i % 2000));
        activity.push_back(a);
    }
    model->core().setLoops(loops);
    model->list().setInteractions(interactions);
    model->list().setActivity(activity);
    test::setNow(*model, reviewsBenchAt(0, 17, 30));
    return model;
}

void BM_DayReview(benchmark::State& state) {
    const std::unique_ptr<AppModel> model = reviewsBenchModel();
    for (auto _ : state)
        benchmark::DoNotOptimize(day::dayReview(*model));
}
BENCHMARK(BM_DayReview)->Unit(benchmark::kMillisecond);

void BM_WeekReview(benchmark::State& state) {
    const std::unique_ptr<AppModel> model = reviewsBenchModel();
    for (auto _ : state)
        benchmark::DoNotOptimize(day::weekReview(*model));
}
BENCHMARK(BM_WeekReview)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
