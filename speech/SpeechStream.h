#pragma once

// One streamed recognition: while the user speaks, the recording is fed
// through the pause cutter to a streaming session of the speech engine on a
// queue of its own, so that the words are ready almost as soon as the
// speaking ends. A doubtful result (no words, words that miss speech at
// either end, only quiet, a library failure, the 1.5 s deadline) is a
// problem with a short lower-case reason instead of words; the caller then
// transcribes the whole recording. A stream is used once.

#include "foundation/Clock.h"
#include "speech/Parakeet.h"
#include "speech/PauseCut.h"
#include "speech/SerialQueue.h"

#include <QObject>
#include <QString>
#include <expected>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::speech {

inline constexpr double kFinishDeadlineSeconds = 1.5;

struct SpeechStreamProblem {
    QString why;
    friend bool operator==(const SpeechStreamProblem&, const SpeechStreamProblem&) = default;
};

// A recognised word with its times in milliseconds from the start of what
// the library heard.
struct SpeechToken {
    long long startMs = 0;
    long long endMs = 0;
    QString text;
    friend bool operator==(const SpeechToken&, const SpeechToken&) = default;
};

using SpeechStreamResult = std::expected<QString, SpeechStreamProblem>;

class SpeechStream {
public:
    // Made with its queue suspended, until the engine's `begin`.
    explicit SpeechStream(Clock& clock = Clock::system());
    ~SpeechStream();
    SpeechStream(const SpeechStream&) = delete;
    SpeechStream& operator=(const SpeechStream&) = delete;

    // A chunk of the recording, in order.
    void feed(std::vector<float> chunk);
    // Stops at once and ends the session on the queue.
    void cancel();
    // The words of the whole recording (every sample from the first), within
    // the deadline.
    QCoro::Task<SpeechStreamResult> finish(std::vector<float> recording);

    quint64 id() const { return id_; }
    // After finishing: the words with their times, as the library gave them.
    std::vector<SpeechToken> tokens() const;

private:
    friend class Parakeet;
    struct Session {
        Parakeet* engine = nullptr;
        ps_decoder_s* decoder = nullptr;
        bool utteranceOpen = false;
    };

    // On the queue.
    void send(std::span<const float> samples);
    SpeechStreamResult finishOnQueue(const std::vector<float>& recording);
    void endSession();
    QString statusWhy(const char* step, int status) const;

    Clock& clock_;
    const quint64 id_;
    std::shared_ptr<StopFlag> stop_ = std::make_shared<StopFlag>();
    std::optional<Session> session_;
    SpeechStreamFeed feed_;
    std::optional<SpeechStreamProblem> problem_;
    std::vector<SpeechToken> tokens_;
    mutable std::mutex tokensMutex_;
    QObject context_;
    // Last, so that it ends (running what is queued) before the rest goes.
    SerialQueue queue_{true};
};

} // namespace brx::speech
