// The time a reply picks, read from a long answer (20 KB: a short answer over
// a long quoted thread) to a reply that offered three times. Budget: 5 ms.
#include "triage/PickedTime.h"

#include "tests/support/Moments.h"
#include "tests/support/ScopedTimeZone.h"
#include "bench/QtBenchMain.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

// Compared with QString::size(), which counts UTF-16 units; the text is plain ASCII, so one unit
// is one byte of UTF-8.
constexpr qsizetype kReplyBytes = 20 * 1024;

QString longReply() {
    QString reply = QStringLiteral("hi ann, thanks! tuesday at 3 works for me, see you then.\n\n");
    // The quoted line has its own date and numbers (2nd, 12, 3), none of which is the pick.
    const QString quoted =
        QStringLiteral("> on the 2nd she wrote: here is the agenda for the review, with the numbers "
                       "from last quarter and the open points on the budget (12 items, 3 owners)."
                       "\n");
    // Adds whole lines only, so the reply ends at or up to one line over the limit.
    while (reply.size() < kReplyBytes)
        reply += quoted;
    return reply;
}

void BM_PickedTimeInALongReply(benchmark::State& state) {
    // Set before the offered times and the calendar are made, so that both use this zone and not
    // the machine's.
    const test::ScopedTimeZone here("America/Los_Angeles");
    const QDate tuesday(2026, 3, 3);
    // Tuesday 3 March at 15:00, Thursday at 10:00 and Friday at 9:30, an hour each; "tuesday at 3"
    // means the first.
    const std::vector<DateInterval> offered = {{test::local(tuesday, 15, 0), 3600},
                                               {test::local(tuesday.addDays(2), 10, 0), 3600},
                                               {test::local(tuesday.addDays(3), 9, 30), 3600}};
    const QString reply = longReply();
    const Calendar calendar = Calendar::current();
    // Checked once, untimed; after SkipWithError the loop below runs no iterations, so a wrong
    // pick gives no timing.
    if (day::pickedOfferedSlot(reply, offered, calendar) != offered.front())
        state.SkipWithError("the reply should pick Tuesday at 3");
    for (auto _ : state)
        benchmark::DoNotOptimize(day::pickedOfferedSlot(reply, offered, calendar));
}
BENCHMARK(BM_PickedTimeInALongReply)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
