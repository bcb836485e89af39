// Sending a card whose undo window has ended.

#include "sending/PerformSend.h"
#include "sending/AgentDraftDelivery.h"
#include "slack/OwnSlackReply.h"

#include "foundation/APIError.h"
#include "model/LocalData.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/Interaction.h"
#include "model/records/SendReport.h"
#include "model/records/SendReportsFile.h"
#include <optional>
#include <qcoro/qcorotask.h>

#include "model/records/GoogleAccount.h"
#include "model/Problems.h"
#include "model/TickGate.h"
#include "sending/GmailReply.h"
#include "sending/LinearCommentReply.h"
#include "sending/PromiseMail.h"
#include "sending/RecipientLines.h"
#include "sending/SendChannels.h"
#include "sending/SendFailure.h"
#include "sending/SendInterrupted.h"
#include "sending/SendOutcome.h"
#include "sending/SendReports.h"
#include "sending/SlackReply.h"
#include "model/records/EmailPromise.h"

namespace brx {

namespace {

// Problems are recorded and cleared by source, so the notice recorded below and
// `markSendingHealthy` must name the same one; both take it from here.
ErrorSource sendingSource() {
    return ErrorSource{ErrorSource::Kind::sending, QString()};
}

// The outcome handed to `closeLoop` when a mail turns out to have gone already: none for a
// follow-up, answered for the other kinds.
std::optional<Interaction::Outcome> sentOutcome(const Loop& card) {
    if (card.kind == Loop::Kind::followUp) return std::nullopt;
    return Interaction::Outcome::answered;
}

// The card is still on the list and not closed: a failure may be told.
bool stillListed(const AppModel& model, const QString& id) {
    // Looks the card up afresh by id, since the caller's copy may be older than what the user has
    // done to the card meanwhile.
    const Loop* card = findLoop(model, id);
    return card && card->status != Loop::Status::done;
}

// The claim could not be settled: the card goes back to open, marked failed
// with `detail` unless it was closed meanwhile.
void claimFailed(AppModel& model, const Loop& card, const QString& detail) {
    // The release comes before the check, so the sending state is given up even for a card that
    // was closed or removed; only the failure message depends on the card still being listed.
    releaseLoopState(model, card.id);
    if (stillListed(model, card.id))
        sending::sendFailed(model, card.id, sending::didntSendMessage(card.counterpart, detail));
}

} // namespace

// The distant-future time is later than that of a recorded problem, so even one recorded this very
// moment is cleared.
void sending::markSendingHealthy(AppModel& model) {
    recordHealth(model, sendingSource(), kDistantFuture);
}

bool sending::endHeldClaim(AppModel& model, const QString& cardId, SendReport::Step step,
                           const std::optional<QString>& sentId, const std::optional<QString>& rfcMessageId) {
    // The entry found here is erased below, so a second call for the same card returns false and
    // stores no second report, unless a new claim was taken in between.
    const auto it = syncState(model).ownClaims.find(cardId);
    if (it == syncState(model).ownClaims.end()) return false;
    // Copied before the erase, which invalidates `it`; the report still needs the claim's name and
    // account.
    const HeldClaim claim = it->second;
    syncState(model).ownClaims.erase(it);
    SendReport report;
    report.card = cardId;
    report.step = step;
    report.name = claim.name;
    report.sentId = sentId;
    report.rfcMessageId = rfcMessageId;
    report.account = claim.account;
    report.at = coreState(model).exactNow;
    // The new report is added to those already stored and saved before the delivery task starts,
    // so it is on record even if that task never finishes.
    SendReportsFile file = sending::loadedSendReports(model);
    file.reports.push_back(std::move(report));
    sending::saveSendReports(model, std::move(file));
    handOff(sending::deliverSendReports(model), "send reports");
    return true;
}

void sending::sendFoundNoWay(AppModel& model, const Loop& card) {
    releaseLoopState(model, card.id);
    if (!stillListed(model, card.id)) return;
    // The first missing piece gives the reason: no account, then an account without an address,
    // then no draft. When all three are there, `detail` stays empty and the card is only released,
    // without a failure message.
    const GoogleAccount* account = googleAccountOf(sourcesState(model).googleAccounts(), card);
    std::optional<QString> detail;
    if (!account)
        detail = sending::accountNotConnectedText(card);
    else if (!account->email)
        detail = QStringLiteral("Its Google account has no address on this computer. Connect it again in Settings "
                                "\u2192 Accounts.");
    else if (!card.hasDraft())
        detail = QStringLiteral("There was nothing to send.");
    if (detail) sending::sendFailed(model, card.id, sending::didntSendMessage(card.counterpart, *detail));
}

// `card` and `outcome` are taken by value because the coroutine can suspend in `finishSend`, when
// a caller's objects might no longer exist.
QCoro::Task<bool> sending::actOnClaimOutcome(AppModel& model, Loop card, ClaimOutcome outcome,
                                             ClaimChannel channel) {
    using Kind = ClaimOutcome::Kind;
    const bool slack = channel == ClaimChannel::slack;
    switch (outcome.kind) {
    case Kind::go:
        co_return true;
    case Kind::alreadyWent:
        // A Slack claim on a card without a Slack reference takes the general closing below,
        // because `finishSend` is given `*card.slack`.
        if (slack && card.slack) {
            co_await sending::finishSend(model, outcome.sentId, card.id, sentConfirmation(card, model), false,
                                         *card.slack, card, card.draft.value_or(QString()));
            // Nothing may use `model` after the wait above: no ModelPointer is held here that
            // would tell whether it still exists.
            co_return false;
        }
        // Nothing is sent here. The id joins the same set that `sendPromiseMail` fills after its
        // own sends, and the card closes as if this attempt had sent it.
        syncState(model).sentByBrenvix.insert(outcome.sentId);
        closeLoop(model, card.id, sentConfirmation(card, model), false, true, sentOutcome(card));
        sending::markSendingHealthy(model);
        co_return false;
    case Kind::cardChanged: {
        // Wrapped as a service answer so that a change found while claiming is handled by the same
        // code as one reported by a send through the service.
        BrenvixServer::ServerSend changed{BrenvixServer::ServerSend::CardChanged{outcome.from}};
        sending::handleServerSend(model, card.id, changed);
        co_return false;
    }
    // The text depends on what is known: a message that may have gone gets the fuller sentence,
    // otherwise Slack gets a short one, and Gmail passes none and leaves the wording to
    // `sendUnconfirmed`.
    case Kind::unconfirmed: {
        std::optional<QString> message;
        if (sending::mayHaveGone(model, card.id, std::nullopt))
            message = sending::mayHaveGoneMessage(card, slack, outcome.byMac);
        else if (slack)
            message = QStringLiteral("Slack didn't confirm this posted \u00b7 Check Slack");
        sending::sendUnconfirmed(model, card.id, message);
        co_return false;
    }
    case Kind::alreadySent:
        closeLoop(model, card.id,
                  slack ? sentConfirmation(card, model) : QStringLiteral("Sent from your iPhone"), false,
                  true, std::nullopt);
        sending::replaySlackRepliesDuringSend(model, card.id);
        sending::markSendingHealthy(model);
        co_return false;
    // Not a failure: the card is released and a notice recorded, but `sendFailed` is not called,
    // so the card isn't marked failed while the phone sends it.
    case Kind::inFlight:
        releaseLoopState(model, card.id);
        if (stillListed(model, card.id))
            recordProblem(model,
                          QStringLiteral("Your iPhone is sending this reply. It closes here once it's gone."),
                          sendingSource());
        co_return false;
    // Settled as unconfirmed rather than through `claimFailed`, because the message may be out
    // already and a plain failure would invite a second copy.
    case Kind::cannotTell:
        sending::sendUnconfirmed(
            model, card.id,
            sending::didntSendMessage(
                card.counterpart,
                slack
                    ? QStringLiteral("It may have been posted already, and Slack couldn't be read to check.")
                    : QStringLiteral(
                          "It may have gone already, and Gmail's Sent couldn't be read to check.")));
        co_return false;
    case Kind::unsure:
        // This answer and the two after it differ only in their sentence: each gives no leave to
        // send, so the card goes back to open and is marked failed if still listed.
        claimFailed(model, card,
                    QStringLiteral("Brenvix couldn't say whether this already went. Try again in a moment."));
        co_return false;
    case Kind::unreachable:
        claimFailed(model, card,
                    QStringLiteral("Couldn't reach Brenvix to check your iPhone isn't sending this too."));
        co_return false;
    case Kind::signedOut:
        claimFailed(model, card, QStringLiteral("Sign in to Brenvix again to send this from this computer."));
        co_return false;
    }
    // A kind that no case returned for ends here and counts as no leave to send.
    co_return false;
}

sending::SendChannels sending::defaultSendChannels() {
    SendChannels channels;
    channels.handOff = &sending::sendQueuedHandOff;
    channels.agentDraft = &sending::deliverAgentDraft;
    channels.invitation = &sending::answerInvitation;
    // The day sends the other times it proposes; the program hands its
    // sending over at composition (model/AppWiring.h).
    channels.timeProposal = [](AppModel& model, Loop card) -> QCoro::Task<> {
        // Read at each send, not when the table is built, so the function may be wired up after
        // `sendChannels()` was first called.
        const auto send = appWiring().sendTimeProposal;
        if (send)
            co_await send(model, std::move(card));
    };
    channels.linearComment = [](AppModel& model, Loop card) {
        // Copied out before the move: as an argument beside `std::move(card)` it could be read
        // after the card was emptied, since the order of evaluating arguments isn't fixed.
        const QString draft = card.draft.value_or(QString());
        return sending::commentInLinear(model, std::move(card), draft);
    };
    channels.reporters = &sending::tellReporters;
    channels.slackReply = &sending::sendSlackReply;
    channels.recap = &sending::sendRecap;
    channels.promiseMail = &sending::sendPromiseMail;
    channels.gmailReplyThroughService = &sending::sendGmailReplyThroughService;
    channels.gmailReply = &sending::sendGmailReply;
    return channels;
}

sending::SendChannels& sending::sendChannels() {
    // Built on the first call and shared from then on. The reference is writable, and a replaced
    // channel applies to sends that take their copy afterwards.
    static SendChannels channels = defaultSendChannels();
    return channels;
}

// The tests below run in order and the first match takes the card, so their order decides for
// cards that fit several. Each branch returns after its channel, and no branch touches `model`
// after that wait.
QCoro::Task<> sending::performSend(AppModel& model, QString id) {
    // The card as it stands now, the moment its window ended: what the user
    // sees is what goes.
    const Loop* found = findLoop(model, id);
    // A card undone, closed or settled before this runs is no longer sending, so a late call does
    // nothing.
    if (!found || found->status != Loop::Status::sending) co_return;
    // What may have gone before is known only once the saved files are read:
    // the card goes back to open, and nothing leaves.
    if (refuseWhileDataClosed(model)) {
        releaseLoopState(model, id);
        co_return;
    }
    // A copy, because `found` points into the model's own cards and may dangle once a wait below
    // lets other code change them.
    const Loop card = *found;
    // A key the keyring could not give before is asked for again first (an
    // unlock prompt may show now: the send is the user's). The send's
    // window has ended, so no undo comes meanwhile; the card looked at again
    // after the wait catches one closed or released meanwhile.
    if (keyringOwesAnswers(model)) {
        // The model may be destroyed while the keyring is asked; the pointer then reads null and
        // the coroutine ends without touching it.
        const ModelPointer self(&model);
        co_await readOwedSecrets(model);
        if (!self)
            co_return;
        if (const Loop* still = findLoop(model, id); !still || still->status != Loop::Status::sending)
            co_return;
    }
    // A copy: a channel may outlive a change of the model's set.
    const SendChannels channels = sending::sendChannels();

    // The mark is erased before the wait, so it serves this one send; a later send of the same
    // card goes through the other tests unless it is marked again. Being first, it wins even over
    // an agent's draft.
    if (dayState(model).handOffSends().contains(id)) {
        dayState(model).mutateHandOffSends([&](TextMap<HandOffNote>& sends) { sends.erase(id); });
        co_await channels.handOff(model, card);
        co_return;
    }
    if (card.agentDraft) {
        co_await channels.agentDraft(model, card);
        co_return;
    }
    if (card.isDemo) {
        closeLoop(model, id, QStringLiteral("Sample only. Nothing was sent."), false, true, std::nullopt);
        co_return;
    }
    // A calendar card with neither an answer nor a proposal isn't finished here; it goes on to the
    // tests below.
    if (card.source == Loop::Source::calendar) {
        if (card.rsvp) {
            co_await channels.invitation(model, card);
            co_return;
        }
        if (card.proposal) {
            co_await channels.timeProposal(model, card);
            co_return;
        }
    }
    // Without a draft there is no comment to post, so the card falls through and may end in
    // `sendFoundNoWay`.
    if (isLinearCommentReply(card) && card.hasDraft()) {
        co_await channels.linearComment(model, card);
        co_return;
    }
    // Tested before Slack and mail, so a promise with `fixes` goes to the reporters even when the
    // card also has a Slack reference.
    if (card.promise && card.promise->fixes) {
        co_await channels.reporters(model, card);
        co_return;
    }
    // Needed twice: it keeps a promise to be kept by mail from being posted as a Slack reply when
    // its card has a Slack reference, and it picks the promise mail further down, after the recap
    // test.
    const bool emailPromise = isEmailPromise(card);
    if (card.slack && !emailPromise) {
        co_await channels.slackReply(model, card);
        co_return;
    }
    if (card.recap) {
        co_await channels.recap(model, card);
        co_return;
    }
    if (emailPromise) {
        co_await channels.promiseMail(model, card);
        co_return;
    }
    // Must come before the plain Gmail test, which would otherwise take these cards and send them
    // from this computer. A card without a draft skips the service.
    if (card.hasDraft() && sending::serviceSendsAlone(model, card)) {
        co_await channels.gmailReplyThroughService(model, card);
        co_return;
    }
    if (card.gmail) {
        co_await channels.gmailReply(model, card);
        co_return;
    }
    sending::sendFoundNoWay(model, card);
}

} // namespace brx
