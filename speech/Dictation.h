#pragma once

// The one dictation controller of the process: it follows the `dictation`
// setting (keeps the speech engine warm and watches the hold key), and runs
// each dictation from the press of the key to the words in the focused field
// or on the clipboard. Every ending leaves one outcome in `showing`, which
// the dictation pill shows for a fixed time in the top-of-screen panel.
//
// Main thread only. Every step that waits (the microphone's tail, the
// stream's end, the engine, the outcome timers) holds the controller through
// a QPointer and a copy of `session`, and drops its result when a newer
// dictation changed that number. Every wait runs on the controller's clock.
// The log says counts, durations and fixed reasons, never the words.

#include "foundation/Clock.h"
#include "model/ModelParts.h"
#include "platform/Accessibility.h"
#include "speech/DictationHistory.h"
#include "speech/DictationKey.h"
#include "speech/DictationKeyWatcher.h"
#include "speech/SpeechStream.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
class AppModel;
class Clock;
class ClipboardSnapshot;
class SoundSink;
class TextInserter;
enum class InsertOutcome;
} // namespace brx

namespace brx::speech {

class DictationPanel;

// What the dictation pill shows.
struct DictationShowing {
    enum class Kind { said, listening, writing, done, failed, copied };
    Kind kind = Kind::listening;
    QString text; // for `said` only
    static DictationShowing said(QString text) { return {Kind::said, std::move(text)}; }
    friend bool operator==(const DictationShowing&, const DictationShowing&) = default;
};

// Why a press cannot start a dictation now.
struct DictationRefusal {
    enum class Kind { saying, quietly, blinking };
    Kind kind = Kind::quietly;
    QString text; // for `saying` only
    friend bool operator==(const DictationRefusal&, const DictationRefusal&) = default;
};

// The microphone of one press: every sample since the start is kept; the
// listener gets what was gathered so far at once, then each new chunk.
class DictationCapture {
  public:
    virtual ~DictationCapture();
    virtual void start(bool avoidsBluetooth, std::function<void(double level)> onLevel) = 0;
    virtual void listen(std::function<void(const std::vector<float>&)> listener) = 0;
    virtual std::vector<float> stop() = 0;
};

// The live transcription of one press, already handed to the engine.
class DictationStream {
  public:
    virtual ~DictationStream();
    virtual void feed(std::vector<float> chunk) = 0;
    virtual void cancel() = 0;
    virtual QCoro::Task<SpeechStreamResult> finish(std::vector<float> recording) = 0;
};

// The speech engine's stream for a dictation (its session opens on a
// worker), and a whole recording's words by the engine, as the process's
// controller uses them.
std::shared_ptr<DictationStream> openSpeechStream();
QCoro::Task<std::expected<QString, QString>> transcribeOnEngine(std::vector<float> samples);

// What the focused place of the application in front is.
using brx::FocusedField;
using brx::FocusKind;

class Dictation : public QObject {
    Q_OBJECT
  public:
    static constexpr double kTooShortSeconds = 0.3;
    static constexpr double kTailSeconds = 0.2;
    static constexpr double kGiveUpWarmSeconds = 12;
    static constexpr double kGiveUpColdSeconds = 60;
    static constexpr double kSaidSeconds = 2.4;
    static constexpr double kFailedSeconds = 0.6;
    static constexpr double kCopiedSeconds = 1.6;
    static constexpr double kDoneSeconds = 0.1;
    static constexpr int kPadSamples = 6400;   // 0.4 s of silence after the speech
    static constexpr int kLeastSamples = 24000; // 1.5 s in all
    static inline const QString kTitle = QStringLiteral("Voice typing");
    // What the screen reader says when the words went onto the clipboard.
    static inline const QString kCopiedAnnouncement = QStringLiteral("Copied");

    // The process's controller, on the system clock and the real engine,
    // microphone, panel and inserter.
    static Dictation& shared();
    // For tests: every seam below starts unset and must be given.
    Dictation(Clock& clock, DictationPanel& panel);
    ~Dictation() override;

    // ---- what the views bind --------------------------------------------
    const DictationShowing& showing() const { return showing_; }
    const QString& heard() const { return heard_; }
    const std::optional<QString>& setupNote() const { return setupNote_; }
    const DictationHistory& history() const;
    bool isListeningForKey() const { return isListeningForKey_; }
    bool isWarm() const { return isWarm_; }
    bool isHandsFree() const { return isHandsFree_; }
    bool isFinishing() const { return isFinishing_; }
    double level() const { return level_; }
    bool hasMicrophone() const { return hasMicrophone_; }
    std::optional<double> downloadProgress() const { return downloadProgress_; }
    // Dictation holds the microphone or the engine (for tests: the meeting
    // recorder reads the copy below).
    bool isBusy() const { return isBusy_; }
    int session() const { return session_; }
    // The copy of `isBusy` other threads read (the meeting recorder).
    static bool sharedBusy();

    // ---- the setting ----------------------------------------------------
    // Follows the model's `dictation` setting: warms the engine and watches
    // the hold key, or stops both (a dictation already being finished still
    // inserts its words).
    void applySetting(AppModel& model);
    // The hold key's watch; true when it runs.
    bool startKeyWatcher();
    void stopListening();
    // Makes sure the speech model is on disk: none to do when it is there;
    // else the build's download, one at a time, its progress in
    // `downloadProgress` and the note; a build that names no download says
    // which package holds the model.
    QCoro::Task<> getSpeechReady();
    // "Getting speech ready… 42%": the note while a download runs; a report
    // after the download ended changes nothing.
    void showProgress(double fraction);
    void clearHistory();

    // ---- one dictation (the key machine's actions) ----------------------
    void openMicrophone();
    void showPillEarly();
    void dropEarlyStart();
    bool begin(bool handsFree);
    void finish();
    void cancel();
    // The key watcher's raw events go here.
    void keyEvent(std::uint32_t type, std::uint16_t code, std::uint64_t flags);

    // ---- the outcomes ---------------------------------------------------
    void say(const QString& text);
    void fail(const QString& reason);
    void copyInstead(const QString& words, const QString& reason);
    void show(const DictationShowing& outcome, double seconds);

    // The samples the whole-buffer transcription gets: zeros after the
    // speech, at least 0.4 s of them and at least 1.5 s in all.
    static std::vector<float> padded(std::vector<float> samples);
    // The note for a download at `fraction` (clamped to 0…1).
    static QString progressNote(double fraction);
    static inline const QString kDownloadingNote = QStringLiteral("Getting speech ready on this computer\u2026");
    static inline const QString kDownloadFailedNote =
        QStringLiteral("Couldn't get speech ready. Check your connection, and switch this off and on to try again.");

    // ---- seams ------------------------------------------------------------
    std::function<void(const QString& line)> log;
    std::function<bool()> secureInput;       // a password prompt has the keyboard
    std::function<bool()> microphoneExists;  // an input device is there
    std::function<bool()> modelIsPresent;
    // Fetches the build's speech model into place, reporting the fraction
    // done; an error says why in a few words. Ends early when the token is
    // cancelled (the controller is going). None: the build names no
    // download, the model comes with its package.
    std::function<QCoro::Task<std::expected<void, QString>>(std::function<void(double)> progress, CancelToken)>
        fetchModel;
    std::function<std::optional<QString>()> frontmostApp;
    // What has the focus in the application in front (read off the main
    // thread); none reads it as unreadable.
    std::function<QCoro::Task<FocusedField>()> focusedField;
    // Whether the hold key is down now, for the release poll.
    std::function<bool()> keyIsHeld;
    std::function<std::unique_ptr<DictationCapture>()> makeCapture;
    std::function<std::shared_ptr<DictationStream>()> openEngineStream;
    std::function<QCoro::Task<std::expected<QString, QString>>(std::vector<float>)> transcribeWhole;
    std::function<QCoro::Task<bool>(bool want)> warmEngine;
    std::function<std::shared_ptr<ClipboardSnapshot>()> takeClipboard;
    std::function<quint64()> clipboardChangeCount;
    std::function<void(const QString&)> copyText;
    std::function<void(const QString& text, std::shared_ptr<ClipboardSnapshot>, std::function<void(InsertOutcome)>)>
        insertText;
    // The words were pasted into the focused field of the application in
    // front (not offered on a card): the fixes follow that field.
    std::function<void(const QString& typed)> typedIntoField;
    // A new dictation began: the field the last one went into is no
    // longer followed.
    std::function<void()> endFixesWatch;
    // Words for the screen reader to speak at once, with or without the
    // pill; none speaks nothing.
    std::function<void(const QString&)> announce;
    // Plays "tok-5" and "tok-3"; none plays nothing.
    SoundSink* sounds = nullptr;
    // Where the history lives; none keeps it in memory only.
    void setHistoryFile(std::unique_ptr<DictationHistoryFile> file);
    // The key watch and the key machine (made by the shared controller).
    std::unique_ptr<DictationKeyWatcher> keyWatcher;

  signals:
    void changed();

  private:
    QCoro::Task<> giveUpTimer(double seconds, int session);
    QCoro::Task<> finalise(std::unique_ptr<DictationCapture> capture, int session, bool handsFree,
                           std::shared_ptr<DictationStream> stream, double releasedAt);
    QCoro::Task<> transcribe(std::vector<float> samples, std::shared_ptr<DictationStream> stream, bool handsFree,
                             double releasedAt, int session);
    void deliver(const QString& text, int session, bool handsFree);
    QCoro::Task<> insert(QString text, int session, DictationHistoryEntry entry);
    void inserted(InsertOutcome outcome, const QString& text, int session, FocusKind focus,
                  const DictationHistoryEntry& entry);
    QCoro::Task<> dismissAfter(double seconds, int session, DictationShowing outcome);
    void warm(bool want);
    QCoro::Task<> runWarmQueue();
    std::optional<DictationRefusal> checkRefusal();
    void closeMicrophone();
    void openStream();
    void levelHeard(double level);
    void takePanel(bool listeningStep);
    void letGo();
    bool pillIsUp() const;
    void setBusy(bool busy);
    void setShowing(DictationShowing showing);
    void play(const QString& sound);
    void write(const char* line);
    void writeLine(const QString& line);
    template <class T> void set(T& field, T value);

    Clock& clock_;
    DictationPanel& panel_;
    ModelPointer model_;

    DictationShowing showing_;
    QString heard_;
    std::optional<QString> setupNote_;
    bool isListeningForKey_ = false;
    bool isWarm_ = false;
    bool isHandsFree_ = false;
    bool isFinishing_ = false;
    double level_ = 0;
    bool hasMicrophone_ = true;
    std::optional<double> downloadProgress_;

    std::unique_ptr<DictationKeyDriver> key_;
    CancelToken afterRelease_;
    std::unique_ptr<DictationHistoryFile> historyFile_;
    DictationHistory memoryHistory_;
    int session_ = 0;
    bool isBusy_ = false;
    std::optional<QString> target_;
    std::shared_ptr<ClipboardSnapshot> clipboard_;
    std::unique_ptr<DictationCapture> capture_;
    std::shared_ptr<DictationStream> stream_;
    std::optional<DictationRefusal> refusal_;
    double pressedAt_ = 0;
    bool ownsPanel_ = true;
    bool showsEarly_ = false;
    int pillID_ = 0;
    bool isDownloading_ = false;
    CancelToken download_;
    // Warm-up and release requests reach the engine one at a time, in order.
    std::vector<bool> warmQueue_;
    bool warmRunning_ = false;
};

// Every source of the controller sets its fields this way.
template <class T> void Dictation::set(T& field, T value) {
    if (field == value) return;
    field = std::move(value);
    emit changed();
}

} // namespace brx::speech
