// Closing a card and letting go of a send (AppModel::closeLoop and
// AppModel::releaseLoopState, declared in model/AppModel.h): both change the
// card through the list's change operations, and a send let go cancels the
// booking that waited on it.

#include "day/Booking.h"
#include "model/ModelLoopChanges.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/SourcesState.h"

namespace brx {

void AppModel::closeLoop(const QString& id, const QString& text, bool undoable, bool toast,
                         std::optional<Interaction::Outcome> outcome, bool byJudgment, bool quiet,
                         std::optional<QString> toastText) {
    // 1-2. The loop as it was, and whether it needed the user.
    std::optional<Loop> old;
    if (const Loop* found = findLoop(id))
        old = *found;
    const bool wasOpen = old && old->status != Loop::Status::done;
    bool wasNeeded = false;
    for (const Loop& l : needsYou())
        if (l.id == id) {
            wasNeeded = true;
            break;
        }
    // 3. An agent waiting on this card is let go.
    if (old && old->kind == Loop::Kind::waiting && old->agent)
        resolveAgentWait(old->agent->sessionId);
    // 4. A calendar hold not started yet is taken off.
    if (wasOpen && releaseHoldOnClose(*old))
        list::dropLoopHold(*this, id);
    // 5. A hold previewed for it goes.
    if (day().holdPreview() && day().holdPreview()->loopID == id)
        day().setHoldPreview(std::nullopt);
    // 6. A copy held back while the user worked on it.
    std::optional<Loop> held = takeHeldCopy(id);
    // 7-9. Notifications, the Slack relay and the phone.
    removeDeliveredNotifications(id);
    if (auto relay = core().agentRelays.find(id); relay != core().agentRelays.end() && !relay->second.settled)
        settleAgentRelay(id, text);
    if (agents().phoneAsks.contains(id))
        settlePhoneAsk(id, text);
    // 10. Focus moves on while the card is still in the list.
    focusNextAfter(id);
    // 11-12. Closed, and no longer edited.
    list::stampLoopClosed(*this, id, text, byJudgment);
    if (core().editingLoopID() && *core().editingLoopID() == id)
        core().setEditingLoopID(std::nullopt);
    // 13. The rule judgment of its message is no longer needed.
    if (old && old->gmail)
        sources().ruleJudged.erase(old->gmail->messageId);
    // 14. How it ended for the person behind it.
    if (outcome && wasOpen)
        recordInteractionOutcome(*old, *outcome);
    // 15. The next occurrence of a repeating card.
    std::optional<QString> nextId;
    if (wasOpen && text != QLatin1String("Dismissed")) {
        if (std::optional<Loop> next = nextRepeat(*old)) {
            nextId = next->id;
            addLoop(std::move(*next));
        }
    }
    // 16. The toast.
    if (toast) {
        Toast t = Toast::plain(toastText.value_or(text), core().exactNow);
        if (undoable && old)
            t.undo = *old;
        t.newerTookOver = held.has_value();
        t.undoNext = nextId;
        showToast(std::move(t));
    }
    // 17. The held copy comes in now: a newer message brings the card back.
    if (held)
        takeIncomingLoop(std::move(*held));
    // 18. The list was just cleared.
    bool justCleared = false;
    if (wasNeeded && needsYou().empty()) {
        justCleared = true;
        markListCleared();
    }
    // 19. The closing sound.
    if (toast && !quiet && wasOpen)
        playCloseSound(id, old->status == Loop::Status::sending, justCleared);
}

void AppModel::releaseLoopState(const QString& id) {
    if (day().handOffSends().contains(id))
        day().mutateHandOffSends([&](auto& map) { map.erase(id); });
    list::resetLoopSending(*this, id);
    std::optional<Loop> held = takeHeldCopy(id);
    if (held)
        takeIncomingLoop(std::move(*held));
    replaySlackRepliesDuringSend(id);
    if (auto booking = day().bookingAt().find(id);
        booking != day().bookingAt().end() && booking->second.afterSend)
        day::cancelBooking(*this, id);
}

} // namespace brx
