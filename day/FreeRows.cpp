/*
 * Turns the plan for today and a list of people into plain row values, and wraps the won't-fit row
 * and the picker in QObjects for QML. Both objects work the same way: refresh() builds a whole new
 * value, compares it with the one held, and emits changed only on a difference. WontFitRowView
 * also watches the fields its last reading touched, and puts off reading while it is not drawn.
 * Their actions change the model first and then refresh at once, so the row is current when the
 * call returns.
 */
#include "day/FreeRows.h"

#include "day/DaySummaryText.h"
#include "day/FreeTimePlan.h"
#include "foundation/Observation.h"
#include "model/CoreState.h"
#include "model/DayTextFormat.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/PersonStanding.h"
#include "model/SettingsSave.h"
#include "model/Toast.h"
#include "model/records/Person.h"
#include "state/Preferences.h"

#include <algorithm>
#include <map>
#include <vector>

namespace brx::day {

QString joinedSpoken(const QStringList& parts) {
    QStringList kept;
    for (const QString& part : parts)
        if (!part.isEmpty())
            kept.append(part);
    return kept.join(QStringLiteral(", "));
}

// What is planned wins over `yours`: the "It's yours" line appears only for a stretch with no
// cards. `untilWindDown` is taken from the caller and not checked against the stretch's end.
FreeRowModel freeRowModel(const DayTimeline::Free& stretch, bool untilWindDown, bool isLast,
                          const std::vector<Loop>& planned, bool canShow, bool yours) {
    FreeRowModel row;
    row.time = shortTimeText(stretch.start);
    row.title = untilWindDown ? QStringLiteral("Free until wind-down")
                              : QStringLiteral("Free until ") + shortTimeText(stretch.end);
    row.length = lengthText(stretch.end - stretch.start);
    if (!planned.empty()) {
        row.planned = clearHereLine(planned);
        // Without a host that can open items the planned text still shows, but `opens` stays unset
        // and the help empty.
        if (canShow) {
            row.opens = planned.front().id;
            row.openHelp = QStringLiteral("Open the first of them");
        }
    } else if (yours) {
        row.yoursLine = QStringLiteral("Nothing to fit in. It's yours.");
    }
    row.line = !isLast;
    row.gapBelow = isLast ? 0 : DayRowLayout::gapBelow;
    row.spoken = joinedSpoken({row.time, row.title, row.length, row.planned, row.yoursLine});
    return row;
}

QVariantMap dayRowLayoutMap() {
    using L = DayRowLayout;
    // QML looks the measures up by these strings, so the C++ compiler does not notice a key
    // renamed on one side only. The two symbol names at the end are not in DayRowLayout and are
    // set here.
    return {
        {QStringLiteral("timeColumn"), L::timeColumn},     {QStringLiteral("columnGap"), L::columnGap},
        {QStringLiteral("rail"), L::rail},                 {QStringLiteral("ring"), L::ring},
        {QStringLiteral("ringBorder"), L::ringBorder},     {QStringLiteral("ringOpacity"), L::ringOpacity},
        {QStringLiteral("line"), L::line},                 {QStringLiteral("lineOpacity"), L::lineOpacity},
        {QStringLiteral("partGap"), L::partGap},           {QStringLiteral("headerGap"), L::headerGap},
        {QStringLiteral("pillUnder"), L::pillUnder},       {QStringLiteral("pillOpacity"), L::pillOpacity},
        {QStringLiteral("pillPadX"), L::pillPadX},         {QStringLiteral("pillPadY"), L::pillPadY},
        {QStringLiteral("plannedRadius"), L::plannedRadius}, {QStringLiteral("plannedOpacity"), L::plannedOpacity},
        {QStringLiteral("plannedPadX"), L::plannedPadX},   {QStringLiteral("plannedPadY"), L::plannedPadY},
        {QStringLiteral("plannedIconGap"), L::plannedIconGap}, {QStringLiteral("timeSize"), L::timeSize},
        {QStringLiteral("titleSize"), L::titleSize},       {QStringLiteral("plannedSize"), L::plannedSize},
        {QStringLiteral("plannedIconSize"), L::plannedIconSize}, {QStringLiteral("yoursSize"), L::yoursSize},
        {QStringLiteral("wontFitGap"), L::wontFitGap},     {QStringLiteral("chipSpacing"), L::chipSpacing},
        {QStringLiteral("chipsAbove"), L::chipsAbove},
        {QStringLiteral("plannedSymbol"), QStringLiteral("arrow.turn.down.right")},
        {QStringLiteral("wontFitSymbol"), QStringLiteral("tray.full")},
    };
}

QVariantMap freeRowMap(const FreeRowModel& row) {
    // An absent `opens` reaches QML as an empty string.
    return {
        {QStringLiteral("time"), row.time},
        {QStringLiteral("title"), row.title},
        {QStringLiteral("length"), row.length},
        {QStringLiteral("planned"), row.planned},
        {QStringLiteral("opens"), row.opens.value_or(QString())},
        {QStringLiteral("openHelp"), row.openHelp},
        {QStringLiteral("yoursLine"), row.yoursLine},
        {QStringLiteral("line"), row.line},
        {QStringLiteral("gapBelow"), row.gapBelow},
        {QStringLiteral("spoken"), row.spoken},
        {QStringLiteral("layout"), dayRowLayoutMap()},
    };
}

// Compares two lists: what did not fit, which gives the text, and the part of it that may move,
// which gives the button. With nothing left over the default row is returned, `shown` false; with
// leftovers but nothing movable the text shows and moveTitle stays unset.
WontFitModel wontFitModel(AppModel& model) {
    WontFitModel row;
    const std::vector<Loop> left = unplannedToday(model);
    if (left.empty())
        return row;
    const std::vector<Loop> movable = leftoversForTomorrow(model);
    row.shown = true;
    row.nearlyOver = dayNearlyOver(model);
    // Near the end of the day the label is split into lead and text; earlier the lead stays empty
    // and the text holds the whole sentence.
    if (row.nearlyOver) {
        row.lead = QStringLiteral("Won't fit today:");
        row.text = freeStretchLine(left);
    } else {
        row.text = QStringLiteral("More than today's free time: ") + freeStretchLine(left);
    }
    if (!movable.empty()) {
        // leftoversForTomorrow only filters the list unplannedToday gives, so equal sizes mean
        // nothing was held back. With 5 left and 3 movable the title is "Move 3 to tomorrow"; with
        // 5 and 5 it is "Move to tomorrow".
        const bool all = movable.size() == left.size();
        row.moveTitle = all ? QStringLiteral("Move to tomorrow")
                            : QStringLiteral("Move %1 to tomorrow").arg(qsizetype(movable.size()));
        if (!all)
            row.moveHelp = QStringLiteral("Set all but what's due today aside until tomorrow's plan");
        else if (movable.size() == 1)
            row.moveHelp = QStringLiteral("Set it aside until tomorrow's plan");
        else
            row.moveHelp = QStringLiteral("Set these %1 aside until tomorrow's plan").arg(qsizetype(movable.size()));
    }
    row.spoken = joinedSpoken({row.lead.isEmpty() ? row.text : row.lead + QLatin1Char(' ') + row.text});
    return row;
}

QString chipShortName(const Person& person) {
    if (person.domain)
        return person.name;
    return person.firstName();
}

namespace {

bool isFirstPerson(const AppModel& model, const Person& person) {
    // Either test is enough: a key of the person found among the priority people, or the address
    // itself counting as a priority.
    return !list::matchingKeys(person, coreState(model).prefs().priorityPeople).empty() ||
           list::isPriorityPerson(model, person.email);
}

} // namespace

std::vector<FirstPickerChip> firstPickerChips(const AppModel& model, const std::vector<Person>& people) {
    // Short names are counted before any chip is made, so that the first of two equal names is
    // already known to be shared. Two people called Ann both get their full names, while a single
    // Ben stays "Ben".
    std::map<QString, int> seen;
    for (const Person& person : people)
        ++seen[chipShortName(person)];
    std::vector<FirstPickerChip> chips;
    chips.reserve(people.size());
    for (const Person& person : people) {
        FirstPickerChip chip;
        chip.person = person;
        const QString shortName = chipShortName(person);
        chip.label = seen[shortName] >= 2 ? person.name : shortName;
        chip.first = isFirstPerson(model, person);
        chip.symbol = chip.first ? QStringLiteral("star.fill") : QStringLiteral("star");
        chip.help = chip.first ? QStringLiteral("Put ") + person.name + QStringLiteral(" back among everyone else")
                               : QStringLiteral("Put ") + person.name + QStringLiteral(" first: their messages lead");
        chips.push_back(std::move(chip));
    }
    return chips;
}

} // namespace brx::day

namespace brx {

WontFitRowView::WontFitRowView(AppModel& model, QObject* parent) : QObject(parent), model_(model) {
    // These four signals cover the broad changes; other fields the row depends on are caught by
    // the tracking set up in refresh().
    CoreState& core = coreState(model_);
    connect(&core, &CoreState::loopsChanged, this, &WontFitRowView::follow);
    connect(&core, &CoreState::meetingsChanged, this, &WontFitRowView::follow);
    connect(&core, &CoreState::prefsChanged, this, &WontFitRowView::follow);
    connect(&core, &CoreState::nowMinuteChanged, this, &WontFitRowView::follow);
    refresh();
}

// Drawing the row again costs a reading only if a change came in while it was hidden.
void WontFitRowView::setDrawn(bool drawn) {
    if (drawn == drawn_)
        return;
    drawn_ = drawn;
    if (drawn_ && behind_)
        refresh();
}

// Shared by the model's signals and the tracked fields. While the row is hidden, any number of
// changes collapse into one flag, and so into one reading later.
void WontFitRowView::follow() {
    if (drawn_)
        refresh();
    else
        behind_ = true;
}

QVariantMap WontFitRowView::layout() { return day::dayRowLayoutMap(); }

void WontFitRowView::moveToTomorrow() {
    day::moveLeftoversToTomorrow(model_);
    refresh();
}

void WontFitRowView::refresh() {
    behind_ = false;
    day::WontFitModel next;
    // Tracking is armed anew on each reading, before the comparison below, so an unchanged row
    // goes on following its fields. The callback only asks followSoon_, whose action is follow(),
    // so a tracked change also respects drawn_.
    tracking_ = withTracking([&] { next = day::wontFitModel(model_); }, [this] { followSoon_.ask(); });
    if (next == row_)
        return;
    row_ = std::move(next);
    emit changed();
}

// The people are fixed at construction; a change of preferences alters only their stars, symbols
// and help texts.
FirstPickerView::FirstPickerView(AppModel& model, std::vector<Person> people, QObject* parent)
    : QObject(parent), model_(model), people_(std::move(people)) {
    connect(&coreState(model_), &CoreState::prefsChanged, this, &FirstPickerView::refresh);
    refresh();
}

// The maps keep the order of chips_, so a chip's position in this list is the index toggle()
// expects.
QVariantList FirstPickerView::chips() const {
    QVariantList out;
    for (const day::FirstPickerChip& chip : chips_)
        out.append(QVariantMap{{QStringLiteral("label"), chip.label},
                               {QStringLiteral("first"), chip.first},
                               {QStringLiteral("symbol"), chip.symbol},
                               {QStringLiteral("help"), chip.help}});
    return out;
}

QVariantMap FirstPickerView::layout() { return day::dayRowLayoutMap(); }

void FirstPickerView::toggle(int index) {
    // The index comes from QML; one outside the current chips is ignored. The negative check must
    // come before the cast, which would turn -1 into a huge number.
    if (index < 0 || std::size_t(index) >= chips_.size())
        return;
    list::togglePriorityPerson(model_, chips_[std::size_t(index)].person);
    refresh();
}

void FirstPickerView::refresh() {
    std::vector<day::FirstPickerChip> next = day::firstPickerChips(model_, people_);
    if (next == chips_)
        return;
    chips_ = std::move(next);
    emit changed();
}

} // namespace brx
