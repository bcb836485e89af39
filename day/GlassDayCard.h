#pragma once

// The card at the top of the glass Today page: the meeting that matters now
// (its time, title, what its people are owed, Join), how far the working day
// has gone and what is left of it, a fold that opens the rest of the day,
// the work that won't fit near the day's end, and the button that starts or
// ends wind-down. The state is a plain value worked out afresh from the app
// model; GlassDayCardView hands it to QML (GlassDayCard in day/qml). The
// pinned meeting's reads run in the next-meeting row's work (MeetingRowWork),
// keyed by the meeting's id, so the ticking clock never starts them again.

#include "day/NextMeetingRow.h"
#include "foundation/SoonOnce.h"
#include "foundation/Timestamp.h"
#include "model/records/Meeting.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace brx {
class AppModel;
class ChangeHandler;
class DaySectionView;
Q_MOC_INCLUDE("day/DaySection.h")
class NextMeetingRowView;
Q_MOC_INCLUDE("day/NextMeetingRow.h")
class UserDefaults;
class WontFitRowView;
Q_MOC_INCLUDE("day/FreeRows.h")
} // namespace brx

namespace brx::day {

// The user-defaults key of the fold's first state.
inline const char* const kShowDayKey = "BrenvixShowDay";
// Whether the rest of the day starts unfolded: the Bool stored under
// kShowDayKey, false without one (or with a value of another type).
bool showsDayAtStart(const UserDefaults* defaults);

// The end of the day is near: wind-down is on for today by choice or by the
// clock, or the wind-down time is at most two hours away.
bool windDownIsNear(const AppModel& model);

// Which rows the card draws.
enum class DayCardLayout {
    hidden,      // nothing at all, not even the surface
    windDown,    // the pinned meeting, then the rest of the day with the button over it
    workingDay,  // the pinned meeting, the header, the rest of the day while unfolded
    meetingOnly, // the pinned meeting alone (before the morning, after wind-down ended)
};

// The pinned meeting's row.
struct DayCardMeeting {
    QString startText; // "11:00", without the AM/PM marker
    QString startHelp; // "11:00 AM"
    QString title;
    QString timeLine;  // "In 5 min", "Now", "On now", "At 3:30 PM"
    // The item the time line opens (reminders first), with its tooltip;
    // none leaves the line plain text.
    std::optional<QString> itemId;
    QString itemHelp;
    bool join = false;     // a web link to open
    bool joinSoft = false; // the start is more than two minutes away
    bool prep = false;
    QString spoken; // "Next: … at 11:00 AM"
    friend bool operator==(const DayCardMeeting&, const DayCardMeeting&) = default;
};

struct DayCardState {
    DayCardLayout layout = DayCardLayout::hidden;
    bool inWorkingDay = false;
    bool windDownOn = false;
    double rowInset = 12; // 10 in a pane
    std::optional<DayCardMeeting> meeting;
    double meetingBottom = 10; // 3 above the header
    bool header = false;
    double headerTop = 5; // 0 under a pinned meeting
    // The day section: unfolded in the working day (with a rule on top), or
    // always under wind-down.
    bool restOfDay = false;
    bool restRule = false;
    bool wontFit = false;
    double progress = 0;
    QString timeLeft; // "2 h 15 min left" in the working day
    QString dayLine;  // "2 h 15 min left · 3 meetings"
    QString foldHelp;
    QString foldHint;
    QString windDownHelp;
    friend bool operator==(const DayCardState&, const DayCardState&) = default;
};

// The card at the model's present moment, for `pinned`, inside a glass pane
// or on its own, with the rest of the day unfolded or not.
DayCardState dayCardState(const AppModel& model, const std::optional<Meeting>& pinned, bool inPane, bool showsDay);

// What the card keeps from one clock tick to the next: the pinned meeting's
// row (which follows the meeting and the cards, not the clock) and the
// working day's span in words. The card's view says when the row is stale.
struct DayCardKept {
    std::optional<NextMeetingRowState> row;
    QString startHelp; // "11:00 AM", with the row
    Timestamp spanMorning;
    Timestamp spanWindDown;
    QString span; // "9:00 AM to 5:30 PM"
};

// Works out the pinned meeting's row into `kept`.
void keepPinnedRow(const AppModel& model, const Meeting& pinned, DayCardKept& kept);

// The same, with the pinned meeting's row taken from `kept` while it is
// there (and worked out into it otherwise).
DayCardState dayCardState(const AppModel& model, const std::optional<Meeting>& pinned, bool inPane, bool showsDay,
                          DayCardKept& kept);

// The width of the day bar's fill: the track's width times the progress,
// but a 4-point dot when that is 4 points or less.
double dayCardFill(double trackWidth, double progress);

// The fold's words: the day line when it fits the width there is, else the
// time left.
QString dayCardFoldText(const DayCardState& state, double dayLineWidth, double available);

} // namespace brx::day

namespace brx {

// The day card for QML. The host sets the pinned meeting, whether the card
// sits in a glass pane and the column's height; the fold's state is the
// card's own, from "BrenvixShowDay" when the card is made.
class GlassDayCardView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the list area that shows the card")

    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString layout READ layoutName NOTIFY changed)
    Q_PROPERTY(bool inPane READ inPane NOTIFY changed)
    Q_PROPERTY(bool showsDay READ showsDay NOTIFY changed)
    Q_PROPERTY(double rowInset READ rowInset NOTIFY changed)
    // A meeting is pinned; the meetingRow below draws it.
    Q_PROPERTY(bool pinned READ pinned NOTIFY changed)
    // The header row, the rest of the day and the won't-fit row.
    Q_PROPERTY(bool header READ header NOTIFY changed)
    Q_PROPERTY(double headerTop READ headerTop NOTIFY changed)
    Q_PROPERTY(bool restOfDay READ restOfDay NOTIFY changed)
    Q_PROPERTY(bool restRule READ restRule NOTIFY changed)
    Q_PROPERTY(bool wontFit READ wontFit NOTIFY changed)
    Q_PROPERTY(QString timeLeft READ timeLeft NOTIFY changed)
    Q_PROPERTY(QString dayLine READ dayLine NOTIFY changed)
    Q_PROPERTY(QString foldHelp READ foldHelp NOTIFY changed)
    Q_PROPERTY(QString foldHint READ foldHint NOTIFY changed)
    Q_PROPERTY(bool windDownOn READ windDownOn NOTIFY changed)
    Q_PROPERTY(QString windDownHelp READ windDownHelp NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName CONSTANT)
    Q_PROPERTY(QVariantMap sizes READ sizes CONSTANT)
    Q_PROPERTY(brx::DaySectionView* daySection READ daySection CONSTANT)
    Q_PROPERTY(brx::WontFitRowView* wontFitRow READ wontFitRow CONSTANT)
    // The pinned meeting's row (NextMeetingRow, in the card's form), whose
    // work reads ahead for its brief; none before a meeting was first
    // pinned.
    Q_PROPERTY(brx::NextMeetingRowView* meetingRow READ meetingRow NOTIFY meetingRowChanged)

  public:
    explicit GlassDayCardView(AppModel& model, QObject* parent = nullptr);
    ~GlassDayCardView() override;

    // Another meeting to pin (or none); the same id again changes only what
    // the row shows.
    void setPinned(const std::optional<Meeting>& meeting);
    void setInPane(bool inPane);
    void setColumnHeight(double height);

    const day::DayCardState& state() const { return state_; }
    bool shown() const { return state_.layout != day::DayCardLayout::hidden; }
    QString layoutName() const;
    bool inPane() const { return inPane_; }
    bool showsDay() const { return showsDay_; }
    double rowInset() const { return drawn().rowInset; }
    bool pinned() const { return drawn().meeting.has_value(); }
    // The pinned meeting as the card works it out (for tests: its row draws
    // it through meetingRow).
    QString startText() const { return meetingText(&day::DayCardMeeting::startText); }
    QString startHelp() const { return meetingText(&day::DayCardMeeting::startHelp); }
    QString title() const { return meetingText(&day::DayCardMeeting::title); }
    QString timeLine() const { return meetingText(&day::DayCardMeeting::timeLine); }
    bool timeLineOpens() const { return drawn().meeting && drawn().meeting->itemId; }
    QString itemHelp() const { return meetingText(&day::DayCardMeeting::itemHelp); }
    bool join() const { return drawn().meeting && drawn().meeting->join; }
    bool joinSoft() const { return drawn().meeting && drawn().meeting->joinSoft; }
    QString meetingSpoken() const { return meetingText(&day::DayCardMeeting::spoken); }
    double meetingBottom() const { return drawn().meetingBottom; }
    bool header() const { return drawn().header; }
    double headerTop() const { return drawn().headerTop; }
    bool restOfDay() const { return drawn().restOfDay; }
    bool restRule() const { return drawn().restRule; }
    bool wontFit() const { return drawn().wontFit; }
    QString timeLeft() const { return drawn().timeLeft; }
    QString dayLine() const { return drawn().dayLine; }
    QString foldHelp() const { return drawn().foldHelp; }
    QString foldHint() const { return drawn().foldHint; }
    bool windDownOn() const { return drawn().windDownOn; }
    QString windDownHelp() const { return drawn().windDownHelp; }
    static QString accessibleName() { return QStringLiteral("Your day"); }
    static QVariantMap sizes();
    DaySectionView* daySection() const { return daySection_; }
    WontFitRowView* wontFitRow() const;
    NextMeetingRowView* meetingRow() const { return meetingRow_; }

    // The fold: the rest of the day opens or closes.
    Q_INVOKABLE void toggleDay();
    // Starts or ends wind-down for today.
    Q_INVOKABLE void toggleWindDown();
    // Opens the call through the link opener; nothing without a web link.
    void openJoin();
    // The time line's item opens in the list.
    void openItem();
    // The fold's words for the width there is.
    Q_INVOKABLE QString foldText(double dayLineWidth, double available) const;
    // The day bar's fill for a track of `trackWidth`.
    Q_INVOKABLE double fillWidth(double trackWidth) const;
    // The day bar's track: a warm light grey, or a warm dark grey in the dark.
    Q_INVOKABLE QColor trackColor(bool dark) const;
    // Reads the model again now; true when the card changed.
    bool refresh();

  signals:
    void changed();
    void meetingRowChanged();

  private:
    QString meetingText(QString day::DayCardMeeting::*field) const {
        return drawn().meeting ? (*drawn().meeting).*field : QString();
    }
    // What the card draws: its state, or while it is hidden the last state
    // it showed, so that it leaves with its rows rather than empty.
    const day::DayCardState& drawn() const {
        return state_.layout == day::DayCardLayout::hidden ? lastShown_ : state_;
    }

    AppModel& model_;
    DaySectionView* daySection_;
    NextMeetingRowView* meetingRow_ = nullptr;
    std::optional<Meeting> pinned_;
    // The last meeting whose call link was refused, so that it is logged once.
    QString refusedLinkOf_;
    bool inPane_ = false;
    bool showsDay_ = false;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
    day::DayCardState state_;
    day::DayCardState lastShown_;
    // Kept between ticks. The row is worked out again when the pinned
    // meeting or the cards change, when the clock passes the first end of a
    // put-off card (which may bring one back), or when it goes back.
    day::DayCardKept kept_;
    Timestamp rowMadeAt_;
    Timestamp rowUntil_;
};

} // namespace brx
