/*
 * Moves a held time to a new slot in Google Calendar, brings the model's own copies into line and
 * tells the user. The calendar is asked first, and only a confirmed move is written to the day
 * state and to the loops that carry the hold. Those copies are the held times and busy blocks by
 * account, the lists derived from them, the busy intervals and each loop's hold. Telling the user
 * is a separate step, which reads the hold's title from the held times.
 */
#include "day/MoveHold.h"

#include "day/CalendarDayRead.h"
#include "day/HeldTimes.h"
#include "day/HoldTexts.h"
#include "foundation/Timestamp.h"
#include "google/CalendarClient.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/HeldTime.h"
#include "model/records/LocalTime.h"
#include "model/records/MovedHold.h"
#include "ui/Notifier.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// The account's kept busy intervals, when the busy times were read for it:
// the first interval equal to `was` goes and `to` is appended.
void moveHoldBusyInterval(DayState& day, const QString& account, const DateInterval& was, const DateInterval& to) {
    // An account whose busy times were not read gets no entry here; creating one would make it
    // look read, with this hold as its only busy time.
    const auto kept = day.busyTimes.find(account);
    if (kept == day.busyTimes.end())
        return;
    std::vector<DateInterval>& busy = kept->second.busy;
    // Intervals carry no event id, so the old one is found by equal time. Just one is removed: if
    // two events fill the same slot, the other's interval must stay. The new time is added even
    // when no match was found.
    if (const auto same = std::ranges::find(busy, was); same != busy.end())
        busy.erase(same);
    busy.push_back(to);
}

// Moves the first entry with id `eventID` in the account's list; gives its
// time before the move.
template <class T>
std::optional<DateInterval> moveHoldEntry(TextMap<std::vector<T>>& byAccount, const QString& account,
                                          const QString& eventID, const DateInterval& to) {
    const auto list = byAccount.find(account);
    if (list == byAccount.end())
        return std::nullopt;
    const auto entry = std::ranges::find_if(list->second, [&](const T& e) { return e.id == eventID; });
    if (entry == list->second.end())
        return std::nullopt;
    // The old time is copied before the entry is overwritten, as the caller needs it to find the
    // busy interval. DateInterval takes a start and a length, so 10:00 to 10:30 is stored as 10:00
    // and 30 minutes.
    const DateInterval was{entry->start, entry->end - entry->start};
    entry->start = to.start;
    entry->end = to.end();
    return was;
}

} // namespace

QCoro::Task<bool> day::moveHold(ModelPointer model, QString eventID, QString account, DateInterval span) {
    if (!model)
        co_return false;
    std::optional<GoogleAccount> connected;
    for (const GoogleAccount& candidate : sourcesState(*model).googleAccounts())
        if (candidate.email && *candidate.email == account) {
            // The account is copied, not pointed to, so that it doesn't depend on the model's
            // list.
            connected = candidate;
            break;
        }
    if (!connected)
        co_return false;
    const std::shared_ptr<CalendarClient> client = calendarClient(*model, *connected);
    // A move whose answer was lost and could not be checked counts as not
    // made: the next calendar read shows where the hold is.
    const auto moved = co_await client->moveEvent(eventID, span.start, span.end(), /*notify=*/false);
    // The model may have gone while the request was under way, so it is tested again before use.
    // Without a confirmed move the local copies stay as they were.
    if (!model || !moved)
        co_return false;
    noteEventMoved(*model, eventID, account, span);
    co_return true;
}

void day::noteEventMoved(AppModel& model, const QString& eventID, const QString& account, const DateInterval& to) {
    DayState& day = dayState(model);
    if (const std::optional<DateInterval> was = moveHoldEntry(day.heldByAccount, account, eventID, to)) {
        moveHoldBusyInterval(day, account, *was, to);
        // The shown held times are derived from the lists by account, so they are rebuilt after
        // the entry has changed; the busy blocks below follow the same order.
        rebuildHeldTimes(model);
    }
    if (const std::optional<DateInterval> was = moveHoldEntry(day.blocksByAccount, account, eventID, to)) {
        moveHoldBusyInterval(day, account, *was, to);
        day.setBusyBlocks(joinedByStart(day.blocksByAccount));
    }
    // The ids are gathered first because changing loops while walking the same list could upset
    // the walk.
    std::vector<QString> holding;
    for (const Loop& loop : coreState(model).loops())
        if (loop.hold && loop.hold->eventID == eventID)
            holding.push_back(loop.id);
    for (const QString& id : holding)
        changeLoop(model, id, [&](Loop& loop) {
            // Only ids were kept, so the hold is tested again before it is written to.
            if (loop.hold) {
                loop.hold->start = to.start;
                loop.hold->end = to.end();
            }
        });
}

QString day::moveTimeWords(const DateInterval& interval, Timestamp now, const Calendar& calendar) {
    const QString time = calendarTimeText(interval.start, calendar);
    // Days are compared as dates in the calendar's time zone, not by hours apart: at 23:30, a
    // start at 00:15 is "tomorrow at", though only 45 minutes off.
    const QDate day = localDate(interval.start, calendar.timeZone);
    const QDate today = localDate(now, calendar.timeZone);
    if (day == today)
        return time;
    if (today.isValid() && day == today.addDays(1))
        return QStringLiteral("tomorrow at ") + time;
    return QLocale().dayName(day.dayOfWeek(), QLocale::LongFormat) + QStringLiteral(" at ") + time;
}

void day::tellHoldsMoved(AppModel& model, const std::vector<MovedHold>& moves, bool notify) {
    if (moves.empty())
        return;
    const MovedHold& first = moves.front();
    const std::vector<HeldTime>& heldTimes = dayState(model).heldTimes();
    const auto held = std::ranges::find_if(heldTimes, [&](const HeldTime& h) { return h.id == first.eventID; });
    // The first move stands for the batch: if its hold is not among the held times, neither toast
    // nor notification appears, even when there are further moves.
    if (held == heldTimes.end())
        return;
    const Timestamp now = coreState(model).exactNow;
    const QString when = slotLabel(first.to, now, Calendar::current());
    const QString count = QString::number(moves.size());
    // Title and new time are named for a single move only; three moves read "Moved 3 holds:
    // meetings landed on them".
    const bool one = moves.size() == 1;
    Toast toast = Toast::plain(one ? QStringLiteral("Moved \u201C") + held->title + QStringLiteral("\u201D to ") + when +
                                         QStringLiteral(": a meeting landed on it")
                                   : QStringLiteral("Moved ") + count + QStringLiteral(" holds: meetings landed on them"),
                               now);
    // Undo gets every move of the batch, not just the one looked up above.
    toast.undoMoves = moves;
    showToast(model, std::move(toast));
    const std::shared_ptr<Notifier>& notifier = listState(model).notifier;
    // The toast has been shown by now; this holds back only the system notification.
    if (!notify || !notifier)
        return;
    const QString title = one ? QStringLiteral("Moved \u201C") + held->title + QStringLiteral("\u201D")
                              : QStringLiteral("Moved ") + count + QStringLiteral(" holds");
    const QString body = one ? QStringLiteral("A meeting landed on it. Now ") + when + QStringLiteral(".")
                             : QStringLiteral("Meetings landed on them.");
    notifier->post(QStringLiteral("moved:") + first.eventID, {}, title, body, Notifier::Weight::news,
                   NotifierKind::heldTime, std::nullopt);
}

} // namespace brx
