/*
 * Puts the top of the day into words: a greeting by the local hour and a one-line status. The
 * status is a chain of cases in which the first that applies wins, so their order carries meaning.
 * With cards waiting, it goes from wind-down through the next meeting and the morning's split to
 * the general dayStatus; with none, it rules out missing or unread sources before it says that
 * nothing is needed. statusLine then adds any connection trouble. Nothing is kept between calls;
 * the model is read each time.
 */
#include "day/DayTexts.h"

#include "day/CardOwed.h"
#include "day/DaySummary.h"
#include "day/SimpleListSplit.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/SourceFreshness.h"
#include "model/SourcesState.h"
#include "model/records/FirstName.h"
#include "model/records/FirstThing.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/NeedsYou.h"
#include "model/records/Today.h"
#include "sending/FirstThing.h"

#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <optional>
#include <vector>

namespace brx {

namespace {

// How long after the wind-down time what is left counts as tomorrow's.
constexpr double kLeftForTomorrowAfter = 3 * 3600;
// The longest promise title the first-up tail shows whole.
constexpr qsizetype kFirstUpTitleLength = 30;

} // namespace

QString day::greeting(const AppModel& model) {
    (void)coreState(model).shownNow(); // a read of now
    // Rounds down to the millisecond, so a moment just short of noon is not lifted into the next
    // hour.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(
        qint64(std::floor(coreState(model).exactNow.unixSeconds() * 1000.0)), QTimeZone::systemTimeZone());
    const int hour = local.time().hour();
    QString word;
    // Whole hours, both ends included: 11:59 is still morning, 12:00 is afternoon and 21:59 is
    // evening. From 22:00 to 4:59 the last wording is used.
    if (hour >= 5 && hour <= 11)
        word = QStringLiteral("Good morning");
    else if (hour >= 12 && hour <= 16)
        word = QStringLiteral("Good afternoon");
    else if (hour >= 17 && hour <= 21)
        word = QStringLiteral("Good evening");
    else
        word = QStringLiteral("Still up");
    const QString name = trimmedText(coreState(model).prefs().firstName);
    return name.isEmpty() ? word : word + QStringLiteral(", ") + name;
}

QString day::firstUpSuffix(const AppModel&, const Loop& loop) {
    QString who;
    // A promiseForMe card is shown by its title, cut to kFirstUpTitleLength; other cards by the
    // counterpart's first name.
    if (loop.promiseForMe()) {
        who = cutText(loop.title, kFirstUpTitleLength);
    } else {
        who = firstName(loop.counterpart, QString());
    }
    return QStringLiteral(" · first up: ") + who;
}

namespace {

// The day's status without the connection trouble.
QString dayStatusLine(AppModel& model) {
    // Read once and handed on, so the count, the minutes and the split all speak of the same
    // cards.
    const std::vector<Loop> list = needsYou(model);
    const Preferences& settings = coreState(model).prefs();
    if (!list.empty()) {
        const QString n = QString::number(list.size());
        if (list::dayHasWoundDown(model)) {
            // Counted from the wind-down time, not from the moment wind-down was switched on. With
            // 17:30 as that time, the wording for tomorrow begins at 20:30; until then the line
            // says what is left and about how long it takes.
            if (coreState(model).exactNow >= list::shutdownToday(model) + kLeftForTomorrowAfter) {
                QString text = n + QStringLiteral(" left for tomorrow");
                if (const std::optional<Loop> first = day::tomorrowsFirstThing(model))
                    text += day::firstUpSuffix(model, *first);
                return text;
            }
            return n + QStringLiteral(" left before you're clear · about ") + QString::number(roundedMinutes(list)) +
                   QStringLiteral(" min");
        }
        // Needs a start to be free until, a next meeting and a card from the list owed to it. If
        // one of them is missing, the general cases below decide.
        if (day::nextMeetingStartWhenFree(model)) {
            if (const std::optional<Meeting> next = day::nextMeetingToday(model))
                if (const std::optional<Loop> owed = day::cardOwedToMeeting(model, *next, false, list))
                    return day::meetingCardLine(*owed, *next);
        }
        // The simple window without the classic look takes its split from canWaitSummary,
        // otherwise from morningLeadSplit. Either may give none, and then dayStatus words the
        // whole list.
        const auto lead = settings.simpleWindow && !settings.classicLook ? day::canWaitSummary(model)
                                                                         : day::morningLeadSplit(model, list);
        if (lead)
            return day::morningLeadLine(model, lead->first, lead->second);
        return day::dayStatus(model, list);
    }

    // No card is waiting from here on. The unconnected, still reading and out-of-date cases come
    // before the calm lines, because an empty list proves little while the sources have not been
    // read. Demo mode needs no account and skips the first.
    if (!settings.demoMode && list::connectedSourceNames(model).empty())
        return QStringLiteral("Connect an account to get started.");
    if (!sourcesState(model).googleAccounts().empty() && sourcesState(model).readingFirstInbox())
        return QStringLiteral("Getting your day ready…");
    if (const TextList lines = sourceFreshnessLines(model); !lines.empty())
        return QStringLiteral("Nothing new that Brenvix can see · ") + lines.front();
    if (list::dayHasWoundDown(model)) {
        const size_t closed = list::closedToday(model).size();
        return closed > 0 ? QString::number(closed) + QStringLiteral(" closed today.")
                          : QStringLiteral("All clear for today.");
    }
    // Asked although the list is empty, because nextMeetingCard looks for a card without being
    // limited to that list.
    if (const auto owed = day::nextMeetingCard(model))
        return day::meetingCardLine(owed->first, owed->second);
    if (const std::optional<Meeting> next = day::nextMeetingToday(model))
        return QStringLiteral("Nothing needs you. Next up: ") + next->title + QStringLiteral(" at ") +
               shortTimeText(next->start) + QStringLiteral(".");
    return QStringLiteral("Nothing needs you right now.");
}

} // namespace

QString day::statusLine(AppModel& model) {
    QString text = dayStatusLine(model);
    // The trouble follows the status after a space and does not replace it, so the user still sees
    // the day's line.
    if (const std::optional<QString> trouble = day::connectionTroubleLine(model))
        text += QLatin1Char(' ') + *trouble;
    return text;
}

// Gives both the card and the meeting or nothing, so a caller never has to handle half a pair.
std::optional<std::pair<Loop, Meeting>> day::nextMeetingCard(const AppModel& model) {
    if (!day::nextMeetingStartWhenFree(model))
        return std::nullopt;
    const std::optional<Meeting> next = day::nextMeetingToday(model);
    if (!next)
        return std::nullopt;
    std::optional<Loop> owed = day::cardOwedToMeeting(model, *next, true);
    if (!owed)
        return std::nullopt;
    return std::make_pair(std::move(*owed), *next);
}

QString day::mattersToday(std::size_t count) {
    return count == 1 ? QStringLiteral("1 matters today") : QString::number(count) + QStringLiteral(" matter today");
}

QString day::morningLeadLine(const AppModel&, const std::vector<Loop>& lead, qsizetype rest) {
    const QString canWait = QString::number(rest);
    // An empty lead gets its own wording, which keeps "0 matter today" off the screen. Otherwise
    // the minutes cover the lead alone: two lead cards and a rest of 5 read "2 matter today",
    // their minutes, then "5 can wait".
    if (lead.empty())
        return QStringLiteral("Nothing pressing \u00B7 ") + canWait + QStringLiteral(" when you have time");
    return mattersToday(lead.size()) + QStringLiteral(" \u00B7 about ") + QString::number(roundedMinutes(lead)) +
           QStringLiteral(" min \u00B7 ") + canWait + QStringLiteral(" can wait");
}

QString day::dayStatus(const AppModel& model, const std::vector<Loop>& cards) {
    const qsizetype n = qsizetype(cards.size());
    const QString minutes = QString::number(roundedMinutes(cards));
    const QString summary = (n == 1 ? QStringLiteral("1 thing") : QString::number(n) + QStringLiteral(" things")) +
                            QStringLiteral(", about ") + minutes + QStringLiteral(" min");
    const Timestamp now = coreState(model).exactNow;
    const std::optional<Meeting> ofTheMoment = list::meetingNow(model);

    // Looked up only when meetingNow gives none. With exactly one attendee the line names that
    // person, as in "With Ana until 11:30 AM"; with none or several it uses the title.
    if (!ofTheMoment)
        if (const std::optional<Meeting> on = day::meetingUnderWay(model)) {
            const QString lead =
                on->attendees.size() == 1
                    ? QStringLiteral("With ") + firstName(on->attendees.front().name, on->attendees.front().email)
                    : QStringLiteral("In ") + on->title;
            return lead + QStringLiteral(" until ") + shortTimeText(on->end) + QStringLiteral(" · ") + summary;
        }
    const Timestamp morning = day::morningTimeToday(model);
    // Comes before the free time, so early in the day the line tells when the day starts even if a
    // meeting lies ahead.
    if (now < morning)
        return QStringLiteral("Your day starts at ") + shortTimeText(morning) + QStringLiteral(" · ") + summary;
    if (const std::optional<Timestamp> until = day::nextMeetingStartWhenFree(model)) {
        const double available = *until - now;
        qsizetype fit = 0;
        double total = 0;
        // Adds up the cards in the order given and stops at the first that runs over, even if a
        // shorter one follows. With 30 minutes free and cards of 10, 15 and 10, the totals are 10,
        // 25 and 35 minutes; 35 * 60 = 2100 is more than 1800 seconds, so two fit.
        for (const Loop& card : cards) {
            total += card.estimatedMinutes();
            if (total * 60 > available)
                break;
            ++fit;
        }
        // "time for 2 of 3" appears only when some but not all cards fit; when none or all do, the
        // plain summary says more.
        const QString tail = fit > 0 && fit < n ? QStringLiteral("time for ") + QString::number(fit) +
                                                      QStringLiteral(" of ") + QString::number(n)
                                                : summary;
        return QStringLiteral("Free until ") + shortTimeText(*until) + QStringLiteral(" · ") + tail;
    }
    // Having no next meeting means a free day only once the calendar was read, or in demo mode;
    // otherwise the plain count below is used.
    if (!ofTheMoment && !day::nextMeetingToday(model) &&
        (dayState(model).calendarRead() || coreState(model).prefs().demoMode))
        return QStringLiteral("Free the rest of the day · ") + summary;
    return (n == 1 ? QStringLiteral("1 thing needs you") : QString::number(n) + QStringLiteral(" things need you")) +
           QStringLiteral(" · about ") + minutes + QStringLiteral(" min");
}

QString day::meetingCardLine(const Loop& card, const Meeting& meeting) {
    const QString name = firstName(card.counterpart, card.counterpartEmail.value_or(QString()));
    const QString time = shortTimeText(meeting.start);
    // A follow-up is something to ask for at the meeting, while a promise or a reply is due before
    // it. Kinds other than followUp and promise are worded as a reply.
    switch (card.kind) {
    case Loop::Kind::followUp:
        return QStringLiteral("Waiting on ") + name + QStringLiteral(" · ask at your ") + time;
    case Loop::Kind::promise:
        return QStringLiteral("Finish what you promised ") + name + QStringLiteral(" before your ") + time;
    default:
        return QStringLiteral("Reply to ") + name + QStringLiteral(" before your ") + time;
    }
}

} // namespace brx
