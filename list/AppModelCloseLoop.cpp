// Closing a card and letting go of a send (list::closeLoop and
// list::releaseLoopState, declared in list/CloseLoop.h): both change the
// card through the list's change operations, and a send let go cancels the
// booking that waited on it.

#include "agents/AgentWaits.h"
#include "day/Booking.h"
#include "day/CalendarHolds.h"
#include "foundation/APIError.h"
#include "list/CloseLoop.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Interactions.h"
#include "model/Loop.h"
#include "model/ModelLists.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/ModelToasts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/Interaction.h"
#include "slack/OwnSlackReply.h"
#include "ui/Shells.h"
#include <optional>

namespace brx {

void list::closeLoop(AppModel& model, const QString& id, const QString& text, bool undoable, bool toast,
                         std::optional<Interaction::Outcome> outcome, bool byJudgment, bool quiet,
                         std::optional<QString> toastText) {
    // 1-2. The loop as it was, and whether it needed the user.
    std::optional<Loop> old;
    if (const Loop* found = findLoop(model, id)) old = *found;
    const bool wasOpen = old && old->status != Loop::Status::done;
    bool wasNeeded = false;
    for (const Loop& l : needsYou(model))
        if (l.id == id) {
            wasNeeded = true;
            break;
        }
    // 3. An agent waiting on this card is let go.
    if (old && old->kind == Loop::Kind::waiting && old->agent)
        agents::resolveAgentWait(model, old->agent->sessionId);
    // 4. A calendar hold not started yet is taken off.
    if (wasOpen && day::releaseHoldOnClose(model, *old))
        list::dropLoopHold(model, id);
    // 5. A hold previewed for it goes.
    if (dayState(model).holdPreview() && dayState(model).holdPreview()->loopID == id)
        dayState(model).setHoldPreview(std::nullopt);
    // 6. A copy held back while the user worked on it.
    std::optional<Loop> held = takeHeldCopy(model, id);
    // 7-9. Notifications, the Slack relay and the phone.
    removeDeliveredNotifications(model, id);
    if (auto relay = coreState(model).agentRelays.find(id);
        relay != coreState(model).agentRelays.end() && !relay->second.settled)
        agents::settleAgentRelay(model, id, text);
    if (agentsState(model).phoneAsks.contains(id)) agents::phoneAskSettled(model, id, text);
    // 10. Focus moves on while the card is still in the list.
    focusNextAfter(model, id);
    // 11-12. Closed, and no longer edited.
    list::stampLoopClosed(model, id, text, byJudgment);
    if (coreState(model).editingLoopID() && *coreState(model).editingLoopID() == id)
        coreState(model).setEditingLoopID(std::nullopt);
    // 13. The rule judgment of its message is no longer needed.
    if (old && old->gmail) sourcesState(model).ruleJudged.erase(old->gmail->messageId);
    // 14. How it ended for the person behind it.
    if (outcome && wasOpen)
        list::recordInteractionOutcome(model, *old, *outcome);
    // 15. The next occurrence of a repeating card.
    std::optional<QString> nextId;
    if (wasOpen && text != QLatin1String("Dismissed")) {
        if (std::optional<Loop> next = nextRepeat(model, *old)) {
            nextId = next->id;
            addLoop(model, std::move(*next));
        }
    }
    // 16. The toast.
    if (toast) {
        Toast t = Toast::plain(toastText.value_or(text), coreState(model).exactNow);
        if (undoable && old)
            t.undo = *old;
        t.newerTookOver = held.has_value();
        t.undoNext = nextId;
        showToast(model, std::move(t));
    }
    // 17. The held copy comes in now: a newer message brings the card back.
    if (held) takeIncomingLoop(model, std::move(*held));
    // 18. The list was just cleared.
    bool justCleared = false;
    if (wasNeeded && needsYou(model).empty()) {
        justCleared = true;
        ui::markCleared(model);
    }
    // 19. The closing sound.
    if (toast && !quiet && wasOpen)
        ui::playClosingSound(model, id, old->status == Loop::Status::sending, justCleared);
}

void list::releaseLoopState(AppModel& model, const QString& id) {
    if (dayState(model).handOffSends().contains(id))
        dayState(model).mutateHandOffSends([&](auto& map) { map.erase(id); });
    list::resetLoopSending(model, id);
    std::optional<Loop> held = takeHeldCopy(model, id);
    if (held) takeIncomingLoop(model, std::move(*held));
    sending::replaySlackRepliesDuringSend(model, id);
    if (auto booking = dayState(model).bookingAt().find(id);
        booking != dayState(model).bookingAt().end() && booking->second.afterSend)
        day::cancelBooking(model, id);
}

} // namespace brx
