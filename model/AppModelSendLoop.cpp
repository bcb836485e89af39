#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/SyncState.h"

#include "sending/LinearCommentReply.h"
#include "model/LoopProperties.h"
#include "triage/EmailPromise.h"
#include "ui/Sounds.h"

namespace brx {

namespace {

// A notice of this sending: no undo, new id, now.
Toast notice(const QString& text, bool needsAttention, Timestamp now) {
    Toast toast = Toast::plain(text, now);
    toast.needsAttention = needsAttention;
    return toast;
}

} // namespace

void AppModel::queueSend(const QString& id) { startSendCountdown(id); }

void AppModel::sendLoop(const QString& id) {
    // A draft the AI is rewriting is about to change.
    if (list().rewritingLoopID() == id)
        return;
    const Loop* found = findLoop(id);
    if (!found)
        return;
    const Loop item = *found;

    // An investor update is sent from Gmail's compose page.
    if (hasIdPrefix(id, LoopIdPrefix::update)) {
        if (const std::optional<Url> link = updateComposeLink(id))
            (void)openWebLink(QUrl(link->text));
        else
            core().setToast(
                notice(QStringLiteral("Open it on the Mac that found it: who it goes to stays there."), false,
                       core().exactNow));
        return;
    }
    // Only an open item is sent: one being sent already keeps its window, a
    // closed one stays closed.
    if (item.status != Loop::Status::open)
        return;

    // Something this Mac can send; nothing happens without it.
    if (item.recap) {
        const RecapRef& recap = *item.recap;
        const bool byEmail = !recap.to.empty() && !recap.emailSent.value_or(false) && item.hasDraft();
        const bool bySlack = recap.slack && hasNonBlankText(recap.slack->text);
        if (!byEmail && !bySlack)
            return;
    } else {
        if (!item.hasDraft())
            return;
        const bool sendable = (item.gmail && !item.repliesToNoReply()) || bool(item.slack) ||
                              (isEmailPromise(item) && googleAccountForPromise(item)) ||
                              (isLinearCommentReply(item) && mayServerSend(item)) ||
                              (item.proposal && item.counterpartEmail && accountForProposal(item));
        if (!sendable)
            return;
    }

    // Refusals: the item gets the focus and the notice says what to fix.
    const auto refuse = [&](const QString& text) {
        core().setFocusedLoopID(id);
        core().setToast(notice(text, true, core().exactNow));
    };
    if (const std::optional<QString> refusal = sendRefusal(item)) {
        refuse(*refusal);
        return;
    }
    if (isPlanDue())
        markPlanStarted();
    if (const std::optional<QString> placeholder = unfilledPlaceholder(item)) {
        refuse(QStringLiteral("Fill in ") + *placeholder + QStringLiteral(" before sending"));
        core().setEditingLoopID(id);
        return;
    }
    if (const std::optional<QString> problem = fixNoteProblem(item, sync().graph.accountID)) {
        refuse(*problem);
        return;
    }

    // Send: the hand-off of the item is over, the focus moves on, and the
    // item waits out its undo window.
    day().mutateHandOffNotes([&](TextMap<HandOffNote>& notes) { notes.erase(id); });
    day().mutateHandOffSends([&](TextMap<HandOffNote>& sends) { sends.erase(id); });
    forgetHandOffReport(id);
    if (day().handingOff() == id)
        day().setHandingOff(std::nullopt);
    focusNextAfter(id);
    queueSend(id);
    if (core().prefs().softSounds) {
        if (const std::optional<QString> sound = Sounds::shared().soundID(QStringLiteral("send")))
            Sounds::shared().play(*sound);
    }
}

} // namespace brx
