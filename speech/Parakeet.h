#pragma once

// The one speech-to-text engine of the process, over pocketsphinx.
//
// It loads the speech model on first need into one decoder, which runs whole
// buffers and streams alike, keeps it while a holder wants it warm or a
// stream is open, and frees it 600 s after the last use on the clock's
// continuous (boot-time) clock. A decoder runs one utterance at a time: a
// whole buffer that comes while a stream is open runs on a second decoder,
// made then with the first one's language model (so it loads only the
// acoustic model and the dictionary) and freed once no stream is open.
//
// One process-wide lock, `speechLock()`, lets only one heavy library call (a
// whole-buffer run, a stream feed, a stream's end) run at a time; between two
// pieces of at most 2,560 samples a running call tests its stop flag, so
// stopping never waits for more than one piece.
//
// Calls are serialised as an actor's would be and may block for as long as
// the library works: the main thread uses the asynchronous forms, which run
// on a worker. All audio is 32-bit float, one channel, 16 000 a second.

#include "foundation/Clock.h"
#include "speech/SpeechModel.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <expected>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <qcoro/qcorotask.h>
#include <set>
#include <span>
#include <variant>
#include <vector>

struct ps_decoder_s;

namespace brx::speech {

class SpeechStream;

// Samples in one library call at most, between two tests of a stop flag.
inline constexpr int kLibraryPieceSamples = 2560;
inline constexpr int kSpeechSampleRate = 16000;

// Raised once, never lowered; read between library calls.
class StopFlag {
public:
    void raise() { raised_.store(true); }
    bool isRaised() const { return raised_.load(); }

private:
    std::atomic<bool> raised_{false};
};

// The lock around every heavy library call of the process.
std::mutex& speechLock();

class Parakeet {
public:
    enum class Holder { dictation, meeting };
    // A library call failed with this status (never 0).
    struct Failure {
        int status = 1;
    };
    // The engine was shut down.
    struct ShutDown {};
    using Problem = std::variant<Failure, ShutDown>;
    // "Parakeet.Failure(status N)" or "Parakeet.ShutDown".
    static QString describe(const Problem& problem);

    using ModelFinder = std::function<std::optional<SpeechModelFiles>()>;
    // Tests make engines of their own; the process has `shared()`.
    Parakeet(Clock& clock, ModelFinder findModel);
    ~Parakeet();
    Parakeet(const Parakeet&) = delete;
    Parakeet& operator=(const Parakeet&) = delete;

    // The one engine of the process, on the system clock and the installed
    // model.
    static Parakeet& shared();
    // The package's model or a checked download is in place.
    static bool modelIsPresent();

    // `holder` wants the engine warm (or no longer). True when it is warm:
    // the model is loaded and 8 s of silence went through its decoder once.
    bool warm(bool want, Holder holder);
    QCoro::Task<bool> warmInBackground(bool want, Holder holder);

    // The text of a whole recording, possibly empty. A raised `stop` ends the
    // run within one piece, as a failure with status 13.
    std::expected<QString, Problem> transcribe(std::span<const float> samples, const StopFlag* stop = nullptr);
    QCoro::Task<std::expected<QString, Problem>> transcribeInBackground(std::vector<float> samples);

    // Opens the library session of a new stream and resumes its queue, or
    // leaves the reason in the stream's problem (and resumes it too).
    void begin(SpeechStream& stream);
    // The stream ended its session (called from the stream, asynchronously).
    void forget(quint64 streamId);

    // Quitting: refuses further work, stops every stream and frees the
    // model.
    QCoro::Task<> shutDown();
    void shutDownNow();

    // For tests and the benchmark.
    bool modelIsLoaded() const;
    bool isWarmed() const;
    int openStreams() const;
    // The decoders loaded: 0, 1, or 2 while a whole run came during a stream
    // (for tests).
    int decoders() const;

private:
    friend class SpeechStream;
    struct Model;

    // Each starts with the actor's lock held.
    std::optional<Problem> loadModel();
    void scheduleUnload();
    void unloadIfDue(quint64 generation);
    std::expected<QString, Problem> runWhole(std::span<const float> samples, const StopFlag* stop);
    // The decoder handed back by a stream that ended (any thread).
    void releaseStreamDecoder();
    void postToContext(std::function<void()> job);

    Clock& clock_;
    ModelFinder findModel_;
    QObject context_; // the thread where unload waits end
    mutable std::recursive_mutex actor_;
    std::unique_ptr<Model> model_;
    quint64 unloadGeneration_ = 0;
    std::set<Holder> warmFor_;
    bool isWarmed_ = false;
    std::map<quint64, SpeechStream*> streams_;
    std::atomic<bool> isShutDown_{false};
    std::atomic<bool> streamDecoderInUse_{false};
};

} // namespace brx::speech
