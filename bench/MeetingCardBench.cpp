// The meeting card on a second's tick: a meeting two minutes away with
// twelve attendees, their last mail looked up, and 400 cards, 40 of them with
// the meeting's people. Each step moves the shown time a second on (the
// card hears it) and reads what the card's view draws on that tick: the
// countdown's lines and spoken label, and the kept brief (times, mail lines,
// item rows), which the tick does not make again.
// Run by hand: QT_QPA_PLATFORM=offscreen ./build/bench/bench_MeetingCardBench

#include "bench/ViewBench.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/records/LastEmailLook.h"
#include "panel/MeetingCard.h"
#include "ui/Countdown.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

const Timestamp kStart = Timestamp::fromUnixSeconds(1778612400);

void BM_MeetingCardOnASecondsTick(benchmark::State& state) {
    test::ModelWorld world;
    AppModel model{world.env()};
    model.core().mutatePrefs([](Preferences& p) { p.demoMode = false; });
    test::setNow(model, kStart - 120);
    Meeting meeting;
    meeting.id = QStringLiteral("m1");
    meeting.title = QStringLiteral("Quarterly planning");
    meeting.start = kStart;
    meeting.end = kStart + 1800;
    meeting.joinURL = Url(QStringLiteral("https://meet.google.com/abc-defg-hij"));
    TextMap<LastEmailLook> looks;
    for (int i = 0; i < 12; ++i) {
        const QString email = QStringLiteral("person%1@acme.example").arg(i);
        meeting.attendees.push_back({QStringLiteral("Person %1").arg(i), email, Meeting::Answer::accepted, false});
        looks[email] = LastEmailLook{LastEmail{QStringLiteral("Budget %1").arg(i), kStart - 86400}, kStart - 120};
    }
    model.core().setMeetings({meeting});
    model.day().setLastEmails(looks);
    std::vector<Loop> loops;
    for (int i = 0; i < 400; ++i) {
        Loop l = test::loop(QStringLiteral("gmail:%1").arg(i), i % 7 == 0 ? LoopKind::reminder : LoopKind::reply);
        l.counterpart = QStringLiteral("Person %1").arg(i);
        l.counterpartEmail = i % 10 == 0 ? QStringLiteral("person%1@acme.example").arg(i % 12)
                                         : QStringLiteral("other%1@elsewhere.example").arg(i);
        loops.push_back(std::move(l));
    }
    model.core().setLoops(std::move(loops));
    MeetingCardView card(model, meeting);
    Timestamp now = kStart - 120;
    for (auto _ : state) {
        now = now - kStart >= 120 ? kStart - 120 : now + 1;
        model.core().exactNow = now;
        model.core().setShownNow(now);
        const int seconds = ceilSeconds(meeting.start, Timestamp{card.now()});
        benchmark::DoNotOptimize(card.phaseFor(seconds));
        benchmark::DoNotOptimize(card.timeFor(seconds));
        benchmark::DoNotOptimize(card.labelFor(seconds));
        benchmark::DoNotOptimize(card.metaLine());
        benchmark::DoNotOptimize(card.mailLines());
        benchmark::DoNotOptimize(card.rows());
    }
}
BENCHMARK(BM_MeetingCardOnASecondsTick)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brx

int main(int argc, char** argv) {
    return brx::bench::runViewBenchmarks(argc, argv);
}
