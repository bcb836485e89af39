#pragma once

// The rows of the Meeting notes page: a coming-up meeting (ComingUpRow.qml)
// with its time, faces, countdown, waiting line and the one action that
// fits the moment, and the plain meeting line (MeetingListRow.qml). Also
// taking notes as far as these pages start it.

#include "foundation/Observation.h"
#include "foundation/SoonOnce.h"
#include "foundation/Timestamp.h"
#include "meetings/MeetingRecorder.h"
#include "model/records/MeetingRecord.h"
#include "model/Loop.h"
#include "model/records/Meeting.h"
#include "model/records/DriveFile.h"
#include "capture/WhereYouAre.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

class Dictation;

// The recorder the pages follow and drive.
using meetings::MeetingRecorder;

// Notes can be started: the notes preview and its setting are on, the
// recorder can capture, and it is idle, ready, or writing up what it saved
// already.
bool canStartTakingNotes(const AppModel& model, const MeetingRecorder& recorder);
// Starts the recorder for the meeting ("Call" without one) with its
// attendees, from now; "notes_started" once it began. A start refused for
// want of the speech model or the microphone first asks `dictation` to
// prepare, then posts its notice; so does one that fails while the sides
// open.
bool startTakingNotes(AppModel& model, MeetingRecorder& recorder, const std::optional<Meeting>& meeting,
                      Dictation& dictation);
// The meeting that notes started now would be for: the first of `meetings`
// with someone invited that starts within five minutes of `now` or runs.
std::optional<Meeting> meetingForNotes(const std::vector<Meeting>& meetings, Timestamp now);
// The help of a "Start notes" control: whose notes they would be.
QString notesForMeetingHelp(const std::optional<Meeting>& meeting);
// Turns meeting notes on through the settings (saved a moment later), asks
// `dictation` to prepare (the speech model fetched when a microphone is
// there) and tells the usage record "product_turned_on" for "meetings".
void turnOnMeetingNotes(AppModel& model, Dictation& dictation);

// The call link a row may open: an http or https link with a host. Any
// other link of an invitation counts as none.
std::optional<QUrl> joinLink(const Meeting& meeting);

// What a coming-up row offers.
struct ComingUpAction {
    enum class Case { takingNotes, joinAndNotes, startNotes, join, none };
    Case which = Case::none;
    Timestamp since = {};
    friend bool operator==(const ComingUpAction&, const ComingUpAction&) = default;
};
// Within five minutes of the start and until the end: the running notes of
// a recording of that title, else join and notes, notes alone, join alone,
// or nothing, as the link and the notes allow.
ComingUpAction comingUpAction(const Meeting& meeting, Timestamp now, const MeetingRecorder::State& recorder,
                              bool canStartNotes);
bool meetingIsLive(const Meeting& meeting, Timestamp now);
// "45m": whole minutes, at least 1.
QString meetingLengthText(const Meeting& meeting);
// The first row's countdown while the start is under an hour away: "in 5
// min", "at 3:00 PM" at exactly an hour; none otherwise.
std::optional<QString> comingUpCountdown(const Meeting& meeting, Timestamp now);

// The taking-notes timer counting up: "12:34", "1:02:03" past an hour.
QString notesTimerText(double seconds);

// A brief's entry for one person in a meeting: their name as the row shows
// it, their open items (label and card, at most three) and a line on the
// last e-mail with them.
struct BriefEntry {
    QString name;
    using Item = MeetingBrief::Item;
    std::vector<Item> items;
    std::optional<QString> lastBetween = {};
    // The name its lines call them by: a company's name as it stands, a
    // person's first name (else their address); `name` when not given.
    QString spoken = {};
    QString spokenName() const { return spoken.isEmpty() ? name : spoken; }
};
struct WaitingLine {
    QString text;
    // Someone in the meeting waits on the user (else the user waits on them).
    bool theirs = false;
    friend bool operator==(const WaitingLine&, const WaitingLine&) = default;
};
// The first item not "Waiting on them" gives `lineFor(loop, name)`; when all
// are, "Waiting on <name>: <title>" of the first, each with the entry's
// spoken name. None without items.
std::optional<WaitingLine> waitingLine(const std::vector<BriefEntry>& brief,
                                       const std::function<QString(const Loop&, const QString&)>& lineFor);
// The lines of notes as a brief shows them: without citations, each line
// trimmed, blank ones left out.
QStringList notesLines(const QString& text);
// What there is to know before a meeting: the people with something open
// or a last e-mail (at most three, most open first), the lines of what the
// meeting-notes service said of the meeting last time, and the Drive files
// shared with its outside attendees.
struct BriefOfMeeting {
    std::vector<BriefEntry> people;
    QStringList notes;
    std::vector<DriveFile> files;
};
// The brief of a meeting as the Meeting notes page reads it (the one brief
// builder, capture/MeetingBrief.h, with the last e-mail line and every line
// of the notes), with the shared files; none when it would show nothing.
// The user and the meeting's rooms have nothing open and no e-mail look, so
// they have no entry. Reads the loops, the meetings and the
// look-up tables only, never the time, so a kept brief stays right until
// one of them changes (except the "today" of a last e-mail line, which
// the caller renews when the day turns).
std::optional<BriefOfMeeting> meetingBrief(const AppModel& model, const Meeting& meeting);

// The faces of a row: the first two attendees (name, else address) with
// their photos, a "+N" for the others, and one label naming everyone.
struct MeetingFaces {
    struct Face {
        QString name;
        QString photo;
    };
    std::vector<Face> shown;
    QString more;
    QString label;
};
MeetingFaces meetingFaces(const AppModel& model, const Meeting& meeting);

// The numbers and colours of both rows, in points.
class MeetingRowLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double sideInset READ sideInset CONSTANT)
    Q_PROPERTY(double fullInset READ fullInset CONSTANT)
    Q_PROPERTY(double compactInset READ compactInset CONSTANT)
    Q_PROPERTY(double listSideInset READ listSideInset CONSTANT)
    Q_PROPERTY(double radius READ radius CONSTANT)
    Q_PROPERTY(double compactSpacing READ compactSpacing CONSTANT)
    Q_PROPERTY(double fullSpacing READ fullSpacing CONSTANT)
    Q_PROPERTY(double lineSpacing READ lineSpacing CONSTANT)
    Q_PROPERTY(double timeColumn READ timeColumn CONSTANT)
    Q_PROPERTY(double titleSize READ titleSize CONSTANT)
    Q_PROPERTY(double smallSize READ smallSize CONSTANT)
    Q_PROPERTY(double pillSize READ pillSize CONSTANT)
    Q_PROPERTY(double moreSize READ moreSize CONSTANT)
    Q_PROPERTY(double fullFace READ fullFace CONSTANT)
    Q_PROPERTY(double compactFace READ compactFace CONSTANT)
    Q_PROPERTY(double faceOverlap READ faceOverlap CONSTANT)
    Q_PROPERTY(double dotSize READ dotSize CONSTANT)
    Q_PROPERTY(double moreWashOpacity READ moreWashOpacity CONSTANT)
    Q_PROPERTY(double selectedOpacity READ selectedOpacity CONSTANT)
    Q_PROPERTY(QColor recordingRed READ recordingRed CONSTANT)
    Q_PROPERTY(QString takingNotesWords READ takingNotesWords CONSTANT)
    Q_PROPERTY(QString joinAndNotesWords READ joinAndNotesWords CONSTANT)
    Q_PROPERTY(QString startNotesWords READ startNotesWords CONSTANT)
    Q_PROPERTY(QString joinWords READ joinWords CONSTANT)
    Q_PROPERTY(QString alreadyOnCallHelp READ alreadyOnCallHelp CONSTANT)
    Q_PROPERTY(QString recordingLabel READ recordingLabel CONSTANT)

  public:
    using QObject::QObject;
    static double sideInset() { return 8; }
    static double fullInset() { return 8; }
    static double compactInset() { return 6; }
    static double listSideInset() { return 10; }
    static double radius() { return 10; }
    static double compactSpacing() { return 10; }
    static double fullSpacing() { return 5; }
    static double lineSpacing() { return 6; }
    static double timeColumn() { return 56; }
    static double titleSize() { return 14.5; }
    static double smallSize() { return 12; }
    static double pillSize() { return 11.5; }
    static double moreSize() { return 11; }
    static double fullFace() { return 20; }
    static double compactFace() { return 18; }
    static double faceOverlap() { return -0.22; }
    static double dotSize() { return 7; }
    static double moreWashOpacity() { return 0.14; }
    static double selectedOpacity() { return 0.12; }
    static QColor recordingRed() { return QColor::fromRgbF(0.90f, 0.28f, 0.30f); }
    static QString takingNotesWords() { return QStringLiteral("Taking notes ·"); }
    static QString joinAndNotesWords() { return QStringLiteral("Join & start notes"); }
    static QString startNotesWords() { return QStringLiteral("Start notes"); }
    static QString joinWords() { return QStringLiteral("Join"); }
    static QString alreadyOnCallHelp() { return QStringLiteral("Already on the call: notes for this meeting"); }
    static QString recordingLabel() { return QStringLiteral("Taking notes"); }
};

// One coming-up row as drawn.
class ComingUpRowView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Meetings page")
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool next READ next CONSTANT)
    Q_PROPERTY(bool full READ full CONSTANT)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY changed)
    Q_PROPERTY(bool live READ live NOTIFY changed)
    Q_PROPERTY(QString startText READ startText NOTIFY changed)
    // Full layout: "9:00 AM · 45m", or while live "Now" and "to 9:45 AM".
    Q_PROPERTY(QString timeLine READ timeLine NOTIFY changed)
    Q_PROPERTY(QString nowWord READ nowWord CONSTANT)
    Q_PROPERTY(QString countdown READ countdown NOTIFY changed)
    Q_PROPERTY(QString waiting READ waiting NOTIFY changed)
    Q_PROPERTY(bool waitingTheirs READ waitingTheirs NOTIFY changed)
    // "takingNotes", "joinAndNotes", "startNotes", "join" or "".
    Q_PROPERTY(QString action READ action NOTIFY changed)
    Q_PROPERTY(QString takingNotesText READ takingNotesText NOTIFY changed)
    Q_PROPERTY(QVariantList faces READ faces NOTIFY changed)
    Q_PROPERTY(QString moreFaces READ moreFaces NOTIFY changed)
    Q_PROPERTY(QString facesLabel READ facesLabel NOTIFY changed)
    Q_PROPERTY(QString joinProblem READ joinProblem NOTIFY changed)
    Q_PROPERTY(double fill READ fill NOTIFY changed)

  public:
    // Notes started here prepare `dictation` when refused, the process's
    // own by default.
    ComingUpRowView(AppModel& model, MeetingRecorder& recorder, Meeting meeting, bool next, bool full,
                    QObject* parent = nullptr, Dictation* dictation = nullptr);

    const Meeting& meeting() const { return meeting_; }
    QString title() const { return meeting_.title; }
    bool next() const { return next_; }
    bool full() const { return full_; }
    bool selected() const { return selected_; }
    void setSelected(bool selected);
    bool live() const;
    ComingUpAction comingUpAction() const;
    QString startText() const;
    QString timeLine() const;
    static QString nowWord() { return QStringLiteral("Now"); }
    QString countdown() const;
    QString waiting() const;
    bool waitingTheirs() const;
    QString action() const;
    QString takingNotesText() const;
    QVariantList faces() const;
    QString moreFaces() const { return faces_.more; }
    QString facesLabel() const { return faces_.label; }
    QString joinProblem() const { return joinProblem_; }
    double fill() const;

    // A click on the row.
    Q_INVOKABLE void open();
    Q_INVOKABLE void join();
    Q_INVOKABLE void joinAndStartNotes();
    Q_INVOKABLE void startNotes();
    std::function<void()> opened;
    // Opens a call link; true when the desktop took it. Tests record.
    std::function<bool(const QUrl&)> openLink;

    // The clock or the recorder moved: everything time-bound again.
    void refresh();

  signals:
    void changed();

  private:
    bool openJoinLink();

    AppModel& model_;
    MeetingRecorder& recorder_;
    Dictation* dictation_;
    Meeting meeting_;
    bool next_;
    bool full_;
    bool selected_ = false;
    MeetingFaces faces_;
    std::optional<WaitingLine> waiting_;
    QString joinProblem_;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
};

} // namespace brx::windows
