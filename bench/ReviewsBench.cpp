// The day review and the week review read at the end of a Friday's work day
// from 2,000 items closed over the week (as many interactions) and 20,000
// activity entries. Budget: 20 ms each. The same with the cards of 5,000
// cards with 1,000 people and 20,000 with 4,000 made at that moment (the
// closed ones closed within the last two days, an interaction each) and
// four activity entries a card, 20,000 at the least.
#include "day/DayReview.h"
#include "day/WeekReview.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "state/Preferences.h"

#include "bench/QtBenchMain.h"
#include "bench/UserSizedState.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QDateTime>
#include <QTimeZone>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <memory>

namespace brx {
namespace {

// 2025-06-13 is a Friday.
Timestamp reviewsBenchAt(int dayOffset, int h, int mi) {
    return Timestamp::fromUnixSeconds(double(
        QDateTime(QDate(2025, 6, 13).addDays(dayOffset), QTime(h, mi), QTimeZone::systemTimeZone())
            .toSecsSinceEpoch()));
}

// The cards of `size` made at the end of the Friday's work day, an
// interaction for each closed one, and activity entries over the week about
// them.
void fillUserSizedReviews(AppModel& model, bench::UserSize size) {
    const Timestamp now = reviewsBenchAt(0, 17, 30);
    std::vector<Loop> loops = bench::userSizedCards(size, now);
    std::vector<Interaction> interactions;
    for (const Loop& l : loops) {
        if (l.status != Loop::Status::done)
            continue;
        Interaction in;
        in.loopID = l.id;
        in.person = l.counterpartEmail.value_or(QString());
        in.name = l.counterpart;
        in.source = l.source;
        in.kind = l.kind;
        in.outcome = Interaction::Outcome::answered;
        in.receivedAt = l.receivedAt;
        in.closedAt = l.closedAt.value_or(now);
        interactions.push_back(in);
    }
    std::vector<Activity> activity;
    const Activity::Kind entryKinds[] = {Activity::Kind::sent, Activity::Kind::replied, Activity::Kind::answered,
                                         Activity::Kind::closedOnItsOwn};
    for (int i = 0, entries = std::max(20000, 4 * size.cards); i < entries; ++i) {
        const Loop& card = loops[std::size_t(i) % loops.size()];
        Activity a;
        a.id = QStringLiteral("a%1").arg(i);
        a.at = reviewsBenchAt(-(i % 6), 8 + i % 9, i % 60);
        a.kind = entryKinds[i % 4];
        a.source = card.source;
        a.card = card;
        activity.push_back(std::move(a));
    }
    model.core().setLoops(std::move(loops));
    model.list().setInteractions(std::move(interactions));
    model.list().setActivity(std::move(activity));
}

std::unique_ptr<AppModel> reviewsBenchModel(const std::optional<bench::UserSize>& size) {
    auto model = std::make_unique<AppModel>(test::modelEnv());
    model->core().savingStopped = true;
    model->core().mutatePrefs([](Preferences& p) { p.demoMode = false; });
    if (size) {
        test::setNow(*model, reviewsBenchAt(0, 17, 30));
        fillUserSizedReviews(*model, *size);
        return model;
    }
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
    const std::unique_ptr<AppModel> model = reviewsBenchModel(bench::userSizeOf(state));
    for (auto _ : state)
        benchmark::DoNotOptimize(day::dayReview(*model));
}
BENCHMARK(BM_DayReview)->Apply(bench::atUserSizes)->Unit(benchmark::kMillisecond);

void BM_WeekReview(benchmark::State& state) {
    const std::unique_ptr<AppModel> model = reviewsBenchModel(bench::userSizeOf(state));
    for (auto _ : state)
        benchmark::DoNotOptimize(day::weekReview(*model));
}
BENCHMARK(BM_WeekReview)->Apply(bench::atUserSizes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
