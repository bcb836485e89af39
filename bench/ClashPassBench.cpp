// One pass over 50 holds that meetings landed on, each moved on its own, with
// the busy times already read and a calendar that takes every move at once
// (the network is left out). Budget: 5 ms.
#include "google/BusyTimes.h"
#include "google/CalendarClient.h"
#include "day/HoldClashes.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/SourcesState.h"
#include "model/Toast.h"

#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"
#include "bench/QtBenchMain.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

constexpr int kHolds = 50;
constexpr int kBusy = 250;
constexpr double kDay = 86400;
// Mon 2025-06-02 07:00 UTC.
const Timestamp kNow{1748847600};
const QString kAccount = QStringLiteral("me@acme.example");

class InstantCalendar : public CalendarClient {
  public:
    using CalendarClient::CalendarClient;
    Written<void> moveEvent(QString, Timestamp, Timestamp, bool) const override { co_return {}; }
};

// Half-hour holds over the next five work days, each overlapped by a meeting.
void clashBenchHolds(AppModel& model) {
    std::vector<HeldTime> held;
    std::vector<Meeting> meetings;
    for (int i = 0; i < kHolds; ++i) {
        const Timestamp start = kNow + double(i % 5) * kDay + 7200 + double(i / 5) * 1800;
        const QString id = QStringLiteral("h%1").arg(i);
        held.push_back(HeldTime{id, QStringLiteral("Focus"), start, start + 1800, QStringLiteral("card"), false});
        Meeting meeting;
        meeting.id = QStringLiteral("m%1").arg(i);
        meeting.start = start + 900;
        meeting.end = start + 2700;
        meetings.push_back(meeting);
    }
    model.day().heldByAccount = {{kAccount, held}};
    model.day().meetingsByAccount = {{kAccount, meetings}};
    model.day().setHeldTimes(held);
    model.day().movedHolds.clear();
}

// Short busy stretches spread over fifteen days.
std::vector<DateInterval> clashBenchBusy() {
    std::vector<DateInterval> busy;
    for (int i = 0; i < kBusy; ++i)
        busy.push_back({kNow + double(i % 15) * kDay + double((i * 7919) % 600) * 60, double(10 + i % 21) * 60});
    return busy;
}

void BM_ClashPassOverFiftyHolds(benchmark::State& state) {
    AppModel model(test::modelEnv());
    test::setNow(model, kNow);
    model.sources().setGoogleAccounts({test::googleAccount(kAccount)});
    model.core().mutatePrefs([](Preferences& p) { p.moveHoldsOnItsOwn = true; });
    setCalendarClientMaker([](const GoogleAccount& account) { return std::make_shared<InstantCalendar>(account); });
    static const std::vector<DateInterval> busy = clashBenchBusy();
    setBusyTimesLoader([](AppModel&) -> QCoro::Task<std::optional<std::vector<DateInterval>>> { co_return busy; });
    for (auto _ : state) {
        state.PauseTiming();
        clashBenchHolds(model);
        state.ResumeTiming();
        test::finish(day::moveHolds(&model));
    }
    const std::optional<Toast>& toast = model.core().toast();
    state.counters["moved"] = double(toast ? toast->undoMoves.size() : 0);
    setBusyTimesLoader({});
    setCalendarClientMaker({});
}
BENCHMARK(BM_ClashPassOverFiftyHolds)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
