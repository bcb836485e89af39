#include "day/UndoLast.h"
#include "data/TrackUsage.h"

#include "ai/WritingMemoryActions.h"
#include "data/HistoryUndo.h"
#include "day/CalendarHolds.h"
#include "day/MoveHold.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Interactions.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/TickGate.h"
#include "model/Toast.h"
#include "model/records/JoinedReport.h"
#include "model/records/MovedHold.h"
#include "model/records/UsageEvent.h"
#include "sending/CardActions.h"
#include "sending/FirstThingSave.h"
#include "state/Preferences.h"
#include "trackers/FixChanges.h"
#include "trackers/LinearIssues.h"
#include "triage/CardTexts.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// The name of the undone action: the kind of the first history entry it
// logged, in the history's order, else "change".
QString undoneActionName(const AppModel& model, const TextList& logged) {
    for (const Activity& entry : listState(model).activity())
        if (std::find(logged.begin(), logged.end(), entry.id) != logged.end())
            return enumText(entry.kind);
    return QStringLiteral("change");
}

// Changes the settings through the settings change path (the managed
// settings, the pill and the context-index gate follow) and saves them;
// nothing when the change leaves them as they were.
void changeSettings(AppModel& model, const std::function<void(Preferences&)>& change) {
    Preferences changed = coreState(model).prefs();
    change(changed);
    if (changed == coreState(model).prefs()) return;
    coreState(model).mutatePrefs([&](Preferences& p) { p = std::move(changed); });
    savePrefs(model);
}

// Removes the card `id` from the list (the pill follows unless held).
void removeCard(AppModel& model, const QString& id) {
    if (!findLoop(model, id)) return;
    coreState(model).mutateLoops(
        [&](std::vector<Loop>& list) { std::erase_if(list, [&](const Loop& l) { return l.id == id; }); });
}

// Puts the stored copy back in place of the card with its id, and gives the
// card it replaced; none when the card is no longer in the list. A copy that
// was open replacing a card that is done counts as reopened now.
std::optional<Loop> putBack(AppModel& model, Loop copy) {
    const Loop* found = findLoop(model, copy.id);
    if (!found)
        return std::nullopt;
    const Loop replaced = *found;
    if (replaced.status == Loop::Status::done && copy.status != Loop::Status::done)
        copy.reopenedAt = coreState(model).exactNow;
    changeLoop(model, copy.id, [&](Loop& l) { l = copy; });
    return replaced;
}

// Moves each hold back to where it was, one after the other.
QCoro::Task<> moveHoldsBack(ModelPointer model, std::vector<MovedHold> moves) {
    for (MovedHold& move : moves) {
        if (!model) co_return;
        (void)co_await day::moveHold(model, std::move(move.eventID), std::move(move.account), move.from);
    }
}

// Takes each hold off the calendar, in order.
QCoro::Task<> takeOffHolds(ModelPointer model, std::vector<HoldRef> holds) {
    for (HoldRef& hold : holds) {
        if (!model) co_return;
        co_await day::takeHoldOff(model, std::move(hold), std::nullopt);
    }
}

// Starts the work after the undo has returned, in a task nobody awaits: the
// undo's own changes (the toast cleared among them) come first.
void afterUndo(AppModel& model, std::function<QCoro::Task<>()> work, const char* name) {
    QTimer::singleShot(0, modelObject(model), [work = std::move(work), name] { handOff(work(), name); });
}

Toast leftAsIsToast(Timestamp now) {
    return Toast::plain(QStringLiteral("Left as is: you're replying to the newer message"), now);
}

// Puts back the cards of the toast and takes back the settings, the Linear
// issue and the history entries of its action.
void undoCards(AppModel& model, const Toast& toast) {
    const Timestamp now = coreState(model).exactNow;
    // 1. A newer version the user is working on is left alone.
    if (toast.undo && toast.newerTookOver) {
        const Loop* newer = findLoop(model, toast.undo->id);
        if (newer && newer->status != Loop::Status::done && isWorkingOn(model, *newer)) {
            coreState(model).setToast(leftAsIsToast(now));
            return;
        }
    }
    // 2-3. A further card the action added, and a Linear issue it created.
    if (toast.undoNext)
        removeCard(model, *toast.undoNext);
    if (toast.undoLinear)
        afterUndo(
            model,
            [self = ModelPointer(&model), issue = *toast.undoLinear] {
                return trackers::undoLinear(self, issue);
            },
            "Linear issue removal");
    // 4-6. The people and senders the action changed.
    changeSettings(model, [&](Preferences& p) {
        if (toast.undoFewer)
            std::erase(p.fewerFromPeople, *toast.undoFewer);
        if (toast.undoNeverFrom)
            std::erase(p.neverFrom, *toast.undoNeverFrom);
        if (toast.undoBroughtIn && std::find(p.broughtInFrom.begin(), p.broughtInFrom.end(), *toast.undoBroughtIn) ==
                                       p.broughtInFrom.end())
            p.broughtInFrom.push_back(*toast.undoBroughtIn);
    });
    // 7. The further cards, each put back where it still is.
    TextList putBackIds;
    for (const Loop& copy : toast.undoAlso)
        if (const std::optional<Loop> replaced = putBack(model, copy)) {
            putBackIds.push_back(copy.id);
            sending::reopenConnectorItem(model, copy, *replaced);
        }
    // 8. The pattern the action stopped waiting on.
    if (toast.undoRule)
        changeSettings(model, [&](Preferences& p) { std::erase(p.notWaitingOn, *toast.undoRule); });
    // 9.
    if (!toast.undoAlso.empty()) scheduleSave(model);
    // 10.
    if (!toast.undo) {
        list::forgetInteractions(model, putBackIds, toast.at);
        data::forgetActivity(model, toast.logged);
        coreState(model).setToast(std::nullopt);
        return;
    }
    // 11. The card itself. A newer version that took its place waits again.
    const Loop& stored = *toast.undo;
    if (const Loop* current = findLoop(model, stored.id)) {
        if (toast.newerTookOver && current->status != Loop::Status::done) {
            triage::deferIncoming(model, *current);
        }
        if (const std::optional<Loop> replaced = putBack(model, stored)) {
            putBackIds.push_back(stored.id);
            sending::reopenConnectorItem(model, stored, *replaced);
        }
    }
    // A card that left the list stays gone, and so does the record of what
    // was done to it: only what was put back is forgotten.
    if (!putBackIds.empty()) {
        list::forgetInteractions(model, putBackIds, toast.at);
        data::forgetActivity(model, toast.logged);
    }
    coreState(model).setFocusedLoopID(stored.id);
    coreState(model).setToast(std::nullopt);
}

} // namespace

void sending::undoLast(AppModel& model) {
    // 1.
    if (!coreState(model).toast()) return;
    const Toast toast = *coreState(model).toast();
    const Timestamp now = coreState(model).exactNow;
    // 2. The usage event.
    data::trackUsage(model, QStringLiteral("undone"), {{QStringLiteral("what"), undoneActionName(model, toast.logged)},
                                                {QStringLiteral("via"), QStringLiteral("toast")},
                                                {QStringLiteral("after"), UsageEvent::undoneAfter(now - toast.at)}});
    // 3. The day closed by this action is open again.
    if (const std::optional<DayClosed>& closed = dayState(model).dayClosed();
        closed && closed->undo.id == toast.id)
        dayState(model).setDayClosed(std::nullopt);
    // 4. The day's first thing as it was.
    if (toast.firstThingBefore) {
        dayState(model).setFirstThing(*toast.firstThingBefore);
        day::saveFirstThing(model);
    }
    // 5. The first branch that applies.
    const ModelPointer self(&model);
    if (toast.undoTaught) {
        coreState(model).setToast(std::nullopt);
        ai::forgetTaughtRule(model, *toast.undoTaught);
        return;
    }
    if (!toast.undoMoves.empty()) {
        coreState(model).setToast(std::nullopt);
        // Kept first, so the mover leaves them alone even when a move back fails.
        for (const MovedHold& move : toast.undoMoves)
            day::keepHoldInPlace(model, move.eventID);
        afterUndo(model, [self, moves = toast.undoMoves] { return moveHoldsBack(self, moves); }, "moving holds back");
        return;
    }
    if (!toast.undoCalendar.empty()) {
        coreState(model).setToast(std::nullopt);
        afterUndo(model, [self, holds = toast.undoCalendar] { return takeOffHolds(self, holds); }, "taking holds off");
        return;
    }
    if (toast.undoHold) {
        coreState(model).setToast(std::nullopt);
        afterUndo(
            model, [self, id = *toast.undoHold] { return day::removeHold(self, id, /*announce=*/false); },
            "taking a card's hold off");
        return;
    }
    if (toast.undoJoin) {
        coreState(model).setToast(std::nullopt);
        const JoinedReport join = *toast.undoJoin;
        trackers::unjoinReport(model, join);
        takeIncomingLoop(model, join.report);
        coreState(model).setFocusedLoopID(join.report.id);
        return;
    }
    if (toast.undoBroughtBack) {
        coreState(model).setToast(std::nullopt);
        data::undoBringBack(model, *toast.undoBroughtBack);
        return;
    }
    if (toast.undoAdded) {
        removeCard(model, *toast.undoAdded);
        scheduleSave(model);
        coreState(model).setToast(std::nullopt);
        return;
    }
    undoCards(model, toast);
}

} // namespace brx
