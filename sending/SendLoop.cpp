#include "sending/SendLoop.h"

#include "sending/ProposalAccount.h"
#include "google/UnfilledPlaceholder.h"
#include "model/AppWiring.h"
#include "model/ModelLoopChanges.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/SyncState.h"
#include "trackers/FixNoteProblem.h"
#include "triage/InvestorUpdates.h"
#include "google/PromiseAccount.h"

#include "sending/LinearCommentReply.h"
#include "sending/SendFailure.h"
#include "sending/SendReports.h"
#include "sending/ServerSend.h"
#include "model/LoopProperties.h"
#include "model/records/EmailPromise.h"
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

void sending::queueSend(AppModel& model, const QString& id) { list::startSendCountdown(model, id); }

void sending::sendLoop(AppModel& model, const QString& id) {
    // A draft the AI is rewriting is about to change.
    if (model.list().rewritingLoopID() == id)
        return;
    // What goes out is the text on screen: an edit still open is saved first.
    if (const auto& save = appWiring().saveEditBeforeSend) save(model, id);
    const Loop* found = model.findLoop(id);
    if (!found)
        return;
    const Loop item = *found;

    // An investor update is sent from Gmail's compose page.
    if (hasIdPrefix(id, LoopIdPrefix::update)) {
        if (const std::optional<Url> link = triage::investorUpdateComposeURL(model, id))
            (void)model.openWebLink(QUrl(link->text));
        else
            model.core().setToast(
                notice(QStringLiteral("Open it on the computer that found it: who it goes to stays there."), false,
                       model.core().exactNow));
        return;
    }
    // Only an open item is sent: one being sent already keeps its window, a
    // closed one stays closed.
    if (item.status != Loop::Status::open)
        return;

    // Something this Mac can send; nothing happens without it. A sample
    // with a draft always goes on: its send only says that nothing went.
    if (item.isDemo) {
        if (!item.hasDraft())
            return;
    } else if (item.recap) {
        const RecapRef& recap = *item.recap;
        const bool byEmail = !recap.to.empty() && !recap.emailSent.value_or(false) && item.hasDraft();
        const bool bySlack = recap.slack && hasNonBlankText(recap.slack->text);
        if (!byEmail && !bySlack)
            return;
    } else {
        if (!item.hasDraft())
            return;
        const bool sendable =
            (item.gmail && !item.repliesToNoReply()) || bool(item.slack) ||
            (isEmailPromise(item) && triage::googleAccountForPromise(model, item)) ||
            (isLinearCommentReply(item) && sending::serviceSends(model, item)) ||
            (item.proposal && item.counterpartEmail && day::inviteAccount(model, item));
        if (!sendable)
            return;
    }

    // Refusals: the item gets the focus and the notice says what to fix.
    const auto refuse = [&](const QString& text) {
        model.core().setFocusedLoopID(id);
        model.core().setToast(notice(text, true, model.core().exactNow));
    };
    if (const std::optional<QString> refusal = sending::accountMissingNote(model, item)) {
        refuse(*refusal);
        return;
    }
    if (model.isPlanDue())
        model.markPlanStarted();
    if (const std::optional<QString> placeholder = google::unfilledPlaceholder(model, item)) {
        refuse(QStringLiteral("Fill in ") + *placeholder + QStringLiteral(" before sending"));
        model.core().setEditingLoopID(id);
        return;
    }
    if (const std::optional<QString> problem =
            trackers::fixNoteProblem(model, item, model.sync().graph.accountID)) {
        refuse(*problem);
        return;
    }

    // Send: the hand-off of the item is over, the focus moves on, and the
    // item waits out its undo window.
    model.day().mutateHandOffNotes([&](TextMap<HandOffNote>& notes) { notes.erase(id); });
    model.day().mutateHandOffSends([&](TextMap<HandOffNote>& sends) { sends.erase(id); });
    sending::clearHandOffMayHaveGone(model, id);
    if (model.day().handingOff() == id)
        model.day().setHandingOff(std::nullopt);
    model.focusNextAfter(id);
    sending::queueSend(model, id);
    if (model.core().prefs().softSounds)
        Sounds::shared().play(Sounds::Cue::send, model.core().exactNow);
}

} // namespace brx
