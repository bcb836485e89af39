#pragma once

// The meeting recorder: one meeting at a time, from two sides. "you" is the
// microphone, "them" what the call program plays; each side is written raw
// to its track in the recording's folder and fed to a live track, whose
// pieces a worker transcribes every 0.3 s into the live transcript. The
// recorder keeps a meter, notices a call side silent for long and a change
// of the default input (the microphone moves to it, "you.pcm" padded to the
// time that passed), and stops itself after three hours.
//
// Stop writes the recording up: the live turns (or the saved tracks
// transcribed again when the live ones failed or heard nothing where the
// tracks hold speech) merged into one transcript, saved as a sealed record,
// read back, and only then the sound deleted. A write-up that fails keeps
// the folder; at the next start each such recording is tried again, at most
// three times in all.
//
// Everything here runs on the main thread: the capture threads only copy
// samples and post; the live loop publishes through queued calls that check
// the recorder is alive and the loop still its current one. Pages observe
// the recorder; a recorder without equipment (the pages' tests, the
// gallery) can only be told its state.

#include "foundation/Timestamp.h"
#include "meetings/LiveTrack.h"
#include "meetings/MeetingFiles.h"
#include "meetings/SavedTrack.h"
#include "model/records/MeetingRecord.h"
#include "state/SettingsRecords.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
class Clock;
} // namespace brx

namespace brx::meetings {

// One open capture of a recording: stopping it ends its samples.
class AudioSide {
public:
    virtual ~AudioSide() = default;
    // Nothing reaches the samples closure after this returns. Again: nothing.
    virtual void stop() = 0;
};
// Takes one buffer of 16 kHz mono samples; on the capture's own thread.
using SideSamples = std::function<void(std::span<const float> samples)>;

// What a real recording runs on, filled at composition.
struct RecorderEquipment {
    std::shared_ptr<MeetingFiles> files;
    Clock* clock = nullptr;
    // The speech model is installed.
    std::function<bool()> modelIsPresent;
    // There is a microphone to record from.
    std::function<bool()> microphoneAllowed;
    // The call's side; the error says what failed. It may wait for the
    // sound server: called on a worker.
    std::function<std::expected<std::unique_ptr<AudioSide>, QString>(SideSamples)> openCall;
    // The default input, returned at once and opened in the background:
    // `opened` is told from the event loop whether it opened, and not at all
    // once the side was stopped.
    std::function<std::unique_ptr<AudioSide>(SideSamples, std::function<void(bool)> opened)> openMicrophone;
    // Calls the closure on the main thread whenever the audio inputs
    // change; the returned closure ends the watch.
    std::function<std::function<void()>(std::function<void()>)> watchInputs;
    SpeechTranscriber transcribe;
    DictationBusy dictationBusy;
    // The user's learned words, read on the main thread.
    std::function<std::vector<DictationWord>()> dictationWords;
    // `text` with the learned words applied; pure, any thread.
    std::function<QString(const std::vector<DictationWord>&, const QString&)> applyWords;
    // The engine held warm for meetings (or let go).
    std::function<void(bool)> holdEngine;
    // Our own interface sounds muted while recording (or heard again).
    std::function<void(bool)> muteOwnSounds;
};

// The turns' texts with the learned words applied.
MeetingTurns applyingWords(const std::vector<DictationWord>& words, MeetingTurns turns,
                           const std::function<QString(const std::vector<DictationWord>&, const QString&)>& apply);

class MeetingRecorder : public QObject {
    Q_OBJECT
  public:
    static constexpr double kLimit = 10800;
    static constexpr double kCallSilence = 45;
    static constexpr double kSettling = 3;
    static constexpr double kReadyFor = 10;
    static constexpr int kMostAttempts = 3;

    struct State {
        enum class Case { idle, starting, recording, writing, ready };
        Case which = Case::idle;
        QString title = {};
        Timestamp since = {};
        QString id = {};
        double done = 0;
        bool saved = false;
        friend bool operator==(const State&, const State&) = default;
    };
    // Why notes did not start, in the order they are checked.
    enum class StartProblem { noModel, noMicrophone, couldNotStart, busy };

    struct LiveResult {
        MeetingTurns you;
        MeetingTurns them;
        bool failed = false;
    };

    // The recorder of the process.
    static MeetingRecorder& shared();
    explicit MeetingRecorder(QObject* parent = nullptr);
    ~MeetingRecorder() override;

    // Gives the recorder what it records with; from then on notes can be
    // taken.
    void equip(RecorderEquipment equipment);

    const State& state() const { return state_; }
    // Sets the state as it stands (views shown without recording).
    void setState(State state);
    // Whether notes can be taken at all: the recorder is equipped (or a
    // capture is set).
    bool canCapture() const { return bool(capture) || equipped_; }
    // The last record written up (for tests: the meetings page hears its
    // change).
    const std::optional<QString>& lastFinishedID() const { return lastFinishedID_; }
    void setLastFinishedID(std::optional<QString> id);

    bool lostMicrophone() const { return lostMicrophone_; }
    bool notSaving() const { return notSaving_; }
    bool callLooksOver() const { return callLooksOver_; }
    void setCallLooksOver(bool over);
    bool callIsSilent() const { return callIsSilent_; }
    const MeetingTurns& liveTurns() const { return liveTurns_; }
    // Sets the live transcript as it stands (for tests and the gallery: views
    // shown without recording).
    void setLiveTurns(MeetingTurns turns);
    // Sets what is heard and what the write-up has produced as they stand
    // (for tests and the gallery: views shown without recording).
    void setHeard(double level, bool callIsSilent);
    void setNotesBeingWritten(QString notes);
    double level() const { return level_; }
    const QString& notes() const { return notes_; }
    void setNotes(QString notes);
    const QString& notesBeingWritten() const { return notesBeingWritten_; }

    // Starts taking notes of `title` with `people` from `at`: none when it
    // is under way, or the first problem met at once. The state is
    // "starting" while the two sides open; `began` runs once recording
    // began, or `failed` with couldNotStart when a side did not open (the
    // state then goes back to what it was).
    std::optional<StartProblem> start(const QString& title, const MeetingPeople& people, Timestamp at,
                                      std::function<void()> began = {}, std::optional<bool> confirmedByMe = {},
                                      std::function<void(StartProblem)> failed = {});
    // Ends the recording at `at` and writes it up; nothing unless recording.
    void stop(Timestamp at);
    // A shown "ready" goes back to idle.
    void dismissReady();
    // At start-up, with meeting notes on: the recordings left behind are
    // written up, one after another; once per run and only while idle.
    // Those whose record waits for the local data key are written up once
    // the key comes (while idle then; else at the next start).
    void writeUpLeftBehind();
    // With meeting notes off: every recording left behind is removed; only
    // while idle. One whose record waits for the local data key is removed
    // once the key comes, unless a write-up was asked for since.
    void discardLeftBehind();

    // Told each written-up record (taking notes); awaited before "ready".
    std::function<QCoro::Task<>(MeetingRecord)> onFinished;
    // Told a write-up that failed: the title, and whether the recording was
    // given up (its folder removed) after its last try.
    std::function<void(const QString& title, bool gaveUp)> onFailed;

    // A capture of views' tests: told the title, people and moment, it
    // calls `done` with whether the recording began. It takes the place of
    // the equipment's.
    std::function<void(const QString& title, const MeetingPeople& people, Timestamp at,
                       std::function<void(bool)> done)>
        capture;

    struct Recording;

  signals:
    void stateChanged();
    void lastFinishedIDChanged();
    // Any of the other observed fields.
    void changed();

  private:
    std::optional<StartProblem> record(const QString& title, const MeetingPeople& people, Timestamp at,
                                       std::optional<bool> confirmedByMe, std::function<void()> began,
                                       std::function<void(StartProblem)> failed);
    // The call's side on a worker, then the microphone in the background;
    // recording begins once both opened.
    QCoro::Task<> openSides(std::shared_ptr<Recording> rec, std::function<void()> began,
                            std::function<void(StartProblem)> failed);
    void beginRecording(const std::shared_ptr<Recording>& rec, const std::function<void()>& began);
    // A side that did not open: everything undone, the folder removed.
    void notStarted(const std::shared_ptr<Recording>& rec, const std::function<void(StartProblem)>& failed);
    void backFromStarting(const std::function<void(StartProblem)>& failed);
    // Nothing more from the sides, the tracks closed.
    static void closeSides(Recording& rec);
    void raiseLevel(double x);
    // The microphone's samples: onto the "you" track and the live track,
    // and the meter raised from the main thread.
    static SideSamples microphoneSamples(Recording* raw);
    void heardCall();
    void checkCallSilence(Timestamp since);
    void switchMicrophone();
    void publishLive(const std::shared_ptr<Recording>& recording, MeetingTurns turns);
    // The live loop of a recording, on its own thread, until its end.
    static LiveResult runLiveLoop(const std::shared_ptr<Recording>& rec, Clock& clock, Timestamp since,
                                  const TranscribeSamples& transcribe, const DictationBusy& busy,
                                  const RecorderEquipment& kit);
    void setNotSaving();
    QCoro::Task<> writeUp(UnfinishedRecording u, std::optional<Timestamp> end,
                          std::shared_ptr<Recording> live);
    // `only`: the recordings to write up (none: every one left behind).
    QCoro::Task<> writeUpEach(std::optional<QStringList> only = std::nullopt);
    // Once the local data key comes, does for `waiting` (whose records
    // waited for it) what was last asked of the recordings left behind.
    void followKeyFor(const QStringList& waiting);
    QCoro::Task<std::expected<MeetingTurns, SpeechFailure>> transcribeTracks(UnfinishedRecording u);
    void setProgress(const QString& id, double done);
    bool writingOf(const QString& id) const { return state_.which == State::Case::writing && state_.id == id; }
    void finishWriteUp(const UnfinishedRecording& u, std::optional<QString> saved);
    template <class T> void assign(T& field, T value) {
        if (field == value)
            return;
        field = std::move(value);
        emit changed();
    }

    State state_;
    std::optional<QString> lastFinishedID_;
    bool lostMicrophone_ = false;
    bool notSaving_ = false;
    bool callLooksOver_ = false;
    bool callIsSilent_ = false;
    std::optional<Timestamp> lastHeardCall_;
    MeetingTurns liveTurns_;
    double level_ = 0;
    QString notes_;
    QString notesBeingWritten_;

    bool equipped_ = false;
    RecorderEquipment equipment_;
    std::shared_ptr<Recording> current_;
    // The recording whose sides open, and the state a failed start goes
    // back to.
    std::shared_ptr<Recording> starting_;
    State startingFrom_;
    QPointer<QObject> limit_;    // alive while the three-hour stop waits
    QPointer<QObject> readyFor_; // alive while "ready" waits to go
    bool triedLeftBehind_ = false;
    enum class LeftBehind { none, writeUp, discard };
    LeftBehind leftBehindAsked_ = LeftBehind::none;
    QStringList waitingForKey_;
    QMetaObject::Connection keyFollow_;
    bool isQuitting_ = false;
};

} // namespace brx::meetings
