#pragma once

// The card of the meeting of the moment: a countdown, the first attendees,
// the title with its call and times, a note when it moved, the last mail
// with its outside people and the files shared with them, what the meeting
// notes hold, the open items with its people, and buttons to join its call
// and to open it in the calendar, then the meeting's prep controls while
// prep is offered for it or runs.

#include "foundation/Clock.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/Meeting.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimeZone>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brx {
class AppModel;
class MeetingNotesQuote;
class MeetingPrepControls;
Q_MOC_INCLUDE("people/PrepMeetingControls.h")
Q_MOC_INCLUDE("ui/MessageQuote.h")

namespace list {

// The countdown's two lines for the whole seconds to the start, s: the
// phase word ("Starts in", "Starting", "Started") and the time ("5 min",
// "45 sec", "Now", "2 min ago").
struct CountdownWords {
    QString phase;
    QString time;
    bool operator==(const CountdownWords&) const = default;
};
CountdownWords meetingCardCountdown(qint64 seconds);

// The items in the same order but every reminder before every other item.
std::vector<Loop> remindersFirst(std::vector<Loop> items);

// The card's line under the title: the call service (when there is one)
// and "<start> to <end>", times alone, joined by " · ".
QString meetingCardMetaLine(const Meeting& meeting, const QLocale& locale, const QTimeZone& zone);

// One item row of the card: its symbol, whether the symbol is drawn in the
// sea colour (else dusk), the caption ("You owe Dana") and the title.
struct MeetingCardRow {
    QString id;
    QString symbol;
    bool sea = false;
    QString caption;
    QString title;
};
MeetingCardRow meetingCardRow(const Loop& item);

// The mail lines of the card: the last-mail line of each outside attendee
// who is not already the person of one of `related` and whose look-up gave
// a line, in order.
QStringList meetingCardMailLines(const AppModel& model, const Meeting& meeting, const std::vector<Loop>& related);

} // namespace list

// What the card's view draws for one meeting. Everything but the countdown
// is kept and made again only when the items, the looks-ups, the notes or
// the moves change; a tick of the clock redraws the countdown alone.
class MeetingCardView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the view that shows the meeting")
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(double start READ start NOTIFY changed)
    // The model's time; within two minutes of the start the view's own
    // countdown ticks every second between changes of it.
    Q_PROPERTY(double now READ now NOTIFY nowChanged)
    Q_PROPERTY(QString metaLine READ metaLine NOTIFY changed)
    Q_PROPERTY(QString movedLine READ movedLine NOTIFY changed)
    Q_PROPERTY(QStringList avatars READ avatars NOTIFY changed)
    Q_PROPERTY(QStringList mailLines READ mailLines NOTIFY changed)
    // One map per file: text ("name · kind"); the view calls openFile(i).
    Q_PROPERTY(QVariantList files READ files NOTIFY changed)
    Q_PROPERTY(bool hasNotes READ hasNotes NOTIFY changed)
    Q_PROPERTY(brx::MeetingNotesQuote* notes READ notes CONSTANT)
    // One map per item row: symbol, sea, caption, title.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool hasJoin READ hasJoin NOTIFY changed)
    Q_PROPERTY(bool hasCalendar READ hasCalendar NOTIFY changed)
    Q_PROPERTY(QString joinTitle READ joinTitle CONSTANT)
    Q_PROPERTY(QString joinHelp READ joinHelp CONSTANT)
    Q_PROPERTY(QString calendarTitle READ calendarTitle CONSTANT)
    Q_PROPERTY(QString calendarHelp READ calendarHelp CONSTANT)
    Q_PROPERTY(QString fileHelp READ fileHelp CONSTANT)
    // The prep controls after the buttons (none while not shown).
    Q_PROPERTY(brx::MeetingPrepControls* prep READ prep CONSTANT)

  public:
    MeetingCardView(AppModel& model, Meeting meeting, QObject* parent = nullptr,
                    const QLocale& locale = QLocale(), const QTimeZone& zone = QTimeZone::systemTimeZone());
    ~MeetingCardView() override { reads_.cancel(); }

    const Meeting& meeting() const { return meeting_; }
    // The same meeting as the calendar now has it (moved, renamed, a link
    // added): the card follows it.
    void setMeeting(const Meeting& meeting);
    QString title() const { return meeting_.title; }
    double start() const { return meeting_.start.seconds; }
    double now() const;
    QString metaLine() const { return metaLine_; }
    QString movedLine() const { return movedLine_; }
    QStringList avatars() const { return avatars_; }
    QStringList mailLines() const { return mailLines_; }
    QVariantList files() const { return files_; }
    bool hasNotes() const { return hasNotes_; }
    MeetingNotesQuote* notes() const { return notes_; }
    QVariantList rows() const { return rows_; }
    bool hasJoin() const { return meeting_.joinURL.has_value(); }
    bool hasCalendar() const { return meeting_.htmlLink.has_value(); }
    QString joinTitle() const { return QStringLiteral("Join"); }
    QString joinHelp() const { return QStringLiteral("Open the meeting's video call"); }
    QString calendarTitle() const { return QStringLiteral("Open in Calendar"); }
    QString calendarHelp() const { return QStringLiteral("See the event in Google Calendar"); }
    QString fileHelp() const { return QStringLiteral("Open it in Google Drive"); }
    MeetingPrepControls* prep() const { return prep_; }

    // The countdown's lines and the card's spoken label for the whole
    // seconds left (the view's countdown gives them).
    Q_INVOKABLE QString phaseFor(int seconds) const;
    Q_INVOKABLE QString timeFor(int seconds) const;
    Q_INVOKABLE QString labelFor(int seconds) const;

    Q_INVOKABLE void join();
    Q_INVOKABLE void openCalendar();
    Q_INVOKABLE void openFile(int index);

  signals:
    void changed();
    void nowChanged();

  private:
    void refresh();
    void startReads();

    AppModel& model_;
    Meeting meeting_;
    CancelToken reads_;
    QLocale locale_;
    QTimeZone zone_;
    MeetingNotesQuote* notes_;
    MeetingPrepControls* prep_;
    QString metaLine_;
    QString movedLine_;
    QStringList avatars_;
    QStringList mailLines_;
    std::vector<Url> fileLinks_;
    QVariantList files_;
    bool hasNotes_ = false;
    QVariantList rows_;
};

} // namespace brx
