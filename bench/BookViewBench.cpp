// The day book in one column over 90 days of activity (20,000 entries) and
// 300 open cards, on a Friday afternoon: opening it (the page list and
// today's page), a keystroke in its search, turning a page, and a clock
// tick while it is open, which rewrites only its time words. Budgets: 20 ms
// to open, 10 ms a keystroke, 16 ms a turn, 0.2 ms a tick.
#include "day/BookView.h"
#include "day/DayBookPages.h"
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
Timestamp bookBenchAt(int dayOffset, int h, int mi) {
    // The date is moved by calendar days and the hour set afterwards, so -3, 9, 0 is nine in the
    // morning three days earlier by the local clock, even across a clock change that makes a day
    // longer or shorter than 86,400 seconds.
    return Timestamp::fromUnixSeconds(double(
        QDateTime(QDate(2025, 6, 13).addDays(dayOffset), QTime(h, mi), QTimeZone::systemTimeZone())
            .toSecsSinceEpoch()));
}

// Each benchmark builds its own model with this before its timed loop, so the filling is not in
// the measured time.
std::unique_ptr<AppModel> bookBenchModel() {
    auto model = std::make_unique<AppModel>(test::modelEnv());
    model->core().savingStopped = true;
    model->core().mutatePrefs([](Preferences& p) { p.demoMode = false; });
    const Timestamp now = bookBenchAt(0, 15, 0);
    test::setNow(*model, now);
    std::vector<Loop> loops;
    for (int i = 0; i < 300; ++i) {
        // The cards spread over 20 days, 15 to a day: card 45 is from five days back at 9:45. Ids
        // are unique, but times are not, as cards 45 and 105 share theirs.
        Loop l = test::rankedReply(QStringLiteral("open:%1").arg(i), 0.5, bookBenchAt(-(i % 20), 9, i % 60));
        l.counterpart = QStringLiteral("Person %1").arg(i % 80);
        l.title = QStringLiteral("Question %1 about the plan").arg(i);
        loops.push_back(l);
    }
    const Activity::Kind kinds[] = {Activity::Kind::sent, Activity::Kind::replied, Activity::Kind::answered,
                                    Activity::Kind::markedDone, Activity::Kind::snoozed};
    const char* titles[] = {"Budget review", "Hiring plan", "Launch checklist", "Quarterly numbers"};
    std::vector<Activity> activity;
    // The day is a whole-number division: entries 0 to 222 fall on today, 223 is the first of
    // yesterday (20070 / 20000 = 1), and the last, 19999, lies 89 days back.
    for (int i = 0; i < 20000; ++i) {
        Activity a;
        a.id = QStringLiteral("a%1").arg(i);
        // Newest first, about 222 a day over 90 days.
        a.at = bookBenchAt(-(i * 90 / 20000), 17 - i % 9, i % 60);
        a.kind = kinds[i % 5];
        a.counterpart = QStringLiteral("Person %1").arg(i % 80);
        // The titles repeat after 100 entries, so a search for "budget" has 5,000 matching titles
        // under only 25 different texts.
        a.title = QString::fromLatin1(titles[i % 4]) + QStringLiteral(" %1").arg(i % 50);
        activity.push_back(std::move(a));
    }
    model->core().setLoops(std::move(loops));
    model->list().setActivity(std::move(activity));
    model->list().setHistoryOpen(true);
    return model;
}

void BM_BookOpensOnToday(benchmark::State& state) {
    const std::unique_ptr<AppModel> model = bookBenchModel();
    for (auto _ : state) {
        // Made anew in each iteration, so its construction and destruction are timed along with
        // the reading of the page.
        day::BookViewState book(*model);
        benchmark::DoNotOptimize(book.page());
    }
}
BENCHMARK(BM_BookOpensOnToday)->Unit(benchmark::kMillisecond);

void BM_BookSearchKeystroke(benchmark::State& state) {
    const std::unique_ptr<AppModel> model = bookBenchModel();
    day::BookViewState book(*model);
    const QString words[] = {QStringLiteral("budget"), QStringLiteral("budget r")};
    int i = 0;
    for (auto _ : state) {
        // The two queries alternate, so the text differs from the one before at every step: one
        // letter typed further, then taken back.
        book.setQuery(words[i++ % 2]);
        benchmark::DoNotOptimize(book.resultCount());
    }
}
BENCHMARK(BM_BookSearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_BookTurnsAPage(benchmark::State& state) {
    const std::unique_ptr<AppModel> model = bookBenchModel();
    day::BookViewState book(*model);
    int i = 0;
    for (auto _ : state) {
        // Opposite keys in turn keep a run of any length near the page it opened on, instead of
        // walking to an end of the book.
        book.handleKey(i++ % 2 == 0 ? Qt::Key_Left : Qt::Key_Right, QString());
        benchmark::DoNotOptimize(book.page());
    }
}
BENCHMARK(BM_BookTurnsAPage)->Unit(benchmark::kMillisecond);

void BM_BookClockTick(benchmark::State& state) {
    const std::unique_ptr<AppModel> model = bookBenchModel();
    // The loop never calls the book; it has to be alive so that the model's new minute reaches an
    // open one.
    day::BookViewState book(*model);
    Timestamp now = model->core().exactNow;
    for (auto _ : state) {
        now = now + 60;
        // Written before the minute, so that whatever the next call sets off already finds the new
        // exact time. Nothing sets the clock back between iterations: 540 of them lead from 15:00
        // to midnight.
        model->core().exactNow = now;
        model->core().setNowMinute(now);
    }
}
BENCHMARK(BM_BookClockTick)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
