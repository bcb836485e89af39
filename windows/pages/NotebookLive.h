#pragma once

// The pane of a meeting being recorded (NotebookLiveView.qml): the title
// with "Now" and the people in the call, the notes written during it, and
// the bar with what is heard, the time elapsed, the live transcript, the
// heads-up for the call's chat and Stop.

#include "meetings/TranscriptBubbles.h"
#include "windows/pages/NotebookFrame.h"

#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace brx {
class AppModel;
namespace meetings {
class MeetingRecorder;
} // namespace meetings
} // namespace brx

namespace brx::windows {

using meetings::MeetingRecorder;

// The time a recording has run: "m:ss", and "h:mm:ss" from an hour on.
QString elapsedText(double seconds);
// The desktop's sound mixer, where the call's audio can be let in: its path
// on PATH, or empty when it is not installed.
QString callAudioMixer();

class NotebookLiveView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Meeting notes page while a meeting is recorded")
    Q_PROPERTY(brx::windows::NotebookFrame* frame READ frame CONSTANT)
    // The notes typed during the call: the recorder's own.
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY changed)
    Q_PROPERTY(QString prompt READ prompt CONSTANT)
    Q_PROPERTY(double level READ level NOTIFY changed)
    // Only the user's side is heard: the bars turn orange and the menu
    // offers the mixer.
    Q_PROPERTY(bool silent READ silent NOTIFY changed)
    Q_PROPERTY(QString hearingHelp READ hearingHelp NOTIFY changed)
    Q_PROPERTY(QString elapsed READ elapsed NOTIFY ticked)
    // 13 points, semibold, with digits of one width so the time stays still.
    Q_PROPERTY(QFont elapsedFont READ elapsedFont CONSTANT)
    Q_PROPERTY(bool showsTranscript READ showsTranscript NOTIFY changed)
    Q_PROPERTY(QString transcriptHelp READ transcriptHelp NOTIFY changed)
    Q_PROPERTY(QString transcriptLabel READ transcriptLabel CONSTANT)
    // The last turns heard, oldest first.
    Q_PROPERTY(brx::meetings::TranscriptTurnList* transcript READ transcript CONSTANT)
    Q_PROPERTY(double transcriptHeight READ transcriptHeight NOTIFY changed)
    Q_PROPERTY(QString headsUpWord READ headsUpWord NOTIFY changed)
    Q_PROPERTY(bool showsAllowAudio READ showsAllowAudio NOTIFY changed)
    Q_PROPERTY(QString allowAudioWord READ allowAudioWord CONSTANT)
    Q_PROPERTY(QString stopWord READ stopWord CONSTANT)

  public:
    // The most turns the transcript shows.
    static constexpr int kShownTurns = 60;

    // `mixer`: the sound mixer's path, empty without one (callAudioMixer by
    // default).
    NotebookLiveView(AppModel& model, MeetingRecorder& recorder, QObject* parent = nullptr,
                     std::optional<QString> mixer = std::nullopt);

    NotebookFrame* frame() const { return frame_; }
    QString notes() const;
    void setNotes(const QString& notes);
    static QString prompt() { return QStringLiteral("Write notes\u2026"); }
    double level() const;
    bool silent() const;
    QString hearingHelp() const {
        return silent() ? QStringLiteral("Only your side is being heard") : QStringLiteral("Listening");
    }
    QString elapsed() const;
    static QFont elapsedFont();
    bool showsTranscript() const { return showsTranscript_; }
    QString transcriptHelp() const {
        return showsTranscript_ ? QStringLiteral("Hide the transcript") : QStringLiteral("Show the transcript");
    }
    static QString transcriptLabel() { return QStringLiteral("Transcript"); }
    meetings::TranscriptTurnList* transcript() const { return transcript_; }
    double transcriptHeight() const { return transcript_->count() == 0 ? 60 : 260; }
    QString headsUpWord() const {
        return told_ ? QStringLiteral("Copied the heads-up") : QStringLiteral("Copy a heads-up for the chat");
    }
    static QString headsUpText() { return QStringLiteral("Heads up: I'm using Brenvix to take notes on this call."); }
    bool showsAllowAudio() const { return silent() && !mixer_.isEmpty(); }
    static QString allowAudioWord() { return QStringLiteral("Allow call audio\u2026"); }
    static QString stopWord() { return QStringLiteral("Stop"); }

    Q_INVOKABLE void toggleTranscript();
    Q_INVOKABLE void copyHeadsUp();
    // Starts the sound mixer, without a shell and with no arguments.
    Q_INVOKABLE void allowCallAudio();
    // Ends the recording now, by the model's clock.
    Q_INVOKABLE void stop();

    // Starts a program with its arguments; false when it could not start.
    // Tests replace it.
    std::function<bool(const QString& program, const QStringList& arguments)> startProgram;

  signals:
    void changed();
    void ticked();

  private:
    // The title and the meta line: "Now", and the people of the calendar
    // meeting under way when it is the one recorded.
    void frameMeeting();
    // The transcript and what is heard.
    void followRecorder();

    AppModel& model_;
    MeetingRecorder& recorder_;
    QString mixer_;
    NotebookFrame* frame_;
    meetings::TranscriptTurnList* transcript_;
    bool showsTranscript_ = false;
    bool told_ = false;
};

} // namespace brx::windows
