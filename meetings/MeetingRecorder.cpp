/*
 * Records a meeting on two tracks, the user's microphone and the call, and turns them into a saved
 * transcript. A start opens both sides in the background, then beginRecording hands the Recording
 * to a live loop that transcribes pieces on its own thread. stop closes the sides and queues
 * writeUp, which takes the live turns or transcribes the saved tracks again; recordings left on
 * disk go through the same writeUp. The capture callbacks and the live loop reach the recorder
 * only through Recording::post, and state_ decides which calls are accepted.
 */
#include "meetings/MeetingRecorder.h"

#include "foundation/Clock.h"
#include "foundation/LocalCipher.h"
#include "foundation/Text.h"
#include "meetings/MeetingStore.h"
#include "model/TickGate.h"
#include "platform/Microphone.h"

#include <QCoreApplication>
#include <QFuture>
#include <QPromise>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <qcoro/qcorofuture.h>
#include <thread>
#include <utility>

namespace brx::meetings {

// One recording's own parts, shared by the recorder, the capture threads and
// the live loop; the recorder lets go of it at stop.
struct MeetingRecorder::Recording {
    UnfinishedRecording record;
    RecordingTracks tracks;
    // The capture callbacks append here and the live loop takes pieces out, separately from the
    // saved tracks.
    LiveTrack liveYou;
    LiveTrack liveThem;
    std::shared_ptr<AudioSide> call;
    std::unique_ptr<AudioSide> mic;
    std::function<void()> unwatch;
    // Fetched once when recording begins, so the loop's thread needn't ask for them.
    std::vector<DictationWord> words;
    // Finished by the loop's thread; writeUp and the recorder's destructor wait for it.
    QFuture<LiveResult> live;

    // The loop's stop flag; the loop's identity is this recording's.
    bool isEnded() {
        std::lock_guard held(endLock);
        return ended;
    }
    void end() {
        std::lock_guard held(endLock);
        ended = true;
    }
    // Runs `job` on the main thread while the recorder lives; any thread.
    void post(std::function<void(MeetingRecorder&)> job) {
        // The lock is held across the posting, so orphan() can't clear the owner between the test
        // and the call. A queued job has the recorder as its context object, so Qt drops it if the
        // recorder is destroyed first.
        std::lock_guard held(ownerLock);
        if (!owner)
            return;
        MeetingRecorder* to = owner;
        QMetaObject::invokeMethod(
            to, [to, job = std::move(job)] { job(*to); }, Qt::QueuedConnection);
    }
    // A callback still running after this posts nothing. Jobs already queued do still run, which
    // is why raiseLevel, heardCall and publishLive test current_ themselves.
    void orphan() {
        std::lock_guard held(ownerLock);
        owner = nullptr;
    }

    std::mutex endLock;
    bool ended = false;
    std::mutex ownerLock;
    MeetingRecorder* owner = nullptr;
};

namespace {

// Runs blocking work on a thread of its own and resumes on the caller's
// thread with the result.
template <class T> QCoro::Task<T> offMain(std::function<T()> work) {
    // The future is taken and the promise started before the thread exists, so a quick job can't
    // finish before there is something to await. The thread is detached: `work` must own what it
    // uses, or the caller must keep it alive until the result is in.
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    std::thread([promise, work = std::move(work)] {
        promise->addResult(work());
        promise->finish();
    }).detach();
    co_return co_await future;
}

bool hasThem(const MeetingTurns& turns) {
    return std::ranges::any_of(turns, [](const MeetingTurn& t) { return t.speaker == MeetingSpeaker::them; });
}

// Whether the recording's tracks (or only the call's) hold speech, worked
// out off the main thread.
QCoro::Task<bool> tracksHoldSpeech(std::shared_ptr<MeetingFiles> files, QString id, bool callOnly = false) {
    const std::function<bool()> job = [files, id, callOnly] {
        return (!callOnly && savedTrackHoldsSpeech(files->trackPath(id, MeetingSpeaker::you))) ||
               savedTrackHoldsSpeech(files->trackPath(id, MeetingSpeaker::them));
    };
    co_return co_await offMain(job);
}

void systemLog(const QString& line) { qWarning("%s", qUtf8Printable(QStringLiteral("Brenvix: ") + line)); }

} // namespace

// Without words or without a function the turns come back unchanged. Only the text is rewritten,
// so speakers, times and order stay as they were.
MeetingTurns applyingWords(const std::vector<DictationWord>& words, MeetingTurns turns,
                           const std::function<QString(const std::vector<DictationWord>&, const QString&)>& apply) {
    if (words.empty() || !apply)
        return turns;
    for (MeetingTurn& t : turns)
        t.text = apply(words, t.text);
    return turns;
}

// This instance is created on first use and never deleted, so its destructor doesn't run at exit.
MeetingRecorder& MeetingRecorder::shared() {
    static MeetingRecorder* recorder = new MeetingRecorder();
    return *recorder;
}

MeetingRecorder::MeetingRecorder(QObject* parent) : QObject(parent) {}

// A recording still starting is removed from disk, a running one is kept. end() has to come before
// the wait at the bottom, or the loop would not return and this would block for good.
MeetingRecorder::~MeetingRecorder() {
    if (starting_) {
        // A recording that never began leaves nothing.
        std::shared_ptr<Recording> rec = std::exchange(starting_, nullptr);
        closeSides(*rec);
        equipment_.files->removeRecording(rec->record.id);
    }
    if (!current_)
        return;
    // A recording still running stays on disk, written up at the next start.
    current_->end();
    if (current_->unwatch)
        current_->unwatch();
    closeSides(*current_);
    // The loop reads the recording's clock until it ends.
    current_->live.waitForFinished();
}

// Files and a clock are the minimum. Other parts may be missing, but record() treats a missing
// model or microphone check as a refusal.
void MeetingRecorder::equip(RecorderEquipment equipment) {
    equipment_ = std::move(equipment);
    equipped_ = equipment_.files && equipment_.clock;
}

void MeetingRecorder::setState(State state) {
    if (state_ == state)
        return;
    state_ = std::move(state);
    emit stateChanged();
}

void MeetingRecorder::setLastFinishedID(std::optional<QString> id) {
    if (lastFinishedID_ == id)
        return;
    lastFinishedID_ = std::move(id);
    emit lastFinishedIDChanged();
}

void MeetingRecorder::setCallLooksOver(bool over) { assign(callLooksOver_, over); }

void MeetingRecorder::setNotes(QString notes) { assign(notes_, std::move(notes)); }

void MeetingRecorder::setLiveTurns(MeetingTurns turns) { assign(liveTurns_, std::move(turns)); }

void MeetingRecorder::setHeard(double level, bool callIsSilent) {
    assign(level_, level);
    assign(callIsSilent_, callIsSilent);
}

void MeetingRecorder::setNotesBeingWritten(QString notes) { assign(notesBeingWritten_, std::move(notes)); }

// ---- Starting

std::optional<MeetingRecorder::StartProblem> MeetingRecorder::start(const QString& title, const MeetingPeople& people,
                                                                    Timestamp at, std::function<void()> began,
                                                                    std::optional<bool> confirmedByMe,
                                                                    std::function<void(StartProblem)> failed) {
    using C = State::Case;
    // A write-up counts as free once its record is saved, so the next meeting can start while
    // onFinished is still running.
    const bool free = state_.which == C::idle || state_.which == C::ready || (state_.which == C::writing && state_.saved);
    if (!free || current_)
        return StartProblem::busy;
    // When `capture` is set it replaces the built-in path: no files, sides or live loop are used,
    // and its callback says whether recording began. Returning nullopt means only that the start
    // is under way; later trouble reaches `failed`.
    if (capture) {
        startingFrom_ = state_;
        setState(State{C::starting, title, at});
        capture(title, people, at, [this, title, at, began = std::move(began), failed = std::move(failed)](bool ok) {
            if (state_.which != C::starting)
                return;
            if (!ok) {
                backFromStarting(failed);
                return;
            }
            setState(State{C::recording, title, at});
            if (began)
                began();
        });
        return std::nullopt;
    }
    if (!equipped_)
        return StartProblem::couldNotStart;
    return record(title, people, at, confirmedByMe, std::move(began), std::move(failed));
}

std::optional<MeetingRecorder::StartProblem> MeetingRecorder::record(const QString& title, const MeetingPeople& people,
                                                                     Timestamp at, std::optional<bool> confirmedByMe,
                                                                     std::function<void()> began,
                                                                     std::function<void(StartProblem)> failed) {
    RecorderEquipment& kit = equipment_;
    if (!kit.modelIsPresent || !kit.modelIsPresent())
        return StartProblem::noModel;
    if (!kit.microphoneAllowed || !kit.microphoneAllowed())
        return StartProblem::noMicrophone;
    auto rec = std::make_shared<Recording>();
    rec->owner = this;
    rec->record = UnfinishedRecording{newRecordID(), title, at, people, std::nullopt, confirmedByMe};
    // Ends the wait that finishWriteUp set up for leaving the "ready" state.
    delete readyFor_.data();
    std::expected<RecordingTracks, QString> tracks = kit.files->beginRecording(rec->record);
    if (!tracks) {
        // Whatever beginRecording already put down is removed, so a recording that never began
        // isn't found later among the unfinished ones.
        kit.files->removeRecording(rec->record.id);
        return StartProblem::couldNotStart;
    }
    rec->tracks = std::move(*tracks);
    assign(notSaving_, false);
    // The recording owns its tracks and the tracks keep this callback, so a strong pointer would
    // make the recording hold on to itself.
    const std::weak_ptr<Recording> weak = rec;
    for (const std::shared_ptr<PCMTrack>& track : {rec->tracks.you, rec->tracks.them})
        track->setOnFailure([weak] {
            if (const std::shared_ptr<Recording> r = weak.lock())
                r->post([](MeetingRecorder& m) { m.setNotSaving(); });
        });
    // The previous meeting's text is cleared only now; the refusals above leave it as it was.
    assign(liveTurns_, MeetingTurns{});
    assign(notes_, QString());

    // The two sides open in the background (the sound server may be slow
    // to answer, or not answer at all): "starting" until both did.
    startingFrom_ = state_;
    // This must be set before openSides runs, which compares it with its own recording to see
    // whether the start is still wanted.
    starting_ = rec;
    setState(State{State::Case::starting, title, at});
    handOff(openSides(rec, std::move(began), std::move(failed)), "meeting recording start");
    return std::nullopt;
}

// Opens the call's side on another thread, and the microphone only after that succeeded. `rec` is
// a parameter, so the coroutine's frame keeps the recording alive while the other thread uses
// `raw`.
QCoro::Task<> MeetingRecorder::openSides(std::shared_ptr<Recording> rec, std::function<void()> began,
                                         std::function<void(StartProblem)> failed) {
    QPointer<MeetingRecorder> self(this);
    // The capture threads hold the recording, not the recorder: they only
    // copy and post.
    Recording* raw = rec.get();
    // The side, or none when it did not open.
    using Opened = std::shared_ptr<AudioSide>;
    // The opener is copied out of equipment_, so the other thread never reads the recorder.
    const std::function<Opened()> openCall = [open = equipment_.openCall, raw]() -> Opened {
        if (!open)
            return nullptr;
        std::expected<std::unique_ptr<AudioSide>, QString> side = open([raw](std::span<const float> samples) {
            raw->tracks.them->append(samples);
            raw->liveThem.append(samples);
            const double level = speechLevel(samples);
            // A single sample that isn't exactly zero counts as hearing the call, however quiet it
            // is. The level is posted either way, so the meter also falls during silence.
            const bool heard = std::ranges::any_of(samples, [](float v) { return v != 0 || std::isnan(v); });
            raw->post([level, heard](MeetingRecorder& m) {
                m.raiseLevel(level);
                if (heard)
                    m.heardCall();
            });
        });
        return side ? Opened(std::move(*side)) : nullptr;
    };
    Opened call = co_await offMain(openCall);
    // The start may be off by the time the side has opened. The recording doesn't hold the side
    // yet, so it has to be stopped here.
    if (!self || self->starting_ != rec) {
        if (call)
            call->stop();
        co_return;
    }
    if (!call || !equipment_.openMicrophone) {
        notStarted(rec, failed);
        co_return;
    }
    // Stored before the microphone opens, so that notStarted can stop the call's side through
    // closeSides if the microphone fails.
    rec->call = std::move(call);
    rec->mic = equipment_.openMicrophone(microphoneSamples(raw), [self, rec, began, failed](bool opened) {
        if (!self || self->starting_ != rec)
            return;
        if (opened)
            self->beginRecording(rec, began);
        else
            self->notStarted(rec, failed);
    });
}

// orphan() comes first, so a callback still running while the sides stop posts nothing more. The
// tracks are closed last because the sides write to them. Either side may be missing; the tracks
// must exist.
void MeetingRecorder::closeSides(Recording& rec) {
    rec.orphan();
    if (rec.mic)
        rec.mic->stop();
    if (rec.call)
        rec.call->stop();
    rec.tracks.you->close();
    rec.tracks.them->close();
}

// starting_ is cleared first, so a late answer about the microphone no longer matches and is
// ignored. The files are removed only after closeSides has closed the tracks.
void MeetingRecorder::notStarted(const std::shared_ptr<Recording>& rec, const std::function<void(StartProblem)>& failed) {
    starting_.reset();
    closeSides(*rec);
    equipment_.files->removeRecording(rec->record.id);
    backFromStarting(failed);
}

// Goes back to whatever came before the start, which may be the previous meeting's "ready" or its
// saved write-up; finishWriteUp adjusts startingFrom_ if that write-up ends in the meantime.
void MeetingRecorder::backFromStarting(const std::function<void(StartProblem)>& failed) {
    setState(startingFrom_);
    if (failed)
        failed(StartProblem::couldNotStart);
}

// Runs once both sides are open. It moves the recording from starting_ to current_, which is the
// pointer the jobs posted by the audio callbacks look at.
void MeetingRecorder::beginRecording(const std::shared_ptr<Recording>& rec, const std::function<void()>& began) {
    RecorderEquipment& kit = equipment_;
    starting_.reset();
    assign(lostMicrophone_, false);
    assign(callLooksOver_, false);
    assign(callIsSilent_, false);
    lastHeardCall_.reset();
    if (kit.watchInputs)
        rec->unwatch = kit.watchInputs([self = QPointer(this)] {
            if (self)
                self->switchMicrophone();
        });

    // The live loop, on a thread of its own.
    const Timestamp at = rec->record.start;
    rec->words = kit.dictationWords ? kit.dictationWords() : std::vector<DictationWord>{};
    auto promise = std::make_shared<QPromise<LiveResult>>();
    rec->live = promise->future();
    promise->start();
    // The thread holds the recording and a copy of the equipment, so a later equip() doesn't
    // change what a running loop uses. The clock goes by reference and must outlive the loop.
    std::thread([rec, promise, &clock = *kit.clock, since = at, transcribe = liveTranscriber(kit.transcribe),
                 busy = kit.dictationBusy, kit] {
        promise->addResult(runLiveLoop(rec, clock, since, transcribe, busy, kit));
        promise->finish();
    }).detach();

    // stop() lifts the muting straight away, but the engine stays held until the write-up is over.
    if (kit.holdEngine)
        kit.holdEngine(true);
    if (kit.muteOwnSounds)
        kit.muteOwnSounds(true);
    // Set before the state changes, so that whoever reacts to stateChanged by calling stop() finds
    // a recording to stop.
    current_ = rec;
    setState(State{State::Case::recording, rec->record.title, at});
    // The context object for the time limit; stop() deletes it, which ties the limit to this one
    // recording.
    auto* limit = new QObject(this);
    limit_ = limit;
    kit.clock->callAfter(kLimit, limit, [this] { stop(equipment_.clock->now()); });
    if (began)
        began();
}

// ---- While recording

SideSamples MeetingRecorder::microphoneSamples(Recording* raw) {
    // Each block goes to the saved track as well as the live one, so the write-up can fall back on
    // the saved sound. The bare pointer relies on the recording outliving the microphone side it
    // owns.
    return [raw](std::span<const float> samples) {
        raw->tracks.you->append(samples);
        raw->liveYou.append(samples);
        const double level = speechLevel(samples);
        raw->post([level](MeetingRecorder& m) { m.raiseLevel(level); });
    };
}

// Runs on the loop's own thread until end() is noticed, and returns all turns found, including
// those not yet published. One failure ends it early: the partial result comes back marked as
// failed, and writeUp then transcribes the saved tracks instead.
MeetingRecorder::LiveResult MeetingRecorder::runLiveLoop(const std::shared_ptr<Recording>& rec, Clock& clock,
                                        Timestamp since, const TranscribeSamples& transcribe,
                                        const DictationBusy& busy, const RecorderEquipment& kit) {
    MeetingRecorder::LiveResult result;
    MeetingTurns lastPublished;
    const auto pass = [&](bool final) {
        LiveTurns them = transcribeLivePieces(rec->liveThem.takePieces(final), MeetingSpeaker::them, transcribe, busy);
        LiveTurns you = transcribeLivePieces(rec->liveYou.takePieces(final), MeetingSpeaker::you, transcribe, busy);
        result.them.insert(result.them.end(), them.turns.begin(), them.turns.end());
        result.you.insert(result.you.end(), you.turns.begin(), you.turns.end());
        // Audio dropped because the loop fell behind counts as failed too.
        result.failed = result.failed || them.failed || you.failed || rec->liveThem.overflowed() ||
                        rec->liveYou.overflowed();
        return !result.failed;
    };
    // A recording that ended before the thread got going skips the pause and gets a single final
    // pass.
    bool ended = rec->isEnded();
    for (;;) {
        if (!ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (!pass(ended) || ended)
            return result;
        // A "you" turn waits until the call side was taken that far, or 3 s
        // passed since it ended.
        const double cutThem = double(rec->liveThem.offset()) / 16000.0;
        // Example: a "you" turn ending at 10 s is published once the call's side has been taken to
        // sample 160000, or when more than 13 s have passed since the start. Until then a call
        // turn that belongs before it may still be on its way.
        const double elapsed = clock.now() - since;
        MeetingTurns settled;
        for (const MeetingTurn& t : result.you)
            if (cutThem >= t.end || elapsed - t.end > MeetingRecorder::kSettling)
                settled.push_back(t);
        // The list is rebuilt from all settled turns on each round, so a late call turn can still
        // go ahead of one that is already shown.
        MeetingTurns merged =
            applyingWords(rec->words, MeetingRecord::mergeTracks(settled, result.them), kit.applyWords);
        if (merged != lastPublished) {
            // A copy is kept because `merged` itself is moved into the posted job.
            lastPublished = merged;
            rec->post([rec, merged = std::move(merged)](MeetingRecorder& r) mutable { r.publishLive(rec, std::move(merged)); });
        }
        // The flag is read after the pass, and once it is set one more pass runs with `final` set,
        // so audio that arrived before the stop is still taken.
        ended = rec->isEnded();
        if (ended) {
            pass(true);
            return result;
        }
    }
}


// The level jumps up at once and falls by at most 18 % per call: after 0.5, a silent block leaves
// 0.41. Both sides feed the same level.
void MeetingRecorder::raiseLevel(double x) {
    if (!current_)
        return;
    assign(level_, std::max(x, 0.82 * level_));
}

void MeetingRecorder::heardCall() {
    if (!current_)
        return;
    lastHeardCall_ = equipment_.clock->now();
    assign(callIsSilent_, false);
}

// Silence is counted from the last sound of the call, or from `since` when there was none. It is
// reported only once a live turn exists, so a meeting without transcribed speech so far raises no
// notice.
void MeetingRecorder::checkCallSilence(Timestamp since) {
    const Timestamp from = lastHeardCall_.value_or(since);
    const bool long_ = equipment_.clock->now() - from > kCallSilence;
    assign(callIsSilent_, long_ && !liveTurns_.empty());
}

// Turns posted before a stop can arrive after it. Without this test they could replace the text of
// the next meeting.
void MeetingRecorder::publishLive(const std::shared_ptr<Recording>& recording, MeetingTurns turns) {
    if (recording != current_ || recording->isEnded())
        return;
    assign(liveTurns_, std::move(turns));
    checkCallSilence(recording->record.start);
}

void MeetingRecorder::setNotSaving() { assign(notSaving_, true); }

void MeetingRecorder::switchMicrophone() {
    if (!current_ || state_.which != State::Case::recording)
        return;
    Recording& rec = *current_;
    // The old side is stopped and dropped before the track is padded, so its samples don't mix
    // with the inserted silence.
    if (rec.mic)
        rec.mic->stop();
    rec.mic.reset();
    // The gap is silence on the microphone's track, so both stay aligned.
    const double elapsed = equipment_.clock->now() - state_.since;
    // The argument is the position counted from the start of the recording, not the length of the
    // gap: 12.5 s elapsed gives 200000 samples. The lower bound covers a clock that was set back.
    rec.tracks.you->pad(qint64(std::max(0.0, elapsed) * 16000));
    if (!equipment_.openMicrophone) {
        assign(lostMicrophone_, true);
        return;
    }
    // The new default opens in the background; a later change replaces it.
    auto opening = std::make_shared<AudioSide*>(nullptr);
    // `opening` tells the callback which side it belongs to; it is filled in after the call
    // because the side doesn't exist before. If another change has replaced rec.mic by the time
    // the answer comes, the pointers differ and the answer is ignored.
    rec.mic = equipment_.openMicrophone(
        microphoneSamples(&rec), [self = QPointer(this), recording = current_, opening](bool opened) {
            if (!self || self->current_ != recording || recording->mic.get() != *opening)
                return;
            // The recording carries on with the call's side alone, and the next change of input
            // tries again.
            if (!opened)
                recording->mic.reset();
            self->assign(self->lostMicrophone_, !opened);
        });
    *opening = rec.mic.get();
}

// ---- Stopping and writing up

void MeetingRecorder::stop(Timestamp at) {
    if (state_.which != State::Case::recording || !current_)
        return;
    delete limit_.data();
    // The recording leaves current_ before anything is shut down, so level and live-turn jobs
    // still in the queue find nothing to update.
    std::shared_ptr<Recording> rec = std::move(current_);
    current_.reset();
    if (rec->unwatch)
        rec->unwatch();
    rec->unwatch = {};
    // This only sets the flag. The loop notices it later and makes its final pass on its own
    // thread, and writeUp awaits that result without blocking the main thread.
    rec->end();
    assign(level_, 0.0);
    if (rec->mic)
        rec->mic->stop();
    rec->mic.reset();
    if (rec->call)
        rec->call->stop();
    rec->call.reset();
    rec->tracks.you->close();
    rec->tracks.them->close();
    if (equipment_.muteOwnSounds)
        equipment_.muteOwnSounds(false);
    // The write-up begins from the event loop: until then the state stays
    // "recording", so a start in between is still refused.
    QMetaObject::invokeMethod(
        this,
        [this, rec, at] {
            // The coroutine lambda captures nothing and takes what it needs as parameters.
            // Parameters are copied into the coroutine's frame, while captures would vanish with
            // the temporary lambda at the first suspension.
            handOff(
                [](MeetingRecorder* self, std::shared_ptr<Recording> rec, Timestamp at) -> QCoro::Task<> {
                    QPointer<MeetingRecorder> alive(self);
                    co_await self->writeUp(rec->record, at, rec);
                    if (alive && alive->equipment_.holdEngine)
                        alive->equipment_.holdEngine(false);
                }(this, rec, at),
                "meeting write-up");
        },
        Qt::QueuedConnection);
}

// Progress arrives through the event queue, so a report may come after the state has moved on to
// something else; it is then dropped.
void MeetingRecorder::setProgress(const QString& id, double done) {
    if (!writingOf(id))
        return;
    State next = state_;
    next.done = done;
    next.saved = false;
    setState(next);
}

QCoro::Task<std::expected<MeetingTurns, SpeechFailure>> MeetingRecorder::transcribeTracks(UnfinishedRecording u) {
    QPointer<MeetingRecorder> self(this);
    MeetingTurns all;
    for (const MeetingSpeaker side : {MeetingSpeaker::you, MeetingSpeaker::them}) {
        const QString path = equipment_.files->trackPath(u.id, side);
        // Each track fills half of the bar: 40 % of the call's track shows as 0.5 + 0.4 × 0.5 =
        // 0.7. If either track fails the whole result is a failure, and turns already found for
        // the other one are dropped.
        const double base = side == MeetingSpeaker::you ? 0 : 0.5;
        const std::function<std::expected<MeetingTurns, SpeechFailure>()> job =
            [self, path, side, base, id = u.id, transcribe = equipment_.transcribe, busy = equipment_.dictationBusy] {
                return transcribeSavedTrack(path, side, transcribe, busy, [self, base, id](double p) {
                    // The report comes from the worker thread. Sending it through the application
                    // object means `self` is tested on the main thread, right before it is used.
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(),
                        [self, base, id, p] {
                            if (self)
                                self->setProgress(id, base + p * 0.5);
                        },
                        Qt::QueuedConnection);
                });
            };
        std::expected<MeetingTurns, SpeechFailure> turns = co_await offMain(job);
        if (!turns)
            co_return std::unexpected(turns.error());
        all.insert(all.end(), turns->begin(), turns->end());
    }
    co_return all;
}

// Turns one recording into a saved record. stop() passes the end time and the live recording;
// writeUpEach passes neither, which leads straight to transcribing the tracks. The recorder may be
// deleted during any wait, so `self` is tested before members are used again.
QCoro::Task<> MeetingRecorder::writeUp(UnfinishedRecording u, std::optional<Timestamp> end,
                                       std::shared_ptr<Recording> live) {
    QPointer<MeetingRecorder> self(this);
    setState(State{State::Case::writing, u.title, u.start, u.id, 0, false});
    // The notes are taken over now, because a new recording may start once this record is saved,
    // and starting one clears notes_.
    const QString notes = trimmedText(notes_);
    assign(notes_, QString());
    assign(notesBeingWritten_, notes);
    const auto words = [&] {
        return equipment_.dictationWords ? equipment_.dictationWords() : std::vector<DictationWord>{};
    };

    std::optional<SpeechFailure> failure;
    std::optional<MeetingTurns> transcript;
    if (live) {
        const LiveResult result = co_await live->live;
        if (!self)
            co_return;
        if (!result.failed) {
            setProgress(u.id, 0.9);
            transcript = applyingWords(words(), MeetingRecord::mergeTracks(result.you, result.them), equipment_.applyWords);
        }
    }
    // Live turns that missed a side (or everything) while the tracks hold
    // speech: the tracks are transcribed again.
    const std::shared_ptr<MeetingFiles> files = equipment_.files;
    bool again = !transcript;
    // Turns from the call are enough to accept the live transcript without looking at the sound.
    if (transcript && (transcript->empty() || !hasThem(*transcript))) {
        // Without the call's turns only the call's track is looked at.
        again = co_await tracksHoldSpeech(files, u.id, !transcript->empty());
        if (!self)
            co_return;
    }
    if (again) {
        std::expected<MeetingTurns, SpeechFailure> turns = co_await transcribeTracks(u);
        if (!self)
            co_return;
        if (!turns) {
            failure = turns.error();
        } else {
            MeetingTurns you, them;
            // transcribeTracks returns both sides in one list, while mergeTracks takes them
            // separately.
            for (const MeetingTurn& t : *turns)
                (t.speaker == MeetingSpeaker::you ? you : them).push_back(t);
            MeetingTurns merged = applyingWords(words(), MeetingRecord::mergeTracks(you, them), equipment_.applyWords);
            // An empty second result doesn't replace live turns that had words, so a transcript
            // holding only "you" turns survives it.
            if (!merged.empty())
                transcript = std::move(merged);
            else if (!transcript || transcript->empty()) {
                // Speech in the tracks that gives no words keeps the sound.
                if (co_await tracksHoldSpeech(files, u.id))
                    failure = SpeechFailure{false, QStringLiteral("no words were heard in the recording's speech")};
                else
                    transcript = MeetingTurns{};
                if (!self)
                    co_return;
            }
        }
    }

    std::optional<QString> saved;
    // Each path that leaves `transcript` unset has set `failure`, so the transcript can be
    // dereferenced here; it may be an empty list.
    if (!failure) {
        MeetingRecord r;
        r.id = u.id;
        r.title = u.title;
        r.start = u.start;
        r.attendees = u.attendees;
        r.confirmedByMe = u.confirmedByMe;
        r.turns = *transcript;
        // Without a given end, the last turn's end is added to the start: start 1000 and a last
        // turn ending at 42.5 give 1042.5. With no turns the end equals the start.
        r.end = end.value_or(u.start + (r.turns.empty() ? 0.0 : r.turns.back().end));
        if (!notes.isEmpty())
            r.notes = notes;
        // The record is read back before the recording is removed, so the sound goes only once a
        // readable record has taken its place. A failure leaves it on disk for another attempt.
        if (!files->save(r) || !files->load(r.id))
            failure = SpeechFailure{false, QStringLiteral("the meeting record didn't read back")};
        else {
            files->removeRecording(u.id);
            if (writingOf(u.id))
                setState(State{State::Case::writing, u.title, u.start, u.id, 1, true});
            if (onFinished)
                co_await onFinished(r);
            if (!self)
                co_return;
            setLastFinishedID(r.id);
            saved = r.id;
        }
    }
    if (failure) {
        // Being cut short by quitting isn't reported to the user; isQuitting_ makes writeUpEach
        // take the attempt back and stop.
        if (failure->shutDown) {
            isQuitting_ = true;
        } else {
            systemLog(QStringLiteral("couldn't write a meeting's words: ") + failure->why);
            if (onFailed)
                onFailed(u.title, false);
        }
    }
    finishWriteUp(u, saved);
}

// The state moves to "ready", or to idle without a saved record, only if it still belongs to this
// write-up. When a new meeting is already starting, just its way back is changed.
void MeetingRecorder::finishWriteUp(const UnfinishedRecording& u, std::optional<QString> saved) {
    assign(notesBeingWritten_, QString());
    if (state_.which == State::Case::starting && startingFrom_.which == State::Case::writing &&
        startingFrom_.id == u.id) {
        // A start that fails goes back to where this write-up would be.
        startingFrom_ = saved ? State{State::Case::ready, u.title, u.start, *saved} : State{};
        return;
    }
    if (!writingOf(u.id))
        return;
    if (!saved) {
        setState(State{});
        return;
    }
    setState(State{State::Case::ready, u.title, u.start, *saved});
    delete readyFor_.data();
    auto* wait = new QObject(this);
    readyFor_ = wait;
    // The state is tested when the time is up, so that a meeting begun meanwhile isn't reset to
    // idle.
    equipment_.clock->callAfter(kReadyFor, wait, [this] {
        delete readyFor_.data();
        if (state_.which == State::Case::ready)
            setState(State{});
    });
}

void MeetingRecorder::dismissReady() {
    delete readyFor_.data();
    if (state_.which == State::Case::ready)
        setState(State{});
}

// ---- Recordings left behind

void MeetingRecorder::writeUpLeftBehind() {
    if (!equipped_ || state_.which != State::Case::idle || triedLeftBehind_)
        return;
    // Set only after the checks above, so a call that comes while the recorder is busy doesn't use
    // up the try.
    triedLeftBehind_ = true;
    leftBehindAsked_ = LeftBehind::writeUp;
    handOff(writeUpEach(), "left-behind meeting write-up");
}

// `only` limits the run to recordings that had been waiting for the key. Without it all unfinished
// ones are taken, and those still waiting are noted for later. They are written up one after the
// other.
QCoro::Task<> MeetingRecorder::writeUpEach(std::optional<QStringList> only) {
    QPointer<MeetingRecorder> self(this);
    const std::shared_ptr<MeetingFiles> files = equipment_.files;
    const std::vector<UnfinishedRecording> left = files->unfinished();
    // A record that waits for the key holds the recording's title, start
    // and people: its sound is written up once the key comes.
    if (!only)
        followKeyFor(files->recordingsWaitingForKey());
    for (UnfinishedRecording u : left) {
        if (only && !only->contains(u.id))
            continue;
        // A meeting may have been started between two write-ups; the remaining recordings then
        // stay on disk.
        if (!self || state_.which == State::Case::recording || state_.which == State::Case::writing ||
            state_.which == State::Case::starting)
            co_return;
        // The count is saved before the write-up begins, so an attempt that ends in a crash counts
        // too. A recording that keeps failing is removed after kMostAttempts tries.
        const int attempts = u.attempts.value_or(0) + 1;
        if (attempts > kMostAttempts) {
            files->removeRecording(u.id);
            if (onFailed)
                onFailed(u.title, true);
            continue;
        }
        u.attempts = attempts;
        if (!files->saveRecording(u))
            systemLog(QStringLiteral("failed to save meeting: the attempts of a recording didn't save"));
        co_await writeUp(u, std::nullopt, nullptr);
        if (!self)
            co_return;
        if (isQuitting_) {
            // An attempt cut short by quitting does not count.
            u.attempts = attempts - 1;
            files->saveRecording(u);
            co_return;
        }
    }
}

void MeetingRecorder::discardLeftBehind() {
    if (!equipped_ || state_.which != State::Case::idle)
        return;
    // Remembered so that recordings still waiting for the key are discarded as well once it
    // arrives.
    leftBehindAsked_ = LeftBehind::discard;
    for (const UnfinishedRecording& u : equipment_.files->unfinished())
        equipment_.files->removeRecording(u.id);
    followKeyFor(equipment_.files->recordingsWaitingForKey());
}

// Collects ids without duplicates; a single connection, marked by keyFollow_, serves all of them.
void MeetingRecorder::followKeyFor(const QStringList& waiting) {
    for (const QString& id : waiting)
        if (!waitingForKey_.contains(id))
            waitingForKey_ << id;
    if (waitingForKey_.isEmpty() || keyFollow_)
        return;
    keyFollow_ = connect(&LocalCipher::keyEvents(), &LocalCipher::KeyEvents::loadEnded, this, [this] {
        // A load that ended without the key leaves the connection in place, so a later load can
        // still succeed.
        if (LocalCipher::keyState() != LocalCipher::KeyState::had)
            return;
        // Connection and list are emptied before anything else, because discardLeftBehind calls
        // followKeyFor again and may need to set up a new connection.
        disconnect(std::exchange(keyFollow_, {}));
        const QStringList waited = std::exchange(waitingForKey_, {});
        if (!equipped_ || state_.which != State::Case::idle)
            return;
        if (leftBehindAsked_ == LeftBehind::writeUp)
            handOff(writeUpEach(waited), "left-behind meeting write-up");
        else if (leftBehindAsked_ == LeftBehind::discard)
            discardLeftBehind();
    });
}

} // namespace brx::meetings
