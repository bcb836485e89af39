#pragma once

// The day plan card: today's date and sun times, what needs the user, the
// rest of the day as a timeline (meetings with the chips of their open
// items, held times, busy blocks and free stretches), whom the user waits
// on, and "Start my day". Also the three timeline rows other day views
// reuse. The models are plain values recomputed from the model on each
// read; DayPlanCardView hands them to QML (DayPlanCard in day/qml).
// The started-fixes line under the header and the rows that prepare the
// day's meetings under the timeline come from day::planAgentViews().
// Under the summary stand the plan notes (day/PlanNotes.h), the picker of
// the people who come first under a note that names people.

#include "day/DayProgress.h"
#include "model/DayTimeline.h"
#include "day/FreeRows.h"
#include "day/PlanNotes.h"
#include "foundation/SoonOnce.h"
#include "model/Loop.h"
#include "model/records/BusyBlock.h"
#include "model/records/HeldTime.h"
#include "model/records/Meeting.h"
#include "day/LeftOutLine.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
class ChangeHandler;
} // namespace brx

namespace brx::day {

// The rows' and the card's fixed measures, in points.
struct PlanCardLayout {
    static constexpr double partGap = 12;
    static constexpr double headerGap = 3;
    static constexpr double rowGap = 10;
    static constexpr double timeColumn = 62;
    static constexpr double timeTop = 1;
    static constexpr double spine = 10;
    static constexpr double marker = 9;
    static constexpr double markerTop = 4;
    static constexpr double markerRing = 1.4;
    static constexpr double lineBelowMarker = 3;
    static constexpr double line = 1.4;
    static constexpr double lineOpacity = 0.22;
    static constexpr double gapBelow = 12;
    static constexpr double contentGap = 4;
    static constexpr double chipGap = 4;
    static constexpr double squareRadius = 2.5;
    static constexpr double heldOpacity = 0.6;
    static constexpr double blockBorder = 1.3;
    static constexpr double blockOpacity = 0.8;
    static constexpr double ringOpacity = 0.55;
    static constexpr double timeSize = 11.5;
    static constexpr double titleSize = 12.5;
    static constexpr double dateSize = 19;
    static constexpr double todayTracking = 0.6;
    static constexpr double blockGap = 6;
    static constexpr double lightGap = 5;
    static constexpr double titleGap = 6;
    static constexpr double avatar = 16;
    static constexpr double avatarGap = 3;
    static constexpr double avatarRing = 1.2;
    static constexpr double peopleGap = 7;
    static constexpr double peopleTop = 1;
    static constexpr double workGap = 3;
};

// A chip of a meeting row: the group's label, " · " and the count from two.
struct TimelineChip {
    QString text;
    TimelineRow::ChipGroup::Tint tint = TimelineRow::ChipGroup::Tint::dusk;
    friend bool operator==(const TimelineChip&, const TimelineChip&) = default;
};
// The chips of the first two groups of the items.
std::vector<TimelineChip> timelineChips(const std::vector<Loop>& related);

// One row of a day timeline as drawn.
struct PlanRow {
    enum class Kind { meeting, held, block, free };
    Kind kind = Kind::meeting;
    QString time;
    bool isLast = false;
    // The strong look of the current or next meeting.
    bool isNext = false;
    QString title;
    std::vector<TimelineChip> chips;
    // A held row's chip: "Held · 30 min" tinted, or the length of an event.
    QString heldChip;
    bool heldTinted = false;
    // The card a held row opens; none when it is gone from the list.
    std::optional<QString> opens;
    // A block's length.
    QString length;
    QString help;
    FreeRowModel free;
    QString spoken;
    // A meeting row's compact look: "next" after the title, or the people
    // (one avatar each, their photo over their initials, ringed in their
    // group's tint) with one line for all their items and every item in the
    // help.
    bool light = false;
    QString nextWord;
    struct Person {
        QString name;
        TimelineRow::ChipGroup::Tint tint = TimelineRow::ChipGroup::Tint::dusk;
        QString photo{}; // the address of the photo of the group's first item; empty without one
        friend bool operator==(const Person&, const Person&) = default;
    };
    std::vector<Person> people;
    QString peopleLine;
    QString peopleHelp;
    // A meeting row's work look: "2 to bring · 1 owed to you" and the
    // preparation hint.
    QString workLine;
    QString prepLine;
    friend bool operator==(const PlanRow&, const PlanRow&) = default;
};
// How a meeting row shows its items: chips (neither), the compact look
// (`light`; with `detailsAbove` only the title, as the host shows the
// details above the rows) or the work look (`work`, whatever `light` says).
struct MeetingRowLook {
    bool light = false;
    bool detailsAbove = false;
    bool work = false;
    std::optional<QString> prepLine{};
};
PlanRow meetingRow(const Meeting& meeting, bool isNext, bool isLast, const std::vector<Loop>& related,
                   const MeetingRowLook& look = {});
PlanRow heldRow(const AppModel& model, const HeldTime& time, bool isLast);
PlanRow blockRow(const BusyBlock& block, bool isLast);
// A row as the row views (TimelineRow, HeldRow, BlockRow, FreeRow) read it:
// kind, time, isLast, isNext, title, chips [{text, dusk}], heldChip,
// heldTinted, opens, length, help, free (a free row's map), spoken, and the
// day column's light, nextWord, people, peopleLine, peopleHelp, workLine,
// prepLine and prepSymbol.
QVariantMap planRowMap(const PlanRow& row);

struct DayPlanCardModel {
    QString today;                  // "TODAY"
    std::optional<QString> sunText; // "5:12 AM – 9:03 PM"; none without sunrise
    QString sunSpoken;
    QString sunHelp;
    QString date; // "Wednesday, June 10"
    QString summary;
    // No meetings, holds or blocks left: the calendar line, then at most one
    // free row in `rows`.
    bool noMeetings = false;
    QString noMeetingsText;
    std::vector<PlanRow> rows;
    QString waiting; // the hourglass line; empty for none
    bool leftOut = false;
    // A meeting is on now: the card is not focused and the button is soft.
    bool meetingNow = false;
    QString startTitle;
    QString startShortcut;
    QString startHelp;
    QString spoken;
    // What the rows were built from.
    std::map<QString, std::vector<Loop>> relatedByMeeting;
    QSet<QString> shownFollowUpIDs;
};
DayPlanCardModel dayPlanCardModel(AppModel& model);

// "Start my day": today's plan starts, and the press is recorded.
void startMyDay(AppModel& model);

} // namespace brx::day

namespace brx {

// The day plan card for QML: follows the model; its parts that have views
// of their own (the calendar line, the won't-fit row, the left-out line)
// come with it.
namespace day {
// How a plan note is drawn: in the strong font (what slipped and the first
// thing) or the caption font, in "kelp" (what closed while away), "coral"
// (what is due) or "sea".
struct PlanNoteLook {
    bool strong = false;
    QString tone;
    friend bool operator==(const PlanNoteLook&, const PlanNoteLook&) = default;
};
PlanNoteLook planNoteLook(PlanNote::Kind kind);
} // namespace day

class DayPlanCardView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the host that shows the card")

    Q_PROPERTY(QVariantMap card READ card NOTIFY changed)
    // One map per row: kind ("meeting", "held", "block", "free") and its texts.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)
    Q_PROPERTY(brx::NoMeetingsLineView* noMeetings READ noMeetings CONSTANT)
    Q_PROPERTY(brx::WontFitRowView* wontFit READ wontFit CONSTANT)
    Q_PROPERTY(brx::triage::LeftOutLineModel* leftOut READ leftOut CONSTANT)
    // The started-fixes line and the prep rows (StartedFixesLine and
    // PrepTodayRows); none when the plan is not wired to them.
    Q_PROPERTY(QObject* startedFixes READ startedFixes CONSTANT)
    Q_PROPERTY(QObject* prepRows READ prepRows CONSTANT)
    // One map per plan note: text, symbol, strong, tone, people (true for
    // the note the picker stands under).
    Q_PROPERTY(QVariantList notes READ notes NOTIFY changed)
    Q_PROPERTY(brx::FirstPickerView* picker READ picker NOTIFY changed)

  public:
    // `openSettings` opens the settings window (the calendar line's fix).
    DayPlanCardView(AppModel& model, std::function<void()> openSettings, QObject* parent = nullptr);

    QVariantMap card() const;
    QVariantList rows() const;
    static QVariantMap layout();
    NoMeetingsLineView* noMeetings() const { return noMeetings_; }
    WontFitRowView* wontFit() const { return wontFit_; }
    triage::LeftOutLineModel* leftOut() const { return leftOut_; }
    QObject* startedFixes() const { return startedFixes_; }
    QObject* prepRows() const { return prepRows_; }
    QVariantList notes() const;
    FirstPickerView* picker() const { return picker_; }
    const day::DayPlanCardModel& model() const { return card_; }

    Q_INVOKABLE void startMyDay();
    // The card of the held row at `index` gets the list's focus.
    Q_INVOKABLE void openHeld(int index);

    // Whether the card is drawn. A card not drawn reads nothing as the model
    // changes, and catches up when it is drawn again. Drawn from the start.
    void setDrawn(bool drawn);
    bool drawn() const { return drawn_; }

  signals:
    void changed();

  private:
    // A change the card follows: read now while drawn, else once drawn again.
    void follow();
    void refresh();
    AppModel& model_;
    bool drawn_ = true;
    bool behind_ = false;
    NoMeetingsLineView* noMeetings_ = nullptr;
    WontFitRowView* wontFit_ = nullptr;
    triage::LeftOutLineModel* leftOut_ = nullptr;
    day::DayPlanCardModel card_;
    QObject* startedFixes_ = nullptr;
    QObject* prepRows_ = nullptr;
    std::vector<PlanNote> notes_;
    FirstPickerView* picker_ = nullptr;
    // Armed on every field the last reading read (the accounts behind the
    // all-clear test, what the plan notes read, the end of the day, ...).
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce followSoon_{this, [this] { follow(); }};
};

} // namespace brx
