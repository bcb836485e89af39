#pragma once

// The day column beside the list: a sky header with today's date, the
// working-day bar, the rest of the day as a timeline (with the meetings
// already over dimmed above it), and short lines about what needs the user.
// Three looks: the default one, the game-plan look (meeting rows open the
// meeting's page and carry a preparation line; no lines, no won't-fit row)
// and the classic look (a headline and counts, the schedule, whom the user
// waits on, and tomorrow). The model is a plain value read afresh from the
// app model; DayColumnView hands it to QML (DayColumn in day/qml).
// Under the timeline, while the plan is due, the block of work started for
// the user: the fix cards handed to coding agents today and the rows that
// prepare today's meetings (their views from day::planAgentViews()).

#include "day/DayPlanCard.h"
#include "day/DayProgress.h"
#include "foundation/SoonOnce.h"
#include "model/Loop.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
class ChangeHandler;
class ColumnSkyView;
class FirstPickerView;
class NoMeetingsLineView;
class WontFitRowView;
namespace triage {
class LeftOutLineModel;
} // namespace triage
} // namespace brx

namespace brx::day {

enum class ColumnLook { standard, gamePlan, classic };

// The column's fixed measures, in points.
struct DayColumnLayout {
    static constexpr double sectionGap = 20;
    static constexpr double sidePad = 22;
    static constexpr double endPad = 18;
    static constexpr double headerGap = 3;
    static constexpr double dateSize = 12;
    static constexpr double washLight = 0.02;
    static constexpr double washDark = 0.025;
    static constexpr double timelineGap = 10;
    static constexpr double pastOpacity = 0.45;
    static constexpr double buttonPadY = 4;
    static constexpr double buttonPadTrailing = 6;
    static constexpr double buttonRadius = 8;
    static constexpr double openFill = 0.10;
    static constexpr double outline = 1.2;
    static constexpr double outlineOpacity = 0.55;
    static constexpr double classicGap = 5;
    static constexpr double headlineSize = 15;
    static constexpr double lineSize = 12;
    static constexpr double linesGap = 8;
    static constexpr double flowGap = 5;
    static constexpr double flowTop = 2;
    static constexpr double pickerIndent = 20;
    static constexpr double waitingGap = 8;
    static constexpr double waitingIcon = 16;
    static constexpr double waitingIconSize = 11;
    static constexpr double moreIndent = 24;
    static constexpr double tomorrowGap = 6;
};

// "3 meetings", "1 meeting"; empty for none.
QString scheduleTrailing(qsizetype meetings);
// Whole days from `received` to `now`, never under 1, and "d".
QString followUpAge(Timestamp received, Timestamp now);
// Tomorrow's meetings (earliest first) in one sentence: "One meeting, at
// 9:00 AM: Standup", "3 meetings, the first at 9:00 AM: Standup"; none
// without meetings.
std::optional<QString> tomorrowLine(const std::vector<Meeting>& tomorrow);
// The game-plan look's hint under a meeting: "Prep back from " the first
// prepared card's counterpart, else "Prepping in " the source preparing it.
std::optional<QString> prepLine(const AppModel& model, const Meeting& meeting);

// A meeting row of the game-plan look as a button: open, outlined while it
// holds the focused card, and its help.
struct MeetingButton {
    bool open = false;
    bool outlined = false;
    QString help{};
    friend bool operator==(const MeetingButton&, const MeetingButton&) = default;
};
MeetingButton meetingButton(AppModel& model, const Meeting& meeting);

// One row of the timeline section: a meeting already over (dimmed), or an
// entry of the rest of the day.
struct ColumnRow {
    PlanRow row{};
    bool past = false;
    QString meetingId{};                  // meeting rows
    std::optional<MeetingButton> button{}; // game-plan look only
    friend bool operator==(const ColumnRow&, const ColumnRow&) = default;
};

// A line of the classic header or the lines block, in its place.
struct ColumnLine {
    enum class Kind { line, sources, picker, leftOut };
    enum class Tint { sea, coral, kelp };
    Kind kind = Kind::line;
    QString text{};
    QString symbol{};
    Tint tint = Tint::sea;
    bool large = false; // the classic header's waiting summary
    friend bool operator==(const ColumnLine&, const ColumnLine&) = default;
};

struct SourceCount {
    QString name{};
    QString symbol{};
    QString count{};
    QString help{};
    friend bool operator==(const SourceCount&, const SourceCount&) = default;
};
// The needs-you list and the follow-ups needing the user counted by source
// name (ui::sourceCounts: most items first, then by name), with the count as
// text and the tag's help.
std::vector<SourceCount> openCardsBySource(AppModel& model);

struct WaitingRow {
    QString id{};
    QString name{};
    QString title{};
    QString age{};
    QString help{};
    friend bool operator==(const WaitingRow&, const WaitingRow&) = default;
};

struct DayColumnModel {
    enum class Section { classicHeader, progress, timeline, startedWork, lines, waiting, tomorrow };
    ColumnLook look = ColumnLook::standard;
    QString weekday{};
    QString monthDay{};
    std::vector<Section> sections{};
    // The timeline section.
    QString scheduleTitle{}; // "Schedule" in the classic look, else empty
    QString scheduleTrailing{};
    bool anythingToday = false;
    std::vector<ColumnRow> rows{};
    QString noMeetingsText{};
    std::optional<FreeRowModel> firstFree{};
    bool wontFit = false;
    // The classic header.
    QString headline{};
    // The classic header's lines or the lines block, in order.
    std::vector<ColumnLine> lines{};
    std::vector<SourceCount> sources{};
    std::vector<Person> tipPeople{};
    // "Waiting on".
    QString waitingCount{};
    std::vector<WaitingRow> waiting{};
    QString waitingMore{};
    std::optional<QString> tomorrow{};
    friend bool operator==(const DayColumnModel&, const DayColumnModel&) = default;
};
DayColumnModel dayColumnModel(AppModel& model);

} // namespace brx::day

namespace brx {

// The day column for QML: follows the model; the views inside it that have
// models of their own come with it.
class DayColumnView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the window that shows the column")

    // look ("default", "gamePlan", "classic"), the header's date, the
    // sections in order and every text of the column.
    Q_PROPERTY(QVariantMap column READ column NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
    Q_PROPERTY(QVariantList sources READ sources NOTIFY changed)
    Q_PROPERTY(QVariantList waiting READ waiting NOTIFY changed)
    Q_PROPERTY(QVariantMap firstFree READ firstFree NOTIFY changed)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)
    Q_PROPERTY(QVariantMap rowLayout READ rowLayout CONSTANT)
    Q_PROPERTY(brx::ColumnSkyView* sky READ sky CONSTANT)
    Q_PROPERTY(brx::DayProgressView* progress READ progress CONSTANT)
    Q_PROPERTY(brx::NoMeetingsLineView* noMeetings READ noMeetings CONSTANT)
    Q_PROPERTY(brx::WontFitRowView* wontFit READ wontFit CONSTANT)
    Q_PROPERTY(brx::triage::LeftOutLineModel* leftOut READ leftOut CONSTANT)
    // The started-work block's line and rows (StartedFixesLine and
    // PrepTodayRows); none when the column is not wired to them.
    Q_PROPERTY(QObject* startedFixes READ startedFixes CONSTANT)
    Q_PROPERTY(QObject* prepRows READ prepRows CONSTANT)
    Q_PROPERTY(brx::FirstPickerView* picker READ picker NOTIFY changed)

  public:
    // `openSettings` opens the settings window (the calendar line's fix).
    DayColumnView(AppModel& model, std::function<void()> openSettings, QObject* parent = nullptr);
    ~DayColumnView() override;

    QVariantMap column() const;
    QVariantList rows() const;
    QVariantList lines() const;
    QVariantList sources() const;
    QVariantList waiting() const;
    QVariantMap firstFree() const;
    static QVariantMap layout();
    static QVariantMap rowLayout() { return DayPlanCardView::layout(); }
    ColumnSkyView* sky() const { return sky_; }
    DayProgressView* progress() const { return progress_; }
    NoMeetingsLineView* noMeetings() const { return noMeetings_; }
    WontFitRowView* wontFit() const { return wontFit_; }
    triage::LeftOutLineModel* leftOut() const { return leftOut_; }
    QObject* startedFixes() const { return startedFixes_; }
    QObject* prepRows() const { return prepRows_; }
    FirstPickerView* picker() const { return picker_; }
    const day::DayColumnModel& model() const { return column_; }

    // The card `id` gets the list's focus (a free row's planned card, a
    // held row's card, a row of "Waiting on").
    Q_INVOKABLE void focusLoop(const QString& id);
    // The held row at `index` opens its card.
    Q_INVOKABLE void openHeld(int index);
    // The meeting button at `index`: closes the open meeting, or opens this one.
    Q_INVOKABLE void pressMeeting(int index);
    // Reads the model again now.
    void refresh();

  signals:
    void changed();

  private:
    AppModel& model_;
    ColumnSkyView* sky_;
    DayProgressView* progress_;
    NoMeetingsLineView* noMeetings_;
    WontFitRowView* wontFit_;
    triage::LeftOutLineModel* leftOut_;
    FirstPickerView* picker_ = nullptr;
    QObject* startedFixes_ = nullptr;
    QObject* prepRows_ = nullptr;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
    std::shared_ptr<ChangeHandler> tracking_;
    day::DayColumnModel column_;
};

} // namespace brx
