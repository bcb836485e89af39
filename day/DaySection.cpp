/*
 * Builds the section about the rest of the day: a progress bar and timed rows while the day is
 * open, then a tally, tomorrow's start and closing actions once it is closed. daySectionModel
 * works out the whole state as one value, and DaySectionView keeps the latest one, hands it to QML
 * as maps and lists, and signals when a new one differs. Clicks come back as indexes into that
 * stored value. Sizes measured by the host take a separate path that only changes the height limit
 * and does not rebuild the section.
 */
#include "day/DaySection.h"

#include "data/Focus.h"
#include "day/DayReview.h"
#include "day/DaySummaryText.h"
#include "day/DoneForTodayView.h"
#include "day/FreeRows.h"
#include "day/FreeTimePlan.h"
#include "day/MeetingItems.h"
#include "day/MeetingOwed.h"
#include "foundation/APIError.h"
#include "foundation/Observation.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/DayTimeline.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/BusyBlock.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/FirstThing.h"
#include "model/records/HeldTime.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/Today.h"
#include "sending/FirstThing.h"
#include "sending/RestForTomorrow.h"
#include "state/Preferences.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx::day {

// Gives the timeline 30% of the column, less the bar and, when the day is nearly over, the
// won't-fit row, kept between 52 and 150. A column of 600 with a bar of 40 and a row of 30 gives
// 180 - 40 - 30 = 110; a column of 200 with the same bar and no row gives 20, raised to 52.
// Without a positive column height, the upper bound is used; written as a negation, the test
// catches NaN too.
double timelineLimit(double columnHeight, double barHeight, double wontFitHeight, bool nearlyOver) {
    if (!(columnHeight > 0))
        return 150;
    return std::min(std::max(columnHeight * 0.3 - barHeight - (nearlyOver ? wontFitHeight : 0), 52.0), 150.0);
}

// The slack of 1 keeps fractional sizes from counting as hidden content: an offset of 100 with 150
// visible, against a content height of 250.6, is already the end.
bool moreBelow(double offsetY, double visibleHeight, double contentHeight) {
    return offsetY + visibleHeight < contentHeight - 1;
}

// A first thing for tomorrow wins over the calendar; only without one is the earliest meeting
// named, with its time. Neither gives nullopt, which section() passes on as empty text.
std::optional<QString> tomorrowStartsWith(AppModel& model) {
    if (const std::optional<Loop> first = tomorrowsFirstThing(model))
        return first->title;
    const Calendar calendar = Calendar::current();
    const qint64 today = calendar.dayNumber(coreState(model).exactNow);
    std::vector<Meeting> tomorrow;
    // Compares day numbers, not hours, so a meeting counts by the day it starts on. When today's
    // number is 0 no meeting matches.
    for (const Meeting& m : coreState(model).meetings())
        if (today != 0 && calendar.dayNumber(m.start) == today + 1)
            tomorrow.push_back(m);
    if (tomorrow.empty())
        return std::nullopt;
    // Held by value, so it does not depend on how long the sorted list lives.
    const Meeting first = meetingsByStart(std::move(tomorrow)).front();
    return first.title + QStringLiteral(" at ") + shortTimeText(first.start);
}

namespace {

// Fills what all four kinds of row share, with the start in two forms: one for the time column,
// one for its help. The detail, help and item to open are left to the caller.
SectionRow sectionRow(SectionRow::Kind kind, Timestamp start, QString title) {
    SectionRow row;
    row.kind = kind;
    row.time = dayCloseClockText(start);
    row.timeHelp = shortTimeText(start);
    row.title = std::move(title);
    return row;
}

} // namespace

// Once any of the four counts is above zero, "sent" and "closed" both appear, even at zero, while
// the other two need at least one. No replies, three closed and one promise kept gives "0 sent",
// "3 closed", "1 promise kept".
std::vector<TallyCount> tallyCounts(const DayReview& review) {
    std::vector<TallyCount> out;
    if (review.replies + review.closed + review.promisesKept + review.byAgents < 1)
        return out;
    out.push_back({QString::number(review.replies), QStringLiteral("sent"),
                   QStringLiteral("Replies and nudges you sent today")});
    out.push_back({QString::number(review.closed), QStringLiteral("closed"), QStringLiteral("Things you closed today")});
    if (review.byAgents >= 1)
        out.push_back({QString::number(review.byAgents), QStringLiteral("by agents"),
                       QStringLiteral("Messages agents wrote that you sent, and things an agent's run closed, today")});
    if (review.promisesKept >= 1)
        out.push_back({QString::number(review.promisesKept),
                       review.promisesKept == 1 ? QStringLiteral("promise kept") : QStringLiteral("promises kept"),
                       QStringLiteral("Promises you kept today")});
    return out;
}

// Only reads the model, so the view can run it inside withTracking. The closed day returns early,
// leaving the bar and row fields at their defaults; the open day leaves the tally, tomorrow and
// action fields alone.
DaySectionModel daySectionModel(AppModel& model, const std::optional<Meeting>& pinned, bool inCard, bool glassSea) {
    DaySectionModel s;
    const Timestamp now = coreState(model).exactNow;
    const Timestamp windDown = list::shutdownToday(model);
    const std::optional<bool> override = list::shutdownOverrideForToday(model);
    s.rule = !inCard;
    // An override works both ways: true closes the day before wind-down, false keeps it open
    // after. Without one, the day closes at the very moment of wind-down.
    s.closed = override ? *override : now >= windDown;

    if (s.closed) {
        // With no review the tally stays empty, but tomorrow's start and the actions are still
        // worked out.
        if (const std::optional<DayReview> review = dayReview(model))
            s.tally = tallyCounts(*review);
        s.tomorrowLead = QStringLiteral("Tomorrow starts with");
        s.tomorrow = tomorrowStartsWith(model);
        // At most one action is offered. In glassSea, the done-for-today action comes first until
        // the day is marked closed; after that, as in the other look, leaving the rest for
        // tomorrow is offered if the loop test passes.
        if (glassSea && !dayState(model).dayClosed())
            s.actions.push_back({SectionAction::Kind::doneForToday, QStringLiteral("Done for today\u2026"),
                                 QStringLiteral("See what moves to tomorrow and who gets a drafted nudge, then close "
                                                "the day")});
        else if (sending::editingLoopIsListed(model))
            s.actions.push_back({SectionAction::Kind::leaveForTomorrow, QStringLiteral("Leave the rest for tomorrow"),
                                 QStringLiteral("Everything left (but coding agents) comes back with tomorrow's "
                                                "plan, with Undo")});
        s.bookOffer = glassSea;
        return s;
    }

    s.bar = !inCard;
    s.progress = todaysDayBar(model);
    s.nearlyOver = dayNearlyOver(model);
    s.wontFit = s.nearlyOver && !inCard;

    // What is left today, without the host's own meeting.
    const Calendar calendar = Calendar::current();
    const qint64 today = calendar.dayNumber(now);
    std::vector<Meeting> left;
    // A meeting under way stays until its end has passed, and one ending exactly now is dropped.
    // The pinned meeting is matched by id.
    for (const Meeting& m : coreState(model).meetings())
        if (calendar.dayNumber(m.start) == today && m.end > now && (!pinned || m.id != pinned->id))
            left.push_back(m);
    left = meetingsByStart(std::move(left));
    const std::vector<HeldTime> held = heldTimesToday(model);
    const std::vector<BusyBlock> blocks = busyBlocksToday(model);
    // Meetings, held times or busy blocks are merged with the free time between them by
    // DayTimeline::build. With none of these, the free stretches alone make the timeline; that
    // includes a day whose only remaining meeting is the pinned one.
    std::vector<DayTimeline> timeline;
    if (!left.empty() || !held.empty() || !blocks.empty())
        timeline = DayTimeline::build(left, held, blocks, now, windDown, morningTimeToday(model));
    else
        for (const DayTimeline::Free& f : freeStretches(model))
            timeline.push_back({f});
    const Preferences& prefs = coreState(model).prefs();
    // With gamePlan on and classicLook off the plan is left empty, so the lookup by end time below
    // finds nothing and no free row names items to clear.
    const FreeTimePlan plan = prefs.gamePlan && !prefs.classicLook ? FreeTimePlan{} : freeTimePlan(model);
    // The index of the one free stretch that may say it is yours, looked for only when everything
    // fits today. An empty optional equals no index, so the comparison in the loop needs no
    // separate check.
    const std::optional<std::size_t> yours =
        everythingFitsToday(model) ? firstOpenFreeStretch(timeline, plan, now) : std::nullopt;
    const std::vector<Loop> active = activeLoops(model);

    for (std::size_t i = 0; i < timeline.size(); ++i) {
        // Bound by reference, so the get_if pointers below point into timeline, which must not
        // grow or shrink during the loop.
        const auto& entry = timeline[i].row;
        if (const auto* m = std::get_if<Meeting>(&entry)) {
            SectionRow row = sectionRow(SectionRow::Kind::meeting, m->start, m->title);
            row.detail = meetingOwedLine(shell::openLoopsForMeeting(model, *m)).value_or(QString());
            s.rows.push_back(std::move(row));
        } else if (const auto* h = std::get_if<HeldTime>(&entry)) {
            SectionRow row = sectionRow(SectionRow::Kind::held, h->start, h->title);
            row.detail = QStringLiteral("held \u00B7 ") + lengthText(h->end - h->start);
            // The held time may point at an item that is no longer active. Then opens stays empty,
            // the help describes the held time itself, and openRow does nothing for the row.
            const auto card = std::ranges::find_if(active, [&](const Loop& l) { return l.id == h->heldFor; });
            if (card != active.end())
                row.opens = card->id;
            row.help = row.opens ? QStringLiteral("Open the item this time is held for")
                                 : QStringLiteral("Time Brenvix held for you on your calendar");
            s.rows.push_back(std::move(row));
        } else if (const auto* b = std::get_if<BusyBlock>(&entry)) {
            s.rows.push_back(sectionRow(SectionRow::Kind::block, b->start, b->title));
        } else if (const auto* f = std::get_if<DayTimeline::Free>(&entry)) {
            // Wind-down is named only when the stretch ends exactly there; any other end is given
            // as a clock time.
            SectionRow row = sectionRow(SectionRow::Kind::free, f->start,
                                        f->end == windDown ? QStringLiteral("Free until wind-down")
                                                           : QStringLiteral("Free until ") + dayCloseClockText(f->end));
            row.titleHelp = lengthText(f->end - f->start) + QStringLiteral(" free");
            // The plan is keyed by the end of a stretch, so an entry is found only if its key
            // equals this row's end exactly. Planned items take precedence over the "yours" line,
            // and checking that the list is not empty is what allows front() below.
            const auto planned = plan.find(f->end);
            if (planned != plan.end() && !planned->second.empty()) {
                row.detail = clearHereLine(planned->second);
                row.opens = planned->second.front().id;
                row.help = QStringLiteral("Open the first of them");
            } else if (yours == i) {
                row.detail = QStringLiteral("Nothing to fit in. It's yours.");
            }
            s.rows.push_back(std::move(row));
        }
    }
    if (s.rows.empty())
        s.emptyText = QStringLiteral("Nothing else on your calendar today");
    return s;
}

} // namespace brx::day

namespace brx {

DaySectionView::DaySectionView(AppModel& model, QObject* parent) : DaySectionView(model, false, false, parent) {}

// The three child models take this view as parent, so Qt deletes them with it. They must exist
// before refresh runs, since it calls into bookOffer_ and wontFit_.
DaySectionView::DaySectionView(AppModel& model, bool inCard, bool glassSea, QObject* parent)
    : QObject(parent), model_(model), bar_(new DayBarModel(model, this)), wontFit_(new WontFitRowView(model, this)),
      bookOffer_(new day::BookOfferModel(model, this)), inCard_(inCard), glassSea_(glassSea) {
    CoreState& core = coreState(model_);
    // Both signals can arrive in the same turn of the event loop; asking refreshSoon_ makes one
    // rebuild of them.
    const auto again = [this] { refreshSoon_.ask(); };
    connect(&core, &CoreState::nowMinuteChanged, this, again);
    connect(&core, &CoreState::shownNowChanged, this, again);
    refresh();
    // refresh returns early when the first section equals the default one, without reaching its
    // own setDrawn call, so the row's starting state is set here.
    wontFit_->setDrawn(!section_.closed && section_.wontFit);
}

DaySectionView::~DaySectionView() = default;

// Refreshes at once instead of asking refreshSoon_, so the rows already match the new id when this
// returns. setInCard and setGlassSea do the same.
void DaySectionView::setPinnedId(const QString& id) {
    if (id == pinnedId_)
        return;
    pinnedId_ = id;
    refresh();
}

// The limit is computed when read, so a new measurement only has to announce it. The equality test
// also stops a layout that reports the same height again from signalling in a loop.
void DaySectionView::setColumnHeight(double height) {
    if (height == columnHeight_)
        return;
    columnHeight_ = height;
    emit limitChanged();
}

void DaySectionView::setInCard(bool inCard) {
    if (inCard == inCard_)
        return;
    inCard_ = inCard;
    refresh();
}

void DaySectionView::setGlassSea(bool glassSea) {
    if (glassSea == glassSea_)
        return;
    glassSea_ = glassSea;
    refresh();
}

void DaySectionView::setBarHeight(double height) {
    if (height == barHeight_)
        return;
    barHeight_ = height;
    emit limitChanged();
}

void DaySectionView::setWontFitHeight(double height) {
    if (height == wontFitHeight_)
        return;
    wontFitHeight_ = height;
    emit limitChanged();
}

// Called with each scroll position, but signals only when the answer flips, so bindings on the
// help text are not rerun for every movement.
void DaySectionView::scrolled(double offsetY, double visibleHeight, double contentHeight) {
    const bool more = day::moreBelow(offsetY, visibleHeight, contentHeight);
    if (more == moreBelow_)
        return;
    moreBelow_ = more;
    emit scrollChanged();
}

// An undrawn bar takes no room, so its last measured height is ignored while the section has none.
double DaySectionView::limit() const {
    return day::timelineLimit(columnHeight_, section_.bar ? barHeight_ : 0, wontFitHeight_, section_.nearlyOver);
}

QString DaySectionView::scrollHelp() const {
    return moreBelow_ ? QStringLiteral("Scroll for the rest of your day") : QString();
}

QVariantMap DaySectionView::section() const {
    const day::DaySectionModel& s = section_;
    return {
        {QStringLiteral("label"), QStringLiteral("The rest of your day")},
        {QStringLiteral("rule"), s.rule},
        {QStringLiteral("closed"), s.closed},
        {QStringLiteral("bar"), s.bar},
        {QStringLiteral("emptyText"), s.emptyText},
        {QStringLiteral("wontFit"), s.wontFit},
        {QStringLiteral("tomorrowLead"), s.tomorrowLead},
        {QStringLiteral("tomorrow"), s.tomorrow.value_or(QString())},
        {QStringLiteral("bookOffer"), s.bookOffer},
    };
}

// Keeps the order of section_.rows, because openRow takes a position in this list. QML learns only
// whether a row opens something; the item's id stays on this side.
QVariantList DaySectionView::rows() const {
    QVariantList out;
    for (const day::SectionRow& r : section_.rows) {
        using K = day::SectionRow::Kind;
        out.append(QVariantMap{
            {QStringLiteral("kind"), r.kind == K::meeting ? QStringLiteral("meeting")
                                     : r.kind == K::held  ? QStringLiteral("held")
                                     : r.kind == K::block ? QStringLiteral("busy")
                                                          : QStringLiteral("free")},
            {QStringLiteral("time"), r.time},
            {QStringLiteral("timeHelp"), r.timeHelp},
            {QStringLiteral("title"), r.title},
            {QStringLiteral("titleHelp"), r.titleHelp},
            {QStringLiteral("detail"), r.detail},
            {QStringLiteral("opens"), r.opens.has_value()},
            {QStringLiteral("help"), r.help},
        });
    }
    return out;
}

QVariantList DaySectionView::tally() const {
    QVariantList out;
    for (const day::TallyCount& c : section_.tally)
        out.append(QVariantMap{{QStringLiteral("number"), c.number},
                               {QStringLiteral("word"), c.word},
                               {QStringLiteral("help"), c.help}});
    return out;
}

// The order matters here too: act looks the clicked position up in section_.actions.
QVariantList DaySectionView::actions() const {
    QVariantList out;
    for (const day::SectionAction& a : section_.actions)
        out.append(QVariantMap{{QStringLiteral("title"), a.title}, {QStringLiteral("help"), a.help}});
    return out;
}

QVariantMap DaySectionView::layout() {
    using L = day::DaySectionLayout;
    return {
        {QStringLiteral("rule"), L::rule},
        {QStringLiteral("side"), L::side},
        {QStringLiteral("barTop"), L::barTop},
        {QStringLiteral("barBottom"), L::barBottom},
        {QStringLiteral("wontFitBottom"), L::wontFitBottom},
        {QStringLiteral("gridGap"), L::gridGap},
        {QStringLiteral("gridTopBottom"), L::gridTopBottom},
        {QStringLiteral("timeWidth"), L::timeWidth},
        {QStringLiteral("textSize"), L::textSize},
        {QStringLiteral("smallSize"), L::smallSize},
        {QStringLiteral("numberSize"), L::numberSize},
        {QStringLiteral("lineGap"), L::lineGap},
        {QStringLiteral("heldGap"), L::heldGap},
        {QStringLiteral("heldTop"), L::heldTop},
        {QStringLiteral("fade"), L::fade},
        {QStringLiteral("closedSide"), L::closedSide},
        {QStringLiteral("closedTopBottom"), L::closedTopBottom},
        {QStringLiteral("closedGap"), L::closedGap},
        {QStringLiteral("tallyGap"), L::tallyGap},
        {QStringLiteral("countGap"), L::countGap},
        {QStringLiteral("tomorrowGap"), L::tomorrowGap},
        {QStringLiteral("actionsGap"), L::actionsGap},
    };
}

// The negative test comes first because the cast would turn -1 into a huge size. An index past the
// end, as from a click on a list that has since become shorter, is ignored, as is a row with
// nothing to open.
void DaySectionView::openRow(int index) {
    if (index < 0 || std::size_t(index) >= section_.rows.size())
        return;
    if (const std::optional<QString>& id = section_.rows[std::size_t(index)].opens)
        list::focusLoop(model_, *id);
}

void DaySectionView::act(int index) {
    if (index < 0 || std::size_t(index) >= section_.actions.size())
        return;
    switch (section_.actions[std::size_t(index)].kind) {
    case day::SectionAction::Kind::doneForToday:
        // Asks for the done-for-today view only if it is not already showing, so a second click
        // does not set the state again.
        if (!dayState(model_).doneForTodayShown()) dayState(model_).setDoneForTodayShown(true);
        break;
    case day::SectionAction::Kind::leaveForTomorrow: sending::leaveForTomorrow(model_); break;
    }
}

void DaySectionView::refresh() {
    day::DaySectionModel next;
    // Everything the section depends on is read inside this function, so a change to any of it
    // asks for another refresh. The tracking is renewed before the equality check below; returning
    // first would leave an unchanged section following nothing.
    tracking_ = withTracking(
        [&] {
            // An id that matches no meeting leaves this empty, and the section then shows all the
            // remaining meetings.
            std::optional<Meeting> pinned;
            if (!pinnedId_.isEmpty())
                for (const Meeting& m : coreState(model_).meetings())
                    if (m.id == pinnedId_) {
                        pinned = m;
                        break;
                    }
            next = day::daySectionModel(model_, pinned, inCard_, glassSea_);
            // The offer's help follows the week's review while it shows.
            if (next.bookOffer)
                bookOffer_->refresh();
        },
        [this] { refreshSoon_.ask(); });
    if (next == section_)
        return;
    // Has to come before setDrawn and the signals, since the getters and limit() read section_.
    section_ = std::move(next);
    // The won't-fit row reads the model only while the section shows it,
    // and catches up when it shows again.
    wontFit_->setDrawn(!section_.closed && section_.wontFit);
    emit changed();
    // The limit depends on the section's bar and nearlyOver as well as on measured heights, so a
    // new section can move it without any setter being called.
    emit limitChanged();
}

} // namespace brx
