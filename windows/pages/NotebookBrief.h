#pragma once

// The brief pane of the Meeting notes page (MeetingBriefPane.qml): a
// meeting still to come, with who is coming and what is open with each of
// them, the last e-mail with them, what was said last time, and the buttons that join the call and start notes.
// One object per meeting shown; the page makes a new one for another
// meeting, so nothing carries over.
//
// The brief is kept until the loops, the meetings or the look-up tables it
// was read from change; the passing seconds redraw only the time words.

#include "foundation/Clock.h"
#include "foundation/Kept.h"
#include "model/records/Meeting.h"
#include "windows/pages/MeetingRows.h"
#include "windows/pages/NotebookFrame.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

class Dictation;

// "in 4 min" while the start is 1 to 3,599 seconds away (seconds rounded
// up, "in 1 min" under a minute); none otherwise.
std::optional<QString> startingSoonWords(Timestamp start, Timestamp now);

// The text of a brief's item: the card's gist, else its title without reply
// and forward prefixes.
QString briefItemText(const Loop& loop);

// The buttons of the brief's bar, by the join link and whether notes can
// start: "Start notes" and "Join & start notes", "Join" alone, "Start notes"
// alone, or no bar.
enum class BriefBar { startAndJoin, join, start, none };
BriefBar briefBar(bool joinable, bool canStartNotes);

class MeetingBriefPane : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Meeting notes page for a meeting to come")
    Q_MOC_INCLUDE("windows/pages/NotebookFrame.h")
    Q_PROPERTY(QString meetingID READ meetingID CONSTANT)
    // The title and the meta line: the time line and the starting-soon words.
    Q_PROPERTY(brx::windows::NotebookFrame* frame READ frame CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The starting-soon words ("in 4 min"), or empty.
    Q_PROPERTY(QString soon READ soon NOTIFY ticked)
    // The people: each {name, lastBetween, items: [{id, label, text, line,
    // logo, logoInk}]}.
    Q_PROPERTY(QVariantList people READ people NOTIFY changed)
    Q_PROPERTY(bool showsLastTime READ showsLastTime NOTIFY changed)
    Q_PROPERTY(QString lastTimeHeading READ lastTimeHeading CONSTANT)
    Q_PROPERTY(QStringList notes READ notes NOTIFY changed)
    // The earlier recording the notes come from ("Design sync ›"), or empty
    // when they come from the meeting-notes service.
    Q_PROPERTY(QString notesFrom READ notesFrom NOTIFY changed)
    // "startAndJoin", "join", "start" or "" (no bar).
    Q_PROPERTY(QString bar READ bar NOTIFY changed)
    Q_PROPERTY(QString startNotesWord READ startNotesWord CONSTANT)
    Q_PROPERTY(QString startNotesHelp READ startNotesHelp CONSTANT)
    Q_PROPERTY(QString joinAndStartWord READ joinAndStartWord CONSTANT)
    Q_PROPERTY(QString joinWord READ joinWord CONSTANT)
    Q_PROPERTY(QString joinSymbol READ joinSymbol CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double lastTimeSpacing READ lastTimeSpacing CONSTANT)
    Q_PROPERTY(double personSpacing READ personSpacing CONSTANT)
    Q_PROPERTY(double avatarSize READ avatarSize CONSTANT)
    Q_PROPERTY(double logoSize READ logoSize CONSTANT)
    Q_PROPERTY(double itemSpacing READ itemSpacing CONSTANT)

  public:
    // Starts reading the meeting's notes and the last e-mail with its people.
    MeetingBriefPane(AppModel& model, MeetingRecorder& recorder, Meeting meeting, QObject* parent = nullptr,
                      Dictation* dictation = nullptr);
    // The same meeting as the calendar now has it (moved, renamed, a join
    // link added): the page follows it.
    void setMeeting(const Meeting& meeting);
    ~MeetingBriefPane() override;

    const Meeting& meeting() const { return meeting_; }
    const QString& meetingID() const { return meeting_.id; }
    const QString& title() const { return meeting_.title; }
    QString soon() const;
    NotebookFrame* frame() const { return frame_; }
    // The meta line: the time line, then the starting-soon words.
    std::optional<QString> meta() const;
    // The brief as kept; none when there is nothing to brief.
    const std::optional<BriefOfMeeting>& brief();
    QVariantList people();
    bool showsLastTime();
    static QString lastTimeHeading() { return QStringLiteral("Last time"); }
    QStringList notes();
    QString notesFrom();
    // The last recording of this meeting before it, read whole: its notes
    // are what was said last time when the service has none.
    void takeEarlier(const MeetingRecord& record);
    QString bar() const;
    static QString startNotesWord() { return QStringLiteral("Start notes"); }
    static QString startNotesHelp() { return QStringLiteral("Already on the call: notes for this meeting"); }
    static QString joinAndStartWord() { return QStringLiteral("Join & start notes"); }
    static QString joinWord() { return QStringLiteral("Join"); }
    static QString joinSymbol() { return QStringLiteral("video"); }
    static double spacing() { return 28; }
    static double lastTimeSpacing() { return 4; }
    static double personSpacing() { return 12; }
    static double avatarSize() { return 28; }
    static double logoSize() { return 12; }
    static double itemSpacing() { return 8; }
    // An item's line as one run of styled text: its label (when it has
    // one) in `labelInk`, two spaces, then the words; both escaped.
    Q_INVOKABLE static QString itemRun(const QString& label, const QString& text, const QColor& labelInk);

    Q_INVOKABLE void startNotes();
    Q_INVOKABLE void joinAndStartNotes();
    Q_INVOKABLE void join();
    Q_INVOKABLE void showItem(const QString& loopID);
    Q_INVOKABLE void openEarlier();

    // Hands links to the desktop (the link opener by default).
    std::function<bool(const QUrl&)> openLink;
    // Opens a stored record on the page.
    std::function<void(const QString& recordID)> openRecord;

  signals:
    void changed();
    void ticked();

  private:
    void showTime();

    AppModel& model_;
    MeetingRecorder& recorder_;
    Dictation& dictation_;
    Meeting meeting_;
    NotebookFrame* frame_;
    Kept<std::optional<BriefOfMeeting>> kept_;
    struct Earlier {
        QString id;
        QString title;
        QStringList lines;
    };
    std::optional<Earlier> earlier_;
    // The earlier recording, when the notes shown are its own.
    const Earlier* notesOfEarlier();
    CancelToken reads_;
};

} // namespace brx::windows
