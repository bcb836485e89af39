/*
 * Offers other times for a calendar invitation: it reads the busy times, searches for up to two
 * free slots of the invitation's length, and stores them with a reply on the card. The calendar
 * read suspends the coroutine, so the card is checked before it and looked up again after it. The
 * search and the reply text share one calendar, so the times found and the times written agree.
 */
#include "day/TimeProposals.h"

#include "day/HoldTexts.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "google/BusyTimes.h"
#include "google/EventTimes.h"
#include "model/CoreState.h"
#include "model/FreeSlots.h"
#include "model/Loop.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/FirstName.h"
#include "model/records/PersonFirstName.h"
#include "sending/ProposalAccount.h"
#include "state/Preferences.h"

#include <QLocale>
#include <QStringList>
#include <cmath>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// The invitation card `id` as it is now, while it can still take a proposal.
const Loop* cardTakingProposal(const AppModel& model, const QString& id) {
    const Loop* card = findLoop(model, id);
    return card && card->status == Loop::Status::open && !card->proposal ? card : nullptr;
}

} // namespace

bool day::canProposeOtherTimes(const AppModel& model, const Loop& card) {
    if (card.source != Loop::Source::calendar || card.kind != Loop::Kind::review ||
        card.status != Loop::Status::open)
        return false;
    if (card.proposal || !card.counterpartEmail || card.counterpartEmail->isEmpty())
        return false;
    // The comparison is strict: an invitation that starts exactly now no longer qualifies.
    if (!card.invitedFor || !(card.invitedFor->start > coreState(model).exactNow)) return false;
    return inviteAccount(model, card).has_value();
}

QCoro::Task<> day::proposeOtherTimes(ModelPointer model, QString id) {
    if (!model)
        co_return;
    const Loop* found = findLoop(*model, id);
    if (!found || !canProposeOtherTimes(*model, *found) || !found->invitedFor)
        co_return;
    // Copied before the co_await: the card list can change while the coroutine is suspended, and
    // the pointer to the card must not be used after that.
    const QString counterpart = found->counterpart;
    const QString title = found->title;
    const DateInterval invitation = *found->invitedFor;

    const std::optional<std::vector<DateInterval>> read = co_await loadBusyTimes(*model);
    if (!model)
        co_return;
    // Taken after the wait, so the search and the toasts use the present time and not the moment
    // the user asked.
    const Timestamp now = coreState(*model).exactNow;
    if (!read) {
        Toast toast = Toast::plain(QStringLiteral("Couldn't read your calendar. Try again in a moment."), now);
        toast.needsAttention = true;
        coreState(*model).setToast(std::move(toast));
        co_return;
    }

    std::vector<DateInterval> busy = *read;
    // The invitation's own time counts as taken, so the search does not offer back the slot being
    // declined, even if the calendar read left it out.
    busy.push_back(invitation);
    const Preferences& prefs = coreState(*model).prefs();
    // Working hours as minutes since midnight: 8:30 gives 8 * 60 + 30 = 510.
    const int dayStart = int(prefs.morningHour * 60 + prefs.morningMinute);
    const int dayEnd = int(prefs.shutdownHour * 60 + prefs.shutdownMinute);
    const Calendar calendar = Calendar::current();
    const double length = invitation.duration;
    const auto search = [&](const std::vector<DateInterval>& taken, Timestamp from) {
        return findFreeSlot(taken, from, dayStart, dayEnd, calendar, length);
    };

    // The earliest start considered is an hour from now (3600 seconds).
    const std::optional<DateInterval> first = search(busy, now + 3600);
    if (!first) {
        // The length is in seconds and shown in whole minutes, rounded down: 2730 / 60 = 45.5
        // reads as 45.
        coreState(*model).setToast(Toast::plain(
            QStringLiteral("No free ") + QString::number(qint64(std::floor(length / 60))) +
                QStringLiteral(" minutes in your working hours this week to offer ") + firstName(counterpart),
            now));
        co_return;
    }
    std::vector<DateInterval> times{*first};
    // The second time is first sought from the start of the day after the first one, to give the
    // inviter a choice of days. If that day's start cannot be worked out, the search goes on from
    // the end of the first time.
    const Timestamp nextDay = startOfDayAfter(first->start, 1, calendar).value_or(first->end());
    std::optional<DateInterval> second = search(busy, nextDay);
    if (!second) {
        // No later day has room: a later time on the first time's day, or
        // after it.
        busy.push_back(*first);
        second = search(busy, first->end());
    }
    if (second)
        times.push_back(*second);

    // The card is found again by its id, as the earlier pointer may no longer be valid. A proposal
    // stored in the meantime is kept, not overwritten.
    if (!cardTakingProposal(*model, id))
        co_return;
    list::putTimeProposal(*model, id, times, otherTimesReply(counterpart, title, times, prefs.firstName, calendar));
}

QString day::otherTimesReply(const QString& counterpart, const QString& title, const std::vector<DateInterval>& times,
                             const QString& signedBy, const Calendar& calendar) {
    const PersonFirstName person = personFirstName(counterpart);
    // When no first name can be taken from the counterpart, the greeting is a bare "Hi,".
    QString reply = person.found ? QStringLiteral("Hi ") + person.name + QStringLiteral(",") : QStringLiteral("Hi,");
    reply += QStringLiteral("\n\nThanks for the invite to \u201C") + title +
             QStringLiteral("\u201D. Could we find another time? ");
    reply += times.size() == 1 ? QStringLiteral("This time works for me:") : QStringLiteral("Either of these works for me:");
    QStringList lines;
    for (const DateInterval& time : times)
        lines << QStringLiteral("- ") + proposalTimeText(time, calendar);
    reply += QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
    reply += QStringLiteral("\n\nThanks");
    // A name of spaces alone counts as blank: the reply then ends with "Thanks", without the
    // comma.
    if (const QString name = signedBy.trimmed(); !name.isEmpty())
        reply += QStringLiteral(",\n") + name;
    return reply;
}

QString day::proposalTimeText(const DateInterval& time, const Calendar& calendar) {
    QString text = zonedSkeletonText(time.start, QStringLiteral("EEEEMMMd"), QLocale(), calendar.timeZone) +
                   QStringLiteral(", ") + calendarTimeText(time.start, calendar) + QStringLiteral(" \u2013 ") +
                   calendarTimeText(time.end(), calendar);
    // The zone's name is asked for at the slot's start, so a slot beyond a clock change carries
    // the name in force on that day.
    if (const QString zone = shortZoneName(calendar.timeZone, time.start); !zone.isEmpty())
        text += QLatin1Char(' ') + zone;
    return text;
}

} // namespace brx
