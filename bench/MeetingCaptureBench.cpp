// Meeting capture against its budgets: the meeting store listing 500 sealed
// records (an hour of transcript each, 600 turns) on its worker, at most
// 300 ms; the call audio's sample callback (copy into the "them" track's
// queue) against a PulseAudio server of the bench's own, at most 0.5 ms; the
// write-up of an hour's live turns (merge, words, seal, save, read back), at
// most 300 ms; and the main thread while the recorder records both sides in
// 20 ms chunks (a fake engine taking 50 ms a piece), never blocked more than
// 20 ms. Then ten minutes of continuous speech on both sides (espeak-ng's,
// played in 20 ms chunks at the speed BRENVIX_LIVE_LOOP_SPEED gives, 1 by
// default) through the recorder as the program equips it, on the installed
// English model: the live loop keeps up (`kept_up` 1) when no speaker's
// newest live turn ends more than 10 s before the recording's time (what
// waits for the engine never exceeds that lag), with the longest block of
// the main thread and the growth of the resident memory from the first
// minute to the last.

#include "meetings/MeetingFiles.h"
#include "meetings/MeetingRecorder.h"
#include "meetings/MeetingStore.h"
#include "meetings/TrackWriter.h"
#include "platform/CallAudio.h"
#include "shell/MeetingEquipment.h"
#include "speech/Parakeet.h"

#include "bench/QtBenchMain.h"
#include "foundation/LocalCipher.h"
#include "tests/platform/PrivatePulse.h"
#include "tests/support/FakeClock.h"
#include "tests/support/Async.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/ScopedHome.h"
#include "tests/speech/SpeechAudio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

namespace brx {
namespace {

// Turn t runs from second 6t to 6t + 5, even ones "them" and odd ones "you", so the last (t = 599)
// ends at 3,599, inside the hour. The random id keeps the records of one run apart, and n moves
// the start on by whole days.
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
    // The key cache is emptied before the fake secret store goes in, so that the records are
    // sealed with a key of this bench's own, and again at the end, so that the next bench does not
    // meet that key.
    LocalCipher::resetKeyCacheForTesting();
    test::FakeSecretStore secrets;
    secrets.install();
    auto files = std::make_shared<meetings::MeetingFiles>(dir.path() + QStringLiteral("/meetings"));
    for (int n = 0; n < 500; ++n)
        files->save(hourLong(n));
    auto store = meetings::MeetingStore::overFiles(files);
    for (auto _ : state) {
        // No record carries this id, so the delete leaves all 500 in place and the count below
        // still holds. It is part of the timed pass.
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
    // The callback holds references to the track, the lock and the list of times, so all three are
    // declared before the tap and outlive it.
    auto tap = CallAudioTap::start([&](std::span<const float> samples) {
        const auto began = std::chrono::steady_clock::now();
        them->append(samples);
        // The time is taken before the lock, so a wait for the reading loop or a growing list does
        // not count as the callback's cost.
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
    // 44,100 frames a second of two 16-bit channels are 176,400 bytes a second, so the 3,528,000
    // bytes last 20 seconds. The process started here is the shell, with the pipeline below it.
    pacat.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                       QStringLiteral("head -c 3528000 /dev/urandom | pacat --playback --device=out "
                                                      "--format=s16le --rate=44100 --channels=2 --raw")});
    double worst = 0;
    std::size_t next = 0;
    // Each iteration takes the next recorded callback in order and reports that callback's own
    // time; the wait for it to arrive is left out, which is why the benchmark uses manual time.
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
            // The sleep is outside the locked block, so the callback never waits for the lock
            // through these 5 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        worst = std::max(worst, took);
        state.SetIterationTime(took);
    }
    // The average that the library reports can hide one slow callback, so the longest is shown as
    // well, turned from seconds to milliseconds to compare with the budget.
    state.counters["worst_ms"] = worst * 1000;
    (*tap)->stop();
    pacat.kill();
    pacat.waitForFinished(2000);
    // The track is closed after the tap has been stopped, since the callback appends to it.
    them->close();
}
BENCHMARK(BM_CallAudioCallback)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

// The sealed home of one bench: a key in a fake secret store.
struct SealedHome {
    // The order of the members matters: the home takes its path from the directory, and on the way
    // out the home is destroyed before the directory it points to.
    QTemporaryDir dir;
    test::ScopedHome home{dir.path()};
    test::FakeSecretStore secrets;
    SealedHome() {
        LocalCipher::resetKeyCacheForTesting();
        secrets.install();
    }
    // The body of the destructor runs before the members go, so the cache is emptied while the
    // fake store and the home still exist.
    ~SealedHome() { LocalCipher::resetKeyCacheForTesting(); }
};

void BM_WriteUpOfAnHourFromLiveTurns(benchmark::State& state) {
    SealedHome sealed;
    auto files = std::make_shared<meetings::MeetingFiles>(sealed.dir.path() + QStringLiteral("/meetings"));
    const MeetingRecord hour = hourLong(0);
    // The hour is split into two tracks of 300 turns, one for each speaker, as the merge takes
    // them; each track stays in order of time.
    MeetingTurns you, them;
    for (const MeetingTurn& t : hour.turns)
        (t.speaker == MeetingSpeaker::you ? you : them).push_back(t);
    // Each of the 600 sentences contains "release", the first of the two strings, so the word list
    // has text to work on in every turn.
    const std::vector<DictationWord> words{DictationWord{QStringLiteral("release"), QStringLiteral("launch"), std::nullopt}};
    const auto apply = [](const std::vector<DictationWord>& w, const QString& text) {
        QString out = text;
        for (const DictationWord& d : w) out.replace(d.heard, d.write);
        return out;
    };
    for (auto _ : state) {
        // The copy keeps the id, so every pass saves the same record over again. The load is tried
        // only when the save succeeded.
        MeetingRecord r = hour;
        r.turns = meetings::applyingWords(words, MeetingRecord::mergeTracks(you, them), apply);
        if (!files->save(r) || !files->load(r.id)) state.SkipWithError("the record did not read back");
    }
}
BENCHMARK(BM_WriteUpOfAnHourFromLiveTurns)->Iterations(10)->Unit(benchmark::kMillisecond);

// A 5 ms timer on the main thread: the longest gap between two of its
// turns, less its own period, is the longest block.
class MainThreadBlocks {
public:
    // The ticks come from the event loop of the thread that owns this object, so it measures
    // something only while that loop runs. The callback holds this object's address, which must
    // not change while the timer is alive.
    MainThreadBlocks() {
        tick_.setInterval(5);
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            const qint64 now = since_.nsecsElapsed();
            // With ticks at 10 ms and 37 ms the gap is 27 ms and the block 22 ms. A tick that
            // comes early gives a negative number, which the running maximum ignores.
            worst_ = std::max(worst_, double(now - last_) / 1e6 - 5);
            last_ = now;
        });
    }
    // The first gap is counted from here. The worst value is not cleared, so a second start on the
    // same object would go on from the old one.
    void start() {
        since_.start();
        last_ = since_.nsecsElapsed();
        tick_.start();
    }
    // Only a tick records a gap, so time after the last tick is not counted. The elapsed time goes
    // on running after the stop.
    void stop() { tick_.stop(); }
    double worstMs() const { return worst_; }
    qint64 elapsedMs() const { return since_.elapsed(); }

private:
    QElapsedTimer since_;
    QTimer tick_;
    qint64 last_ = 0;
    double worst_ = 0;
};

// A capture side fed from a thread of its own: one 20 ms chunk (320
// samples) every `period` seconds on a steady schedule, each filled by
// `fill` with its number.
class FedSide final : public meetings::AudioSide {
public:
    using Fill = std::function<void(std::vector<float>& chunk, int n)>;
    // The thread starts in the body, after the sample callback and the stop flag are ready,
    // because it uses both at once. The callback therefore runs on the feeder thread and not on
    // the caller's.
    FedSide(meetings::SideSamples samples, Fill fill, double period = 0.02) : samples_(std::move(samples)) {
        feeder_ = std::thread([this, fill = std::move(fill), period] {
            const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(period));
            auto next = std::chrono::steady_clock::now();
            std::vector<float> chunk(320);
            for (int n = 0; !stop_.load(); ++n) {
                fill(chunk, n);
                samples_(chunk);
                // Each deadline is the last one plus a step, not the current time plus a step, so
                // the time spent filling and handing over does not add up: chunk 50 is due 1 s
                // after the start at the default period. After a delay the sleeps return at once
                // until the schedule is met again.
                next += step;
                std::this_thread::sleep_until(next);
            }
        });
    }
    // A thread that is still joinable when destroyed ends the program, so the destructor stops it
    // first. The class name is written out because a destructor does not dispatch to a derived
    // class.
    ~FedSide() override { FedSide::stop(); }
    void stop() override {
        stop_ = true;
        // The join waits for the chunk in hand and its sleep, and after it no more samples are
        // handed over. A second call finds nothing to join. The feeder thread must not call this
        // itself, as it would wait for its own end.
        if (feeder_.joinable()) feeder_.join();
    }

private:
    meetings::SideSamples samples_;
    std::atomic<bool> stop_{false};
    std::thread feeder_;
};

// Two seconds of a square wave of `loudness`, one of quiet, over and over.
FedSide::Fill squareSpeech(float loudness) {
    return [loudness](std::vector<float>& chunk, int n) {
        // Fifty chunks of 20 ms make a second, so n / 50 is the second: chunk 99 is in second 1
        // and loud, chunk 120 in second 2 and quiet, chunk 150 in second 3 and loud again.
        const bool speaking = (n / 50) % 3 != 2;
        // One wave is 40 samples, so a chunk of 320 holds eight whole waves and the sound runs on
        // without a jump from chunk to chunk.
        for (std::size_t i = 0; i < chunk.size(); ++i)
            chunk[i] = speaking ? loudness * float((i % 40) < 20 ? 1 : -1) : 0.0f;
    };
}

// `audio` over and over.
FedSide::Fill playing(const std::vector<float>& audio) {
    // The audio is held by reference, so the caller's vector must outlive the side that plays it,
    // and it must not be empty because the position wraps by its size. The position lives in the
    // closure and carries on from one chunk to the next.
    return [&audio, at = std::size_t(0)](std::vector<float>& chunk, int) mutable {
        for (float& x : chunk) {
            x = audio[at];
            at = (at + 1) % audio.size();
        }
    };
}

void BM_MainThreadWhileRecording(benchmark::State& state) {
    SealedHome sealed;
    // The clock is declared before the recorder, which gets a pointer to it, and so is destroyed
    // after it.
    test::FakeClock clock;
    meetings::MeetingRecorder recorder;
    meetings::RecorderEquipment kit;
    kit.files = std::make_shared<meetings::MeetingFiles>(sealed.dir.path() + QStringLiteral("/meetings"));
    kit.clock = &clock;
    kit.modelIsPresent = [] { return true; };
    kit.microphoneAllowed = [] { return true; };
    kit.openCall = [](meetings::SideSamples s) -> std::expected<std::unique_ptr<meetings::AudioSide>, QString> {
        return std::make_unique<FedSide>(std::move(s), squareSpeech(0.6f));
    };
    kit.openMicrophone = [](meetings::SideSamples s,
                            std::function<void(bool)> opened) -> std::unique_ptr<meetings::AudioSide> {
        // The answer is posted to the main event loop, so it arrives after this function has
        // returned the side and not in the middle of the call.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [opened] { opened(true); }, Qt::QueuedConnection);
        return std::make_unique<FedSide>(std::move(s), squareSpeech(0.3f));
    };
    kit.transcribe = [](std::span<const float>) -> std::expected<QString, meetings::SpeechFailure> {
        // The sleep stands for the engine's work. Were it to run on the main thread, each piece
        // would show up as a block of about 50 ms, well over the 20 ms budget.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return QStringLiteral("a few words heard");
    };
    recorder.equip(std::move(kit));
    double worst = 0;
    for (auto _ : state) {
        // A value returned by start is taken as a failure here; an empty one means that recording
        // has begun.
        if (recorder.start(QStringLiteral("Bench"), {}, clock.now())) {
            state.SkipWithError("the recorder did not start");
            return;
        }
        MainThreadBlocks blocks;
        blocks.start();
        // The fake clock keeps pace with the wall clock.
        QTimer pace;
        pace.setInterval(10);
        QObject::connect(&pace, &QTimer::timeout, [&] { clock.advance(0.01); });
        pace.start();
        // The main thread has to run an event loop for the timers and posted calls to work. Six
        // seconds cover two rounds of the square wave on each side, with a quiet second in each.
        QEventLoop loop;
        QTimer::singleShot(6000, &loop, &QEventLoop::quit);
        loop.exec();
        blocks.stop();
        worst = std::max(worst, blocks.worstMs());
        // The time is read before the recorder is stopped, so the write-up that follows counts
        // neither as recording time nor as a block.
        state.SetIterationTime(blocks.elapsedMs() / 1000.0);
        recorder.stop(clock.now());
        // The wait runs the event loop by hand, so that work posted to the main thread can finish.
        // The pace timer is still active and moves the fake clock on meanwhile. The limit of 2,000
        // rounds keeps a recorder that never gets ready from hanging the bench.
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

// Sentences one after another with 0.6 s between them.
std::vector<float> speaking(const std::vector<QString>& sentences) {
    std::vector<float> out;
    for (const QString& s : sentences) {
        const std::vector<float> said = test::spoken(s, 600);
        // One sentence that fails makes the whole result empty, so the caller has a single check
        // and never plays half a set.
        if (said.empty()) return {};
        out.insert(out.end(), said.begin(), said.end());
    }
    return out;
}

double residentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm is the number of resident pages, counted here as 4,096 bytes each:
    // 25,000 pages give 102.4 MB. An unreadable file gives 0.
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / 1e6 : 0;
}

void BM_LiveLoopOverTenMinutesOfSpeech(benchmark::State& state) {
    if (test::speechAudioMissing() || !speech::Parakeet::modelIsPresent()) {
        state.SkipWithError("needs espeak-ng, sox and the pocketsphinx-en-us model");
        return;
    }
    // A speed of 4 plays the ten minutes in 150 s. Text that is not a number reads as 0 and is
    // raised to 0.1, which also keeps the divisions by the speed below away from zero.
    const double speed = qEnvironmentVariableIsSet("BRENVIX_LIVE_LOOP_SPEED")
                             ? std::max(0.1, qEnvironmentVariable("BRENVIX_LIVE_LOOP_SPEED").toDouble())
                             : 1.0;
    constexpr double kAudioSeconds = 600;
    const std::vector<float> yourSide = speaking({
        QStringLiteral("I think we should ship the new release on Tuesday after the review"),
        QStringLiteral("can you send me the numbers from last quarter before the meeting"),
        QStringLiteral("the design looks good but the colors need another pass"),
        QStringLiteral("let us move the planning session to Thursday morning"),
    });
    const std::vector<float> theirSide = speaking({
        QStringLiteral("sure I will put the report together and share it tonight"),
        QStringLiteral("the customer asked about pricing for the larger plan"),
        QStringLiteral("we still have three open bugs in the billing screen"),
        QStringLiteral("my team can take the migration work next sprint"),
    });
    // This check also protects the playing function, which cannot wrap around an empty vector.
    if (yourSide.empty() || theirSide.empty()) {
        state.SkipWithError("espeak-ng or sox failed");
        return;
    }
    speech::Parakeet& engine = speech::Parakeet::shared();
    // This hold on the engine is given back with the same holder after the loop.
    engine.warm(true, speech::Parakeet::Holder::meeting);

    SealedHome sealed;
    test::FakeClock clock;
    meetings::MeetingRecorder recorder;
    // The program's own equipment comes first and is then changed field by field: files, clock,
    // checks and the two sides are the bench's, while the transcription stays as the program sets
    // it.
    meetings::RecorderEquipment kit = shell::recorderEquipment(engine, [] { return std::vector<DictationWord>{}; });
    kit.files = std::make_shared<meetings::MeetingFiles>(sealed.dir.path() + QStringLiteral("/meetings"));
    kit.clock = &clock;
    kit.modelIsPresent = [] { return true; };
    kit.microphoneAllowed = [] { return true; };
    kit.watchInputs = nullptr;
    kit.muteOwnSounds = nullptr;
    kit.openCall = [&](meetings::SideSamples s) -> std::expected<std::unique_ptr<meetings::AudioSide>, QString> {
        // A chunk always holds 20 ms of sound; only the pause between chunks changes with the
        // speed, to 5 ms at a speed of 4.
        return std::make_unique<FedSide>(std::move(s), playing(theirSide), 0.02 / speed);
    };
    kit.openMicrophone = [&](meetings::SideSamples s,
                             std::function<void(bool)> opened) -> std::unique_ptr<meetings::AudioSide> {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [opened] { opened(true); }, Qt::QueuedConnection);
        return std::make_unique<FedSide>(std::move(s), playing(yourSide), 0.02 / speed);
    };
    recorder.equip(std::move(kit));

    double worstBlock = 0, worstLag = 0, worstLagAt = 0, firstMinute = 0, last = 0;
    std::vector<double> lags;
    std::size_t turns = 0;
    for (auto _ : state) {
        const Timestamp since = clock.now();
        if (recorder.start(QStringLiteral("Bench"), {}, since)) {
            state.SkipWithError("the recorder did not start");
            return;
        }
        MainThreadBlocks blocks;
        QElapsedTimer wall;
        wall.start();
        // The fake clock follows the wall clock at the bench's speed.
        QTimer pace;
        pace.setInterval(10);
        QObject::connect(&pace, &QTimer::timeout, [&] {
            // At a speed of 2, with 3.0 s on the wall and 5.9 s on the fake clock, 0.1 s is due.
            // Working from the total lets one late tick make up for all those missed while the
            // main thread was blocked.
            const double due = wall.nsecsElapsed() / 1e9 * speed - (clock.now() - since);
            if (due > 0) clock.advance(due);
        });
        // Each side's lag: the recording's time less the end of its newest
        // live turn, after the first 15 s (the first pieces are being cut).
        QTimer lag;
        lag.setInterval(100);
        QObject::connect(&lag, &QTimer::timeout, [&] {
            const double elapsed = clock.now() - since;
            if (elapsed < 15) return;
            for (MeetingSpeaker who : {MeetingSpeaker::you, MeetingSpeaker::them}) {
                // A speaker with no turn yet keeps 0, so the lag is then the whole recording time:
                // silence from the engine at 15 s already counts as 15 s of lag and fails the 10 s
                // limit.
                double newest = 0;
                for (const MeetingTurn& t : recorder.liveTurns())
                    if (t.speaker == who) newest = std::max(newest, t.end);
                lags.push_back(elapsed - newest);
                if (elapsed - newest > worstLag) {
                    worstLag = elapsed - newest;
                    worstLagAt = elapsed;
                }
            }
            // Zero means that the first reading has not been taken; it is made once, at the first
            // tick from 60 s of recording time on.
            if (firstMinute == 0 && elapsed >= 60) firstMinute = residentMegabytes();
        });
        blocks.start();
        pace.start();
        lag.start();
        QEventLoop loop;
        // The limit is in wall time, so the seconds of audio are divided by the speed.
        QTimer::singleShot(int(kAudioSeconds / speed * 1000), &loop, &QEventLoop::quit);
        loop.exec();
        blocks.stop();
        worstBlock = std::max(worstBlock, blocks.worstMs());
        // Lag, memory and turns are all settled before the recorder is stopped, so its closing
        // work does not change them.
        lag.stop();
        pace.stop();
        last = residentMegabytes();
        turns = recorder.liveTurns().size();
        state.SetIterationTime(wall.elapsed() / 1000.0);
        recorder.stop(clock.now());
        for (int i = 0; i < 20000 && recorder.state().which != meetings::MeetingRecorder::State::Case::ready; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // The pace timer has been stopped, so the fake clock is moved by hand here, or it
            // would stand still while the recorder finishes.
            clock.advance(0.01);
        }
        recorder.dismissReady();
    }
    engine.warm(false, speech::Parakeet::Holder::meeting);
    state.counters["speed"] = speed;
    std::ranges::sort(lags);
    state.counters["worst_lag_s"] = worstLag;
    state.counters["worst_lag_at_s"] = worstLagAt;
    // The lags of both sides are sorted together. At normal speed about 11,700 samples are taken,
    // so the index is about 11,115; it stays below the size for any list that is not empty.
    state.counters["p95_lag_s"] = lags.empty() ? 0 : lags[lags.size() * 95 / 100];
    state.counters["kept_up"] = worstLag <= 10 ? 1 : 0;
    state.counters["worst_block_ms"] = worstBlock;
    // The growth can be negative when memory has been given back since the first minute.
    state.counters["rss_growth_mb"] = last - firstMinute;
    state.counters["live_turns"] = double(turns);
}
BENCHMARK(BM_LiveLoopOverTenMinutesOfSpeech)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace brx

// The benches above run event loops and post to the application object, so they need a main
// function that sets up Qt.
BRX_QT_BENCHMARK_MAIN()
