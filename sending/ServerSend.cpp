// Sending through the service, and claiming a card at the service before
// this computer sends.

#include "sending/ServerSend.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelSecrets.h"
#include "model/ModelToasts.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/Interaction.h"
#include "model/records/MayHaveGone.h"
#include "model/records/SendReport.h"

#include "ai/WritingMemoryActions.h"
#include "data/ActivityLog.h"
#include "foundation/Keychain.h"
#include "model/records/FirstName.h"
#include "model/ProblemTexts.h"
#include "model/records/SlackIdentity.h"
#include "sending/LinearCommentReply.h"
#include "sending/SendInterrupted.h"
#include "sending/SendOutcome.h"
#include "sending/SendReports.h"
#include "sending/SentCheck.h"
#include "service/AccountKey.h"
#include "model/records/BrenvixSession.h"
#include "service/CrossMacSync.h"
#include "service/ServiceSession.h"

#include <QPointer>
#include <QUuid>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

using ServerSend = BrenvixServer::ServerSend;
using SendClaim = BrenvixServer::SendClaim;
using ClaimKind = sending::ClaimOutcome::Kind;

// A claim is relied on only until this long before it runs out.
constexpr double kClaimMargin = 35;
// How long a claim lasts when the service named none.
constexpr double kUnnamedClaimSeconds = 120;

ErrorSource sendingSource() { return ErrorSource{ErrorSource::Kind::sending, QString()}; }

// Callers fill in the one detail that belongs to their kind afterwards: alreadyWent its sentId,
// cardChanged its from, unconfirmed its byMac.
sending::ClaimOutcome outcome(ClaimKind kind) { return sending::ClaimOutcome{kind, QString(), std::nullopt, false}; }

// The lease that decides who sends the card's reply; none when no lease can.
std::optional<QString> leaseKeyOf(const AppModel& model, const Loop& card) {
    // A Gmail card without an account key has no lease and does not fall through to the Linear
    // test. The key is lower-cased so that spellings differing in case meet on one lease: "Ab" and
    // "ab" both give "google:ab".
    if (card.source == LoopSource::gmail && card.gmail) {
        if (const std::optional<QString> key = service::accountKey(card))
            return QStringLiteral("google:") + key->toLower();
        return std::nullopt;
    }
    // The team comes from the identity signed in on this computer, not from the card, so with no
    // Slack identity there is no lease to name.
    if (card.source == LoopSource::slack && card.slack) {
        if (const std::optional<SlackIdentity>& identity = sourcesState(model).slackIdentity)
            return QStringLiteral("slack:") + identity->teamId;
        return std::nullopt;
    }
    // One lease covers all Linear comment replies, so the key has no account part.
    if (isLinearCommentReply(card))
        return QStringLiteral("linear");
    return std::nullopt;
}

// The reference the service knows the card's conversation by.
std::optional<QString> conversationMessageId(const Loop& card) {
    // Goes by which part the card holds, not by its source as leaseKeyOf does; a card with both
    // parts answers with the Gmail message.
    if (card.gmail)
        return card.gmail->messageId;
    if (card.slack)
        return card.slack->ts;
    return std::nullopt;
}

std::optional<QString> renewalAccountID(const AppModel& model) {
    const std::optional<BrenvixSession::Renewal> renewal =
        BrenvixSession::Renewal::loadStored(model);
    return renewal ? std::optional<QString>(renewal->accountID) : std::nullopt;
}

std::optional<GoogleAccount> cardGoogleAccount(const AppModel& model, const Loop& card) {
    const GoogleAccount* account = googleAccountOf(sourcesState(model).googleAccounts(), card);
    return account ? std::optional<GoogleAccount>(*account) : std::nullopt;
}

// A Message-ID that can go into a Gmail search as it stands: printable ASCII
// without spaces, quotes, parentheses or braces, so that no text from
// outside can add terms to the search.
bool isSearchableMessageId(const QString& id) {
    // An id of 998 characters passes and one of 999 does not.
    if (id.isEmpty() || id.size() > 998)
        return false;
    for (const QChar c : id) {
        // The two bounds drop control characters, the space, DEL and everything beyond ASCII,
        // surrogate halves included. Angle brackets pass, so "<a@b>" is accepted while "<a b@c>"
        // is refused for its space.
        const char16_t u = c.unicode();
        if (u <= 0x20 || u >= 0x7f || u == u'"' || u == u'(' || u == u')' || u == u'{' || u == u'}')
            return false;
    }
    return true;
}

// Whether the entry's message is in Sent: not found without a Message-ID,
// unknown without an account or with a Message-ID no search can carry.
QCoro::Task<sending::SentCheck> checkSent(AppModel& model, MayHaveGone entry, std::optional<GoogleAccount> account) {
    using Outcome = sending::SentCheck::Outcome;
    // Tested before the account: an entry with neither a Message-ID nor an account counts as not
    // found, which lets callers send again.
    if (!entry.rfcMessageId)
        co_return sending::SentCheck{Outcome::notFound, std::nullopt};
    // This must not become notFound: callers take that as leave to send again, and here nobody has
    // looked.
    if (!account || !isSearchableMessageId(*entry.rfcMessageId))
        co_return sending::SentCheck{Outcome::cantCheck, std::nullopt};
    // The account is a by-value parameter kept in this coroutine's frame, so the reference handed
    // on stays valid while the search is suspended.
    co_return co_await sending::sentCheckInGmail(model, std::move(entry), *account);
}

// Keeps a granted claim on the card.
sending::ClaimOutcome holdClaim(AppModel& model, const QString& cardId, const SendClaim::Claimed& claimed,
                                double since, const std::optional<QString>& account) {
    // The older record goes once the claim is granted, not before. Had the claim call failed, the
    // record would still be there and the next attempt would look in Sent again.
    sending::clearMayHaveGone(model, cardId);
    HeldClaim held;
    held.name = claimed.name;
    // The clock was read before the request left, so the time the call took counts against the
    // claim. Reading it here instead would make the claim seem to last longer than the service
    // granted.
    held.since = since;
    held.seconds = claimed.name ? claimed.name->expiresIn : kUnnamedClaimSeconds;
    held.account = account;
    // Replaces any claim held before on this card. claimStillHeld and sendEntry read it from here;
    // a check that claimStillHeld handed out earlier keeps its old deadline.
    syncState(model).ownClaims[cardId] = std::move(held);
    return outcome(ClaimKind::go);
}

// A refusal other than "unconfirmed" as what the sending routine does.
sending::ClaimOutcome refusalOutcome(const SendClaim& answer) {
    if (const SendClaim::CardChanged* changed = answer.get<SendClaim::CardChanged>()) {
        sending::ClaimOutcome o = outcome(ClaimKind::cardChanged);
        o.from = changed->from;
        return o;
    }
    if (answer.is<SendClaim::AlreadySent>())
        return outcome(ClaimKind::alreadySent);
    if (answer.is<SendClaim::InFlight>())
        return outcome(ClaimKind::inFlight);
    if (answer.is<SendClaim::SignedOut>())
        return outcome(ClaimKind::signedOut);
    // Here go comes without a held claim: nothing is put in ownClaims by this answer.
    if (answer.is<SendClaim::NotTheServers>() || answer.is<SendClaim::HoldsNone>())
        return outcome(ClaimKind::go);
    // Any answer not named above ends here, so a kind added later stops the send instead of
    // passing as go.
    return outcome(ClaimKind::unsure);
}

sending::ClaimOutcome unconfirmedOutcome(bool byMac) {
    sending::ClaimOutcome o = outcome(ClaimKind::unconfirmed);
    o.byMac = byMac;
    return o;
}

// The claim calls of one claimSend: one attempt id for the first call and
// its second try.
struct ClaimCalls {
    // Dereferenced by call without a test, so claimSend tests its own pointer after each
    // suspension before it calls.
    ModelPointer model;
    QString cardId;
    QString token;
    // Holds what both tries share. claimSend copies it for each try and adds sendAnyway to the
    // first or looked to the second, so neither field leaks into the other request.
    BrenvixServer::ClaimRequest request;

    QCoro::Task<BrenvixServer::Result<SendClaim>> call(BrenvixServer::ClaimRequest asked) {
        // A copy in the coroutine's frame: the call stays on a living object while suspended, even
        // if the model goes meanwhile.
        const BrenvixServer server = sourcesState(*model).brenvixServer;
        co_return co_await server.claim(service::serviceHttp(*model), cardId, std::move(asked), token);
    }
};

} // namespace

bool sending::serviceSends(const AppModel& model, const Loop& card) {
    if (!service::sharesListWithService(model))
        return false;
    const std::optional<QString> key = leaseKeyOf(model, card);
    // A card that no lease can cover gives false, which leaves the send to this computer.
    return key && service::serviceHoldsLease(model, *key);
}

QCoro::Task<sending::EarlierSend> sending::lookInSentFirst(AppModel& model, QString cardId,
                                                  std::optional<GoogleAccount> account) {
    std::optional<MayHaveGone> earlier = sending::mayHaveGone(model, cardId, std::nullopt);
    if (!earlier)
        co_return EarlierSend{EarlierSend::Kind::noRecord, QString(), std::nullopt};
    // The model can be destroyed while a coroutine here is suspended. The pointer is taken before
    // the first wait and tested after it, and the reference must not be used unless that test
    // holds.
    const ModelPointer self(&model);
    const SentCheck check = co_await checkSent(model, *earlier, std::move(account));
    switch (check.outcome) {
    case SentCheck::Outcome::notFound:
        // The record is left in place; the caller passes its op to the service and the record is
        // cleared when a send or claim succeeds.
        co_return EarlierSend{EarlierSend::Kind::didNotGo, QString(), earlier->op};
    case SentCheck::Outcome::cantCheck:
        // The record stays here too, so the next attempt looks again.
        co_return EarlierSend{EarlierSend::Kind::cannotTell, QString(), std::nullopt};
    case SentCheck::Outcome::found:
        break;
    }
    // A match without an id still counts as went, with an empty sentId.
    const QString sentId = check.messageId.value_or(QString());
    // When the model is gone the settling is skipped, but the answer is still went, since the
    // message was found.
    if (self)
        co_await sending::recordFoundInSent(*self, std::move(*earlier), sentId);
    co_return EarlierSend{EarlierSend::Kind::went, sentId, std::nullopt};
}

QCoro::Task<> sending::recordFoundInSent(AppModel& model, MayHaveGone entry, QString sentId) {
    sending::clearMayHaveGone(model, entry.card);
    // The claim's name is what the report goes by; an attempt made without a named claim is
    // settled by clearing its record alone.
    if (!entry.name)
        co_return;
    SendReport sent;
    sent.card = entry.card;
    sent.step = SendReport::Step::sent;
    sent.name = entry.name;
    sent.sentId = sentId;
    sent.account = entry.account;
    sent.at = coreState(model).exactNow;
    co_await sending::recordSendReport(model, std::move(sent));
}

QCoro::Task<BrenvixServer::Result<ServerSend>> sending::sendThroughService(AppModel& model, Loop card, QString draft) {
    using Result = BrenvixServer::Result<ServerSend>;
    const ModelPointer self(&model);
    // Renewed first because the session token is read further down, when the request is made.
    co_await service::renewBrenvixSession(model);
    // A vanished model is reported as a cancelled request; at this point the service has not been
    // asked to send.
    if (!self)
        co_return Result(std::unexpected(RequestError(HttpError{HttpError::Kind::cancelled, QString()})));
    BrenvixServer::ServerSendRequest request;
    const EarlierSend earlier = co_await sending::lookInSentFirst(model, card.id, cardGoogleAccount(model, card));
    if (!self)
        co_return Result(std::unexpected(RequestError(HttpError{HttpError::Kind::cancelled, QString()})));
    switch (earlier.kind) {
    case EarlierSend::Kind::went:
        co_return Result(ServerSend{ServerSend::AlreadySent{}});
    case EarlierSend::Kind::cannotTell: {
        // The op is read from the record again because a cannotTell result carries none. If the
        // record was cleared during the search, the op is empty and handleServerSend marks the
        // card without making a new record.
        const std::optional<MayHaveGone> still = sending::mayHaveGone(model, card.id, std::nullopt);
        co_return Result(ServerSend{ServerSend::Unconfirmed{still ? still->op : std::nullopt}});
    }
    case EarlierSend::Kind::didNotGo:
        // Tells the service which earlier operation was looked for and not found. It is empty when
        // that attempt had no op.
        request.sendAnyway = earlier.op;
        break;
    case EarlierSend::Kind::noRecord:
        break;
    }
    request.draft = std::move(draft);
    request.dropped = card.droppedRecipients.value_or(TextList{});
    request.bccSender = card.bccSender;
    request.messageId = conversationMessageId(card);
    const BrenvixServer server = sourcesState(model).brenvixServer;
    Result answer = co_await server.serverSend(service::serviceHttp(model), card.id, std::move(request),
                                               service::storedSessionToken(model));
    // Cleared on Sent alone: after an error or any other answer the earlier attempt may still be
    // unsettled. The answer is returned even when the model is gone.
    if (self && answer && answer->is<ServerSend::Sent>())
        sending::clearMayHaveGone(*self, card.id);
    co_return answer;
}

void sending::handleServerSend(AppModel& model, const QString& cardId, const ServerSend& answer) {
    if (const ServerSend::CardChanged* changed = answer.get<ServerSend::CardChanged>()) {
        // An unknown writer and a name that comes out empty both lead to "Someone" in the
        // sentence.
        const QString name = changed->from ? firstName(*changed->from, QString()) : QString();
        releaseLoopState(model, cardId);
        recordProblem(model,
                      (name.isEmpty() ? QStringLiteral("Someone") : name) +
                          QStringLiteral(" wrote since. Check the draft before it goes."),
                      sendingSource());
        return;
    }
    if (const ServerSend::Unconfirmed* unconfirmed = answer.get<ServerSend::Unconfirmed>()) {
        const Loop* card = findLoop(model, cardId);
        // Without an op there is no operation to name in a later request, and without the card no
        // sentence can be made for it, so nothing is recorded.
        if (!unconfirmed->op || !card) {
            sending::sendUnconfirmed(model, cardId, std::nullopt);
            return;
        }
        MayHaveGone entry;
        entry.card = cardId;
        entry.op = unconfirmed->op;
        entry.account = renewalAccountID(model);
        entry.since = coreState(model).exactNow;
        // Built before the two calls below, because card points into the model and they change it.
        const QString message = sending::mayHaveGoneMessage(*card, bool(card->slack), false);
        sending::recordMayHaveGone(model, std::move(entry));
        sending::sendUnconfirmed(model, cardId, message);
        return;
    }
    if (answer.is<ServerSend::InFlight>()) {
        releaseLoopState(model, cardId);
        recordProblem(model, QStringLiteral("This reply is already on its way from your iPhone."),
                      sendingSource());
    }
}

QCoro::Task<> sending::commentInLinear(AppModel& model, Loop card, QString draft) {
    const ModelPointer self(&model);
    const QString headline = QStringLiteral("Didn't comment in Linear.");
    // The card and draft are passed as copies, since both are needed again once the answer is in.
    const BrenvixServer::Result<ServerSend> answer = co_await sending::sendThroughService(model, card, draft);
    if (!self)
        co_return;
    if (!answer) {
        if (!errorMeansNotSent(answer.error())) {
            // The service may have posted it: the user looks before sending
            // again (the service answers "already sent" to a second send).
            sending::sendUnconfirmed(model, card.id, sending::mayHaveGoneMessage(card, false, false));
            co_return;
        }
        // The card may have left the list while the call was under way; then there is nothing to
        // show a problem for.
        releaseLoopState(model, card.id);
        if (hasLoop(model, card.id))
            recordProblem(model, tryAgainMessage(headline, describeGoogleError(answer.error())),
                          sendingSource());
        co_return;
    }
    if (const ServerSend::Sent* sent = answer->get<ServerSend::Sent>()) {
        closeLoop(model, card.id, sent->resolution, false, true, Interaction::Outcome::answered);
        // Changes this coroutine's own copy of the card, so that the writing memory and the
        // activity log get the text that went.
        card.draft = draft;
        (void)ai::rememberDraftEdit(model, card);
        (void)data::recordActivity(model, Activity::Kind::replied, card);
        recordHealth(model, sendingSource(), kDistantFuture);
        co_return;
    }
    // The card closes as answered, but the draft is neither remembered nor logged: what went
    // earlier may have read differently.
    if (answer->is<ServerSend::AlreadySent>()) {
        closeLoop(model, card.id, QStringLiteral("Commented in Linear"), false, true,
                  Interaction::Outcome::answered);
        co_return;
    }
    if (answer->is<ServerSend::MacSends>()) {
        releaseLoopState(model, card.id);
        recordProblem(model,
                      tryAgainMessage(
                          headline, QStringLiteral("Brenvix's server isn't reading your Linear right now.")),
                      sendingSource());
        co_return;
    }
    // Sent, AlreadySent and MacSends must be dealt with before this, because handleServerSend does
    // nothing for them and the card would stay as it is.
    sending::handleServerSend(model, card.id, *answer);
}

QCoro::Task<sending::ClaimOutcome> sending::claimSend(AppModel& model, Loop card, std::optional<QString> rfcMessageId,
                                             std::optional<GoogleAccount> account) {
    if (!service::sharesListWithService(model) || card.isDemo)
        co_return outcome(ClaimKind::go);
    const ModelPointer self(&model);
    co_await service::renewBrenvixSession(model);
    if (!self)
        co_return outcome(ClaimKind::unreachable);
    // Read after the renewal so that a renewed token is the one used. Without a session nobody can
    // arbitrate, so the send goes ahead unclaimed.
    const std::optional<QString> token = secret(model, Keychain::brenvixSession);
    if (!token || token->isEmpty())
        co_return outcome(ClaimKind::go);
    // Taken before the claim is asked, so the held claim and the records name the account it was
    // asked under even if the sign-in changes during a call.
    const std::optional<QString> accountID = renewalAccountID(model);

    const EarlierSend earlier = co_await sending::lookInSentFirst(model, card.id, account);
    if (!self)
        co_return outcome(ClaimKind::unreachable);
    std::optional<QString> sendAnyway;
    switch (earlier.kind) {
    case EarlierSend::Kind::went: {
        ClaimOutcome went = outcome(ClaimKind::alreadyWent);
        went.sentId = earlier.sentId;
        co_return went;
    }
    case EarlierSend::Kind::cannotTell:
        co_return outcome(ClaimKind::cannotTell);
    case EarlierSend::Kind::didNotGo:
        sendAnyway = earlier.op;
        break;
    case EarlierSend::Kind::noRecord:
        break;
    }

    ClaimCalls calls{self, card.id, *token, {}};
    calls.request.attempt = QUuid::createUuid().toString(QUuid::WithoutBraces);
    calls.request.messageId = conversationMessageId(card);
    calls.request.rfcMessageId = rfcMessageId;
    BrenvixServer::ClaimRequest first = calls.request;
    first.sendAnyway = sendAnyway;
    double since = syncState(model).sendClock();
    BrenvixServer::Result<SendClaim> answer = co_await calls.call(std::move(first));
    // No claim is kept on this path, whether the model went or the call failed.
    if (!self || !answer)
        co_return outcome(ClaimKind::unreachable);
    if (const SendClaim::Claimed* claimed = answer->get<SendClaim::Claimed>())
        co_return holdClaim(model, card.id, *claimed, since, accountID);
    // Points into answer, which the second call overwrites; whatever is needed after that must be
    // copied out first, as byMac and the entry are.
    const SendClaim::Unconfirmed* unconfirmed = answer->get<SendClaim::Unconfirmed>();
    if (!unconfirmed)
        co_return refusalOutcome(*answer);

    // An earlier send of the card may have gone and is not settled.
    const bool byMac = unconfirmed->byMac;
    // Stops when there is no op to settle, or when the service repeats the one it was just told
    // about. With sendAnyway "op7", an answer naming "op7" ends here, while "op9" is a different
    // send and is looked for below.
    if (!unconfirmed->op || unconfirmed->op == sendAnyway)
        co_return unconfirmedOutcome(byMac);
    MayHaveGone entry;
    entry.card = card.id;
    entry.op = unconfirmed->op;
    entry.account = accountID;
    entry.rfcMessageId = unconfirmed->lookFor;
    entry.since = coreState(model).exactNow;
    // The second try needs a claim that is free now and a Message-ID to look for. With freesIn 40
    // the entry is recorded and the next claimSend starts from it; with freesIn 0 and a
    // Message-ID, Sent is searched at once.
    if (unconfirmed->freesIn != 0.0 || !unconfirmed->lookFor) {
        sending::recordMayHaveGone(model, std::move(entry));
        co_return unconfirmedOutcome(byMac);
    }
    // The service frees the claim now: when Sent does not hold that message,
    // the card is claimed again, saying it was looked for.
    const SentCheck check = co_await checkSent(model, entry, account);
    if (!self)
        co_return outcome(ClaimKind::unreachable);
    switch (check.outcome) {
    case SentCheck::Outcome::found: {
        ClaimOutcome went = outcome(ClaimKind::alreadyWent);
        went.sentId = check.messageId.value_or(QString());
        co_return went;
    }
    case SentCheck::Outcome::cantCheck:
        // Recorded so that the next attempt looks in Sent before it claims.
        sending::recordMayHaveGone(model, std::move(entry));
        co_return unconfirmedOutcome(byMac);
    case SentCheck::Outcome::notFound:
        break;
    }
    // Starts from the shared request, so the sendAnyway of the first try is not repeated.
    BrenvixServer::ClaimRequest second = calls.request;
    second.looked = entry.op;
    // Read afresh, because a claim granted now runs from this call; the old reading would charge
    // it for the first call and the Sent search.
    since = syncState(model).sendClock();
    answer = co_await calls.call(std::move(second));
    if (!self || !answer)
        co_return outcome(ClaimKind::unreachable);
    if (const SendClaim::Claimed* claimed = answer->get<SendClaim::Claimed>())
        co_return holdClaim(model, card.id, *claimed, since, accountID);
    // There is no third try: the entry is recorded and the user is left to decide, with byMac
    // taken from this newer answer.
    if (const SendClaim::Unconfirmed* again = answer->get<SendClaim::Unconfirmed>()) {
        const bool againByMac = again->byMac;
        sending::recordMayHaveGone(model, std::move(entry));
        co_return unconfirmedOutcome(againByMac);
    }
    co_return refusalOutcome(*answer);
}

std::optional<std::function<bool()>> sending::claimStillHeld(const AppModel& model, const QString& cardId) {
    const auto it = syncState(model).ownClaims.find(cardId);
    if (it == syncState(model).ownClaims.end()) return std::nullopt;
    // A claim since 1000 lasting 120 seconds gives 1085: the check is true at 1085 and false just
    // after. A claim of 30 seconds has its deadline before it began, so its check is false from
    // the start.
    const double deadline = it->second.since + it->second.seconds - kClaimMargin;
    // Captures the clock and the deadline by value and nothing of the model, so it can be called
    // between waits without looking the claim up again.
    return std::function<bool()>(
        [clock = syncState(model).sendClock, deadline] { return clock() <= deadline; });
}

MayHaveGone sending::sendEntry(const AppModel& model, const QString& cardId, std::optional<QString> rfcMessageId,
                               std::optional<QString> what, Timestamp at) {
    MayHaveGone entry;
    entry.card = cardId;
    entry.rfcMessageId = std::move(rfcMessageId);
    entry.since = at;
    entry.what = std::move(what);
    const auto it = syncState(model).ownClaims.find(cardId);
    if (it == syncState(model).ownClaims.end()) {
        entry.account = renewalAccountID(model);
        return entry;
    }
    const HeldClaim& claim = it->second;
    // A claim the service gave no name leaves op and name empty; the entry still gets the claim's
    // account.
    entry.op = claim.name ? claim.name->op : std::nullopt;
    entry.name = claim.name;
    // The account the claim was asked under, which may differ from the one signed in by now.
    entry.account = claim.account;
    return entry;
}

void sending::recordClaimMayHaveGone(AppModel& model, const QString& cardId, std::optional<QString> rfcMessageId,
                                     Timestamp at) {
    if (!syncState(model).ownClaims.contains(cardId)) return;
    // Recorded without a `what`, which is how lookInSentFirst asks for it later.
    sending::recordMayHaveGone(model, sending::sendEntry(model, cardId, std::move(rfcMessageId), std::nullopt, at));
}

} // namespace brx
