/*
 * Builds the day's plan as plain data and keeps a view object in step with it. The builder gathers
 * meetings, held times, calendar blocks and free stretches into rows, each with its drawn and
 * spoken text, and collects the follow-ups still waiting on others. The view holds the latest
 * result, hands it out as maps and rebuilds it when the model changes. While it is not drawn it
 * only remembers that it has fallen behind, and it announces a change only when the compared parts
 * differ.
 */
#include "day/DayPlanCard.h"
#include "data/TrackUsage.h"

#include "data/Focus.h"
#include "day/DayProgress.h"
#include "day/DayTexts.h"
#include "day/FreeTimePlan.h"
#include "day/LeftOutLine.h"
#include "day/MeetingItems.h"
#include "day/PrepToday.h"
#include "foundation/Observation.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/Toast.h"
#include "model/records/BusyBlock.h"
#include "model/records/FirstName.h"
#include "model/records/HeldTime.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/Person.h"
#include "model/records/Today.h"
#include "triage/DayWindow.h"
#include "ui/Sky.h"

#include <QLocale>
#include <QTimeZone>
#include <functional>
#include <optional>
#include <vector>

namespace brx::day {

// At most two chips, in the order the groups come. The count appears from two loops on: three
// loops under "Anna" read "Anna · 3", a single one just "Anna".
std::vector<TimelineChip> timelineChips(const std::vector<Loop>& related) {
    std::vector<TimelineChip> chips;
    for (const TimelineRow::ChipGroup& group : TimelineRow::chipGroups(related)) {
        if (chips.size() == 2)
            break;
        QString text = group.label;
        if (group.loops.size() >= 2)
            text += QStringLiteral(" \u00B7 ") + QString::number(group.loops.size());
        chips.push_back({text, group.tint});
    }
    return chips;
}

namespace {

// The compact look's people: the first three groups, one per counterpart.
void fillPeopleLine(PlanRow& row, const std::vector<TimelineRow::ChipGroup>& groups) {
    // The minimum keeps the end iterator inside the list when there are fewer than three groups.
    const std::vector<TimelineRow::ChipGroup> firstThree(groups.begin(),
                                                         groups.begin() + std::min<std::ptrdiff_t>(3, groups.size()));
    QSet<QString> seen;
    for (const TimelineRow::ChipGroup& group : firstThree) {
        // Relies on each group holding at least one loop; front() on an empty one would be
        // undefined.
        const Loop& first = group.loops.front();
        const QString name = first.counterpart;
        // One person can lead more than one group. A repeat is skipped and not replaced from
        // further down, so three groups may give two people.
        if (seen.contains(name))
            continue;
        seen.insert(name);
        row.people.push_back({name, group.tint, first.photo ? first.photo->text : QString()});
    }
    row.peopleLine = chipSummary(firstThree);
    QStringList help;
    // The help goes through all the groups, so it also names the loops that the three-group limit
    // keeps off the line.
    for (const TimelineRow::ChipGroup& group : groups)
        for (const Loop& loop : group.loops)
            help.append(firstName(loop.counterpart) + QStringLiteral(": ") + loop.displayTitle());
    row.peopleHelp = help.join(QLatin1Char('\n'));
}

QString workCounts(const std::vector<Loop>& related) {
    qint64 bring = 0;
    qint64 owed = 0;
    // Follow-ups count as owed and all other kinds as things to bring. Three loops with one
    // follow-up among them give "2 to bring · 1 owed to you"; a count of zero is left out, and no
    // loops give an empty text.
    for (const Loop& loop : related)
        ++(loop.kind == LoopKind::followUp ? owed : bring);
    QStringList parts;
    if (bring > 0)
        parts.append(QString::number(bring) + QStringLiteral(" to bring"));
    if (owed > 0)
        parts.append(QString::number(owed) + QStringLiteral(" owed to you"));
    return parts.join(QStringLiteral(" \u00B7 "));
}

} // namespace

// Fills one of three looks: counts and a preparation line for work, people for light, chips
// otherwise. Work is tested first, so it wins when both flags are set, though the row still
// carries the light flag.
PlanRow meetingRow(const Meeting& meeting, bool isNext, bool isLast, const std::vector<Loop>& related,
                   const MeetingRowLook& look) {
    PlanRow row;
    row.kind = PlanRow::Kind::meeting;
    row.time = shortTimeText(meeting.start);
    row.isLast = isLast;
    row.isNext = isNext;
    row.title = meeting.title;
    row.light = look.light;
    if (look.light && isNext && look.detailsAbove)
        row.nextWord = QStringLiteral("next");
    // The spoken text is gathered from the same pieces as the drawn row, so a piece added to a
    // look below must be appended here as well to be heard.
    QStringList parts{row.time, row.title, row.nextWord};
    if (look.work) {
        row.workLine = workCounts(related);
        row.prepLine = look.prepLine.value_or(QString());
        parts.append(row.workLine);
        parts.append(row.prepLine);
    } else if (look.light) {
        // When the details already stand above, the light row leaves its people out, and they are
        // not spoken either.
        if (!look.detailsAbove && !related.empty()) {
            fillPeopleLine(row, TimelineRow::chipGroups(related));
            parts.append(row.peopleLine);
        }
    } else {
        row.chips = timelineChips(related);
        for (const TimelineChip& chip : row.chips)
            parts.append(chip.text);
    }
    row.spoken = joinedSpoken(parts);
    return row;
}

PlanRow heldRow(const AppModel& model, const HeldTime& time, bool isLast) {
    PlanRow row;
    row.kind = PlanRow::Kind::held;
    row.time = shortTimeText(time.start);
    row.isLast = isLast;
    row.title = time.title;
    const QString length = lengthText(time.end - time.start);
    // Time that is a calendar event shows its bare length, untinted. Other held time is tinted and
    // says so, with "Held · " before the length.
    row.heldTinted = !time.isEvent;
    row.heldChip = time.isEvent ? length : QStringLiteral("Held \u00B7 ") + length;
    // The row opens a card only while the loop it is held for is still active. Otherwise opens and
    // help stay empty, and openHeld does nothing for it.
    for (const Loop& loop : activeLoops(model))
        if (loop.id == time.heldFor) {
            row.opens = loop.id;
            row.help = QStringLiteral("Open the card this time is held for");
            break;
        }
    row.spoken = joinedSpoken({row.time, row.title, row.heldChip});
    return row;
}

PlanRow blockRow(const BusyBlock& block, bool isLast) {
    PlanRow row;
    row.kind = PlanRow::Kind::block;
    row.time = shortTimeText(block.start);
    row.isLast = isLast;
    row.title = block.title;
    row.length = lengthText(block.end - block.start);
    row.help = QStringLiteral("On your calendar, just you");
    row.spoken = joinedSpoken({row.time, row.title, row.length});
    return row;
}

namespace {

PlanRow freePlanRow(const FreeRowModel& free, bool isLast) {
    PlanRow row;
    row.kind = PlanRow::Kind::free;
    row.time = free.time;
    row.isLast = isLast;
    row.free = free;
    row.spoken = free.spoken;
    return row;
}

// The plan is keyed by the end of each free stretch and looked up by exact match, so the end must
// be passed on unchanged. A stretch with nothing planned gives an empty list.
std::vector<Loop> plannedFor(const FreeTimePlan& plan, Timestamp end) {
    const auto it = plan.find(end);
    return it == plan.end() ? std::vector<Loop>{} : it->second;
}

} // namespace

// The order matters here: the follow-ups already shown with meetings are collected first, and only
// then can the waiting line be made from the rest. The clock is read once, so the date, the sun
// and the timeline agree on the moment.
DayPlanCardModel dayPlanCardModel(AppModel& model) {
    DayPlanCardModel card;
    const Timestamp now = coreState(model).exactNow;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    card.today = QStringLiteral("TODAY");
    const Sky::Place place = Sky::place();
    const Sky::SunDay sun = Sky::sunDay(now, zone, place.latitude, place.longitude);
    // On a day when the sun does not both rise and set, the three sun texts are left unset.
    if (sun.risesAndSets) {
        const QString rise = shortTimeText(sun.sunrise);
        const QString set = shortTimeText(sun.sunset);
        card.sunText = rise + QStringLiteral(" \u2013 ") + set;
        card.sunSpoken = QStringLiteral("Sunrise ") + rise + QStringLiteral(", sunset ") + set;
        card.sunHelp = QStringLiteral("Sunrise and sunset today");
    }
    card.date = zonedSkeletonText(now, QStringLiteral("EEEEMMMMd"), QLocale(), zone);
    card.summary = needsYouSummary(model);
    card.spoken = QStringLiteral("Your day: ") + card.summary;

    const std::vector<Meeting> left = list::meetingsLeftToday(model);
    const std::optional<Meeting> onNow = list::meetingNow(model);
    card.meetingNow = onNow.has_value();
    // A meeting listed twice under one identifier is looked up once. The meeting going on now gets
    // an empty list, so its row carries no chips; its follow-ups are added separately further
    // down.
    for (const Meeting& m : left) {
        if (card.relatedByMeeting.contains(m.id))
            continue;
        card.relatedByMeeting[m.id] =
            onNow && onNow->id == m.id ? std::vector<Loop>{} : shell::openLoopsForMeeting(model, m);
    }
    const auto keepFollowUps = [&](const std::vector<Loop>& loops) {
        for (const Loop& loop : loops)
            if (loop.kind == LoopKind::followUp)
                card.shownFollowUpIDs.insert(loop.id);
    };
    for (const auto& [id, related] : card.relatedByMeeting) {
        const std::vector<TimelineRow::ChipGroup> groups = TimelineRow::chipGroups(related);
        // Two groups, to match the two chips timelineChips draws. A follow-up in a third group is
        // not visible on the row, so it must stay available for the waiting line. The two limits
        // have to change together.
        for (std::size_t i = 0; i < groups.size() && i < 2; ++i)
            keepFollowUps(groups[i].loops);
    }
    // These count as shown although the current meeting's row has no chips, which keeps them out
    // of the waiting line.
    if (onNow)
        keepFollowUps(shell::openLoopsForMeeting(model, *onNow));
    std::vector<Loop> waiting;
    for (const Loop& loop : list::followUpsNeedingYou(model))
        if (!card.shownFollowUpIDs.contains(loop.id))
            waiting.push_back(loop);
    if (!waiting.empty())
        card.waiting = waitingLine(waiting);

    const std::vector<HeldTime> held = heldTimesToday(model);
    const std::vector<BusyBlock> blocks = busyBlocksToday(model);
    const FreeTimePlan plan = freeTimePlan(model);
    const bool fits = everythingFitsToday(model);
    // Held times and calendar blocks count here too: a day with one held hour and no meetings gets
    // the timeline, not this line. The empty day shows its first free stretch and no further ones.
    if (left.empty() && held.empty() && blocks.empty()) {
        card.noMeetings = true;
        card.noMeetingsText = QStringLiteral("No meetings today. A good day to clear the deck.");
        const std::vector<DayTimeline::Free> stretches = freeStretches(model);
        if (!stretches.empty()) {
            const DayTimeline::Free& first = stretches.front();
            card.rows.push_back(
                freePlanRow(freeRowModel(first, true, true, plannedFor(plan, first.end), false, fits), true));
        }
    } else {
        const Timestamp windDown = list::shutdownToday(model);
        const std::vector<DayTimeline> timeline =
            DayTimeline::build(left, held, blocks, now, windDown, morningTimeToday(model));
        // May hold no index at all. The comparison with i below is then false for each row, so no
        // stretch is picked out.
        const std::optional<std::size_t> yours = firstOpenFreeStretch(timeline, plan, now);
        for (std::size_t i = 0; i < timeline.size(); ++i) {
            const bool last = i + 1 == timeline.size();
            const auto& row = timeline[i].row;
            if (const auto* m = std::get_if<Meeting>(&row)) {
                const auto related = card.relatedByMeeting.find(m->id);
                // Next is the first of the meetings left today, compared as a whole record and not
                // by its place in the timeline, where held times or free stretches may come before
                // it.
                card.rows.push_back(meetingRow(*m, *m == left.front(), last,
                                               related == card.relatedByMeeting.end() ? std::vector<Loop>{}
                                                                                      : related->second));
            } else if (const auto* h = std::get_if<HeldTime>(&row)) {
                card.rows.push_back(heldRow(model, *h, last));
            } else if (const auto* b = std::get_if<BusyBlock>(&row)) {
                card.rows.push_back(blockRow(*b, last));
            } else if (const auto* f = std::get_if<DayTimeline::Free>(&row)) {
                // The stretch's end serves twice: compared with wind-down it tells whether the
                // stretch runs to the end of the day, and it is the key to the loops planned for
                // it.
                card.rows.push_back(freePlanRow(
                    freeRowModel(*f, f->end == windDown, last, plannedFor(plan, f->end), false,
                                 fits && yours == i),
                    last));
            }
        }
    }

    card.leftOut = !triage::isAllClear(model);
    card.startTitle = QStringLiteral("Start my day");
    card.startShortcut = QStringLiteral("\u21A9");
    card.startHelp = QStringLiteral("Put the plan away and go to your list (Return)");
    return card;
}

void startMyDay(AppModel& model) {
    markPlanStarted(model);
    data::trackUsage(model, QStringLiteral("day_started"), {{QStringLiteral("via"), QStringLiteral("button")}});
}

} // namespace brx::day

namespace brx {

namespace {

// The switch has no default, so a compiler that warns about unhandled values can point out a new
// kind. A value outside the list gives an empty name.
QString kindName(day::PlanRow::Kind kind) {
    switch (kind) {
    case day::PlanRow::Kind::meeting: return QStringLiteral("meeting");
    case day::PlanRow::Kind::held: return QStringLiteral("held");
    case day::PlanRow::Kind::block: return QStringLiteral("block");
    case day::PlanRow::Kind::free: return QStringLiteral("free");
    }
    return {};
}

} // namespace

DayPlanCardView::DayPlanCardView(AppModel& model, std::function<void()> openSettings, QObject* parent)
    : QObject(parent), model_(model),
      noMeetings_(new NoMeetingsLineView(model, QStringLiteral("No meetings today. A good day to clear the deck."),
                                         std::move(openSettings), this)),
      wontFit_(new WontFitRowView(model, this)), leftOut_(new triage::LeftOutLineModel(model, this)) {
    // The factories may be unset. The matching member is then not created here, so code using it
    // has to allow for that.
    if (const auto& make = day::planAgentViews().startedFixes)
        startedFixes_ = make(model_, this);
    if (const auto& make = day::planAgentViews().prepRows)
        prepRows_ = make(model_, this);
    CoreState& core = coreState(model_);
    // The signals lead to follow and not straight to refresh, so that a card out of sight does no
    // work for each change.
    connect(&core, &CoreState::shownNowChanged, this, &DayPlanCardView::follow);
    connect(&core, &CoreState::nowMinuteChanged, this, &DayPlanCardView::follow);
    connect(&core, &CoreState::loopsChanged, this, &DayPlanCardView::follow);
    connect(&core, &CoreState::meetingsChanged, this, &DayPlanCardView::follow);
    connect(&core, &CoreState::prefsChanged, this, &DayPlanCardView::follow);
    connect(&dayState(model_), &DayState::heldTimesChanged, this, &DayPlanCardView::follow);
    connect(&dayState(model_), &DayState::busyBlocksChanged, this, &DayPlanCardView::follow);
    // The first build happens whether or not the card is drawn, so card, rows and notes have
    // content from the start.
    refresh();
}

// The map has the same keys each time; a missing sun text becomes an empty string.
QVariantMap DayPlanCardView::card() const {
    return {
        {QStringLiteral("today"), card_.today},
        {QStringLiteral("sunText"), card_.sunText.value_or(QString())},
        {QStringLiteral("sunSpoken"), card_.sunSpoken},
        {QStringLiteral("sunHelp"), card_.sunHelp},
        {QStringLiteral("date"), card_.date},
        {QStringLiteral("summary"), card_.summary},
        {QStringLiteral("noMeetings"), card_.noMeetings},
        {QStringLiteral("waiting"), card_.waiting},
        {QStringLiteral("waitingSymbol"), QStringLiteral("hourglass")},
        {QStringLiteral("sunSymbol"), QStringLiteral("sun.horizon")},
        {QStringLiteral("leftOut"), card_.leftOut},
        {QStringLiteral("meetingNow"), card_.meetingNow},
        {QStringLiteral("startTitle"), card_.startTitle},
        {QStringLiteral("startShortcut"), card_.startShortcut},
        {QStringLiteral("startHelp"), card_.startHelp},
        {QStringLiteral("spoken"), card_.spoken},
    };
}

// One shape serves every kind of row, with the fields that do not apply left at their defaults.
// For opens only a yes or no goes out: the loop's identifier stays here, and openHeld finds it
// again by row index.
QVariantMap day::planRowMap(const PlanRow& row) {
        QVariantList chips;
        for (const day::TimelineChip& chip : row.chips)
            chips.append(QVariantMap{{QStringLiteral("text"), chip.text},
                                     {QStringLiteral("dusk"), chip.tint == TimelineRow::ChipGroup::Tint::dusk}});
        QVariantList people;
        for (const day::PlanRow::Person& person : row.people)
            people.append(QVariantMap{{QStringLiteral("name"), person.name},
                                      {QStringLiteral("dusk"), person.tint == TimelineRow::ChipGroup::Tint::dusk},
                                      {QStringLiteral("photo"), person.photo}});
        return QVariantMap{
            {QStringLiteral("kind"), kindName(row.kind)},
            {QStringLiteral("time"), row.time},
            {QStringLiteral("isLast"), row.isLast},
            {QStringLiteral("isNext"), row.isNext},
            {QStringLiteral("title"), row.title},
            {QStringLiteral("chips"), chips},
            {QStringLiteral("heldChip"), row.heldChip},
            {QStringLiteral("heldTinted"), row.heldTinted},
            {QStringLiteral("opens"), row.opens.has_value()},
            {QStringLiteral("length"), row.length},
            {QStringLiteral("help"), row.help},
            {QStringLiteral("free"), day::freeRowMap(row.free)},
            {QStringLiteral("spoken"), row.spoken},
            {QStringLiteral("light"), row.light},
            {QStringLiteral("nextWord"), row.nextWord},
            {QStringLiteral("people"), people},
            {QStringLiteral("peopleLine"), row.peopleLine},
            {QStringLiteral("peopleHelp"), row.peopleHelp},
            {QStringLiteral("workLine"), row.workLine},
            {QStringLiteral("prepLine"), row.prepLine},
            {QStringLiteral("prepSymbol"), QStringLiteral("sparkles")},
        };
}

// The order is that of the stored rows, because a position in this list is what openHeld takes.
QVariantList DayPlanCardView::rows() const {
    QVariantList out;
    for (const day::PlanRow& row : card_.rows)
        out.append(day::planRowMap(row));
    return out;
}

// Most measures come from PlanCardLayout; those for the notes and the picker are set directly at
// the end.
QVariantMap DayPlanCardView::layout() {
    using L = day::PlanCardLayout;
    return {
        {QStringLiteral("partGap"), L::partGap},       {QStringLiteral("headerGap"), L::headerGap},
        {QStringLiteral("rowGap"), L::rowGap},         {QStringLiteral("timeColumn"), L::timeColumn},
        {QStringLiteral("timeTop"), L::timeTop},       {QStringLiteral("spine"), L::spine},
        {QStringLiteral("marker"), L::marker},         {QStringLiteral("markerTop"), L::markerTop},
        {QStringLiteral("markerRing"), L::markerRing}, {QStringLiteral("lineBelowMarker"), L::lineBelowMarker},
        {QStringLiteral("line"), L::line},             {QStringLiteral("lineOpacity"), L::lineOpacity},
        {QStringLiteral("gapBelow"), L::gapBelow},     {QStringLiteral("contentGap"), L::contentGap},
        {QStringLiteral("chipGap"), L::chipGap},       {QStringLiteral("squareRadius"), L::squareRadius},
        {QStringLiteral("heldOpacity"), L::heldOpacity}, {QStringLiteral("blockBorder"), L::blockBorder},
        {QStringLiteral("blockOpacity"), L::blockOpacity}, {QStringLiteral("ringOpacity"), L::ringOpacity},
        {QStringLiteral("timeSize"), L::timeSize},     {QStringLiteral("titleSize"), L::titleSize},
        {QStringLiteral("dateSize"), L::dateSize},     {QStringLiteral("todayTracking"), L::todayTracking},
        {QStringLiteral("blockGap"), L::blockGap},     {QStringLiteral("lightGap"), L::lightGap},
        {QStringLiteral("titleGap"), L::titleGap},     {QStringLiteral("avatar"), L::avatar},
        {QStringLiteral("avatarGap"), L::avatarGap},   {QStringLiteral("avatarRing"), L::avatarRing},
        {QStringLiteral("peopleGap"), L::peopleGap},   {QStringLiteral("peopleTop"), L::peopleTop},
        {QStringLiteral("workGap"), L::workGap},
        {QStringLiteral("noteTop"), 2},               {QStringLiteral("noteSize"), 12},
        {QStringLiteral("pickerIndent"), 20},         {QStringLiteral("noteIconGap"), 4},
    };
}

void DayPlanCardView::startMyDay() {
    day::startMyDay(model_);
    // Refreshed at once, without going through follow, so the result shows even if the card is not
    // marked as drawn.
    refresh();
}

void DayPlanCardView::openHeld(int index) {
    // A rebuild may have shortened the list since the index was handed out, so it is checked
    // against the current rows. A row with no card to open is passed over quietly.
    if (index < 0 || std::size_t(index) >= card_.rows.size())
        return;
    if (const std::optional<QString>& id = card_.rows[std::size_t(index)].opens)
        list::focusLoop(model_, *id);
}

void DayPlanCardView::setDrawn(bool drawn) {
    if (drawn == drawn_)
        return;
    drawn_ = drawn;
    wontFit_->setDrawn(drawn);
    // Coming back into view costs a rebuild only if something changed meanwhile.
    if (drawn_ && behind_)
        refresh();
}

void DayPlanCardView::follow() {
    if (drawn_)
        refresh();
    else
        behind_ = true;
}

// Strength and tone are chosen separately: firstThing gives strong with "sea", due gives "coral"
// without strength, and a kind named in neither test gets plain "sea".
day::PlanNoteLook day::planNoteLook(PlanNote::Kind kind) {
    using K = PlanNote::Kind;
    const bool strong = kind == K::slipped || kind == K::firstThing;
    const QString tone = kind == K::away  ? QStringLiteral("kelp")
                         : kind == K::due ? QStringLiteral("coral")
                                          : QStringLiteral("sea");
    return {strong, tone};
}

QVariantList DayPlanCardView::notes() const {
    QVariantList out;
    for (const PlanNote& n : notes_) {
        const day::PlanNoteLook look = day::planNoteLook(n.kind);
        // Only whether there are people goes out; the people themselves are handed to the picker
        // in refresh.
        out.push_back(QVariantMap{{QStringLiteral("text"), n.text},
                                  {QStringLiteral("symbol"), n.symbol},
                                  {QStringLiteral("strong"), look.strong},
                                  {QStringLiteral("tone"), look.tone},
                                  {QStringLiteral("people"), !n.people.empty()}});
    }
    return out;
}

void DayPlanCardView::refresh() {
    behind_ = false;
    std::vector<PlanNote> notes;
    day::DayPlanCardModel next;
    // Both builders run inside the tracked call, so that what they read from the model is covered
    // by it. The second function only asks for a later follow, so no rebuild starts from within
    // the change itself.
    tracking_ = withTracking(
        [&] {
            notes = day::planNotes(model_);
            next = day::dayPlanCardModel(model_);
        },
        [this] { followSoon_.ask(); });
    // There is one picker for the card, so if several notes carry people the last one decides. The
    // same rule is applied to the old notes, or the comparison below would be uneven.
    std::vector<Person> people;
    for (const PlanNote& n : notes)
        if (!n.people.empty()) people = n.people;
    std::vector<Person> peopleBefore;
    for (const PlanNote& n : notes_)
        if (!n.people.empty()) peopleBefore = n.people;
    // Must be worked out before the new notes are moved into place; afterwards there would be
    // nothing old to compare with.
    const bool notesChanged = notes != notes_;
    // The picker is replaced only when its people change, so other refreshes leave it and its
    // state alone. Deletion waits for the event loop, in case the refresh was set off from within
    // the picker's own code.
    if (people != peopleBefore) {
        if (picker_) picker_->deleteLater();
        picker_ = people.empty() ? nullptr : new FirstPickerView(model_, std::move(people), this);
    }
    notes_ = std::move(notes);
    // Compared before the new card replaces the old. An empty today marks a card not yet built, so
    // the first build counts as a change even on a day with nothing in it. A field that is not
    // listed here and not derived from a listed one will not cause a redraw by itself.
    const bool same = next.rows == card_.rows && next.date == card_.date && next.summary == card_.summary &&
                      next.sunText == card_.sunText && next.waiting == card_.waiting &&
                      next.noMeetings == card_.noMeetings && next.leftOut == card_.leftOut &&
                      next.meetingNow == card_.meetingNow && !next.today.isEmpty() && !card_.today.isEmpty();
    card_ = std::move(next);
    if (!same || notesChanged)
        emit changed();
}

} // namespace brx
