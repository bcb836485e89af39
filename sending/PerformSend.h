#pragma once

// Sending a card once its undo window has ended: the one place that picks
// the channel a card leaves by, and what the channels share (the answers of
// the service's send claim, the ending of a held claim, a card that has no
// way out from this computer).

#include "model/Loop.h"
#include "model/records/SendReport.h"
#include "sending/ServerSend.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// Sends the card `id` when it is still sending: a hand-off, an agent's
// draft, a sample, an invitation answer or time proposal, a Linear comment,
// a note to the customers who reported a problem, a Slack reply, a meeting
// recap, a promise or introduction mail, or a Gmail reply (through the
// service when it sends for the mailbox alone, else from this computer).
// Started by the tick only, once per press of Send (sending/PerformSend.cpp).
QCoro::Task<> performSend(AppModel& model, QString id);

// The channel whose claim is answered.
enum class ClaimChannel { gmail, slack };
// Acts on the claim's answer for `card` as its channel does; true only when
// the card is to go out now (the claim is held, or none is needed). Every
// other answer settles the card: closed as sent, marked unsure or failed, or
// released with a notice; the Slack channel replays the user's own replies
// held during the send.
QCoro::Task<bool> actOnClaimOutcome(AppModel& model, Loop card, ClaimOutcome outcome, ClaimChannel channel);
// Ends the claim held on the card, when there is one: it leaves `ownClaims`,
// a report of `step` (`sentId` the sent message's id; `rfcMessageId` the
// Message-ID of a message whose fate is open, when known) is stored at once
// and handed on to the service in the background. False without a claim.
bool endHeldClaim(AppModel& model, const QString& cardId, SendReport::Step step,
                  const std::optional<QString>& sentId = std::nullopt,
                  const std::optional<QString>& rfcMessageId = std::nullopt);
// Sending works: a shown sending problem clears, whatever its time.
void markSendingHealthy(AppModel& model);
// Nothing could send the card from here (no Gmail reference, account,
// address or draft): it is released, and when it is still listed and no
// connected Google account is the card's, it is marked failed with the
// not-connected sentence.
void sendFoundNoWay(AppModel& model, const Loop& card);

// The channels of other areas the spine hands a card to. Each settles the
// card itself.
// The hand-off note of the card, delivered (sending/HandOffs.cpp).
QCoro::Task<> sendQueuedHandOff(AppModel& model, Loop card);
// The invitation answer kept on the card, through the calendar of the
// account it came to (sending/InvitationAnswerSend.cpp).
QCoro::Task<> answerInvitation(AppModel& model, Loop card);
QCoro::Task<> tellReporters(AppModel& model, Loop card);
// The recap e-mail, then its Slack post (sending/RecapSend.cpp).
QCoro::Task<> sendRecap(AppModel& model, Loop card);

} // namespace brx::sending
