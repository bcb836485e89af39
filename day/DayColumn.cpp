/*
 * Builds the day column and presents it to the interface. dayColumnModel reads the app model and
 * returns one plain value holding the look, the rows, the lines and the order of the sections.
 * DayColumnView keeps the latest such value, turns it into maps and lists, and sends presses back
 * to the app model. refresh builds the value under tracking, so a change in what was read asks for
 * another refresh. Rows are addressed by their index in the kept value, which ties rows(),
 * openHeld and pressMeeting together.
 */
#include "day/DayColumn.h"

#include "data/Focus.h"
#include "day/ColumnSky.h"
#include "day/DayReview.h"
#include "day/DayTally.h"
#include "day/DayTexts.h"
#include "day/FirstWeekTips.h"
#include "day/FreeRows.h"
#include "day/FreeTimePlan.h"
#include "day/LeftOutLine.h"
#include "day/MeetingItems.h"
#include "day/MeetingOwed.h"
#include "day/PrepToday.h"
#include "day/StartedFixes.h"
#include "day/WeekLines.h"
#include "day/WhileAway.h"
#include "foundation/APIError.h"
#include "foundation/Observation.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "meetings/OpenMeeting.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/Loop.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/Toast.h"
#include "model/records/BusyBlock.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/FirstName.h"
#include "model/records/HeldTime.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/PrepItems.h"
#include "model/records/Today.h"
#include "slack/WaitingSummary.h"
#include "state/Preferences.h"
#include "triage/DayWindow.h"
#include "ui/CardSources.h"

#include <QLocale>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace brx::day {

QString scheduleTrailing(qsizetype meetings) {
    // Zero gives an empty text rather than "0 meetings"; 1 gives "1 meeting" and 3 gives "3
    // meetings".
    if (meetings <= 0)
        return {};
    return QString::number(meetings) + (meetings == 1 ? QStringLiteral(" meeting") : QStringLiteral(" meetings"));
}

QString followUpAge(Timestamp received, Timestamp now) {
    // Whole days, rounded down but at least one: 50 hours give "2d" and 5 hours give "1d". The
    // finite check comes before the cast because converting an infinite or not-a-number value to
    // an integer is undefined.
    const double days = std::floor((now - received) / 86400.0);
    return QString::number(std::max<qint64>(1, std::isfinite(days) ? qint64(days) : 1)) + QStringLiteral("d");
}

std::optional<QString> tomorrowLine(const std::vector<Meeting>& tomorrow) {
    if (tomorrow.empty())
        return std::nullopt;
    // Relies on the list being sorted by start, since the front is taken as the first meeting.
    // dayColumnModel sorts it with meetingsByStart before the call.
    const Meeting& first = tomorrow.front();
    const QString time = shortTimeText(first.start);
    if (tomorrow.size() == 1)
        return QStringLiteral("One meeting, at ") + time + QStringLiteral(": ") + first.title;
    return QString::number(tomorrow.size()) + QStringLiteral(" meetings, the first at ") + time +
           QStringLiteral(": ") + first.title;
}

std::optional<QString> prepLine(const AppModel& model, const Meeting& meeting) {
    // Prep that has come back wins over prep still under way, and just the first item's person is
    // named. With neither, the row gets no prep line.
    const std::vector<Loop> prepared = sending::prepItems(model, meeting.id);
    if (!prepared.empty())
        return QStringLiteral("Prep back from ") + prepared.front().counterpart;
    const auto& prepping = dayState(model).preppingIn();
    const auto it = prepping.find(meeting.id);
    if (it != prepping.end())
        return QStringLiteral("Prepping in ") + sourceDisplayName(it->second);
    return std::nullopt;
}

MeetingButton meetingButton(AppModel& model, const Meeting& meeting) {
    MeetingButton button;
    // An open meeting's button leads back, so it gets neither an outline nor the longer help text.
    button.open = dayState(model).openMeetingID() == meeting.id;
    if (button.open) {
        button.help = QStringLiteral("Back to your plan");
        return button;
    }
    button.help = QStringLiteral("Open ") + meeting.title +
                  QStringLiteral(": what to clear first, what to talk about, what was promised");
    const std::optional<QString>& focused = coreState(model).focusedLoopID();
    if (!focused)
        return button;
    const std::vector<Loop> shown = listLoops(model);
    // A focused card that the list doesn't show right now draws no outline, even when it belongs
    // to this meeting.
    if (std::ranges::none_of(shown, [&](const Loop& l) { return l.id == *focused; }))
        return button;
    const std::vector<Loop> related = shell::openLoopsForMeeting(model, meeting);
    button.outlined = std::ranges::any_of(related, [&](const Loop& l) { return l.id == *focused; });
    return button;
}

std::vector<SourceCount> openCardsBySource(AppModel& model) {
    std::vector<SourceCount> out;
    // The brx:: prefix matters: inside this namespace a plain SourceCount names the column's own
    // type, which carries the count as text together with its help.
    for (const brx::SourceCount& source : ui::sourceCounts(model)) {
        const QString n = QString::number(source.count);
        out.push_back({source.name, source.symbol, n, n + QStringLiteral(" open from ") + source.name});
    }
    return out;
}

namespace {

// The plan is keyed by the end of a free stretch, so the lookup needs the very same end time. A
// stretch with nothing planned gives an empty list.
std::vector<Loop> plannedInto(const FreeTimePlan& plan, Timestamp end) {
    const auto it = plan.find(end);
    return it == plan.end() ? std::vector<Loop>{} : it->second;
}

using Line = ColumnLine;

Line textLine(QString text, const char* symbol, Line::Tint tint) {
    return {Line::Kind::line, std::move(text), QString::fromLatin1(symbol), tint};
}

} // namespace

DayColumnModel dayColumnModel(AppModel& model) {
    DayColumnModel c;
    // The time is read once, so that the past rows, the ages and the end of the day agree within
    // one build.
    const Timestamp now = coreState(model).exactNow;
    const Preferences& prefs = coreState(model).prefs();
    // The classic look wins when both settings are on. The two flags below are therefore never
    // true together.
    c.look = prefs.classicLook ? ColumnLook::classic : prefs.gamePlan ? ColumnLook::gamePlan : ColumnLook::standard;
    const bool classic = c.look == ColumnLook::classic;
    const bool gamePlan = c.look == ColumnLook::gamePlan;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    c.weekday = zonedSkeletonText(now, QStringLiteral("EEEE"), QLocale(), zone);
    c.monthDay = zonedSkeletonText(now, QStringLiteral("MMMMd"), QLocale(), zone);

    // Today's and tomorrow's meetings, by start.
    const Calendar calendar = Calendar::current();
    const qint64 today = calendar.dayNumber(now);
    std::vector<Meeting> todays;
    std::vector<Meeting> tomorrows;
    for (const Meeting& m : coreState(model).meetings()) {
        // Meetings are sorted into days by day number. The check that today's number isn't 0 keeps
        // a today of 0 from claiming the meetings of day 1 as tomorrow's.
        const qint64 day = calendar.dayNumber(m.start);
        if (day == today)
            todays.push_back(m);
        else if (today != 0 && day == today + 1)
            tomorrows.push_back(m);
    }
    todays = meetingsByStart(std::move(todays));
    tomorrows = meetingsByStart(std::move(tomorrows));
    std::vector<Meeting> past;
    std::vector<Meeting> left;
    // A meeting that ends exactly now counts as past; one still running stays in `left`.
    for (const Meeting& m : todays)
        (m.end <= now ? past : left).push_back(m);
    const std::vector<HeldTime> held = heldTimesToday(model);
    const std::vector<BusyBlock> blocks = busyBlocksToday(model);
    // Past meetings count too, so a day whose meetings are all over still shows its rows instead
    // of the "No meetings" text.
    c.anythingToday = !todays.empty() || !held.empty() || !blocks.empty();

    const Timestamp windDown = list::shutdownToday(model);
    // With nothing left to attend and no held or busy time, the timeline is made of the free
    // stretches alone. This also covers the day whose meetings are all past.
    std::vector<DayTimeline> timeline;
    if (!left.empty() || !held.empty() || !blocks.empty())
        timeline = DayTimeline::build(left, held, blocks, now, windDown, morningTimeToday(model));
    else
        for (const DayTimeline::Free& f : freeStretches(model))
            timeline.push_back({f});
    // The game plan look gets an empty plan, so its free rows list no planned cards.
    const FreeTimePlan plan = classic || !gamePlan ? freeTimePlan(model) : FreeTimePlan{};
    const bool fits = everythingFitsToday(model);
    // An override decides in either direction: it can end the day before the wind-down time or
    // keep it going after. Without one, the day is over from the wind-down time on.
    const std::optional<bool> override = list::shutdownOverrideForToday(model);
    const bool dayOver = override ? *override : now >= windDown;

    // The timeline section.
    if (classic) {
        c.scheduleTitle = QStringLiteral("Schedule");
        // Counts today's past meetings as well as those still to come.
        c.scheduleTrailing = scheduleTrailing(qsizetype(todays.size()));
    }
    const std::optional<Meeting> onNow = list::meetingNow(model);
    // The classic look keeps the default row look. In the standard look the meeting now on is
    // marked as having its details above, while the game plan look adds the prep line instead.
    const auto meetingLook = [&](const Meeting& m) {
        MeetingRowLook look;
        if (classic)
            return look;
        look.light = true;
        look.detailsAbove = !gamePlan && onNow && onNow->id == m.id;
        look.work = gamePlan;
        if (gamePlan)
            look.prepLine = prepLine(model, m);
        return look;
    };
    if (c.anythingToday) {
        // Past meetings come before the timeline, which was built from `left` and so doesn't
        // repeat them. They get no open cards and no prep line, but in the game plan look they
        // keep their button.
        for (const Meeting& m : past) {
            ColumnRow row;
            row.row = meetingRow(m, false, false, {}, MeetingRowLook{!classic, false, false, std::nullopt});
            row.past = true;
            row.meetingId = m.id;
            if (gamePlan)
                row.button = meetingButton(model, m);
            c.rows.push_back(std::move(row));
        }
        // Index of the one free stretch that may carry the everything-fits mark. When there is
        // none the optional is empty and `yours == i` is false for every row.
        const std::optional<std::size_t> yours = firstOpenFreeStretch(timeline, plan, now);
        for (std::size_t i = 0; i < timeline.size(); ++i) {
            const bool last = i + 1 == timeline.size();
            ColumnRow row;
            const auto& entry = timeline[i].row;
            if (const auto* m = std::get_if<Meeting>(&entry)) {
                // Taking left.front() relies on meeting entries coming from `left`: the other way
                // of filling the timeline adds just free stretches. The comparison marks the first
                // meeting still to come or running.
                row.row = meetingRow(*m, m->id == left.front().id, last, shell::openLoopsForMeeting(model, *m),
                                     meetingLook(*m));
                row.meetingId = m->id;
                if (gamePlan)
                    row.button = meetingButton(model, *m);
            } else if (const auto* h = std::get_if<HeldTime>(&entry)) {
                row.row = heldRow(model, *h, last);
            } else if (const auto* b = std::get_if<BusyBlock>(&entry)) {
                row.row = blockRow(*b, last);
            } else if (const auto* f = std::get_if<DayTimeline::Free>(&entry)) {
                // A free row is set up by hand, as freeRowModel returns its own type. The time and
                // spoken text are copied up to the row, so they sit in the same fields as for the
                // other kinds.
                row.row.kind = PlanRow::Kind::free;
                row.row.isLast = last;
                row.row.free =
                    freeRowModel(*f, f->end == windDown, last, plannedInto(plan, f->end), true, fits && yours == i);
                row.row.time = row.row.free.time;
                row.row.spoken = row.row.free.spoken;
            }
            c.rows.push_back(std::move(row));
        }
    } else {
        // Reached when today has no meetings, held time or busy blocks, so the timeline can hold
        // just free stretches, and the first of them is shown under the text.
        c.noMeetingsText = classic ? QStringLiteral("No meetings today. A good day to clear the deck.")
                                   : QStringLiteral("No meetings today.");
        if (!timeline.empty())
            if (const auto f = timeline.front().free())
                c.firstFree = freeRowModel(*f, true, true, plannedInto(plan, f->end), true, fits);
    }
    c.wontFit = !gamePlan;

    // The lines: the classic header's, or the default look's block.
    const std::optional<QString> waiting = slack::waitingSummary(model);
    const std::optional<Tip> tip = firstWeekTip(model);
    const std::optional<QString> away = closedWhileAwayLine(model);
    const std::optional<QString> week = weekAheadLine(model);
    const bool allClear = triage::isAllClear(model);
    // A tip that names people adds a second line as the place for the picker. The people go into
    // `tipPeople`, from which refresh builds the picker view.
    const auto addTip = [&] {
        if (!tip)
            return;
        c.lines.push_back({Line::Kind::line, tip->text, tip->symbol, Line::Tint::sea});
        if (!tip->people.empty()) {
            c.lines.push_back({Line::Kind::picker});
            c.tipPeople = tip->people;
        }
    };
    if (classic) {
        const std::vector<Loop>& needsYou = brx::needsYou(model);
        c.headline = needsYou.empty() ? QStringLiteral("Nothing needs you") : needsYouSummary(model);
        if (waiting) {
            c.lines.push_back(textLine(*waiting, "sparkle.magnifyingglass", Line::Tint::sea));
            // Enlarges the line just added, so it must directly follow that push.
            c.lines.back().large = true;
        }
        if (const std::optional<QString> due = list::dueNotice(model, false))
            c.lines.push_back(textLine(*due, "calendar.badge.clock", Line::Tint::coral));
        if (week)
            c.lines.push_back(textLine(*week, "calendar", Line::Tint::sea));
        c.sources = openCardsBySource(model);
        if (!c.sources.empty())
            c.lines.push_back({Line::Kind::sources});
        if (away)
            c.lines.push_back(textLine(*away, "clock.arrow.circlepath", Line::Tint::kelp));
        addTip();
        // The tally gives no text when it has nothing to say, and the line is then left out.
        if (const std::optional<QString> done =
                DayTally::count(coreState(model).loops(), now, calendar).text())
            c.lines.push_back(textLine(QStringLiteral("Done today: ") + *done, "checkmark.circle", Line::Tint::kelp));
        if (!allClear)
            c.lines.push_back({Line::Kind::leftOut});

        // The count covers all follow-ups, while at most four get a row. Six give "6", four rows
        // and "and 2 more"; exactly four leave the last text empty.
        const std::vector<Loop> followUps = list::followUpsNeedingYou(model);
        c.waitingCount = QString::number(followUps.size());
        for (std::size_t i = 0; i < followUps.size() && i < 4; ++i) {
            const Loop& l = followUps[i];
            const QString name = firstName(l.counterpart);
            c.waiting.push_back({l.id, name, l.displayTitle(), followUpAge(l.receivedAt, now),
                                 QStringLiteral("Show what you're waiting on from ") + name});
        }
        if (followUps.size() > 4)
            c.waitingMore = QStringLiteral("and ") + QString::number(followUps.size() - 4) + QStringLiteral(" more");
    } else if (!gamePlan) {
        // The standard look has its own order, with the tip ahead of the closed-while-away line,
        // and shows no due notice or tally. In the game plan look neither branch runs and `lines`
        // stays empty.
        if (waiting)
            c.lines.push_back(textLine(*waiting, "sparkle.magnifyingglass", Line::Tint::sea));
        addTip();
        if (away)
            c.lines.push_back(textLine(*away, "clock.arrow.circlepath", Line::Tint::kelp));
        if (week)
            c.lines.push_back(textLine(*week, "calendar", Line::Tint::sea));
        if (!allClear)
            c.lines.push_back({Line::Kind::leftOut});
    }

    // Tomorrow: in the classic look at any time; in the others once the day
    // is over, unless a review shows while cards are still left.
    const bool tomorrowShown = classic || (dayOver && (!dayReview(model) || needsYou(model).empty()));
    // The text can still be absent here, when tomorrow has no meetings. The section is added
    // further down on the text, not on this flag.
    if (tomorrowShown)
        c.tomorrow = tomorrowLine(tomorrows);

    using S = DayColumnModel::Section;
    // Work started ahead has a section just while the day's plan is due, and then needs either
    // fixes or a meeting with prep.
    const bool startedWork =
        isPlanDue(model) && (startedFixes(model).has_value() || !prepTodayMeetings(model).empty());
    if (classic) {
        // The order of this list is the order in which column() hands the sections out. The
        // classic look has no `lines` section, because its lines belong to the header.
        c.sections = {S::classicHeader, S::progress, S::timeline};
        if (startedWork)
            c.sections.push_back(S::startedWork);
        if (!c.waiting.empty())
            c.sections.push_back(S::waiting);
    } else {
        c.sections = {S::progress, S::timeline};
        if (startedWork)
            c.sections.push_back(S::startedWork);
        if (!gamePlan && !c.lines.empty())
            c.sections.push_back(S::lines);
    }
    if (c.tomorrow)
        c.sections.push_back(S::tomorrow);
    return c;
}

} // namespace brx::day

namespace brx {

namespace {

// These names are what the interface receives, so renaming one means changing its reader too. The
// switch has no default case, which lets a compiler that warns about unhandled enum values point
// out a new section; the empty return covers values outside the enum.
QString sectionName(day::DayColumnModel::Section section) {
    using S = day::DayColumnModel::Section;
    switch (section) {
    case S::classicHeader: return QStringLiteral("classicHeader");
    case S::progress: return QStringLiteral("progress");
    case S::timeline: return QStringLiteral("timeline");
    case S::startedWork: return QStringLiteral("startedWork");
    case S::lines: return QStringLiteral("lines");
    case S::waiting: return QStringLiteral("waiting");
    case S::tomorrow: return QStringLiteral("tomorrow");
    }
    return {};
}

QString lookName(day::ColumnLook look) {
    switch (look) {
    // The standard look goes out as "default", which differs from its name in the code.
    case day::ColumnLook::standard: return QStringLiteral("default");
    case day::ColumnLook::gamePlan: return QStringLiteral("gamePlan");
    case day::ColumnLook::classic: return QStringLiteral("classic");
    }
    return {};
}

} // namespace

// The child views get this object as their parent, so Qt deletes them with it.
DayColumnView::DayColumnView(AppModel& model, std::function<void()> openSettings, QObject* parent)
    : QObject(parent), model_(model), sky_(new ColumnSkyView(model, this)), progress_(new DayProgressView(model, this)),
      noMeetings_(new NoMeetingsLineView(model, QStringLiteral("No meetings today."), std::move(openSettings), this)),
      wontFit_(new WontFitRowView(model, this)), leftOut_(new triage::LeftOutLineModel(model, this)) {
    // The makers are looked up at run time and may be unset, in which case no such view is made.
    if (const auto& make = day::planAgentViews().startedFixes)
        startedFixes_ = make(model_, this);
    if (const auto& make = day::planAgentViews().prepRows)
        prepRows_ = make(model_, this);
    CoreState& core = coreState(model_);
    // Time alone changes the column: meetings become past, ages grow and the day ends. Both clock
    // signals therefore ask for a refresh, through refreshSoon_ rather than by rebuilding
    // directly.
    const auto again = [this] { refreshSoon_.ask(); };
    connect(&core, &CoreState::nowMinuteChanged, this, again);
    connect(&core, &CoreState::shownNowChanged, this, again);
    // Fills the column before the constructor returns, so the first read already finds a built
    // value.
    refresh();
}

DayColumnView::~DayColumnView() = default;

// Carries the single values and fixed labels; rows, lines, sources and waiting people have their
// own getters. A missing `tomorrow` goes out as an empty string, and the section list tells
// whether to show it.
QVariantMap DayColumnView::column() const {
    const day::DayColumnModel& c = column_;
    QStringList sections;
    for (day::DayColumnModel::Section s : c.sections)
        sections.append(sectionName(s));
    return {
        {QStringLiteral("look"), lookName(c.look)},
        {QStringLiteral("weekday"), c.weekday},
        {QStringLiteral("monthDay"), c.monthDay},
        {QStringLiteral("sections"), sections},
        {QStringLiteral("label"), QStringLiteral("Your day")},
        {QStringLiteral("scheduleTitle"), c.scheduleTitle},
        {QStringLiteral("scheduleTrailing"), c.scheduleTrailing},
        {QStringLiteral("anythingToday"), c.anythingToday},
        {QStringLiteral("hasFirstFree"), c.firstFree.has_value()},
        {QStringLiteral("wontFit"), c.wontFit},
        {QStringLiteral("headline"), c.headline},
        {QStringLiteral("waitingTitle"), QStringLiteral("Waiting on")},
        {QStringLiteral("waitingCount"), c.waitingCount},
        {QStringLiteral("waitingMore"), c.waitingMore},
        {QStringLiteral("waitingSymbol"), QStringLiteral("hourglass")},
        {QStringLiteral("tomorrowTitle"), QStringLiteral("Tomorrow")},
        {QStringLiteral("tomorrow"), c.tomorrow.value_or(QString())},
        {QStringLiteral("tomorrowSymbol"), QStringLiteral("sunrise.fill")},
    };
}

// The output keeps the order and length of column_.rows, because openHeld and pressMeeting take an
// index into that same list. A row left out here would shift the ones after it.
QVariantList DayColumnView::rows() const {
    QVariantList out;
    for (const day::ColumnRow& r : column_.rows) {
        QVariantMap row = day::planRowMap(r.row);
        row.insert(QStringLiteral("past"), r.past);
        row.insert(QStringLiteral("button"), r.button.has_value());
        // The three button keys exist just on rows with a button, so a reader should check
        // `button` first.
        if (r.button) {
            row.insert(QStringLiteral("open"), r.button->open);
            row.insert(QStringLiteral("outlined"), r.button->outlined);
            row.insert(QStringLiteral("buttonHelp"), r.button->help);
        }
        out.append(row);
    }
    return out;
}

QVariantList DayColumnView::lines() const {
    QVariantList out;
    for (const day::ColumnLine& l : column_.lines) {
        using K = day::ColumnLine::Kind;
        using T = day::ColumnLine::Tint;
        // The last branch of each choice takes whatever is left: a kind added to the enum would go
        // out as "leftOut" and a new tint as "kelp" until it is named here. The sources, picker
        // and leftOut lines are built from a kind alone and mark a place for other content.
        out.append(QVariantMap{
            {QStringLiteral("kind"), l.kind == K::line      ? QStringLiteral("line")
                                     : l.kind == K::sources ? QStringLiteral("sources")
                                     : l.kind == K::picker  ? QStringLiteral("picker")
                                                            : QStringLiteral("leftOut")},
            {QStringLiteral("text"), l.text},
            {QStringLiteral("symbol"), l.symbol},
            {QStringLiteral("large"), l.large},
            {QStringLiteral("tint"), l.tint == T::sea     ? QStringLiteral("sea")
                                     : l.tint == T::coral ? QStringLiteral("coral")
                                                          : QStringLiteral("kelp")},
        });
    }
    return out;
}

QVariantList DayColumnView::sources() const {
    QVariantList out;
    for (const day::SourceCount& s : column_.sources)
        out.append(QVariantMap{{QStringLiteral("name"), s.name},
                               {QStringLiteral("symbol"), s.symbol},
                               {QStringLiteral("count"), s.count},
                               {QStringLiteral("help"), s.help}});
    return out;
}

// `id` is the card's id, the form focusLoop takes. The list holds at most four people, and the
// rest are counted in `waitingMore`.
QVariantList DayColumnView::waiting() const {
    QVariantList out;
    for (const day::WaitingRow& w : column_.waiting)
        out.append(QVariantMap{{QStringLiteral("id"), w.id},
                               {QStringLiteral("name"), w.name},
                               {QStringLiteral("title"), w.title},
                               {QStringLiteral("age"), w.age},
                               {QStringLiteral("help"), w.help}});
    return out;
}

QVariantMap DayColumnView::firstFree() const {
    // An empty map stands for no stretch; `hasFirstFree` in column() tells the two apart.
    return column_.firstFree ? day::freeRowMap(*column_.firstFree) : QVariantMap{};
}

// Hands out constants from DayColumnLayout, so the result doesn't depend on the current column and
// needs no refresh.
QVariantMap DayColumnView::layout() {
    using L = day::DayColumnLayout;
    return {
        {QStringLiteral("sectionGap"), L::sectionGap},   {QStringLiteral("sidePad"), L::sidePad},
        {QStringLiteral("endPad"), L::endPad},           {QStringLiteral("headerGap"), L::headerGap},
        {QStringLiteral("dateSize"), L::dateSize},
        {QStringLiteral("washLight"), L::washLight},     {QStringLiteral("washDark"), L::washDark},
        {QStringLiteral("timelineGap"), L::timelineGap}, {QStringLiteral("pastOpacity"), L::pastOpacity},
        {QStringLiteral("buttonPadY"), L::buttonPadY},   {QStringLiteral("buttonPadTrailing"), L::buttonPadTrailing},
        {QStringLiteral("buttonRadius"), L::buttonRadius}, {QStringLiteral("openFill"), L::openFill},
        {QStringLiteral("outline"), L::outline},         {QStringLiteral("outlineOpacity"), L::outlineOpacity},
        {QStringLiteral("classicGap"), L::classicGap},   {QStringLiteral("headlineSize"), L::headlineSize},
        {QStringLiteral("lineSize"), L::lineSize},       {QStringLiteral("linesGap"), L::linesGap},
        {QStringLiteral("flowGap"), L::flowGap},         {QStringLiteral("flowTop"), L::flowTop},
        {QStringLiteral("pickerIndent"), L::pickerIndent}, {QStringLiteral("waitingGap"), L::waitingGap},
        {QStringLiteral("waitingIcon"), L::waitingIcon}, {QStringLiteral("waitingIconSize"), L::waitingIconSize},
        {QStringLiteral("moreIndent"), L::moreIndent},   {QStringLiteral("tomorrowGap"), L::tomorrowGap},
    };
}

void DayColumnView::focusLoop(const QString& id) {
    if (!id.isEmpty())
        list::focusLoop(model_, id);
}

void DayColumnView::openHeld(int index) {
    // The index comes from rows that may have been drawn before the latest refresh, so it can
    // point past the end of a shorter list. The sign is tested first because a negative int would
    // turn into a huge size_t.
    if (index < 0 || std::size_t(index) >= column_.rows.size())
        return;
    // Rows that open no card have this unset, and a press on them does nothing.
    if (const std::optional<QString>& id = column_.rows[std::size_t(index)].row.opens)
        list::focusLoop(model_, *id);
}

void DayColumnView::pressMeeting(int index) {
    if (index < 0 || std::size_t(index) >= column_.rows.size())
        return;
    const day::ColumnRow& row = column_.rows[std::size_t(index)];
    // Buttons are set just on meeting rows in the game plan look, so other rows stop here and an
    // empty meeting id isn't passed on.
    if (!row.button)
        return;
    // Open or close follows the state at the last refresh, which is what the button showed when it
    // was pressed.
    if (row.button->open)
        meetings::closeOpenMeeting(model_);
    else
        meetings::openMeetingPage(model_, row.meetingId);
}

// Builds into a separate value first, as the comparisons below need the old column beside the new
// one. The second callback asks for a later refresh when something read during the build changes.
void DayColumnView::refresh() {
    day::DayColumnModel next;
    tracking_ = withTracking([&] { next = day::dayColumnModel(model_); }, [this] { refreshSoon_.ask(); });
    // `noMeetingsText` is empty on a day with anything in it, so the line then gets the plain text
    // instead of a blank.
    noMeetings_->setNone(next.noMeetingsText.isEmpty() ? QStringLiteral("No meetings today.") : next.noMeetingsText);
    // Must be worked out before the move below replaces the old column. The second half covers
    // equal lists of people with no picker view yet, a case that comparing the lists alone would
    // miss.
    const bool pickerChanged = next.tipPeople != column_.tipPeople || (!picker_ && !next.tipPeople.empty());
    const bool same = next == column_ && !pickerChanged;
    column_ = std::move(next);
    if (pickerChanged) {
        // deleteLater waits for the event loop, so a picker whose own signal led to this refresh
        // isn't destroyed in the middle of its call. The new picker is in place before changed()
        // goes out, so listeners find it.
        if (picker_)
            picker_->deleteLater();
        picker_ = column_.tipPeople.empty() ? nullptr : new FirstPickerView(model_, column_.tipPeople, this);
    }
    // Nothing is emitted when the build gave the same result, so a minute that changes nothing
    // visible doesn't make the interface read everything again.
    if (!same)
        emit changed();
}

} // namespace brx
