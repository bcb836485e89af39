// The brief pane of a meeting with 20 attendees over a year of mail (5,000
// cards, 1,000 people): the brief built for the first time (every attendee's
// open items, last e-mail and shared files), and one second's tick once it is
// kept (the clock moves within the minute; the pane reads the brief and its
// time words again, as its view does).
// Run by hand: QT_QPA_PLATFORM=offscreen ./build/bench/bench_NotebookBriefBench

#include "bench/QtBenchMain.h"
#include "bench/UserSizedState.h"
#include "meetings/MeetingRecorder.h"
#include "model/CoreState.h"
#include "model/records/Moment.h"
#include "windows/pages/NotebookBrief.h"
#include "windows/pages/VoiceDictation.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

constexpr int kAttendees = 20;

Meeting bigMeeting(Timestamp now) {
    Meeting m;
    m.id = QStringLiteral("bench-brief");
    m.title = QStringLiteral("Quarterly planning");
    m.start = now + 1200;
    m.end = m.start + 3600;
    for (int p = 0; p < kAttendees; ++p)
        m.attendees.push_back({bench::userSizedName(p * 7), bench::userSizedAddress(p * 7)});
    return m;
}

struct BriefWorld {
    bench::LoadedUserState state{bench::kYearOfMail};
    meetings::MeetingRecorder recorder;
    windows::Dictation dictation;
    Meeting meeting = bigMeeting(state.model->core().exactNow);
};

void BM_BriefBuilt(benchmark::State& s) {
    BriefWorld world;
    for (auto _ : s) {
        windows::MeetingBriefPane pane(*world.state.model, world.recorder, world.meeting, nullptr, &world.dictation);
        benchmark::DoNotOptimize(pane.people());
        benchmark::DoNotOptimize(pane.notes());
        benchmark::DoNotOptimize(pane.files());
    }
}

void BM_KeptBriefTick(benchmark::State& s) {
    BriefWorld world;
    AppModel& model = *world.state.model;
    windows::MeetingBriefPane pane(model, world.recorder, world.meeting, nullptr, &world.dictation);
    benchmark::DoNotOptimize(pane.people());
    // Forward within the minute, as the clock moves each second (in small
    // steps, so that any number of ticks stays inside it).
    const Timestamp start = model.core().exactNow;
    double moved = 0;
    for (auto _ : s) {
        moved += 1e-6;
        list::advanceClock(model, start + moved);
        benchmark::DoNotOptimize(pane.soon());
        benchmark::DoNotOptimize(pane.people());
    }
}

BENCHMARK(BM_BriefBuilt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeptBriefTick)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
