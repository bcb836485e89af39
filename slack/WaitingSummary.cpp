/*
 * Picks at most one card from each of three lists, the replies, the promises and the follow-ups
 * that need the user, and words each as a clause of one sentence. waitingSummary first checks the
 * day, then filters each list through counted() and hands it to longestWaiting or overduePromise.
 * Those two return a pointer into the vector they were given, so each list stays in a local for as
 * long as its card is read. One `now` from the core state serves all the comparisons.
 */
#include "slack/WaitingSummary.h"

#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/Problems.h"
#include "model/records/LocalTime.h"
#include "model/records/Moment.h"
#include "model/records/NeedsYou.h"
#include "ui/GistLine.h"

#include <QTime>
#include <optional>
#include <vector>

namespace brx {

namespace {

// Two days in seconds, 2 * 86400; a card received exactly that long ago already counts.
constexpr double kWaitedSeconds = 172800;

// The cards a summary may name: no sample cards, and of the coding agents
// only their hand-offs.
std::vector<Loop> counted(std::vector<Loop> cards) {
    std::erase_if(cards, [](const Loop& l) {
        return l.isDemo || (isCodingAgent(l.source) && l.kind != Loop::Kind::handoff);
    });
    return cards;
}

// The card received earliest, two days or more before `now`; the first met
// on a tie.
const Loop* longestWaiting(const std::vector<Loop>& cards, Timestamp now) {
    const Loop* found = nullptr;
    for (const Loop& l : cards)
        if (now - l.receivedAt >= kWaitedSeconds && (!found || l.receivedAt < found->receivedAt))
            found = &l;
    return found;
}

// The promise to somebody whose due day has passed, the earliest due first.
const Loop* overduePromise(const std::vector<Loop>& cards, Timestamp startOfToday) {
    const Loop* found = nullptr;
    Timestamp foundDue;
    for (const Loop& l : cards) {
        // The due text must be there because the clause prints it as it stands. An unset forMe is
        // not true, so such a promise stays in.
        if (!l.promise || l.promise->forMe == true || l.counterpart.isEmpty() || !l.promise->due ||
            l.promise->due->isEmpty())
            continue;
        // A promise with a due text but no date gets the far future and so is never found overdue.
        const Timestamp due = l.promise->dueDate.value_or(kDistantFuture);
        if (due < startOfToday && (!found || due < foundDue)) {
            found = &l;
            foundDue = due;
        }
    }
    return found;
}

} // namespace

QString slack::waitingSinceWords(Timestamp date, Timestamp now, const Calendar& calendar, const QLocale& locale) {
    const qint64 dateDay = calendar.dayNumber(date);
    const qint64 today = calendar.dayNumber(now);
    // A day number of 0 means the day could not be counted. Six days back still gives a weekday;
    // seven days back would give the name of today's weekday, so from there on the date is
    // written.
    const bool weekday = dateDay == 0 || today == 0 || today - dateDay < 7;
    return QStringLiteral("from ") + zonedSkeletonText(date, weekday ? QStringLiteral("EEEE") : QStringLiteral("MMMd"),
                                                       locale, calendar.timeZone);
}

std::optional<QString> slack::waitingSummary(const AppModel& model) {
    const Preferences& prefs = coreState(model).prefs();
    const Timestamp now = coreState(model).exactNow;
    const Calendar calendar = Calendar::current();
    if (prefs.demoMode || !prefs.firstReadDay || *prefs.firstReadDay != calendar.dayNumber(now))
        return std::nullopt;

    QStringList clauses;
    const std::vector<Loop> replies = counted(list::repliesNeedingYou(model));
    // The days are cut, not rounded: 250560 seconds is 2.9 days and reads "2 days". longestWaiting
    // lets nothing under two days through, so the plural always fits.
    if (const Loop* reply = longestWaiting(replies, now))
        clauses << reply->counterpart + QStringLiteral(" has waited ") +
                       QString::number(qint64((now - reply->receivedAt) / 86400)) +
                       QStringLiteral(" days for your reply");
    // No start of today (a clock out of range) leaves no promise overdue.
    if (const std::optional<Timestamp> startOfToday =
            localMoment(localDate(now, calendar.timeZone), QTime(0, 0), calendar.timeZone)) {
        const std::vector<Loop> promises = counted(list::promisesNeedingYou(model));
        if (const Loop* promise = overduePromise(promises, *startOfToday))
            clauses << lowercaseFirstLetter(gist::gistText(*promise)) + QStringLiteral(" by ") + *promise->promise->due;
    }
    const std::vector<Loop> followUps = counted(list::followUpsNeedingYou(model));
    if (const Loop* followUp = longestWaiting(followUps, now))
        clauses << followUp->counterpart + QStringLiteral(" hasn't answered your ") +
                       (followUp->source == Loop::Source::gmail ? QStringLiteral("email") : QStringLiteral("message")) +
                       u' ' + waitingSinceWords(followUp->receivedAt, now, calendar);

    if (clauses.isEmpty())
        return std::nullopt;
    // The promise clause starts in lower case for its place after ", and "; when it comes first it
    // needs the capital given here. With three clauses the follow-up is the one left out.
    QString sentence = upperFirst(clauses.at(0));
    if (clauses.size() > 1)
        sentence += QStringLiteral(", and ") + clauses.at(1);
    return sentence + u'.';
}

} // namespace brx
