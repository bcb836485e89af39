// Meeting capture against its budgets: the meeting store listing 500 sealed
// records (an hour of transcript each, 600 turns) on its worker, at most
// 300 ms; and the call audio's sample callback (copy into the "them" track's
// queue) against a PulseAudio server of the bench's own, at most 0.5 ms.

#include "meetings/MeetingFiles.h"
#include "meetings/MeetingStore.h"
#include "meetings/TrackWriter.h"
#include "platform/CallAudio.h"

#include "bench/QtBenchMain.h"
#include "foundation/LocalCipher.h"
#include "tests/platform/PrivatePulse.h"
#include "tests/support/Async.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/ScopedHome.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <mutex>
#include <thread>

namespace brx {
namespace {

MeetingRecord hourLong(int n) {
    MeetingRecord r;
    r.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    r.title = QStringLiteral("Weekly sync %1").arg(n);
    r.start = Timestamp::fromUnixSeconds(1778612400 + n * 86400.0);
    r.end = r.start + 3600;
    r.attendees = {MeetingPerson{QStringLiteral("Ann Lee"), QStringLiteral("ann@example.com"), std::nullopt, true},
                   MeetingPerson{QStringLiteral("Bo Chan"), QStringLiteral("bo@example.com"), std::nullopt, std::nullopt}};
    for (int t = 0; t < 600; ++t)
        r.turns.push_back(MeetingTurn{t % 2 ? MeetingSpeaker::you : MeetingSpeaker::them, t * 6.0, t * 6.0 + 5,
                                      QStringLiteral("and then we talked about the plan for the next release %1").arg(t)});
    return r;
}

void BM_MeetingStoreLists500Records(benchmark::State& state) {
    QTemporaryDir dir;
    test::ScopedHome home(dir.path());
    LocalCipher::resetKeyCacheForTesting();
    test::FakeSecretStore secrets;
    secrets.install();
    auto files = std::make_shared<meetings::MeetingFiles>(dir.path() + QStringLiteral("/meetings"));
    for (int n = 0; n < 500; ++n)
        files->save(hourLong(n));
    auto store = meetings::MeetingStore::overFiles(files);
    for (auto _ : state) {
        files->deleteRecord(QStringLiteral("00000000-0000-4000-8000-000000000000")); // the list read again
        const std::vector<MeetingRecord> all = test::finish(store->allRecords());
        if (all.size() != 500u) state.SkipWithError("not every record was read");
    }
    LocalCipher::resetKeyCacheForTesting();
}
BENCHMARK(BM_MeetingStoreLists500Records)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_CallAudioCallback(benchmark::State& state) {
    test::PrivatePulse pulse;
    if (!pulse.running()) {
        state.SkipWithError("no private PulseAudio server");
        return;
    }
    QTemporaryDir dir;
    auto track = meetings::PCMTrack::create(dir.filePath(QStringLiteral("them.pcm")));
    if (!track) {
        state.SkipWithError("no track");
        return;
    }
    std::shared_ptr<meetings::PCMTrack> them = *track;
    std::mutex lock;
    std::vector<double> times; // seconds per callback
    auto tap = CallAudioTap::start([&](std::span<const float> samples) {
        const auto began = std::chrono::steady_clock::now();
        them->append(samples);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        std::lock_guard held(lock);
        times.push_back(took);
    });
    if (!tap) {
        state.SkipWithError("the tap did not start");
        return;
    }
    // Ten seconds of sound played into the default sink while we read.
    QProcess pacat;
    pacat.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                       QStringLiteral("head -c 3528000 /dev/urandom | pacat --playback --device=out "
                                                      "--format=s16le --rate=44100 --channels=2 --raw")});
    double worst = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        double took = 0;
        for (;;) {
            {
                std::lock_guard held(lock);
                if (next < times.size()) {
                    took = times[next++];
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        worst = std::max(worst, took);
        state.SetIterationTime(took);
    }
    state.counters["worst_ms"] = worst * 1000;
    (*tap)->stop();
    pacat.kill();
    pacat.waitForFinished(2000);
    them->close();
}
BENCHMARK(BM_CallAudioCallback)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
