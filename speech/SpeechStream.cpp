/*
 * Runs one streamed recognition on a serial queue and turns the decoder's output into words or a
 * reason why there are none. Chunks pass through `feed_`, and what it releases goes to the
 * decoder; `finish` sends the rest, closes the utterance, reads the result and lets `feed_` judge
 * it. The session, the feed and the first problem are used in the queue's jobs, so they have no
 * lock here. The stop flag is raised from outside the queue, and `tokens_` has its own mutex.
 * Calls that decode hold `speechLock()`.
 */
#include "speech/SpeechStream.h"

#include "speech/SpeechPieces.h"

#include <QFuture>
#include <QPromise>
#include <qcoro/qcorofuture.h>

#include <pocketsphinx.h>

#include <algorithm>
#include <atomic>

namespace brx::speech {

namespace {

// pocketsphinx counts 100 frames a second.
constexpr long long kMsPerFrame = 10;

// Atomic, so streams made on different threads still get different ids. `endSession` hands the id
// to the engine's `forget`.
std::atomic<quint64> nextStreamId{1};

// A word of the library's, or none for silence, noise and a grammar's empty
// steps ("<s>", "<sil>", "[NOISE]", "+breath+", "(NULL)"); alternative
// pronunciations lose their "(2)".
std::optional<QString> spokenWord(const char* word) {
    if (!word || !*word || word[0] == '<' || word[0] == '[' || word[0] == '+' || word[0] == '(')
        return std::nullopt;
    QString text = QString::fromUtf8(word);
    // "read(2)" becomes "read". A word that starts with a bracket was turned away above, so the
    // cut never leaves an empty text.
    if (text.endsWith(QLatin1Char(')')))
        if (const qsizetype open = text.lastIndexOf(QLatin1Char('(')); open > 0)
            text.truncate(open);
    return text;
}

bool holdsLetterOrNumber(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

} // namespace

SpeechStream::SpeechStream(Clock& clock) : clock_(clock), id_(nextStreamId++) {}

SpeechStream::~SpeechStream() {
    // A stream that never began still has a suspended queue, and `sync` would wait on it forever.
    // The wait lets queued jobs, which use this object, finish while its members are alive. The
    // stream must therefore not be destroyed on its own queue.
    queue_.resume();
    queue_.sync([this] {
        if (session_)
            endSession();
    });
}

void SpeechStream::feed(std::vector<float> chunk) {
    queue_.async([this, chunk = std::move(chunk)] {
        const std::vector<float> out = feed_.add(chunk);
        if (!out.empty())
            send(out);
    });
}

void SpeechStream::cancel() {
    // Raised at once on the calling thread, so a feed under way stops before its next piece. The
    // session itself is ended by a job, after those already queued; feeds queued later find no
    // session and do nothing.
    stop_->raise();
    queue_.async([this] {
        if (session_)
            endSession();
    });
}

QString SpeechStream::statusWhy(const char* step, int status) const {
    if (stop_->isRaised())
        return QStringLiteral("stopped at the %1 ms deadline").arg(qRound(kFinishDeadlineSeconds * 1000));
    // The status is printed unsigned, so -1 reads as 4294967295.
    return QStringLiteral("%1 failed with status %2").arg(QLatin1String(step)).arg(quint32(status));
}

void SpeechStream::send(std::span<const float> samples) {
    // The first problem stays: later samples are dropped and the reason is kept for
    // `finishOnQueue`.
    if (problem_ || !session_ || samples.empty())
        return;
    int status = 0;
    // Tested before taking the lock, so a stopped stream does not wait for other speech work just
    // to give up.
    if (stop_->isRaised()) {
        status = kStoppedStatus;
    } else {
        std::lock_guard heavy(speechLock());
        status = feedInPieces(session_->decoder, samples, [this] { return stop_->isRaised(); });
    }
    if (status != 0)
        problem_ = SpeechStreamProblem{statusWhy("a feed", status)};
}

void SpeechStream::endSession() {
    if (!session_)
        return;
    if (session_->utteranceOpen) {
        std::lock_guard heavy(speechLock());
        ps_end_utt(session_->decoder);
    }
    // Copied out because the reset destroys the session. The stream lets go of the decoder before
    // handing it back, and the posted job takes the id by value since the stream may be gone when
    // it runs.
    Parakeet* engine = session_->engine;
    session_.reset();
    engine->releaseStreamDecoder();
    engine->postToContext([engine, id = id_] { engine->forget(id); });
}

SpeechStreamResult SpeechStream::finishOnQueue(const std::vector<float>& recording) {
    std::expected<std::vector<float>, QString> rest = feed_.finish(recording);
    if (!rest) {
        // An earlier problem is the likelier cause, so it is reported ahead of the feed's own.
        const SpeechStreamProblem problem = problem_ ? *problem_ : SpeechStreamProblem{rest.error()};
        endSession();
        return std::unexpected(problem);
    }
    send(*rest);
    send(std::vector<float>(kTrailingSilenceSamples, 0.0f));
    if (problem_) {
        endSession();
        return std::unexpected(*problem_);
    }
    if (!session_)
        return std::unexpected(SpeechStreamProblem{QStringLiteral("it never began")});
    ps_decoder_t* decoder = session_->decoder;
    int ended = 0;
    {
        std::lock_guard heavy(speechLock());
        ended = ps_end_utt(decoder);
        // Keeps `endSession` from ending the same utterance a second time.
        session_->utteranceOpen = false;
    }
    if (ended < 0) {
        const SpeechStreamProblem problem{statusWhy("finishing", ended)};
        endSession();
        return std::unexpected(problem);
    }
    // The text and the segments belong to the decoder, so they are copied out before `endSession`
    // gives it back.
    const char* hypothesis = ps_get_hyp(decoder, nullptr);
    const QString text = hypothesis ? QString::fromUtf8(hypothesis) : QString();
    // Frames count from the start of the stream the engine began.
    std::vector<SpeechToken> tokens;
    // `ps_seg_next` frees the iterator when it returns null. Leaving this loop early would need a
    // `ps_seg_free`.
    for (ps_seg_t* seg = ps_seg_iter(decoder); seg; seg = ps_seg_next(seg)) {
        const std::optional<QString> word = spokenWord(ps_seg_word(seg));
        if (!word)
            continue;
        int first = 0;
        int last = 0;
        ps_seg_frames(seg, &first, &last);
        // The last frame is part of the word, hence the added one: frames 12 to 30 become 120 to
        // 310 ms.
        tokens.push_back({first * kMsPerFrame, (last + 1) * kMsPerFrame, *word});
    }
    // The span of the words that hold a letter or a number.
    std::optional<long long> start;
    std::optional<long long> end;
    for (const SpeechToken& token : tokens) {
        if (!holdsLetterOrNumber(token.text))
            continue;
        const long long at = std::max(0LL, token.startMs);
        start = start ? std::min(*start, at) : at;
        end = end ? std::max(*end, token.endMs) : token.endMs;
    }
    if (end && *end <= 0)
        end.reset();
    {
        std::lock_guard lock(tokensMutex_);
        tokens_ = std::move(tokens);
    }
    std::expected<QString, QString> judged = feed_.words(text, start, end);
    endSession();
    if (!judged)
        return std::unexpected(SpeechStreamProblem{judged.error()});
    return *judged;
}

QCoro::Task<SpeechStreamResult> SpeechStream::finish(std::vector<float> recording) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    // The time runs from this call, so waiting in the queue counts. The timer only raises the
    // flag: the job notices it, gives up and still delivers a result. `done` keeps a late timer
    // from raising it after the finish.
    clock_.callAfter(kFinishDeadlineSeconds, &context_, [stop = stop_, done] {
        if (!*done)
            stop->raise();
    });
    // The result travels beside a future without a value (see foundation/OnWorker.h).
    auto result = std::make_shared<std::optional<SpeechStreamResult>>();
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> ready = promise->future();
    promise->start();
    queue_.async([this, promise, result, recording = std::move(recording)] {
        // The result is stored before the promise finishes, because the waiting coroutine reads it
        // as soon as it wakes.
        result->emplace(finishOnQueue(recording));
        promise->finish();
    });
    co_await ready;
    *done = true;
    co_return std::move(**result);
}

std::vector<SpeechToken> SpeechStream::tokens() const {
    std::lock_guard lock(tokensMutex_);
    return tokens_;
}

} // namespace brx::speech
