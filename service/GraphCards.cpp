/*
 * Prepares copies of cards for the graph and cleans cards that come from it; the card passed in is
 * never changed. On the way out sharedCard starts from trimmedForGraph, which strips fields by the
 * card's state and the time, then applies the consent rules and attaches the shared agent work. On
 * the way in cleanedFromGraph removes sending and agent state. Two functions in the graph wiring
 * supply shared work and the others to tell, and either may be unset.
 */
#include "service/GraphCards.h"

#include "data/DataSharing.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/SyncState.h"
#include "model/records/CardWork.h"
#include "service/GraphWiring.h"

#include <algorithm>
#include <optional>

namespace brx {

namespace {

// A done card's offered times travel this long after its closing.
constexpr double kOfferedKeptAfterClosing = 129600;
// The consent version from which a card's gist and to-do title travel.
constexpr qint64 kGistConsentVersion = 5;

// A slot counts by its start, so one that has already begun is not ahead. A missing list has none.
bool anySlotAhead(const Loop& card, Timestamp now) {
    const auto ahead = [now](const std::optional<DateIntervalList>& offered) {
        return offered && std::any_of(offered->begin(), offered->end(), [now](const DateInterval& s) { return s.start > now; });
    };
    return ahead(card.offeredSlots) || ahead(card.offeredEarlier);
}

// The agent work that travels with a card, as the list's agents share it;
// none while no reader is wired.
Box<CardWork> sharedWork(const AppModel& model, const Loop& card) {
    const auto& shared = service::graphWiring().sharedWork;
    return shared ? Box<CardWork>(shared(model, card)) : Box<CardWork>();
}

} // namespace

// Conditions below read `card` where the copy has already lost the field they need, so the
// original must stay at hand until the end.
Loop service::trimmedForGraph(const Loop& card, Timestamp now, const QString& accountID) {
    Loop t = card;
    const bool done = card.status == LoopStatus::done;
    bool clearOffered = false;
    // A done card with no slot ahead loses its offered times at once. With one ahead it keeps them
    // until 129600 after closing: closed 100000 ago they stay, 130000 ago they go. Without a
    // closing time they stay as long as a slot is ahead. A card that is not done keeps them.
    if (anySlotAhead(card, now))
        clearOffered = done && card.closedAt && now - *card.closedAt > kOfferedKeptAfterClosing;
    else
        clearOffered = done;
    if (clearOffered) {
        t.timesOffered.reset();
        t.offeredSlots.reset();
        t.offeredEarlier.reset();
    }
    t.preview.reset();
    t.message.reset();
    t.draft.reset();
    t.originalDraft.reset();
    t.modelDraft.reset();
    t.draftEditedAt.reset();
    t.droppedRecipients.reset();
    t.stance.reset();
    t.wroteWhileAside.reset();
    t.newToYou.reset();
    t.senderConfirmed.reset();
    t.sendFailedAt.reset();
    t.sendInterrupted.reset();
    t.sendStartedAt.reset();
    t.sendAt.reset();
    t.agent = std::nullopt;
    t.agentPlan.reset();
    t.agentDraft = std::nullopt;
    t.agentRun.reset();
    t.workFromServer.reset();
    t.prepFor.reset();
    t.paidHint.reset();
    t.paidCheckedAt.reset();
    t.update = std::nullopt;
    t.invitedFor.reset();
    t.pullDetails.reset();
    t.proposal.reset();
    if (t.promise) {
        PromiseRef promise = *t.promise;
        promise.agentSession.reset();
        promise.workAgent.reset();
        promise.reporters.reset();
        promise.cloudRun = std::nullopt;
        promise.filingSince.reset();
        promise.heldOff.reset();
        // Only a promise with fixes has this list worked out anew, and it is emptied when no
        // function is wired. Other promises keep the value they had.
        if (card.promise->fixes) {
            const auto& shared = service::graphWiring().sharedOthersToTell;
            promise.othersToTell = shared ? shared(card, accountID) : std::nullopt;
        }
        t.promise = std::move(promise);
    }
    // This has to ask the original for agentRun: the copy's was reset above, so testing `t` would
    // never match.
    if (card.kind == LoopKind::promise || card.agentRun)
        t.steps.reset();
    if (done)
        t.work = std::nullopt;
    if (t.recap) {
        RecapRef recap = *t.recap;
        recap.slack.reset();
        recap.leftOff.reset();
        t.recap = std::move(recap);
    }
    if (t.gmail) {
        GmailRef gmail = *t.gmail;
        gmail.blindCopied.reset();
        t.gmail = std::move(gmail);
    }
    if (t.slack) {
        SlackRef slack = *t.slack;
        slack.broadcast.reset();
        slack.members.reset();
        t.slack = std::move(slack);
    }
    // The title is emptied rather than reset, so a Slack card still travels, but without its words
    // or photo. Both the source and the reference must say Slack.
    if (card.source == LoopSource::slack && card.slack) {
        t.title.clear();
        t.gist.reset();
        t.photo.reset();
        t.todoTitle.reset();
    }
    return t;
}

// Without a known account ID the trimming gets an empty text in its place.
Loop service::sharedCard(const AppModel& model, const Loop& card, Timestamp now) {
    Loop t = service::trimmedForGraph(card, now, syncState(model).graph.accountID.value_or(QString()));
    const std::optional<qint64>& version = coreState(model).prefs().dataSharingVersion;
    // Gist and to-do title need all of it: agreement, a recorded version of at least 5, and an
    // open card. Version 4, or a done card, drops both.
    if (!data::dataSharingAgreed(model) || !version || *version < kGistConsentVersion ||
        card.status != LoopStatus::open) {
        t.gist.reset();
        t.todoTitle.reset();
    }
    // Set after the trimming and read from the original card, this replaces whatever work the copy
    // held, so the trimming's own handling of work does not decide what is sent.
    t.work = sharedWork(model, card);
    return t;
}

// The reverse direction clears less than trimmedForGraph does: drafts, preview and offered times
// in a pulled card are kept.
Loop service::cleanedFromGraph(const Loop& pulled) {
    Loop q = pulled;
    // A card pulled in the middle of sending becomes open again and loses its reply to the
    // invitation, along with the sending times cleared below. In any other status the reply stays.
    if (pulled.status == LoopStatus::sending) {
        q.status = LoopStatus::open;
        q.rsvp.reset();
    }
    q.sendAt.reset();
    q.sendStartedAt.reset();
    q.sendInterrupted.reset();
    q.sendFailedAt.reset();
    q.agent = std::nullopt;
    q.agentPlan.reset();
    q.agentDraft = std::nullopt;
    q.agentRun.reset();
    q.senderConfirmed.reset();
    if (q.promise) {
        PromiseRef promise = *q.promise;
        promise.agentSession.reset();
        promise.workAgent.reset();
        promise.cloudRun = std::nullopt;
        promise.filingSince.reset();
        // trimmedForGraph drops the reporters as a whole, but a pulled card that has them keeps
        // the list and loses only each sender's confirmation.
        if (promise.reporters)
            for (FixReporter& r : *promise.reporters)
                r.senderConfirmed.reset();
        q.promise = std::move(promise);
    }
    return q;
}

} // namespace brx
