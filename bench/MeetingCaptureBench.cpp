// Meeting capture against its budgets: the meeting store listing 500 sealed
// records (an hour of transcript each, 600 turns) on its worker, at most
// 300 ms; the call audio's sample callback (copy into the "them" track's
// queue) against a PulseAudio server of the bench's own, at most 0.5 ms; the
// write-up of an hour's live turns (merge, words, seal, save, read back), at
// most 300 ms; and the main thread while the recorder records both sides in
// 20 ms chunks (a fake engine taking 50 ms a piece), never blocked more than
// 20 ms.

#include "meetings/MeetingFiles.h"
#include "meetings/MeetingRecorder.h"
#include "meetings/MeetingStore.h"
#include "meetings/TrackWriter.h"
#include "platform/CallAudio.h"

#include "bench/QtBenchMain.h"
#include "foundation/LocalCipher.h"
#include "tests/platform/PrivatePulse.h"
#include "tests/support/FakeClock.h"
#include "tests/support/Async.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/ScopedHome.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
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

// The sealed home of one bench: a key in a fake secret store.
struct SealedHome {
    QTemporaryDir dir;
    test::ScopedHome home{dir.path()};
    test::FakeSecretStore secrets;
    SealedHome() {
        LocalCipher::resetKeyCacheForTesting();
        secrets.install();
    }
    ~SealedHome() { LocalCipher::resetKeyCacheForTesting(); }
};

void BM_WriteUpOfAnHourFromLiveTurns(benchmark::State& state) {
    SealedHome sealed;
    auto files = std::make_shared<meetings::MeetingFiles>(sealed.dir.path() + QStringLiteral("/meetings"));
    const MeetingRecord hour = hourLong(0);
    MeetingTurns you, them;
    for (const MeetingTurn& t : hour.turns)
        (t.speaker == MeetingSpeaker::you ? you : them).push_back(t);
    const std::vector<DictationWord> words{DictationWord{QStringLiteral("release"), QStringLiteral("launch"), std::nullopt}};
    const auto apply = [](const std::vector<DictationWord>& w, const QString& text) {
        QString out = text;
        for (const DictationWord& d : w) out.replace(d.heard, d.write);
        return out;
    };
    for (auto _ : state) {
        MeetingRecord r = hour;
        r.turns = meetings::applyingWords(words, MeetingRecord::mergeTracks(you, them), apply);
        if (!files->save(r) || !files->load(r.id)) state.SkipWithError("the record did not read back");
    }
}
BENCHMARK(BM_WriteUpOfAnHourFromLiveTurns)->Iterations(10)->Unit(benchmark::kMillisecond);

// A capture side fed by a thread of its own in 20 ms chunks.
class FedSide final : public meetings::AudioSide {
public:
    FedSide(meetings::SideSamples samples, float loudness) : samples_(std::move(samples)) {
        feeder_ = std::thread([this, loudness] {
            std::vector<float> chunk(320);
            for (int n = 0; !stop_.load(); ++n) {
                // Two seconds of speech, one of quiet.
                const bool speaking = (n / 50) % 3 != 2;
                for (std::size_t i = 0; i < chunk.size(); ++i)
                    chunk[i] = speaking ? loudness * float((i % 40) < 20 ? 1 : -1) : 0.0f;
                samples_(chunk);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~FedSide() override { FedSide::stop(); }
    void stop() override {
        stop_ = true;
        if (feeder_.joinable()) feeder_.join();
    }

private:
    meetings::SideSamples samples_;
    std::atomic<bool> stop_{false};
    std::thread feeder_;
};

void BM_MainThreadWhileRecording(benchmark::State& state) {
    SealedHome sealed;
    test::FakeClock clock;
    meetings::MeetingRecorder recorder;
    meetings::RecorderEquipment kit;
    kit.files = std::make_shared<meetings::MeetingFiles>(sealed.dir.path() + QStringLiteral("/meetings"));
    kit.clock = &clock;
    kit.modelIsPresent = [] { return true; };
    kit.microphoneAllowed = [] { return true; };
    kit.openCall = [](meetings::SideSamples s) -> std::expected<std::unique_ptr<meetings::AudioSide>, QString> {
        return std::make_unique<FedSide>(std::move(s), 0.6f);
    };
    kit.openMicrophone = [](meetings::SideSamples s) -> std::unique_ptr<meetings::AudioSide> {
        return std::make_unique<FedSide>(std::move(s), 0.3f);
    };
    kit.transcribe = [](std::span<const float>) -> std::expected<QString, meetings::SpeechFailure> {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return QStringLiteral("a few words heard");
    };
    recorder.equip(std::move(kit));
    double worst = 0;
    for (auto _ : state) {
        if (recorder.start(QStringLiteral("Bench"), {}, clock.now())) {
            state.SkipWithError("the recorder did not start");
            return;
        }
        // A 5 ms timer on the main thread: the longest gap between two of
        // its turns, less its own period, is the longest block.
        QElapsedTimer since;
        since.start();
        qint64 last = since.nsecsElapsed();
        QTimer tick;
        tick.setInterval(5);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = since.nsecsElapsed();
            worst = std::max(worst, double(now - last) / 1e6 - 5);
            last = now;
        });
        tick.start();
        // The fake clock keeps pace with the wall clock.
        QTimer pace;
        pace.setInterval(10);
        QObject::connect(&pace, &QTimer::timeout, [&] { clock.advance(0.01); });
        pace.start();
        QEventLoop loop;
        QTimer::singleShot(6000, &loop, &QEventLoop::quit);
        loop.exec();
        tick.stop();
        state.SetIterationTime(since.elapsed() / 1000.0);
        recorder.stop(clock.now());
        for (int i = 0; i < 2000 && recorder.state().which != meetings::MeetingRecorder::State::Case::ready; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        recorder.dismissReady();
    }
    state.counters["worst_block_ms"] = worst;
    state.counters["live_turns"] = double(recorder.liveTurns().size());
}
BENCHMARK(BM_MainThreadWhileRecording)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
