// The quiet day's lines and meeting look-ups, and letting go of quiet waits.

#include "triage/QuietDay.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "google/MailReads.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/DayTimeline.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Interaction.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/Today.h"
#include "service/AccountKey.h"
#include "model/SortOrders.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

namespace brx {

namespace {

// A wait counts as quiet this long after it began...
constexpr double kQuietAfter = 1209600; // 14 days
// ...and is let go this long after the user was asked about it.
constexpr double kLetGoAfterAsking = 604800; // 7 days
// The three weeks are the two spans above added up, 14 days until the question and 7 after it, so
// changing either span makes this wording untrue.
const QString kLetGoText = QStringLiteral("Let go after three quiet weeks");
const QString kJoin = QStringLiteral(" \u00b7 ");

// Today's meetings come first and the two lists are not made distinct here. A meeting that is in
// both appears twice, and callers that must not show it twice have to drop the second copy
// themselves.
std::vector<Meeting> todayThenWeek(const AppModel& model) {
    std::vector<Meeting> all = coreState(model).meetings();
    const std::vector<Meeting>& week = dayState(model).weekMeetings();
    all.insert(all.end(), week.begin(), week.end());
    return all;
}

// A given domain decides alone and the address is then not looked at. Only the attendee's e-mail
// is lowercased here, so an address or domain passed with capitals matches nobody.
bool attends(const Meeting& m, const std::optional<QString>& address, const std::optional<QString>& domain) {
    if (!domain && !address)
        return false;
    const QString suffix = domain ? QStringLiteral("@") + *domain : QString();
    return std::any_of(m.attendees.begin(), m.attendees.end(), [&](const Meeting::Attendee& a) {
        const QString email = lowercased(a.email);
        return domain ? email.endsWith(suffix) : email == *address;
    });
}

} // namespace

std::optional<QString> triage::quietDayLine(const AppModel& model) {
    return quietDayLine(model, day::morningTimeToday(model), list::shutdownToday(model));
}

std::optional<QString> triage::quietDayLine(const AppModel& model, Timestamp morning, Timestamp end) {
    const Timestamp now = coreState(model).exactNow;
    // The day is half open: at the morning time itself there is a line, at the end time there is
    // none. That also keeps the length worked out below above zero.
    if (now < morning || !(now < end))
        return std::nullopt;
    const std::size_t left = list::meetingsLeftToday(model).size();
    const Calendar calendar = Calendar::current();
    const qint64 today = calendar.dayNumber(now);
    const std::vector<Meeting>& meetings = coreState(model).meetings();
    // Tells a day whose meetings are behind the user from a day that had none. The day is that of
    // the start, so a meeting that began yesterday and ended this morning does not count.
    const bool over = std::any_of(meetings.begin(), meetings.end(), [&](const Meeting& m) {
        return calendar.dayNumber(m.start) == today && m.end <= now;
    });
    QString text = lengthText(end - now) + QStringLiteral(" left");
    if (left == 0) {
        // With no calendar known, a count of zero may only mean that nothing was read, so the line
        // gives the time left and says nothing of meetings.
        if (!knowsTheCalendar(model))
            return text;
        return text + kJoin + (over ? QStringLiteral("no more meetings") : QStringLiteral("no meetings today"));
    }
    return text + kJoin + (left == 1 ? QStringLiteral("1 meeting") : QString::number(left) + QStringLiteral(" meetings"));
}

bool triage::knowsTheCalendar(const AppModel& model) {
    if (coreState(model).prefs().demoMode) return true;
    if (sourcesState(model).googleAccounts().empty()) return false;
    return dayState(model).calendarRead();
}

std::optional<Meeting> triage::nextMeetingAhead(const AppModel& model) {
    // The start must lie after now, so a meeting already running is not the next one.
    // meetingsAheadWith goes by the end instead and still lists it.
    return earliestMeetingAfter(todayThenWeek(model), coreState(model).exactNow);
}

std::optional<QString> triage::glanceSummaryLine(const std::optional<Meeting>& next,
                                                 const std::vector<QString>& waitingOn, Timestamp now,
                                                 bool calendarKnown) {
    QStringList parts;
    if (next)
        parts << QStringLiteral("Next: ") + next->title + kJoin + meetingDayWords(next->start, now);
    // Empty names and repeats are dropped in the order given, so Ann, Bo, Ann makes "waiting on"
    // with two names, while Ann, Bo, Cy makes "waiting on 3 people". Names are compared exactly,
    // capitals included.
    TextList names;
    std::set<QString> seen;
    for (const QString& name : waitingOn)
        if (!name.isEmpty() && seen.insert(name).second)
            names.push_back(name);
    if (names.size() >= 3)
        parts << QStringLiteral("waiting on ") + QString::number(names.size()) + QStringLiteral(" people");
    else if (!names.empty())
        parts << QStringLiteral("waiting on ") + localeAndList(names);
    // The capital matters when there is no meeting part: "waiting on Ann" then opens the line and
    // becomes "Waiting on Ann".
    if (!parts.isEmpty())
        return upperFirst(parts.join(kJoin));
    if (calendarKnown)
        return QStringLiteral("No meetings ahead");
    return std::nullopt;
}

// Compares calendar days and not hours apart: seen from 11:50 PM, a meeting at 12:10 AM is
// "tomorrow" although it is 20 minutes away.
QString triage::meetingDayWords(Timestamp date, Timestamp now) {
    const Calendar calendar = Calendar::current();
    const qint64 day = calendar.dayNumber(date);
    const qint64 today = calendar.dayNumber(now);
    if (day == today)
        return QStringLiteral("today ") + shortTimeText(date);
    if (day == today + 1)
        return QStringLiteral("tomorrow ") + shortTimeText(date);
    return weekdayAndTimeText(date);
}

std::vector<Meeting> triage::meetingsAheadWith(const std::vector<Meeting>& meetings, Timestamp now,
                                               const std::optional<QString>& address,
                                               const std::optional<QString>& domain, qsizetype limit) {
    std::vector<Meeting> ahead;
    for (const Meeting& m : meetings)
        if (m.end > now && attends(m, address, domain))
            ahead.push_back(m);
    // Sorting has to come before the loop below: it makes the copy kept for each event the
    // earliest one, and makes the limit cut off the latest meetings.
    sortMeetingsByStart(ahead);
    std::vector<Meeting> out;
    std::set<QString> events;
    for (Meeting& m : ahead) {
        // The size is cast to the signed type of the limit, so a limit of zero or less gives an
        // empty list.
        if (qsizetype(out.size()) >= limit)
            break;
        // Meetings that share a uid count as one event even when their ids differ; the id stands
        // in where there is no uid.
        if (events.insert(m.uid.value_or(m.id)).second)
            out.push_back(std::move(m));
    }
    return out;
}

std::vector<Meeting> triage::meetingsAheadWith(const AppModel& model, const std::optional<QString>& address,
                                               const std::optional<QString>& domain, qsizetype limit) {
    return meetingsAheadWith(todayThenWeek(model), coreState(model).exactNow, address, domain, limit);
}

std::optional<Meeting> triage::earliestMeetingAfter(const std::vector<Meeting>& meetings, Timestamp date) {
    const Meeting* best = nullptr;
    // The strict comparison of starts keeps the earlier entry of the list when two meetings start
    // together. The pointer refers into the caller's list, and the meeting is copied only on
    // return.
    for (const Meeting& m : meetings)
        if (m.start > date && (!best || m.start < best->start))
            best = &m;
    if (!best)
        return std::nullopt;
    return *best;
}

void triage::sortMeetingsByStart(std::vector<Meeting>& meetings) {
    sortStably(meetings, startOrder);
}

// Exactly 14 days is already quiet. The result depends on the time passed in, and nothing is
// stored, so a loop stops being quiet as soon as one of these conditions changes.
bool triage::isQuietWait(const Loop& loop, Timestamp now) {
    return loop.kind == Loop::Kind::followUp && !loop.promise && loop.status == Loop::Status::open &&
           loop.waitAnyway != true && now - loop.receivedAt >= kQuietAfter;
}

bool triage::isQuietWait(const AppModel& model, const Loop& loop) {
    return isQuietWait(loop, coreState(model).exactNow);
}

// Letting go takes at least two runs. A wait that is already 30 days old is only asked about in
// the first, and closed no sooner than 7 days after that.
void triage::letGoQuietWaits(AppModel& model) {
    for (const Loop& loop : list::followUpsNeedingYou(model)) {
        if (loop.isDemo)
            continue;
        const Timestamp now = coreState(model).exactNow;
        // Tested again on each run, also for waits already asked about: one the user has since
        // chosen to keep waiting for is passed over and not closed.
        if (!isQuietWait(loop, now) || !service::readsLoopHere(model, loop))
            continue;
        if (!loop.askedStillWaitingAt) {
            list::markAskedStillWaiting(model, loop.id);
            continue;
        }
        // Counts from the question and not from the start of the wait, so the user gets the full
        // week to answer. At exactly 604800 seconds the wait is let go.
        if (now - *loop.askedStillWaitingAt < kLetGoAfterAsking)
            continue;
        google::closeOnItsOwn(model, loop.id, kLetGoText, std::nullopt, Interaction::Outcome::gaveUp);
    }
}

} // namespace brx
