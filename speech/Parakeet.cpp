#include "speech/Parakeet.h"

#include "foundation/OnWorker.h"
#include "speech/SpeechPieces.h"
#include "speech/SpeechStream.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <pocketsphinx.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace brx::speech {

namespace {

constexpr double kUnloadSeconds = 600;
constexpr int kWarmUpSamples = 128000; // 8 s of silence
// Our own statuses for what the library reports only as a null handle.
constexpr int kLoadFailed = 2;
// The search of a decoder that shares another's language model.
constexpr const char* kSearch = "shared";

// A decoder of the model's files. With `sharing`, a decoder of the same
// files, it takes the language model that one holds and loads only the
// acoustic model and the dictionary.
ps_decoder_t* makeDecoder(const SpeechModelFiles& files, ps_decoder_t* sharing = nullptr) {
    const QByteArray acoustic = QFile::encodeName(files.acoustic);
    const QByteArray dictionary = QFile::encodeName(files.dictionary);
    const bool grammar = !files.grammar.isEmpty();
    const bool shares = sharing && !grammar;
    const QByteArray words = QFile::encodeName(grammar ? files.grammar : files.languageModel);
    std::vector<const char*> arguments{"-hmm", acoustic.constData(), "-dict", dictionary.constData(),
                                       "-samprate", "16000", "-logfn", "/dev/null"};
    if (!shares) {
        arguments.push_back(grammar ? "-jsgf" : "-lm");
        arguments.push_back(words.constData());
    }
    cmd_ln_t* config = cmd_ln_parse_r(nullptr, ps_args(), int32(arguments.size()),
                                      const_cast<char**>(arguments.data()), TRUE);
    if (!config)
        return nullptr;
    ps_decoder_t* decoder = ps_init(config);
    cmd_ln_free_r(config);
    if (decoder && shares) {
        // The other decoder may be decoding with the language model now.
        std::lock_guard heavy(speechLock());
        ngram_model_t* languageModel = ps_get_lm(sharing, ps_get_search(sharing));
        if (!languageModel || ps_set_lm(decoder, kSearch, languageModel) < 0 || ps_set_search(decoder, kSearch) < 0) {
            ps_free(decoder);
            return nullptr;
        }
    }
    return decoder;
}

} // namespace

std::vector<short> speechPieceToInt16(std::span<const float> samples) {
    std::vector<short> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float s = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
        out[i] = short(std::lround(s * 32767.0f));
    }
    return out;
}

// Feeds `samples` to an open utterance in pieces of at most 2,560 samples,
// testing `stopped` before each. 0, the library's negative status, or
// `kStoppedStatus`.
int feedInPieces(ps_decoder_t* decoder, std::span<const float> samples, const std::function<bool()>& stopped) {
    for (std::size_t at = 0; at < samples.size(); at += kLibraryPieceSamples) {
        if (stopped())
            return kStoppedStatus;
        const std::size_t n = std::min<std::size_t>(kLibraryPieceSamples, samples.size() - at);
        const std::vector<short> piece = speechPieceToInt16(samples.subspan(at, n));
        if (const int status = ps_process_raw(decoder, piece.data(), piece.size(), FALSE, FALSE); status < 0)
            return status;
    }
    return 0;
}

std::mutex& speechLock() {
    static std::mutex lock;
    return lock;
}

struct Parakeet::Model {
    SpeechModelFiles files;
    // Every run's, streams' and whole ones'.
    ps_decoder_t* decoder = nullptr;
    // A whole run's while a stream holds `decoder`; made then, with the
    // language model of `decoder`, and freed once no stream is open.
    ps_decoder_t* spare = nullptr;
    void freeSpare() {
        if (spare)
            ps_free(spare);
        spare = nullptr;
    }
    ~Model() {
        freeSpare();
        if (decoder)
            ps_free(decoder);
    }
};

QString Parakeet::describe(const Problem& problem) {
    if (const Failure* failure = std::get_if<Failure>(&problem))
        return QStringLiteral("Parakeet.Failure(status %1)").arg(failure->status);
    return QStringLiteral("Parakeet.ShutDown");
}

Parakeet::Parakeet(Clock& clock, ModelFinder findModel) : clock_(clock), findModel_(std::move(findModel)) {
    if (QCoreApplication* app = QCoreApplication::instance())
        context_.moveToThread(app->thread());
}

Parakeet::~Parakeet() { shutDownNow(); }

Parakeet& Parakeet::shared() {
    static Parakeet one(Clock::system(), [] { return installedSpeechModel(); });
    return one;
}

bool Parakeet::modelIsPresent() { return speechModelIsPresent(); }

void Parakeet::postToContext(std::function<void()> job) {
    if (QThread::currentThread() == context_.thread())
        job();
    else
        QMetaObject::invokeMethod(&context_, std::move(job), Qt::QueuedConnection);
}

std::optional<Parakeet::Problem> Parakeet::loadModel() {
    ++unloadGeneration_; // the pending unload no longer counts
    if (isShutDown_)
        return ShutDown{};
    if (model_)
        return std::nullopt;
    const std::optional<SpeechModelFiles> files = findModel_();
    if (!files)
        return Failure{kLoadFailed};
    auto model = std::make_unique<Model>();
    model->files = *files;
    model->decoder = makeDecoder(*files);
    if (!model->decoder)
        return Failure{kLoadFailed};
    model_ = std::move(model);
    return std::nullopt;
}

void Parakeet::scheduleUnload() {
    const quint64 generation = ++unloadGeneration_;
    if (!warmFor_.empty() || !streams_.empty())
        return;
    postToContext([this, generation] {
        clock_.callAfter(kUnloadSeconds, &context_, [this, generation] { unloadIfDue(generation); });
    });
}

void Parakeet::unloadIfDue(quint64 generation) {
    // A call running now schedules its own unload when it ends.
    std::unique_lock lock(actor_, std::try_to_lock);
    if (!lock.owns_lock() || generation != unloadGeneration_ || !warmFor_.empty() || !streams_.empty())
        return;
    model_.reset();
}

std::expected<QString, Parakeet::Problem> Parakeet::runWhole(std::span<const float> samples, const StopFlag* stop) {
    // No stream can begin meanwhile: both hold the actor's lock.
    ps_decoder_t* decoder = model_->decoder;
    if (streamDecoderInUse_) {
        if (!model_->spare) {
            model_->spare = makeDecoder(model_->files, model_->decoder);
            if (!model_->spare)
                return std::unexpected(Failure{kLoadFailed});
            // As the first decoder was warmed: its first words are heard
            // after silence, as everyone's are.
            const std::vector<float> silence(kWarmUpSamples, 0.0f);
            std::lock_guard heavy(speechLock());
            if (ps_start_utt(model_->spare) >= 0) {
                feedInPieces(model_->spare, silence, [this] { return bool(isShutDown_); });
                ps_end_utt(model_->spare);
            }
        }
        decoder = model_->spare;
    } else {
        model_->freeSpare();
    }
    std::lock_guard heavy(speechLock());
    if (const int status = ps_start_utt(decoder); status < 0)
        return std::unexpected(Failure{status});
    const int fed = feedInPieces(decoder, samples, [&] { return isShutDown_ || (stop && stop->isRaised()); });
    const int ended = ps_end_utt(decoder);
    if (fed != 0)
        return std::unexpected(Failure{fed});
    if (ended < 0)
        return std::unexpected(Failure{ended});
    const char* text = ps_get_hyp(decoder, nullptr);
    return text ? QString::fromUtf8(text) : QString();
}

std::expected<QString, Parakeet::Problem> Parakeet::transcribe(std::span<const float> samples, const StopFlag* stop) {
    std::lock_guard lock(actor_);
    if (std::optional<Problem> problem = loadModel())
        return std::unexpected(*problem);
    std::expected<QString, Problem> text = runWhole(samples, stop);
    scheduleUnload();
    return text;
}

QCoro::Task<std::expected<QString, Parakeet::Problem>> Parakeet::transcribeInBackground(std::vector<float> samples) {
    // A named job: a capturing lambda made inside the awaited expression has
    // its captures destroyed twice by GCC 12's coroutines.
    const std::function<std::expected<QString, Problem>()> job = [this, samples = std::move(samples)] {
        return transcribe(samples);
    };
    co_return co_await onWorker(job);
}

bool Parakeet::warm(bool want, Holder holder) {
    std::lock_guard lock(actor_);
    if (!want) {
        warmFor_.erase(holder);
        if (!warmFor_.empty())
            return false;
        isWarmed_ = false;
        scheduleUnload();
        return false;
    }
    warmFor_.insert(holder);
    if (isWarmed_)
        return true;
    if (isShutDown_ || !findModel_())
        return isWarmed_;
    const std::vector<float> silence(kWarmUpSamples, 0.0f);
    if (!transcribe(silence)) {
        isWarmed_ = false;
        return false;
    }
    isWarmed_ = true;
    return isWarmed_;
}

QCoro::Task<bool> Parakeet::warmInBackground(bool want, Holder holder) {
    const std::function<bool()> job = [this, want, holder] { return warm(want, holder); };
    co_return co_await onWorker(job);
}

void Parakeet::begin(SpeechStream& stream) {
    std::lock_guard lock(actor_);
    const auto refuse = [&](QString why) {
        stream.problem_ = SpeechStreamProblem{std::move(why)};
        stream.queue_.resume();
        scheduleUnload();
    };
    if (std::optional<Problem> problem = loadModel())
        return refuse(QStringLiteral("it couldn't begin: ") + describe(*problem));
    // One decoder streams: a second stream at once cannot begin.
    if (streamDecoderInUse_.exchange(true))
        return refuse(QStringLiteral("it couldn't begin: ") + describe(Failure{1}));
    ps_decoder_t* decoder = model_->decoder;
    int started = 0;
    {
        std::lock_guard heavy(speechLock());
        // A new stream: segment times count from 0 again.
        started = ps_start_stream(decoder);
        if (started >= 0)
            started = ps_start_utt(decoder);
    }
    if (started < 0) {
        streamDecoderInUse_ = false;
        return refuse(QStringLiteral("it couldn't begin: ") + describe(Failure{started}));
    }
    streams_[stream.id()] = &stream;
    stream.session_ = SpeechStream::Session{this, decoder, true};
    stream.queue_.resume();
}

void Parakeet::releaseStreamDecoder() { streamDecoderInUse_ = false; }

void Parakeet::forget(quint64 streamId) {
    std::lock_guard lock(actor_);
    streams_.erase(streamId);
    if (model_ && !streamDecoderInUse_)
        model_->freeSpare();
    scheduleUnload();
}

void Parakeet::shutDownNow() {
    isShutDown_ = true; // a whole run in progress ends within one piece
    std::lock_guard lock(actor_);
    warmFor_.clear();
    isWarmed_ = false;
    ++unloadGeneration_;
    for (auto& [id, stream] : streams_) {
        stream->stop_->raise();
        stream->queue_.sync([stream = stream] {
            if (stream->session_)
                stream->endSession();
        });
    }
    streams_.clear();
    model_.reset();
}

QCoro::Task<> Parakeet::shutDown() {
    const std::function<bool()> job = [this] {
        shutDownNow();
        return true;
    };
    co_await onWorker(job);
}

bool Parakeet::modelIsLoaded() const {
    std::lock_guard lock(actor_);
    return bool(model_);
}

bool Parakeet::isWarmed() const {
    std::lock_guard lock(actor_);
    return isWarmed_;
}

int Parakeet::decoders() const {
    std::lock_guard lock(actor_);
    return model_ ? int(bool(model_->decoder)) + int(bool(model_->spare)) : 0;
}

int Parakeet::openStreams() const {
    std::lock_guard lock(actor_);
    return int(streams_.size());
}

} // namespace brx::speech
