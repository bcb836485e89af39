#include "day/HoldClashes.h"

#include "day/CalendarHolds.h"
#include "day/MoveHold.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "google/BusyTimes.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FreeSlots.h"
#include "model/ListState.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/SyncState.h"
#include "model/TickGate.h"
#include "model/Toast.h"
#include "model/records/BusyBlock.h"
#include "model/records/HeldTime.h"
#include "model/records/LocalTime.h"
#include "model/records/Meeting.h"
#include "model/records/MovedHold.h"
#include "service/CrossMacSync.h"
#include "ui/Notifier.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <set>
#include <vector>

namespace brx {

namespace {

// A hold looked at is left alone for this long (seconds).
constexpr double kLookAgainAfter = 3600;
// A hold is never moved to a time starting sooner than this (seconds).
constexpr double kNotSooner = 300;
// With the service reading an account, the user counts as at this computer
// while idle for less than this (seconds).
constexpr double kAtThisComputer = 90;

bool clashOverlaps(Timestamp start, Timestamp end, const DateInterval& interval) {
    return start < interval.end() && end > interval.start;
}

bool clashAnyMeetingOverlaps(const AppModel& model, const DateInterval& interval) {
    for (const auto& [_, meetings] : dayState(model).meetingsByAccount)
        for (const Meeting& meeting : meetings)
            if (clashOverlaps(meeting.start, meeting.end, interval))
                return true;
    return false;
}

DateInterval clashSpan(const HeldTime& held) { return {held.start, held.end - held.start}; }

// The busy times read for every account followed by every meeting's time.
std::vector<DateInterval> clashWorkingBusy(const AppModel& model, std::vector<DateInterval> busy) {
    for (const auto& [_, meetings] : dayState(model).meetingsByAccount)
        for (const Meeting& meeting : meetings)
            busy.push_back({meeting.start, meeting.end - meeting.start});
    return busy;
}

// The slot of `current`'s length that `newTime` picks, clear of `busy`.
std::optional<DateInterval> clashSlot(const AppModel& model, const DateInterval& current,
                                      std::vector<DateInterval> busy) {
    const Calendar calendar = Calendar::current();
    const Timestamp soonest = coreState(model).exactNow + kNotSooner;
    const std::optional<Timestamp> dayStart = day::dayMinute(localDate(current.start, calendar.timeZone), 0, calendar);
    const Timestamp earliest = dayStart ? std::max(*dayStart, soonest) : soonest;
    const Preferences& prefs = coreState(model).prefs();
    const int opens = int(prefs.morningHour * 60 + prefs.morningMinute);
    const int closes = int(prefs.shutdownHour * 60 + prefs.shutdownMinute);
    std::optional<DateInterval> slot =
        day::findFreeSlot(std::move(busy), earliest, opens, closes, calendar, current.duration);
    if (!slot || *slot == current)
        return std::nullopt;
    return slot;
}

void clashDropFirst(std::vector<DateInterval>& busy, const DateInterval& current) {
    if (const auto same = std::ranges::find(busy, current); same != busy.end())
        busy.erase(same);
}

// A new time for a hold of `account`, kept clear of that account's busy
// blocks as well: a busy read cut short must not put a hold on them.
std::optional<DateInterval> clashNewTimeFor(const AppModel& model, const QString& account, const DateInterval& current,
                                            std::vector<DateInterval>& busy) {
    std::vector<DateInterval> blocks;
    if (const auto found = dayState(model).blocksByAccount.find(account);
        found != dayState(model).blocksByAccount.end())
        for (const BusyBlock& block : found->second)
            blocks.push_back({block.start, block.end - block.start});
    return day::newTime(model, current, busy, blocks);
}

// Whether a pass may look at the hold `id` now: never looked at, or an hour
// ago or more.
bool clashDueAgain(const AppModel& model, const QString& id) {
    const auto last = dayState(model).movedHolds.find(id);
    return last == dayState(model).movedHolds.end() ||
           coreState(model).exactNow - last->second >= kLookAgainAfter;
}

// The hold `id` of `account` still clashes, still at `from`.
bool clashStillStands(const AppModel& model, const QString& id, const QString& account, const DateInterval& from) {
    return std::ranges::any_of(day::clashingHolds(model), [&](const std::pair<HeldTime, QString>& clash) {
        return clash.first.id == id && clash.second == account && clashSpan(clash.first) == from;
    });
}

// The hold is still on the app's lists at `from` and not kept in place.
bool clashStillHeldAt(const AppModel& model, const MovedHold& clash) {
    if (dayState(model).holdsKept.contains(clash.eventID)) return false;
    const auto list = dayState(model).heldByAccount.find(clash.account);
    return list != dayState(model).heldByAccount.end() &&
           std::ranges::any_of(list->second, [&](const HeldTime& h) {
               return h.id == clash.eventID && clashSpan(h) == clash.from;
           });
}

void clashTakeDownQuestion(AppModel& model, const QString& eventID) {
    if (const std::shared_ptr<Notifier>& notifier = listState(model).notifier)
        notifier->removeDelivered(QStringLiteral("clash:") + eventID);
}

void clashAsk(AppModel& model, const HeldTime& held, const MovedHold& clash) {
    dayState(model).setHoldClash(clash);
    const std::shared_ptr<Notifier>& notifier = listState(model).notifier;
    if (!notifier)
        return;
    const QString title = QStringLiteral("A meeting landed on \u201C") + held.title + QStringLiteral("\u201D");
    const QString body = QStringLiteral("Move it to ") +
                         day::moveTimeWords(clash.to, coreState(model).exactNow, Calendar::current()) +
                         QStringLiteral("? Answer in Brenvix.");
    notifier->post(QStringLiteral("clash:") + clash.eventID, {}, title, body, Notifier::Weight::news,
                   NotifierKind::heldTime, std::nullopt);
}

// 1. The pending question stays while its hold still clashes and the proposed
// time is still free; a taken time is asked about again in this pass.
void clashRecheckQuestion(AppModel& model) {
    const std::optional<MovedHold> pending = dayState(model).holdClash();
    if (!pending)
        return;
    const std::vector<std::pair<HeldTime, QString>> clashing = day::clashingHolds(model);
    const bool found = std::ranges::any_of(
        clashing, [&](const std::pair<HeldTime, QString>& clash) { return clash.first.id == pending->eventID; });
    if (found && day::isFreeForHold(model, pending->to))
        return;
    dayState(model).setHoldClash(std::nullopt);
    clashTakeDownQuestion(model, pending->eventID);
    if (found) dayState(model).movedHolds.erase(pending->eventID);
}

// The move the user answered for: to the proposed time while it is free,
// else to the next free time.
QCoro::Task<> clashMoveAsAnswered(ModelPointer model, MovedHold clash) {
    if (!model)
        co_return;
    if (day::isFreeForHold(*model, clash.to)) {
        const bool moved = co_await day::moveHold(model, clash.eventID, clash.account, clash.to);
        if (model && moved)
            day::tellHoldsMoved(*model, {clash}, /*notify=*/false);
        co_return;
    }
    const std::optional<std::vector<DateInterval>> busy = co_await loadBusyTimes(*model);
    if (!model || !busy)
        co_return;
    // Undone or kept while the busy times were read: it stays.
    if (!clashStillHeldAt(*model, clash))
        co_return;
    std::vector<DateInterval> working = clashWorkingBusy(*model, *busy);
    const std::optional<DateInterval> next = clashNewTimeFor(*model, clash.account, clash.from, working);
    if (!next) {
        showToast(*model,
                  Toast::plain(QStringLiteral("Couldn't find another free time for it; it stays where it is"),
                               coreState(*model).exactNow));
        co_return;
    }
    const bool moved = co_await day::moveHold(model, clash.eventID, clash.account, *next);
    if (model && moved)
        day::tellHoldsMoved(*model, {MovedHold{clash.eventID, clash.account, clash.from, *next}}, /*notify=*/false);
}

} // namespace

bool day::movesHolds(const AppModel& model, const QString& address) {
    const QString key = QStringLiteral("google:") + lowercased(address);
    if (service::mayReadSource(model, key))
        return true;
    const TextMap<SourceLease>& leases = syncState(model).sourceLeases();
    const auto lease = leases.find(key);
    if (lease == leases.end() || !lease->second.server ||
        !(lease->second.expiresAt > coreState(model).exactNow))
        return false;
    const auto& idle = agentsState(model).secondsIdle;
    return service::mayReadSource(model, QStringLiteral("holds")) && idle && idle() < kAtThisComputer;
}

std::vector<std::pair<HeldTime, QString>> day::clashingHolds(const AppModel& model) {
    const DayState& day = dayState(model);
    std::set<QString> meetingIDs;
    for (const auto& [_, meetings] : day.meetingsByAccount)
        for (const Meeting& meeting : meetings)
            meetingIDs.insert(meeting.id);
    const Timestamp now = coreState(model).exactNow;
    std::vector<std::pair<HeldTime, QString>> clashing;
    for (const auto& [account, held] : day.heldByAccount) {
        if (!movesHolds(model, account))
            continue;
        for (const HeldTime& hold : held) {
            if (hold.isEvent || !(hold.start > now) || day.holdsKept.contains(hold.id) || meetingIDs.contains(hold.id))
                continue;
            if (clashAnyMeetingOverlaps(model, clashSpan(hold)))
                clashing.emplace_back(hold, account);
        }
    }
    return clashing;
}

bool day::isFreeForHold(const AppModel& model, const DateInterval& interval) {
    return interval.start > coreState(model).exactNow + kNotSooner &&
           !clashAnyMeetingOverlaps(model, interval);
}

std::optional<DateInterval> day::newTime(const AppModel& model, const DateInterval& current,
                                         std::vector<DateInterval>& busy,
                                         const std::vector<DateInterval>& alsoBusy) {
    clashDropFirst(busy, current);
    std::vector<DateInterval> clear = busy;
    clear.insert(clear.end(), alsoBusy.begin(), alsoBusy.end());
    return clashSlot(model, current, std::move(clear));
}

QCoro::Task<> day::moveHolds(ModelPointer model) {
    if (!model)
        co_return;
    // 1.
    clashRecheckQuestion(*model);
    // 2.
    std::vector<std::pair<HeldTime, QString>> picked = clashingHolds(*model);
    std::erase_if(picked, [&](const std::pair<HeldTime, QString>& clash) { return !clashDueAgain(*model, clash.first.id); });
    if (picked.empty())
        co_return;
    // 3.
    if (!coreState(*model).prefs().moveHoldsOnItsOwn && dayState(*model).holdClash()) co_return;
    // 4.
    const std::optional<std::vector<DateInterval>> busy = co_await loadBusyTimes(*model);
    if (!model || !busy)
        co_return;
    std::vector<DateInterval> working = clashWorkingBusy(*model, *busy);
    std::vector<MovedHold> moved;
    // 5.
    for (const auto& [held, account] : picked) {
        // The user may have kept, answered or undone meanwhile, and the
        // calendar may have been read again: only a hold that still clashes
        // where it was picked, and is still due, is moved or asked about.
        const DateInterval from = clashSpan(held);
        if (!clashDueAgain(*model, held.id) || !clashStillStands(*model, held.id, account, from))
            continue;
        const bool onItsOwn = coreState(*model).prefs().moveHoldsOnItsOwn;
        if (!onItsOwn && dayState(*model).holdClash()) break;
        dayState(*model).movedHolds[held.id] = coreState(*model).exactNow;
        const std::optional<DateInterval> to = clashNewTimeFor(*model, account, from, working);
        if (!to)
            continue;
        const MovedHold move{held.id, account, from, *to};
        if (!onItsOwn) {
            clashAsk(*model, held, move);
            co_return;
        }
        const bool done = co_await moveHold(model, held.id, account, *to);
        if (!model)
            co_return;
        if (done) {
            working.push_back(*to);
            moved.push_back(move);
        }
    }
    // 6.
    tellHoldsMoved(*model, moved, /*notify=*/true);
}

void day::answerHoldClash(AppModel& model, bool move, bool always) {
    const std::optional<MovedHold> pending = dayState(model).holdClash();
    if (!pending)
        return;
    const MovedHold clash = *pending;
    dayState(model).setHoldClash(std::nullopt);
    clashTakeDownQuestion(model, clash.eventID);
    if (!move) {
        keepHoldInPlace(model, clash.eventID);
        return;
    }
    if (always && !coreState(model).prefs().moveHoldsOnItsOwn) {
        coreState(model).mutatePrefs([](Preferences& p) { p.moveHoldsOnItsOwn = true; });
        savePrefs(model);
    }
    dayState(model).movedHolds[clash.eventID] = coreState(model).exactNow;
    handOff(clashMoveAsAnswered(ModelPointer(&model), clash), "moving a hold as answered");
}

} // namespace brx
