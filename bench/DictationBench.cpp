// One dictation on the real speech engine (warm, the installed English model):
// 5 s of spoken audio arrive in 20 ms chunks on the main thread as from the
// microphone, the key is released, and the time until the words reach the
// inserter is measured, with the longest stall of the main thread meanwhile
// (a 5 ms timer's largest gap). Needs espeak-ng, sox and pocketsphinx-en-us.

#include "bench/QtBenchMain.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "platform/TextInsertion.h"
#include "speech/Dictation.h"
#include "speech/DictationPanel.h"
#include "speech/Parakeet.h"
#include "state/Preferences.h"
#include "tests/speech/SpeechAudio.h"
#include "tests/support/ModelEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

using namespace brx;
using namespace brx::speech;

// Plays a recording in real time, one 20 ms chunk per timer tick.
class PlayedCapture final : public DictationCapture {
  public:
    // Keeps a reference to the caller's samples, so the vector must outlive the capture. Each tick
    // hands on 320 samples, which is 20 ms at 16 kHz.
    explicit PlayedCapture(const std::vector<float>& audio) : audio_(audio) {
        timer_.setInterval(20);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // Both clamps hold once `at_` has run past the end. With 1000 samples, the tick at 960
            // copies 40 and leaves 280 zeros, and later ticks copy none, so silence follows until
            // `stop()`.
            const std::size_t n = std::min<std::size_t>(320, audio_.size() - std::min(at_, audio_.size()));
            std::vector<float> chunk(320, 0.0f);
            std::copy_n(audio_.begin() + long(std::min(at_, audio_.size())), n, chunk.begin());
            at_ += 320;
            // Kept even while nobody listens, because `listen()` and `stop()` both hand over
            // everything heard since the start.
            heard_.insert(heard_.end(), chunk.begin(), chunk.end());
            if (listener_) listener_(chunk);
        });
    }
    void start(bool, std::function<void(double)>) override { timer_.start(); }
    void listen(std::function<void(const std::vector<float>&)> listener) override {
        listener_ = std::move(listener);
        // A listener that joins late first gets all earlier audio in one call, then the chunks as
        // they come, so it misses nothing.
        listener_(heard_);
    }
    std::vector<float> stop() override {
        timer_.stop();
        listener_ = nullptr;
        return heard_;
    }

  private:
    const std::vector<float>& audio_;
    QTimer timer_;
    std::size_t at_ = 0;
    std::vector<float> heard_;
    std::function<void(const std::vector<float>&)> listener_;
};

// Waits in a nested event loop rather than sleeping, since the playback and stall timers fire on
// this same thread and would stop otherwise.
void waitMs(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_DictationReleaseToText(benchmark::State& state) {
    if (test::speechAudioMissing() || !Parakeet::modelIsPresent()) {
        state.SkipWithError("needs espeak-ng, sox and the pocketsphinx-en-us model");
        return;
    }
    const std::vector<float> speech = test::spoken(
        QStringLiteral("the quick brown fox jumps over the lazy dog and then it runs far into the green forest"), 300);
    std::vector<float> audio = speech;
    // Half a second of silence after the last word, at 16 kHz.
    audio.resize(audio.size() + 8000, 0.0f);
    Parakeet::shared().warm(true, Parakeet::Holder::dictation);

    AppModel model{test::modelEnv()};
    PlainDictationPanel panel;
    Dictation dictation(Clock::system(), panel);
    dictation.log = [](const QString&) {};
    dictation.secureInput = [] { return false; };
    dictation.microphoneExists = [] { return true; };
    dictation.modelIsPresent = [] { return true; };
    dictation.frontmostApp = [] { return std::optional<QString>(); };
    dictation.focusedField = []() -> QCoro::Task<FocusedField> { co_return FocusedField{FocusKind::textBox}; };
    // Each capture made starts again at the first sample. `audio` is declared before `dictation`
    // and so outlives what it holds.
    dictation.makeCapture = [&] { return std::make_unique<PlayedCapture>(audio); };
    dictation.openEngineStream = openSpeechStream;
    dictation.transcribeWhole = transcribeOnEngine;
    // Empty until words reach `insertText`, which ends the wait below. It is reset for each
    // iteration.
    std::optional<qint64> typedAt;
    QElapsedTimer clock;
    dictation.insertText = [&](const QString&, std::shared_ptr<ClipboardSnapshot>,
                               std::function<void(InsertOutcome)> done) {
        // Stamped before `done` runs, so the handling of the outcome is not part of the measured
        // time.
        typedAt = clock.elapsed();
        done(InsertOutcome::pasted);
    };
    Preferences prefs = model.core().prefs();
    prefs.softSounds = false;
    model.core().setPrefs(prefs);
    dictation.applySetting(model);

    double worstGap = 0;
    for (auto _ : state) {
        typedAt.reset();
        clock.restart();
        qint64 lastTick = 0;
        double gap = 0;
        QTimer ticker;
        ticker.setInterval(5);
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            // The first gap counts from the clock's restart, as `lastTick` begins at 0.
            gap = std::max(gap, double(now - lastTick));
            lastTick = now;
        });
        ticker.start();
        dictation.openMicrophone();
        waitMs(200);
        dictation.begin(false);
        // Samples divided by 16 give milliseconds, less the 200 already waited: 88,000 samples
        // last 5,500 ms, so 5,300 remain.
        waitMs(int(audio.size() / 16) - 200);
        const qint64 releasedAt = clock.elapsed();
        dictation.finish();
        // Keeps events running until the words arrive, and gives up after ten seconds.
        while (!typedAt && clock.elapsed() - releasedAt < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ticker.stop();
        if (!typedAt) {
            state.SkipWithError("no words");
            return;
        }
        // Manual time is in seconds, while the clock reads whole milliseconds: 240 ms becomes
        // 0.24.
        state.SetIterationTime(double(*typedAt - releasedAt) / 1000);
        // The timer's own 5 ms interval is no stall, so a 23 ms gap counts as 18.
        worstGap = std::max(worstGap, gap - 5);
        waitMs(300); // the outcome's timer
    }
    // Length of the spoken part alone, without the added silence.
    state.counters["speech_s"] = double(speech.size()) / 16000;
    state.counters["main_thread_worst_stall_ms"] = worstGap;
}
BENCHMARK(BM_DictationReleaseToText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BRX_QT_BENCHMARK_MAIN()
