#pragma once

// Sending a reply exactly once across the user's computers and phone. When
// the service holds the lease of the card's source it sends the reply itself
// ("send"); otherwise this computer claims the card at the service before it
// sends ("claim"). Either way an earlier attempt on the card that may have
// gone is looked for in Gmail's Sent first, and a failed send is sorted into
// one that surely did not go out and one that may have gone.

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/records/GoogleAccount.h"
#include "model/Loop.h"
#include "model/records/MayHaveGone.h"
#include "service/BrenvixServer.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// What claiming a card tells the sending routine.
struct ClaimOutcome {
    enum class Kind {
        go,          // send now: the claim is held, or the service does not arbitrate this card
        alreadyWent, // an earlier attempt is in Sent (`sentId`, its Gmail id)
        cardChanged, // the conversation got a new message (`from`, its writer, when known)
        unconfirmed, // an earlier send may have gone (`byMac`: a computer made it)
        alreadySent, // the service says the reply already went
        inFlight,    // another device is sending it now
        cannotTell,  // an earlier attempt may have gone and Sent can't be read
        unsure,      // the service can't say
        unreachable, // no answer from the service
        signedOut,   // the service refused the session
    };
    Kind kind = Kind::go;
    QString sentId;
    std::optional<QString> from;
    bool byMac = false;
    friend bool operator==(const ClaimOutcome&, const ClaimOutcome&) = default;
};

// What Sent says of the card's earlier attempt that may have gone.
struct EarlierSend {
    enum class Kind { went, didNotGo, noRecord, cannotTell };
    Kind kind = Kind::noRecord;
    QString sentId;            // went
    std::optional<QString> op; // didNotGo: the service's operation of that attempt
    friend bool operator==(const EarlierSend&, const EarlierSend&) = default;
};

// Whether the service sends the card's reply: it holds the lease of the
// card's mailbox, Slack team or Linear.
bool serviceSends(const AppModel& model, const Loop& card);
// Whether the service holds a lease and reads a mailbox: service/CrossMacSync.h.

// Asks the service to send `draft` as the card's reply, after looking in
// Sent for an earlier attempt that may have gone (found: alreadySent; Sent
// unreadable: unconfirmed, and nothing is asked). A sent reply clears the
// card's may-have-gone records. Fails as the call failed.
QCoro::Task<BrenvixServer::Result<BrenvixServer::ServerSend>> sendThroughService(AppModel& model, Loop card,
                                                                                 QString draft);
// Shows the outcomes cardChanged, unconfirmed and inFlight on the card; the
// others are the caller's.
void handleServerSend(AppModel& model, const QString& cardId, const BrenvixServer::ServerSend& outcome);
// Posts `draft` as a comment on the card's Linear issue through the service,
// and closes the card or says why not.
QCoro::Task<> commentInLinear(AppModel& model, Loop card, QString draft);

// Claims the card before this computer sends its reply (the Message-ID of
// the reply about to go, when known, and the account it goes from). Never
// fails: every failure is an outcome. A granted claim is kept in `ownClaims`.
QCoro::Task<ClaimOutcome> claimSend(AppModel& model, Loop card, std::optional<QString> rfcMessageId,
                                    std::optional<GoogleAccount> account);
// While the claim on the card may be relied on: a check that is true until
// 35 seconds before the claim runs out on the continuous clock. None
// without a claim. The check keeps its answer when the claim is removed.
std::optional<std::function<bool()>> claimStillHeld(const AppModel& model, const QString& cardId);
// The may-have-gone entry of a send of the card (and `what`) made at `at`:
// under the card's claim it carries the claim's name, operation and account,
// otherwise the service account signed in now.
MayHaveGone sendEntry(const AppModel& model, const QString& cardId, std::optional<QString> rfcMessageId,
                      std::optional<QString> what, Timestamp at);
// Records that a send made under the card's claim may have gone; nothing
// without a claim. The claim stays.
void recordClaimMayHaveGone(AppModel& model, const QString& cardId, std::optional<QString> rfcMessageId,
                            Timestamp at);

// Looks in the Sent folder of `account` for the card's earlier attempt that
// may have gone.
QCoro::Task<EarlierSend> lookInSentFirst(AppModel& model, QString cardId, std::optional<GoogleAccount> account);
// Settles an attempt found in Sent as `sentId`: the card's may-have-gone
// records go, and a claimed attempt is reported sent.
QCoro::Task<> recordFoundInSent(AppModel& model, MayHaveGone entry, QString sentId);

} // namespace brx::sending
