// One dictation, from the press of the hold key to the words in the field.

#include "speech/Dictation.h"

#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "model/AgentDecision.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/records/CardWork.h"
#include "platform/Clipboard.h"
#include "platform/DesktopSounds.h"
#include "platform/Microphone.h"
#include "platform/TextInsertion.h"
#include "speech/DictationPanel.h"
#include "speech/TranscriptCleanup.h"
#include "state/Preferences.h"

#include <QLoggingCategory>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::speech {

namespace {

Q_LOGGING_CATEGORY(lcDictationRoad, "brenvix.dictation")

std::mutex& busyLock() {
    // Made on the first call, so the lock is ready however early sharedBusy() is asked.
    static std::mutex lock;
    return lock;
}
// A copy of isBusy_ that can be read without the object and from another thread; touched only
// under busyLock().
bool busyCopy = false;

} // namespace

DictationCapture::~DictationCapture() = default;
DictationStream::~DictationStream() = default;

bool Dictation::sharedBusy() {
    std::lock_guard lock(busyLock());
    return busyCopy;
}

Dictation::Dictation(Clock& clock, DictationPanel& panel) : clock_(clock), panel_(panel) {
    pressedAt_ = clock_.continuousNow();
    // The steps hold a plain `this`. That holds because key_ belongs to this object and ends with
    // it.
    DictationKeyDriver::Steps steps;
    steps.openMicrophone = [this] { openMicrophone(); };
    steps.showPillEarly = [this] { showPillEarly(); };
    steps.dropEarlyStart = [this] { dropEarlyStart(); };
    steps.begin = [this](bool handsFree) { return begin(handsFree); };
    steps.finish = [this] { finish(); };
    steps.cancel = [this] { cancel(); };
    steps.captureOpen = [this] { return capture_ != nullptr; };
    // With no keyIsHeld hook the key is taken as still held.
    steps.keyHeld = [this] { return !keyIsHeld || keyIsHeld(); };
    steps.escapeIsOurs = [this](bool ours) {
        if (keyWatcher) keyWatcher->setEscapeIsOurs(ours);
    };
    key_ = std::make_unique<DictationKeyDriver>(clock_, std::move(steps));
}

// A download still running ends and leaves nothing on disk.
Dictation::~Dictation() { download_.cancel(); }

void Dictation::setShowing(DictationShowing showing) { set(showing_, std::move(showing)); }

void Dictation::setBusy(bool busy) {
    {
        // The lock covers the copy alone. set() runs after it is released, so code reached from
        // there may call sharedBusy() without locking the same mutex twice.
        std::lock_guard lock(busyLock());
        busyCopy = busy;
    }
    set(isBusy_, busy);
}

void Dictation::write(const char* line) { writeLine(QString::fromLatin1(line)); }

void Dictation::writeLine(const QString& line) {
    if (log)
        log(line);
    else
        qCInfo(lcDictationRoad).noquote() << line;
}

void Dictation::play(const QString& sound) {
    if (!sounds || !model_ || !coreState(*model_).prefs().softSounds) return;
    if (sounds->load(sound)) sounds->play(sound);
}

const DictationHistory& Dictation::history() const {
    return historyFile_ ? historyFile_->history() : memoryHistory_;
}

void Dictation::setHistoryFile(std::unique_ptr<DictationHistoryFile> file) {
    historyFile_ = std::move(file);
    if (historyFile_) historyFile_->changed = [this] { emit changed(); };
}

void Dictation::clearHistory() {
    if (historyFile_)
        historyFile_->clear();
    else
        memoryHistory_.entries.clear();
    emit changed();
}

void Dictation::keyEvent(std::uint32_t type, std::uint16_t code, std::uint64_t flags) {
    const DictationHoldKey hold =
        model_ ? coreState(*model_).prefs().dictationKey : DictationHoldKey::rightControl;
    key_->keyEvent(type, code, flags, hold);
}

// ---- refusals and the press ------------------------------------------------

std::optional<DictationRefusal> Dictation::checkRefusal() {
    using Kind = DictationRefusal::Kind;
    // The order decides what the user sees, since the first reason found wins: a running dictation
    // refuses without a word before the password, microphone and model checks are even asked.
    if (isBusy_ || panel_.holdsLiveCard) return DictationRefusal{Kind::quietly, {}};
    if (secureInput && secureInput()) return DictationRefusal{Kind::blinking, {}};
    if (!hasMicrophone_) return DictationRefusal{Kind::saying, QStringLiteral("Allow microphone")};
    if (microphoneExists && !microphoneExists()) return DictationRefusal{Kind::saying, QStringLiteral("No microphone")};
    if (modelIsPresent && modelIsPresent()) return std::nullopt;
    // The refused press still has an effect: it sets off getting the speech model ready. An unset
    // modelIsPresent hook counts as a missing model.
    getSpeechReady();
    return DictationRefusal{Kind::saying, QStringLiteral("Getting ready")};
}

void Dictation::closeMicrophone() {
    if (stream_) {
        stream_->cancel();
        stream_.reset();
    }
    if (capture_) {
        capture_->stop();
        capture_.reset();
    }
}

void Dictation::openMicrophone() {
    // Leaves three things for the later steps: refusal_ for showPillEarly(), begin() and finish(),
    // target_ for the check before the paste, and pressedAt_ for the shortest length. It therefore
    // has to run before begin().
    closeMicrophone();
    refusal_ = checkRefusal();
    if (refusal_) return;
    target_ = frontmostApp ? frontmostApp() : std::nullopt;
    pressedAt_ = clock_.continuousNow();
    if (makeCapture) capture_ = makeCapture();
    if (capture_) {
        // A level may be reported after this object is gone; the QPointer is then null and the
        // report is dropped.
        QPointer<Dictation> self = this;
        capture_->start(model_ ? coreState(*model_).prefs().dictationAvoidsBluetooth : true,
                        [self](double level) {
                            if (self) self->levelHeard(level);
                        });
    }
    write("key down, microphone opening");
}

// Rises at once and falls slowly: from 1.0, a quiet 0.2 gives 0.8 and another gives 0.64, so the
// shown level does not flicker between sounds.
void Dictation::levelHeard(double level) { set(level_, std::max(level, 0.8 * level_)); }

void Dictation::showPillEarly() {
    if (refusal_ || !model_) return;
    // The early pill is only a guess that a dictation will follow, so it never pushes aside
    // anything the panel already shows.
    if (isBusy_ || panel_.showsBrief || panel_.holdsLiveCard || panel_.isExpanded) return;
    ownsPanel_ = true;
    showsEarly_ = true;
    set(level_, 0.0);
    takePanel(true);
}

void Dictation::dropEarlyStart() {
    closeMicrophone();
    // Without an early pill the panel was not taken for this press, so there is nothing to give
    // back.
    if (!showsEarly_) return;
    showsEarly_ = false;
    if (ownsPanel_) letGo();
}

bool Dictation::begin(bool handsFree) {
    if (!model_) return false;
    write(handsFree ? "key tapped twice" : "key held");
    // Leaves before showsEarly_ and ownsPanel_ are touched, because the dictation still running
    // relies on ownsPanel_ to give the panel back.
    if (refusal_ && refusal_->kind == DictationRefusal::Kind::quietly) {
        write("press refused: busy");
        return false;
    }
    // The early pill has already settled ownsPanel_; asking the panel again would judge it with
    // our own pill on it.
    if (showsEarly_)
        showsEarly_ = false;
    else
        ownsPanel_ = !panel_.showsBrief && !panel_.isExpanded && !panel_.holdsLiveCard;
    if (refusal_) {
        if (ownsPanel_) takePanel(false);
        if (refusal_->kind == DictationRefusal::Kind::blinking)
            fail(QStringLiteral("password field"));
        else
            say(refusal_->text);
        return false;
    }
    // The number of the current dictation. Waiting coroutines and callbacks carry the number they
    // began with and compare it when they wake, so raising it here, or when a dictation ends
    // early, makes late results of the older one count for nothing.
    ++session_;
    // The words of the last dictation are no longer watched for fixes.
    if (endFixesWatch) endFixesWatch();
    setBusy(true);
    set(isFinishing_, false);
    set(isHandsFree_, handsFree);
    set(heard_, QString());
    // Taken at the press, before any words exist; insert() later compares its change count with
    // the clipboard's and passes it on to the paste.
    clipboard_ = takeClipboard ? takeClipboard() : nullptr;
    // Only a definite "not leaving" skips this; a card on its way out and no answer at all both
    // take the panel anew.
    if (ownsPanel_ && panel_.cardIsLeaving(pillID_) != std::optional<bool>(false)) takePanel(false);
    // The empty showing stands for a dictation still without a result; giveUpTimer() and deliver()
    // act only while it is set.
    setShowing({});
    if (pillIsUp()) panel_.holdsLiveCard = true;
    play(QStringLiteral("tok-5"));
    key_->watchRelease();
    openStream();
    return true;
}

void Dictation::openStream() {
    if (stream_) {
        stream_->cancel();
        stream_.reset();
    }
    // No stream is no failure: transcribe() then works on the whole recording after the release.
    if (!capture_ || !openEngineStream) return;
    stream_ = openEngineStream();
    if (!stream_) return;
    // The listener must not keep the stream alive. finish() passes the owning pointer on to
    // finalise(), so chunks still arrive during the tail, and once the last owner lets go they are
    // dropped.
    std::weak_ptr<DictationStream> weak = stream_;
    capture_->listen([weak](const std::vector<float>& chunk) {
        if (auto stream = weak.lock()) stream->feed(chunk);
    });
}

void Dictation::finish() {
    key_->stopWatchingRelease();
    // Read before the flag is cleared on the next line, since the usage step sent in deliver()
    // still needs it.
    const bool handsFree = isHandsFree_;
    set(isHandsFree_, false);
    if (!capture_ || refusal_) return;
    // Moved out of the members, so captureOpen is false from here on and a later cancel() finds
    // nothing to stop.
    std::unique_ptr<DictationCapture> capture = std::move(capture_);
    std::shared_ptr<DictationStream> stream = std::move(stream_);
    const double releasedAt = clock_.continuousNow();
    const int session = session_;
    // A press this short is taken as no dictation: the recording is thrown away and the raised
    // session number shuts out anything still on its way.
    if (releasedAt - pressedAt_ < kTooShortSeconds) {
        write("too short");
        if (stream) stream->cancel();
        capture->stop();
        ++session_;
        setBusy(false);
        if (ownsPanel_) letGo();
        return;
    }
    set(isFinishing_, true);
    play(QStringLiteral("tok-3"));
    write("key up");
    // Stops the timer of an earlier dictation, then makes a fresh token, as a cancelled one would
    // end the new timer at once.
    afterRelease_.cancel();
    afterRelease_ = CancelToken();
    // The timer and finalise() are both started without waiting for them and run side by side;
    // whichever settles the dictation first wins.
    giveUpTimer(isWarm_ ? kGiveUpWarmSeconds : kGiveUpColdSeconds, session);
    finalise(std::move(capture), session, handsFree, std::move(stream), releasedAt);
}

void Dictation::cancel() {
    // Works only while the microphone is open. After finish() has taken the capture, the dictation
    // runs to its end or to the give-up timer.
    if (!capture_ || refusal_) return;
    ++session_;
    set(isHandsFree_, false);
    key_->stopWatchingRelease();
    afterRelease_.cancel();
    closeMicrophone();
    setBusy(false);
    if (ownsPanel_) letGo();
}

// ---- after the release -------------------------------------------------------

QCoro::Task<> Dictation::giveUpTimer(double seconds, int session) {
    QPointer<Dictation> self = this;
    // A copy of the token, because finish() puts another in afterRelease_ for the next dictation.
    const CancelToken token = afterRelease_;
    if (!co_await sleepFor(clock_, seconds, token)) co_return;
    // A showing that is no longer empty means that words or a failure have come, so there is
    // nothing left to give up on.
    if (!self || self->session_ != session || self->showing_ != DictationShowing{}) co_return;
    self->write("gave up waiting");
    // Raised so that a transcription finishing after this is dropped by deliver().
    ++self->session_;
    self->fail(QStringLiteral("took too long"));
}

QCoro::Task<> Dictation::finalise(std::unique_ptr<DictationCapture> capture, int session, bool handsFree,
                                  std::shared_ptr<DictationStream> stream, double releasedAt) {
    QPointer<Dictation> self = this;
    Clock& clock = clock_;
    // The microphone stays open a little past the release, so that the end of the last word is
    // still recorded.
    co_await sleepFor(clock, kTailSeconds);
    // The coroutine owns the capture, so it is stopped even when the Dictation went away during
    // the tail.
    std::vector<float> samples = capture->stop();
    capture.reset();
    if (!self) {
        if (stream) stream->cancel();
        co_return;
    }
    self->writeLine(QStringLiteral("captured %1 samples").arg(samples.size()));
    co_await self->transcribe(std::move(samples), std::move(stream), handsFree, releasedAt, session);
}

QCoro::Task<> Dictation::transcribe(std::vector<float> samples, std::shared_ptr<DictationStream> stream,
                                    bool handsFree, double releasedAt, int session) {
    QPointer<Dictation> self = this;
    if (session_ != session) {
        if (stream) stream->cancel();
        co_return;
    }
    // Judged before the engine is asked: a recording without usable sound ends here, with one
    // message for a silent microphone and another for speech too quiet.
    const HeardLevel heard = heardLevel(samples);
    if (heard.kind != HeardLevel::Kind::heard) {
        if (stream) stream->cancel();
        afterRelease_.cancel();
        if (heard.kind == HeardLevel::Kind::silent)
            say(QStringLiteral("No sound from mic"));
        else
            fail(QStringLiteral("too quiet"));
        co_return;
    }
    const bool wasWarm = isWarm_;
    // Taken now, because the samples may be moved into padded() below and the log line still needs
    // their number.
    const auto count = samples.size();
    // Starts as an error, so that with neither a stream nor a transcribeWhole hook the dictation
    // ends as a failed model instead of as empty text.
    std::expected<QString, QString> text = std::unexpected(QStringLiteral("no engine"));
    QString how;
    QString fallback = QStringLiteral("no stream");
    bool made = false;
    if (stream) {
        SpeechStreamResult result = co_await stream->finish(samples);
        if (!self) co_return;
        if (result) {
            text = *result;
            how = QStringLiteral("stream");
            made = true;
        } else {
            // A failed stream is not the end: its reason is kept for the log and the whole
            // recording is transcribed instead.
            fallback = result.error().why;
        }
    }
    if (!made) {
        if (transcribeWhole) text = co_await transcribeWhole(padded(std::move(samples)));
        if (!self) co_return;
        how = QStringLiteral("offline (") + fallback + QLatin1Char(')');
    }
    // A late result of a dictation given up must not stop the give-up timer
    // of a newer one.
    if (session_ == session) afterRelease_.cancel();
    if (!text) {
        writeLine(QStringLiteral("the model failed: ") + text.error());
        // The log line is written in any case, but only the current dictation may show the
        // failure; an older one would cover the newer one's pill.
        if (session_ == session) fail(QStringLiteral("the model failed"));
        co_return;
    }
    const auto ms = qint64(std::floor((clock_.continuousNow() - releasedAt) * 1000));
    writeLine(QStringLiteral("words by %1 in %2 ms after release, for %3 s of speech, warm: %4")
                  .arg(how)
                  .arg(ms)
                  .arg(qint64(count / kSpeechSampleRate))
                  .arg(wasWarm ? QStringLiteral("true") : QStringLiteral("false")));
    deliver(*text, session, handsFree);
}

void Dictation::deliver(const QString& text, int session, bool handsFree) {
    // Drops words that come after the dictation was given up, replaced or already settled.
    if (session_ != session || showing_ != DictationShowing{}) return;
    const std::vector<DictationWord> words =
        model_ ? coreState(*model_).prefs().dictationWords : std::vector<DictationWord>{};
    const QString cleaned = cleanUpTranscript(text, words);
    if (cleaned.isEmpty()) {
        ++session_;
        write("nothing heard");
        fail(QStringLiteral("nothing heard"));
        return;
    }
    set(heard_, cleaned);
    setShowing({DictationShowing::Kind::writing, {}});
    if (pillIsUp()) panel_.holdsLiveCard = true;
    DictationHistoryEntry entry{clock_.now(), cleaned, target_};
    if (historyFile_) {
        historyFile_->add(cleaned, target_);
        // Takes the entry as the file stored it, since inserted() may have to hand it to
        // takeBack() to remove it again.
        entry = historyFile_->history().entries.empty() ? entry : historyFile_->history().entries.back();
    } else {
        memoryHistory_.entries.push_back(entry);
        memoryHistory_.prune(clock_.now());
        emit changed();
    }
    if (model_) {
        Preferences prefs = coreState(*model_).prefs();
        ++prefs.dictationsTyped;
        coreState(*model_).setPrefs(prefs);
        trackUsageStep(*model_, QStringLiteral("dictated"),
                       {{QStringLiteral("place"), placeKind(target_)}, {QStringLiteral("hands_free"), handsFree}});
    }
    writeLine(QStringLiteral("heard %1 characters").arg(cleaned.size()));
    insert(cleaned, session, entry);
}

// The text and the entry come by value, because the coroutine goes on after deliver() has returned
// and its locals are gone.
QCoro::Task<> Dictation::insert(QString text, int session, DictationHistoryEntry entry) {
    QPointer<Dictation> self = this;
    // A password prompt that took the keyboard since the press gets nothing,
    // not even the clipboard, whichever window is in front now.
    if (secureInput && secureInput()) {
        inserted(InsertOutcome::secure, text, session, FocusKind::unreadable, entry);
        co_return;
    }
    const std::optional<QString> front = frontmostApp ? frontmostApp() : std::nullopt;
    const auto copyPath = [&](const QString& reason) {
        if (copyText) copyText(text);
        copyInstead(text, reason);
    };
    // Two unset values compare equal, so without a frontmostApp hook the paste goes ahead.
    if (front != target_) {
        copyPath(QStringLiteral("moved to another app"));
        co_return;
    }
    FocusedField field;
    if (focusedField) {
        QCoro::Task<FocusedField> reading = focusedField();
        field = co_await std::move(reading);
        // Reading the field may take time; if the object or the session changed meanwhile, nothing
        // is typed.
        if (!self || session_ != session) co_return;
    }
    // A password field takes nothing, whatever the window around it is.
    if (field.password) {
        inserted(InsertOutcome::secure, text, session, field.kind, entry);
        co_return;
    }
    const FocusKind focus = field.kind;
    // Only a clear "no text box" turns to copying. The other kinds go on to the paste, a plain
    // window too, for which inserted() offers the words afterwards.
    if (focus == FocusKind::noTextBox) {
        copyPath(QStringLiteral("no text box"));
        co_return;
    }
    if (!clipboard_ || !clipboard_->formats() ||
        (clipboardChangeCount && clipboardChangeCount() != clipboard_->changeCount()))
        write("clipboard not read in time: the words stay on it");
    write("pasting");
    if (!insertText) {
        inserted(InsertOutcome::copied, text, session, focus, entry);
        co_return;
    }
    // The outcome may come later, so the callback holds the object weakly and carries its own
    // session number for inserted() to check.
    insertText(text, clipboard_, [self, text, session, focus, entry](InsertOutcome outcome) {
        if (self) self->inserted(outcome, text, session, focus, entry);
    });
}

void Dictation::inserted(InsertOutcome outcome, const QString& text, int session, FocusKind focus,
                         const DictationHistoryEntry& entry) {
    if (session_ != session) return;
    switch (outcome) {
    case InsertOutcome::secure:
        // Words meant for a secret stay nowhere: not typed, not copied, and
        // taken out of the history again.
        if (historyFile_)
            historyFile_->takeBack(entry);
        else
            std::erase(memoryHistory_.entries, entry);
        emit changed();
        say(QStringLiteral("Password field"));
        return;
    case InsertOutcome::copied:
        write("paste failed");
        if (copyText) copyText(text);
        copyInstead(text, QStringLiteral("no Accessibility"));
        return;
    case InsertOutcome::pasted: break;
    }
    write("pasted");
    // A window took the paste, but no text field is known to have received it, so the panel also
    // shows the words for the user to take. typedIntoField is not called on this road.
    if (focus == FocusKind::window && ownsPanel_ && model_) {
        write("pasted to a window: words offered");
        setBusy(false);
        setShowing({DictationShowing::Kind::copied, {}});
        panel_.holdsLiveCard = false;
        panel_.showsBrief = false;
        panel_.showDictationRescue(kTitle, text, false);
        return;
    }
    // Freed while "done" is still on show, so that a new press need not wait for the pill to go.
    setBusy(false);
    const DictationShowing done{DictationShowing::Kind::done, {}};
    setShowing(done);
    if (pillIsUp()) panel_.holdsLiveCard = false;
    dismissAfter(kDoneSeconds, session_, done);
    if (typedIntoField) typedIntoField(text);
}

// ---- the setting -------------------------------------------------------------

void Dictation::warm(bool want) {
    // Requests are queued and carried out one at a time in order: after warm(true) and a quick
    // warm(false), the second waits for the first to end, and isWarm_ ends with the answer to the
    // last.
    warmQueue_.push_back(want);
    if (!warmRunning_) runWarmQueue();
}

QCoro::Task<> Dictation::runWarmQueue() {
    QPointer<Dictation> self = this;
    warmRunning_ = true;
    while (self && !self->warmQueue_.empty()) {
        const bool want = self->warmQueue_.front();
        self->warmQueue_.erase(self->warmQueue_.begin());
        const bool warmNow = self->warmEngine ? co_await self->warmEngine(want) : false;
        if (!self) co_return;
        // Takes what the engine reports, not what was asked; finish() picks the give-up time by
        // it.
        self->set(self->isWarm_, warmNow);
    }
    if (self) self->warmRunning_ = false;
}

} // namespace brx::speech
