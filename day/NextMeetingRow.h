#pragma once

// The row of the next meeting: its start time and, within the hour, how soon
// it starts; its title; up to two open items with its attendees, reminders
// first; and "Join" for its call. While the row is on screen a small piece of
// work reads the meeting's notes and looks up the last mail with its people,
// so that the meeting's brief has them ready. QML: NextMeetingRow (day/qml)
// with a NextMeetingRowView and, inside it, a MeetingRowWork.

#include "foundation/Clock.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/Meeting.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The line under the start time for S seconds to the start (rounded up):
// "in N min" from 1 to 3599 (N = 1 under a minute, else whole minutes),
// "now" from 0 down to -59, "on now" below; empty from an hour away.
QString startSubline(int secondsToStart);

// One item line: "Bring up with Ana: …", "Waiting on Ana: …" (both in the
// sea's colour) or "You owe Ana: …" (coral).
struct MeetingItemLine {
    QString id;
    QString text;
    bool sea = false;
    friend bool operator==(const MeetingItemLine&, const MeetingItemLine&) = default;
};
// The first two of `items` with the reminders moved ahead (each group in
// its order).
std::vector<MeetingItemLine> meetingItemLines(std::vector<Loop> items);

// The link "Join" opens: a web link (http or https with a host); none for any
// other link, which hides the button.
std::optional<Url> nextMeetingJoinLink(const Meeting& meeting);

// What the row shows of `meeting` at the model's present moment.
struct NextMeetingRowState {
    QString startText;
    QString subline;
    QString title;
    std::vector<MeetingItemLine> lines;
    bool join = false;
    bool prep = false;
    QString spoken;
    friend bool operator==(const NextMeetingRowState&, const NextMeetingRowState&) = default;
};
NextMeetingRowState nextMeetingRow(const AppModel& model, const Meeting& meeting);

// The meeting prep, which lives above this area: whether a meeting's prep
// controls show (prep is offered for it, or one runs in an agent), and the
// object that holds them for a row (it has a `controls` property, none
// while they do not show). The composition root sets both; unset, the row
// offers none.
struct MeetingRowPrep {
    std::function<bool(const AppModel&, const Meeting&)> shows;
    std::function<QObject*(AppModel&, const Meeting&, QObject* parent)> make;
};
MeetingRowPrep& meetingRowPrep();

// Whether the meeting-prep buttons show for the meeting.
bool showsMeetingPrep(const AppModel& model, const Meeting& meeting);

// The reads made while a row shows `meeting`: its notes under the key
// "meeting:" and its id, then the last mail with its attendees; they stop at
// the next step once `cancel` is cancelled.
QCoro::Task<> meetingRowReads(AppModel& model, Meeting meeting, CancelToken cancel);
// A view of a meeting that the calendar changed (moved, renamed, someone
// answered): its reads ask by the meeting's title and people, so only when
// those moved do the earlier reads end and new ones start, under `reads`.
void readMeetingAgain(AppModel& model, const Meeting& before, const Meeting& after, CancelToken& reads);


// What the glass day card shows in the row's place (day/GlassDayCard.h):
// under the title one time line, which opens the first item with the
// meeting's people when there is one; the Join pill soft until the meeting
// is two minutes away; the row on the card's own glass, inset as the card's
// rows are.
struct DayCardRow {
    QString startHelp; // the start in the short time style, as the start's tooltip
    QString timeLine;
    std::optional<QString> itemId;
    QString itemHelp;
    bool joinSoft = false;
    double inset = 12;
    double bottom = 10;
    friend bool operator==(const DayCardRow&, const DayCardRow&) = default;
};

} // namespace brx::day

namespace brx {

// The row for QML: made by its host with the meeting, following the model's
// clock and items. The day card gives it its own form (setDayCardRow).
class NextMeetingRowView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the view that places the row")

    Q_PROPERTY(QString meetingId READ meetingId NOTIFY meetingChanged)
    Q_PROPERTY(QString startText READ startText NOTIFY changed)
    Q_PROPERTY(QString subline READ subline NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The tooltips of the start and of the title; empty for none.
    Q_PROPERTY(QString startHelp READ startHelp NOTIFY changed)
    Q_PROPERTY(QString titleHelp READ titleHelp NOTIFY changed)
    // Each {id, text, tone, help}: tone "sea", "coral" or "soft"; an empty
    // id opens nothing.
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
    Q_PROPERTY(bool join READ join NOTIFY changed)
    Q_PROPERTY(bool joinSoft READ joinSoft NOTIFY changed)
    Q_PROPERTY(bool prep READ prep NOTIFY changed)
    // What holds the prep controls under the lines (its `controls`), made
    // anew for another meeting; none when the prep is not wired.
    Q_PROPERTY(QObject* prepControls READ prepControls NOTIFY meetingChanged)
    Q_PROPERTY(QString spoken READ spoken NOTIFY changed)
    Q_PROPERTY(QString joinTitle READ joinTitle CONSTANT)
    Q_PROPERTY(QString joinHelp READ joinHelp CONSTANT)
    // The row's numbers, its fonts' steps and its choices (a surface of its
    // own, the time's alignment, the start's and the lines' tone, whether
    // the lines wrap); those of the day card's form while it has one.
    Q_PROPERTY(QVariantMap layout READ layout NOTIFY changed)

  public:
    NextMeetingRowView(AppModel& model, Meeting meeting, QObject* parent = nullptr);

    AppModel& model() const { return model_; }
    const Meeting& meeting() const { return meeting_; }
    // Shows another meeting (or the same one anew); a new id restarts the
    // row's reads.
    void setMeeting(Meeting meeting);

    QString meetingId() const { return meeting_.id; }
    QString startText() const { return state_.startText; }
    // How soon it starts; the day card says it in its time line instead.
    QString subline() const { return card_ ? QString() : state_.subline; }
    QString title() const { return state_.title; }
    QString startHelp() const { return card_ ? card_->startHelp : QString(); }
    QString titleHelp() const { return card_ ? state_.title : QString(); }
    QVariantList lines() const;
    bool join() const { return state_.join; }
    bool joinSoft() const { return card_ && card_->joinSoft; }
    bool prep() const { return state_.prep; }
    QObject* prepControls() const { return prepControls_; }
    QString spoken() const { return state_.spoken; }
    static QString joinTitle() { return QStringLiteral("Join"); }
    static QString joinHelp() { return QStringLiteral("Open the meeting's video call"); }
    static QString itemHelp() { return QStringLiteral("Open it in the list"); }
    QVariantMap layout() const;

    // The day card's form of the row; none gives back the row's own.
    void setDayCardRow(std::optional<day::DayCardRow> row);

    // Opens the call through the link opener; nothing without a web link.
    Q_INVOKABLE void openJoin();
    // Focuses the item in the list.
    Q_INVOKABLE void focusItem(const QString& id);

  signals:
    void changed();
    void meetingChanged();

  private:
    void refresh();
    AppModel& model_;
    Meeting meeting_;
    day::NextMeetingRowState state_;
    std::optional<day::DayCardRow> card_;
    QObject* prepControls_ = nullptr;
};

// The row's reads while it is on screen: started when the row's view is
// complete, again when its meeting's id changes, and cancelled when this
// object goes (with the row).
//   MeetingRowWork { row: root.view }
class MeetingRowWork : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(brx::NextMeetingRowView* row READ row WRITE setRow NOTIFY rowChanged)

  public:
    using Reads = std::function<QCoro::Task<>(AppModel&, Meeting, CancelToken)>;
    // The reads each row starts (day::meetingRowReads unless a test sets
    // others).
    static Reads& reads();

    explicit MeetingRowWork(QObject* parent = nullptr);
    ~MeetingRowWork() override;

    NextMeetingRowView* row() const { return row_.data(); }
    void setRow(NextMeetingRowView* row);

    void classBegin() override {}
    void componentComplete() override;

  signals:
    void rowChanged();

  private:
    void restart();
    QPointer<NextMeetingRowView> row_;
    bool complete_ = false;
    std::optional<QString> running_;
    CancelToken cancel_;
};

} // namespace brx
