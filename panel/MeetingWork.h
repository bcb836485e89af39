#pragma once

// The work around one open meeting: what to clear before joining, what to
// talk about during the call and what follows after it; the stage follows
// the clock until the user picks one. The panel shows it while a meeting is
// open (`openMeetingID`); closing it is the meeting's close. Before the
// meeting, what an agent found shows; when it has found nothing yet, the
// prep card offers to have a coding agent prepare the meeting (or says
// where a prep runs).

#include "foundation/Clock.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/Meeting.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
class MeetingCardPartsView;
Q_MOC_INCLUDE("card/MeetingCardParts.h")
class MeetingNotesQuote;
class MeetingPrepControls;
Q_MOC_INCLUDE("people/PrepMeetingControls.h")
Q_MOC_INCLUDE("ui/MessageQuote.h")

namespace list {

// The parts of a meeting, in order; each named by its label.
enum class MeetingStage { before, during, after };
QString meetingStageName(MeetingStage stage);
// "Before", "During" or "After" exactly; none for anything else.
std::optional<MeetingStage> meetingStageNamed(const QString& name);
// Before the start, during until the end, after from the end on.
MeetingStage meetingTimeStage(const Meeting& meeting, Timestamp now);

// An item's title without the run of tags and reply or forward prefixes at
// its start ("[team] RE: Fwd: "), trimmed; the whole title when nothing is
// left; then re-voiced for the reader.
QString meetingCleanedTitle(const Loop& item);

// One point to talk about: the item it comes from, what to say and why.
struct TalkPoint {
    QString id;
    QString text;
    QString why;
    bool operator==(const TalkPoint&) const = default;
};
// A point per open item with the meeting's people, then per item prepared
// for it; the points the user wanted to bring up first, each group in order.
std::vector<TalkPoint> meetingTalkPoints(const std::vector<Loop>& open, const std::vector<Loop>& prepared);

// The meeting's recap card: the first recap card of the list for a meeting
// of the same title that ended less than three hours from this one's end,
// done or not.
std::optional<Loop> meetingRecapItem(const AppModel& model, const Meeting& meeting);

// The line under the title: "In 12 min", "At 3:00 PM", "Now" or "Ended";
// the times; "with" and the first three attendees' first names.
QString meetingWorkSubtitle(const Meeting& meeting, Timestamp now, const QLocale& locale, const QTimeZone& zone);

} // namespace list

// What the meeting's work view draws.
class MeetingWorkView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the panel for the open meeting")
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString backTitle READ backTitle CONSTANT)
    Q_PROPERTY(QString backHelp READ backHelp CONSTANT)
    Q_PROPERTY(bool hasJoin READ hasJoin NOTIFY changed)
    Q_PROPERTY(QString joinTitle READ joinTitle CONSTANT)
    Q_PROPERTY(QString joinHelp READ joinHelp CONSTANT)
    Q_PROPERTY(bool hasCalendar READ hasCalendar NOTIFY changed)
    Q_PROPERTY(QString calendarHelp READ calendarHelp CONSTANT)
    Q_PROPERTY(QString stagesLabel READ stagesLabel CONSTANT)
    Q_PROPERTY(QStringList stages READ stages CONSTANT)
    // The stage shown: the one picked, else the clock's.
    Q_PROPERTY(QString stage READ stage NOTIFY changed)
    // The shown stage's place in the switcher (before 0, during 1, after 2).
    Q_PROPERTY(int stageIndex READ stageIndex NOTIFY changed)
    // The switcher's sizes: height, radius, inset (of the chosen segment's
    // raised thumb in the track) and textSize.
    Q_PROPERTY(QVariantMap switcher READ switcher CONSTANT)
    // Before.
    Q_PROPERTY(QString clearTitle READ clearTitle CONSTANT)
    Q_PROPERTY(QVariantList clearRows READ clearRows NOTIFY changed)
    Q_PROPERTY(QString readyLine READ readyLine CONSTANT)
    Q_PROPERTY(QString foundTitle READ foundTitle CONSTANT)
    Q_PROPERTY(QVariantList prepRows READ prepRows NOTIFY changed)
    // The prep card, when nothing was found yet: shown while its controls
    // are (prep.controls).
    Q_PROPERTY(brx::MeetingPrepControls* prep READ prep CONSTANT)
    Q_PROPERTY(QString prepTitle READ prepTitle CONSTANT)
    Q_PROPERTY(QString prepLine READ prepLine CONSTANT)
    Q_PROPERTY(bool hasNotes READ hasNotes NOTIFY changed)
    Q_PROPERTY(QString lastTimeTitle READ lastTimeTitle CONSTANT)
    Q_PROPERTY(brx::MeetingNotesQuote* notes READ notes CONSTANT)
    // During: one map per point (id, text, why, raised).
    Q_PROPERTY(QString talkTitle READ talkTitle CONSTANT)
    Q_PROPERTY(QVariantList points READ points NOTIFY changed)
    Q_PROPERTY(QString nothingOpenLine READ nothingOpenLine CONSTANT)
    Q_PROPERTY(QString duringNote READ duringNote CONSTANT)
    // After.
    Q_PROPERTY(brx::MeetingCardPartsView* recap READ recap NOTIFY changed)
    Q_PROPERTY(bool recapOpen READ recapOpen NOTIFY changed)
    Q_PROPERTY(QString recapTitle READ recapTitle CONSTANT)
    Q_PROPERTY(QString recapHelp READ recapHelp CONSTANT)
    Q_PROPERTY(QString promisesTitle READ promisesTitle CONSTANT)
    Q_PROPERTY(QString promisesLine READ promisesLine NOTIFY changed)
    Q_PROPERTY(QString owedTitle READ owedTitle CONSTANT)
    Q_PROPERTY(QVariantList owedRows READ owedRows NOTIFY changed)

  public:
    MeetingWorkView(AppModel& model, Meeting meeting, QObject* parent = nullptr, const QLocale& locale = QLocale(),
                    const QTimeZone& zone = QTimeZone::systemTimeZone());
    ~MeetingWorkView() override;

    const Meeting& meeting() const { return meeting_; }
    // The same meeting as the calendar now has it (moved, renamed, someone
    // answered): the view follows it and keeps the stage picked and the
    // points ticked.
    void setMeeting(const Meeting& meeting);
    QString title() const { return meeting_.title; }
    QString subtitle() const;
    QString backTitle() const { return QStringLiteral("Your plan"); }
    QString backHelp() const { return QStringLiteral("Back to the game plan (Esc)"); }
    bool hasJoin() const;
    QString joinTitle() const { return QStringLiteral("Join"); }
    QString joinHelp() const { return QStringLiteral("Open the meeting's video call"); }
    bool hasCalendar() const { return meeting_.htmlLink.has_value(); }
    QString calendarHelp() const { return QStringLiteral("Open in Google Calendar"); }
    QString stagesLabel() const { return QStringLiteral("Part of the meeting"); }
    QStringList stages() const;
    QString stage() const;
    int stageIndex() const;
    static QVariantMap switcher();
    QString clearTitle() const { return QStringLiteral("Clear these before you join"); }
    QVariantList clearRows() const { return clearRows_; }
    QString readyLine() const { return QStringLiteral("You don't owe them anything. You're ready."); }
    QString foundTitle() const { return QStringLiteral("What your agent found"); }
    QVariantList prepRows() const { return prepRows_; }
    MeetingPrepControls* prep() const { return prep_; }
    QString prepTitle() const { return QStringLiteral("Prep"); }
    QString prepLine() const {
        return QStringLiteral("Have your coding agent read their account and your history with them, and suggest "
                              "what to raise. What it finds comes back here.");
    }
    bool hasNotes() const { return hasNotes_; }
    QString lastTimeTitle() const { return QStringLiteral("Last time"); }
    MeetingNotesQuote* notes() const { return notes_; }
    QString talkTitle() const { return QStringLiteral("Talk about"); }
    QVariantList points() const;
    QString nothingOpenLine() const {
        return QStringLiteral("Nothing open with them. Brenvix still listens for what anyone promises.");
    }
    QString duringNote() const {
        return QStringLiteral("Brenvix reads the meeting's notes afterwards and lists what everyone promised under After.");
    }
    MeetingCardPartsView* recap() const { return recap_; }
    bool recapOpen() const;
    QString recapTitle() const { return QStringLiteral("Read and send the recap"); }
    QString recapHelp() const { return QStringLiteral("The recap email to everyone, with who's doing what"); }
    QString promisesTitle() const { return QStringLiteral("Promises"); }
    QString promisesLine() const;
    QString owedTitle() const { return QStringLiteral("They still owe you"); }
    QVariantList owedRows() const { return owedRows_; }

    Q_INVOKABLE void back();
    Q_INVOKABLE void pickStage(const QString& name);
    Q_INVOKABLE void togglePoint(const QString& id);
    Q_INVOKABLE void join();
    Q_INVOKABLE void openCalendar();
    Q_INVOKABLE void openRecap();
    Q_INVOKABLE void openItem(const QString& id);

  signals:
    void changed();

  private:
    void refresh();
    Timestamp now() const;

    AppModel& model_;
    Meeting meeting_;
    QLocale locale_;
    QTimeZone zone_;
    CancelToken reads_;
    MeetingNotesQuote* notes_;
    MeetingPrepControls* prep_;
    std::optional<list::MeetingStage> picked_;
    TextSet raised_;
    QVariantList clearRows_;
    QVariantList prepRows_;
    QVariantList owedRows_;
    std::vector<list::TalkPoint> points_;
    bool hasNotes_ = false;
    std::optional<QString> recapId_;
    MeetingCardPartsView* recap_ = nullptr;
};

} // namespace brx
