/*
 * Decides which cards appear in the three to-do lists and in what order. The model forms collect a
 * pool and the current time and hand them to the pick functions, which work on these values alone.
 * To-dos and maybes share the eligibility test with different score thresholds, and both are
 * checked against the leads among the to-do candidates, so that a card following a listed one gets
 * no second row. Done cards cannot use that test, which demands an open card, and so they repeat
 * the parts that apply to them.
 */
#include "todo/TodoSelection.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/SortOrders.h"
#include "model/records/ClosedItem.h"
#include "model/records/LocalTime.h"
#include "model/records/Moment.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace brx::list {

namespace {

// Quiet times in seconds: 3 × 86400 here and 7 × 86400 below.
constexpr double kThreeDays = 259200;
constexpr double kSevenDays = 604800;
// Scores from 0.5 up qualify for a to-do, and scores from 0.3 up to but not including 0.5 make a
// fresh card a maybe. A card without a score passes either threshold.
constexpr double kTodoScore = 0.5;
constexpr double kMaybeScore = 0.3;
constexpr int kMaybeLimit = 5;

Timestamp startOfTomorrow(Timestamp now, const Calendar& calendar) {
    // Asks for midnight in the calendar's zone instead of adding 86400 seconds, because a day on
    // which the clocks change has 23 or 25 hours.
    return nextDayAt(now, QTime(0, 0), calendar.timeZone);
}

bool isAgentSource(Loop::Source source) {
    return source == Loop::Source::claudeCode || source == Loop::Source::codex || source == Loop::Source::cursor;
}

bool isMeetingPrepPromise(const Loop& loop) {
    return loop.id.startsWith(QLatin1String("prep:")) && loop.source == Loop::Source::calendar &&
           loop.kind == Loop::Kind::promise;
}

// Pinned cards are exempt from the age limits. Only a score of exactly 1.0 pins, which is the
// value makeTodo stores; an absent score does not.
bool isPinned(const Loop& loop) {
    return loop.source == Loop::Source::added || loop.todo == 1.0 || isMeetingPrepPromise(loop);
}

std::optional<Timestamp> promiseDue(const Loop& loop) {
    return loop.promise ? loop.promise->dueDate : std::nullopt;
}

bool dueBefore(const Loop& loop, Timestamp limit) {
    const auto due = promiseDue(loop);
    // A promise without a due date passes any limit. A date equal to the limit does not.
    return !due || due->seconds < limit.seconds;
}

// 0: pinned or quiet less than three days; 1: three to seven days; 2: longer.
int ageClass(const Loop& loop, Timestamp now) {
    if (isPinned(loop))
        return 0;
    // The last activity can lie in the future, for instance a due date next week. The age is then
    // negative and the card counts as class 0.
    const double age = now.seconds - lastActiveAt(loop).seconds;
    return age >= kSevenDays ? 2 : age >= kThreeDays ? 1 : 0;
}

// The tests every listed card passes after its status, snooze, reminder and
// score: the calendar, team-inbox, kind and promise rules.
bool passesKindRules(const Loop& loop, Timestamp tomorrow, Timestamp horizon) {
    // Must come before the calendar test, which would reject these cards. They get the later
    // limit, noon tomorrow, so preparation for a meeting at nine tomorrow is already listed today.
    if (isMeetingPrepPromise(loop))
        return dueBefore(loop, horizon);
    if (loop.source == Loop::Source::calendar)
        return false;
    if (loop.gmail && loop.gmail->teamInbox)
        return false;
    for (const char* prefix : {"nonotes:", "quiet:", "health:"})
        if (loop.id.startsWith(QLatin1String(prefix)))
            return false;
    // There is no default label, so a compiler that checks enum switches can point out a kind
    // added later. The return after the switch covers a value outside the enum.
    switch (loop.kind) {
    case Loop::Kind::reply:
    case Loop::Kind::review:
    case Loop::Kind::handoff:
    case Loop::Kind::recap:
    case Loop::Kind::reminder:
        return true;
    case Loop::Kind::promise:
        return dueBefore(loop, tomorrow);
    case Loop::Kind::followUp:
    case Loop::Kind::approval:
    case Loop::Kind::question:
    case Loop::Kind::waiting:
        return false;
    }
    return false;
}

bool isEligible(const Loop& loop, double threshold, Timestamp now, Timestamp tomorrow, Timestamp horizon) {
    if (loop.status != Loop::Status::open)
        return false;
    // A snooze hides the card only if it lasts into tomorrow. Snoozed until 18:00 today, the card
    // is still listed; snoozed until midnight or later, it is not.
    if (loop.snoozedUntil && loop.snoozedUntil->seconds > now.seconds &&
        !(loop.snoozedUntil->seconds < tomorrow.seconds))
        return false;
    // A reminder counts only once it has come, which a set cameAt shows.
    if (loop.kind == Loop::Kind::reminder && !(loop.reminder && loop.reminder->cameAt))
        return false;
    if (isAgentSource(loop.source) && loop.kind != Loop::Kind::handoff)
        return false;
    // An absent score passes. The negated comparison also rejects a score that is not a number,
    // which a plain `<` would let through.
    if (loop.todo && !(*loop.todo >= threshold))
        return false;
    return passesKindRules(loop, tomorrow, horizon);
}

// Whether the card follows another card of its task that `leads` holds.
bool followsALead(const Loop& loop, const QSet<QString>& leads) {
    // A card that names itself follows nobody; without this test it could be hidden on its own
    // account.
    return loop.sameAs && *loop.sameAs != loop.id && leads.contains(*loop.sameAs);
}

std::vector<Loop> todoCandidates(const std::vector<Loop>& pool, Timestamp now, Timestamp tomorrow,
                                 Timestamp horizon) {
    std::vector<Loop> out;
    for (const Loop& loop : pool)
        if (isEligible(loop, kTodoScore, now, tomorrow, horizon) &&
            (isPinned(loop) || now.seconds - lastActiveAt(loop).seconds < kThreeDays))
            out.push_back(loop);
    return out;
}

} // namespace

Timestamp lastActiveAt(const Loop& loop) {
    double latest = loop.receivedAt.seconds;
    // Any of these moments can renew a card: one received ten days ago with a promise due
    // yesterday has been quiet for one day, not ten.
    for (const auto& moment : {loop.reopenedAt, loop.snoozedUntil, loop.askedBy, promiseDue(loop)})
        if (moment && moment->seconds > latest)
            latest = moment->seconds;
    return Timestamp{latest};
}

Timestamp todoHorizon(Timestamp now, const Calendar& calendar) {
    return Timestamp{startOfTomorrow(now, calendar).seconds + 12 * 3600};
}

QSet<QString> leadIDs(const std::vector<Loop>& loops) {
    // The ids are collected in a pass of their own, because a card can stand before the one it
    // names. A card whose named lead is not in the list leads itself, so its task does not vanish
    // from the list.
    QSet<QString> ids;
    for (const Loop& loop : loops)
        ids.insert(loop.id);
    QSet<QString> leads;
    for (const Loop& loop : loops)
        if (!loop.sameAs || (*loop.sameAs != loop.id && !ids.contains(*loop.sameAs)))
            leads.insert(loop.id);
    return leads;
}

std::vector<Loop> pickTodos(const std::vector<Loop>& pool, Timestamp now, const Calendar& calendar) {
    const Timestamp tomorrow = startOfTomorrow(now, calendar);
    const std::vector<Loop> candidates = todoCandidates(pool, now, tomorrow, todoHorizon(now, calendar));
    // Leads are taken from the candidates and not from the whole pool. Otherwise a card could be
    // hidden behind a lead that was itself filtered out.
    const QSet<QString> leads = leadIDs(candidates);
    std::vector<Loop> urgent, others;
    for (const Loop& loop : candidates) {
        if (followsALead(loop, leads))
            continue;
        const auto due = promiseDue(loop);
        // Urgent means asked for or due before midnight, overdue included, or asked at least
        // twice.
        const bool isUrgent = (loop.askedBy && loop.askedBy->seconds < tomorrow.seconds) ||
                              (due && due->seconds < tomorrow.seconds) || loop.timesAsked.value_or(0) > 1;
        (isUrgent ? urgent : others).push_back(loop);
    }
    // The others go behind the urgent cards, and both groups keep the order of the pool.
    urgent.insert(urgent.end(), std::make_move_iterator(others.begin()), std::make_move_iterator(others.end()));
    return urgent;
}

std::vector<Loop> pickMaybes(const std::vector<Loop>& pool, Timestamp now, const Calendar& calendar) {
    const Timestamp tomorrow = startOfTomorrow(now, calendar);
    const Timestamp horizon = todoHorizon(now, calendar);
    // These are the leads among the to-do candidates, so a maybe that follows one of them is
    // dropped instead of showing the same task in both lists.
    const QSet<QString> leads = leadIDs(todoCandidates(pool, now, tomorrow, horizon));
    std::vector<Loop> fresh, stale;
    for (const Loop& loop : pool) {
        const int age = ageClass(loop, now);
        const bool weakScore = loop.todo && *loop.todo >= kMaybeScore && *loop.todo < kTodoScore;
        // Three to seven quiet days qualify at any score the threshold below accepts; fresher
        // cards need a weak score. With a score of 0.8, a card quiet for one day is left to the
        // to-dos and one quiet for four days goes on as stale. Class 2 never gets past here.
        if (!(age == 1 || (age == 0 && weakScore)))
            continue;
        if (loop.status != Loop::Status::open || !isEligible(loop, kMaybeScore, now, tomorrow, horizon) ||
            followsALead(loop, leads))
            continue;
        (age == 1 ? stale : fresh).push_back(loop);
    }
    // Highest score first; the stable sort keeps equal scores in pool order.
    std::stable_sort(fresh.begin(), fresh.end(),
                     [](const Loop& a, const Loop& b) { return a.todo.value_or(0) > b.todo.value_or(0); });
    if (fresh.size() > size_t(kMaybeLimit))
        fresh.resize(kMaybeLimit);
    // Stale cards only fill the places the fresh ones leave: two fresh and six stale cards give
    // two fresh and three stale.
    fresh.insert(fresh.end(), stale.begin(), stale.end());
    if (fresh.size() > size_t(kMaybeLimit))
        fresh.resize(kMaybeLimit);
    return fresh;
}

std::vector<Loop> pickDoneToday(const AppModel&, const std::vector<Loop>& loops, bool demoMode,
                                Timestamp now, const Calendar& calendar) {
    const Timestamp tomorrow = startOfTomorrow(now, calendar);
    const Timestamp horizon = todoHorizon(now, calendar);
    const QDate today = localDate(now, calendar.timeZone);
    std::vector<Loop> kept;
    for (const Loop& loop : loops) {
        if (loop.isDemo != demoMode)
            continue;
        // The dates are compared in the calendar's zone, so a card closed at 23:50 is gone from
        // the list at 00:30. A closing time later than now is dropped even when it falls on
        // today's date.
        if (!loop.closedAt || loop.closedAt->seconds > now.seconds || localDate(*loop.closedAt, calendar.timeZone) != today)
            continue;
        if (!day::closedItem(loop, demoMode))
            continue;
        // Preparation that ended because the meeting began or left the calendar was not finished
        // by the user, so it is not counted as done.
        if (isMeetingPrepPromise(loop) && (loop.resolution == QLatin1String("The meeting started") ||
                                           loop.resolution == QLatin1String("No longer on your calendar")))
            continue;
        if (isAgentSource(loop.source) && loop.kind != Loop::Kind::handoff)
            continue;
        if (loop.todo && *loop.todo < kTodoScore)
            continue;
        if (loop.source == Loop::Source::calendar && loop.id.startsWith(QLatin1String("prep:")) &&
            loop.kind != Loop::Kind::promise)
            continue;
        // Called directly because isEligible accepts open cards only and would turn away the
        // closed ones this list is made of.
        if (!passesKindRules(loop, tomorrow, horizon))
            continue;
        kept.push_back(loop);
    }
    // The ids are complete before anything is removed, so whether a card is dropped does not
    // depend on its place in the list.
    QSet<QString> keptIDs;
    for (const Loop& loop : kept)
        keptIDs.insert(loop.id);
    std::erase_if(kept, [&](const Loop& loop) { return followsALead(loop, keptIDs); });
    // Newest first. Each kept card has a closing time by the test above, so the fallback value
    // does not affect the order here.
    std::stable_sort(kept.begin(), kept.end(), [](const Loop& a, const Loop& b) {
        const double distantPast = -std::numeric_limits<double>::infinity();
        return (a.closedAt ? a.closedAt->seconds : distantPast) > (b.closedAt ? b.closedAt->seconds : distantPast);
    });
    return kept;
}

std::vector<Loop> todoPool(AppModel& model) {
    std::vector<Loop> pool = needsYou(model);
    const Timestamp now = coreState(model).exactNow;
    // Takes only snoozes that still run. Whether such a card is shown is settled later by
    // isEligible, which lets through those that end before midnight.
    for (Loop& loop : snoozedLoops(model))
        if (loop.snoozedUntil && loop.snoozedUntil->seconds > now.seconds)
            pool.push_back(std::move(loop));
    return pool;
}

std::vector<Loop> todos(AppModel& model) {
    return pickTodos(todoPool(model), coreState(model).exactNow, Calendar::current());
}

std::vector<Loop> maybes(AppModel& model) {
    return pickMaybes(todoPool(model), coreState(model).exactNow, Calendar::current());
}

std::vector<Loop> doneToday(const AppModel& model) {
    return pickDoneToday(model, coreState(model).loops(), coreState(model).prefs().demoMode,
                         coreState(model).exactNow, Calendar::current());
}

} // namespace brx::list
