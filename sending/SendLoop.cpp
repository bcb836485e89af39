#include "sending/SendLoop.h"

#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "google/PromiseAccount.h"
#include "google/UnfilledPlaceholder.h"
#include "model/LocalData.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/ModelToasts.h"
#include "model/SyncState.h"
#include "model/Toast.h"
#include "sending/ProposalAccount.h"
#include "trackers/FixNoteProblem.h"
#include "triage/InvestorUpdates.h"
#include <QUrl>
#include <optional>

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

void sending::queueSend(AppModel& model, const QString& id) {
    if (refuseWhileDataClosed(model)) return;
    list::startSendCountdown(model, id);
}

void sending::sendLoop(AppModel& model, const QString& id) {
    // Nothing goes before the send reports and may-have-gone records are read.
    if (refuseWhileDataClosed(model)) return;
    // A draft the AI is rewriting is about to change.
    if (listState(model).rewritingLoopID() == id) return;
    // What goes out is the text on screen: an edit still open is saved first.
    if (const auto& save = appWiring().saveEditBeforeSend) save(model, id);
    const Loop* found = findLoop(model, id);
    if (!found)
        return;
    const Loop item = *found;

    // An investor update is sent from Gmail's compose page.
    if (hasIdPrefix(id, LoopIdPrefix::update)) {
        if (const std::optional<Url> link = triage::investorUpdateComposeURL(model, id))
            (void)openWebLink(model)(QUrl(link->text));
        else
            coreState(model).setToast(
                notice(QStringLiteral("Open it on the computer that found it: who it goes to stays there."),
                       false, coreState(model).exactNow));
        return;
    }
    // Only an open item is sent: one being sent already keeps its window, a
    // closed one stays closed.
    if (item.status != Loop::Status::open)
        return;

    // Something this computer can send; nothing happens without it. A sample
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
        coreState(model).setFocusedLoopID(id);
        coreState(model).setToast(notice(text, true, coreState(model).exactNow));
    };
    if (const std::optional<QString> refusal = sending::accountMissingNote(model, item)) {
        refuse(*refusal);
        return;
    }
    if (isPlanDue(model)) markPlanStarted(model);
    if (const std::optional<QString> placeholder = google::unfilledPlaceholder(model, item)) {
        refuse(QStringLiteral("Fill in ") + *placeholder + QStringLiteral(" before sending"));
        coreState(model).setEditingLoopID(id);
        return;
    }
    if (const std::optional<QString> problem =
            trackers::fixNoteProblem(model, item, syncState(model).graph.accountID)) {
        refuse(*problem);
        return;
    }

    // Send: the hand-off of the item is over, the focus moves on, and the
    // item waits out its undo window.
    dayState(model).mutateHandOffNotes([&](TextMap<HandOffNote>& notes) { notes.erase(id); });
    dayState(model).mutateHandOffSends([&](TextMap<HandOffNote>& sends) { sends.erase(id); });
    sending::clearHandOffMayHaveGone(model, id);
    if (dayState(model).handingOff() == id) dayState(model).setHandingOff(std::nullopt);
    focusNextAfter(model, id);
    sending::queueSend(model, id);
    if (coreState(model).prefs().softSounds)
        Sounds::shared().play(Sounds::Cue::send, coreState(model).exactNow);
}

} // namespace brx
