// The calendar facts of one graph push: one shared account whose stored
// read holds 15 days of 40 meetings each (4 to 14 guests, titles and names
// of usual lengths), turned into its day facts and stamp fact. Budget: 5 ms.
#include "day/CalendarFacts.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/SourcesState.h"

#include "tests/service/StoredSession.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"
#include "bench/QtBenchMain.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

// With the window of fifteenDays these give 15 × 40 = 600 meetings in the one stored read.
constexpr int kDays = 15;
constexpr int kMeetingsADay = 40;

// The window opens one day before now and closes 14 days after it, so day 0 is yesterday and the
// whole spans exactly kDays days. The meetings are laid out from read.from, not from now.
CalendarRead fifteenDays(Timestamp now) {
    CalendarRead read;
    read.from = now - 86400;
    read.until = now + (kDays - 1) * 86400.0;
    read.readAt = now;
    read.complete = true;
    for (int d = 0; d < kDays; ++d) {
        for (int i = 0; i < kMeetingsADay; ++i) {
            Meeting m;
            m.id = QStringLiteral("e%1-%2").arg(d).arg(i);
            m.title = QStringLiteral("Weekly sync with the platform team about release %1").arg(i);
            // Starts are 15 minutes apart and each meeting lasts 30, so each one overlaps the next
            // of its day. The last, i = 39, starts 35,100 seconds in, so a day's meetings end well
            // before the next day's begin.
            m.start = read.from + d * 86400.0 + i * 900.0;
            m.end = m.start + 1800;
            // The guest count cycles with i: 4 for i = 0, 14 for i = 10, then 4 again for i = 11.
            for (int g = 0; g < 4 + i % 11; ++g) {
                Meeting::Attendee a;
                a.name = QStringLiteral("Guest Number %1").arg(g);
                a.email = QStringLiteral("Guest.%1@Partner.example").arg(g);
                m.attendees.push_back(a);
            }
            read.meetings.push_back(m);
        }
    }
    return read;
}

void BM_CalendarFactsOfFifteenDays(benchmark::State& state) {
    test::ServedModelWithSecrets w;
    AppModel& model = *w.model;
    const Timestamp now{800000000};
    test::setNow(model, now);
    model.sources().setGoogleAccounts({test::googleAccount(QStringLiteral("me@acme.example"))});
    test::storeServiceSession(w);
    model.core().mutatePrefs([](Preferences& p) {
        p.dataSharingAgreedAt = Timestamp{1};
        p.dataSharingVersion = 7;
    });
    // The key has to be the address of the account set above, since that is what ties the stored
    // read to an account of the model.
    model.day().calendarDetailsByAccount = {{QStringLiteral("me@acme.example"), fifteenDays(now)}};
    std::size_t facts = 0;
    for (auto _ : state) {
        const std::vector<day::CalendarFact> made = day::calendarFacts(model, now);
        facts = made.size();
        benchmark::DoNotOptimize(made);
    }
    state.counters["facts"] = double(facts);
}
BENCHMARK(BM_CalendarFactsOfFifteenDays)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
