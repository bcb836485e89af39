// Posting the reply of a Slack card.

#include "sending/SlackReply.h"
#include "slack/OwnSlackReply.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelSecrets.h"
#include "model/ModelToasts.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/records/SendReport.h"

#include "ai/WritingMemoryActions.h"
#include "data/ActivityLog.h"
#include "foundation/Keychain.h"
#include "model/ProblemTexts.h"
#include "sending/PerformSend.h"
#include "sending/RecipientLines.h"
#include "sending/SendFailure.h"
#include "sending/SendInterrupted.h"
#include "sending/SendOutcome.h"
#include "sending/SendReports.h"
#include "sending/ServerSend.h"
#include "slack/SlackCatchUpReading.h"
#include "slack/SlackClient.h"

#include <QPointer>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

using ServerSend = BrenvixServer::ServerSend;

ErrorSource slackSendProblem() { return ErrorSource{ErrorSource::Kind::sending, QString()}; }

// A post that surely did not go: the card is back on the list and the
// problem says why.
void postNotSent(AppModel& model, const Loop& card, const std::optional<QString>& detail) {
    releaseLoopState(model, card.id);
    if (hasLoop(model, card.id))
        recordProblem(model, sending::didntSendMessage(card.counterpart, detail), slackSendProblem());
}

// How far before the post the read-back looks, for a clock that differs
// from Slack's.
constexpr double kReadBackLeeway = 60;

// The ts of the user's message reading `text` in the card's conversation
// since `from`: the post whose answer never came, found. None when it isn't
// there, Slack can't be read, or the user's Slack id isn't known.
QCoro::Task<std::optional<QString>> postFoundInSlack(AppModel& model, QString token, SlackRef slack,
                                                     QString text, Timestamp from) {
    const std::optional<SlackIdentity>& me = sourcesState(model).slackIdentity;
    if (!me)
        co_return std::nullopt;
    const auto found = co_await SlackClient::of(model, std::move(token))
                           .postedMessage(slack.channel, slack.replyThread, me->userId, std::move(text),
                                          slack::slackOldestText(from - kReadBackLeeway));
    co_return found ? *found : std::nullopt;
}

// Through the service; true when this computer is to post it instead.
QCoro::Task<bool> postThroughService(AppModel& model, Loop card, QString draft) {
    const ModelPointer self(&model);
    const BrenvixServer::Result<ServerSend> answer = co_await sending::sendThroughService(model, card, draft);
    if (!self)
        co_return false;
    if (!answer) {
        if (errorMeansNotSent(answer.error())) {
            postNotSent(model, card, describeGoogleError(answer.error()));
        } else {
            // The service may have posted it: the user checks first.
            sending::sendUnconfirmed(model, card.id, sending::mayHaveGoneMessage(card, true, false));
            sending::replaySlackRepliesDuringSend(model, card.id);
        }
        co_return false;
    }
    if (const ServerSend::Sent* sent = answer->get<ServerSend::Sent>()) {
        closeLoop(model, card.id, sent->resolution, false, true);
        card.draft = draft;
        (void)ai::rememberDraftEdit(model, card);
        (void)data::recordActivity(model, Activity::Kind::replied, card);
    } else if (answer->is<ServerSend::AlreadySent>()) {
        closeLoop(model, card.id, sending::sentConfirmation(card, model), false, true);
    } else if (answer->is<ServerSend::MacSends>()) {
        co_return true;
    } else {
        sending::handleServerSend(model, card.id, *answer);
        sending::replaySlackRepliesDuringSend(model, card.id);
        co_return false;
    }
    sending::replaySlackRepliesDuringSend(model, card.id);
    sending::markSendingHealthy(model);
    co_return false;
}

} // namespace

bool sending::slackReplyBroadcasts(const Loop& card) {
    return card.slack && card.slack->replyThread && card.slack->broadcast == true;
}

QString sending::slackReplyText(const Loop& card, const QString& draft) {
    if (card.slack && card.slack->mention && !card.slack->mention->isEmpty())
        return slackMentionText(*card.slack->mention, draft);
    return draft;
}

QCoro::Task<> sending::sendSlackReply(AppModel& model, Loop card) {
    const ModelPointer self(&model);
    const bool broadcast = slackReplyBroadcasts(card);
    const QString draft = card.draft.value_or(QString());
    if (!broadcast && card.hasDraft() && serviceSends(model, card)) {
        const bool macPosts = co_await postThroughService(model, card, draft);
        if (!self || !macPosts)
            co_return;
    }
    const std::optional<QString> token = secret(model, Keychain::slackUserToken);
    if (!card.hasDraft() || !card.slack) {
        releaseLoopState(model, card.id);
        co_return;
    }
    if (!token || token->isEmpty()) {
        // The user pressed Send and nothing went: a card that only opens
        // again with its draft would look as if the press was lost, so the
        // reason is said as for any post that surely did not go.
        postNotSent(model, card, QStringLiteral("Slack isn't connected."));
        co_return;
    }
    const QString text = slackReplyText(card, draft);
    const ClaimOutcome claim = co_await sending::claimSend(model, card, std::nullopt, std::nullopt);
    if (!self || !co_await sending::actOnClaimOutcome(model, card, claim, ClaimChannel::slack) || !self)
        co_return;

    const std::optional<std::function<bool()>> stillHeld = sending::claimStillHeld(model, card.id);
    const SlackRef slack = *card.slack;
    // Under a claim, the record of a post that may have gone is written
    // before it goes: one cut off by the app's end is settled as such after
    // the restart, with the claim's name.
    const Timestamp postedFrom = coreState(model).exactNow;
    sending::recordClaimMayHaveGone(model, card.id, std::nullopt, postedFrom);
    const auto posted = co_await SlackClient::of(model, *token)
                            .postMessage(text, slack.channel, slack.replyThread, false, broadcast,
                                         stillHeld.value_or(SlackClient::KeepGoing{}));
    if (!self)
        co_return;
    if (!posted && errorMeansNotSent(posted.error())) {
        sending::clearSendMayHaveGone(model, card.id, std::nullopt);
        sending::endHeldClaim(model, card.id, SendReport::Step::release);
        postNotSent(model, card, describeGoogleError(posted.error()));
        co_return;
    }
    // It may have been posted without its answer reaching us: the
    // conversation is read back once before the user is told.
    std::optional<QString> sentTs = posted ? *posted : std::nullopt;
    if (!posted) {
        sentTs = co_await postFoundInSlack(model, *token, slack, text, postedFrom);
        if (!self)
            co_return;
    }
    if (posted || sentTs) {
        card.draft = draft;
        co_await sending::finishSend(model, sentTs, card.id, sending::sentConfirmation(card, model), broadcast,
                                     slack, card, text);
        co_return;
    }
    sending::endHeldClaim(model, card.id, SendReport::Step::unconfirmed);
    sending::sendUnconfirmed(model, card.id, sending::mayHaveGoneMessage(card, true, false));
    sending::replaySlackRepliesDuringSend(model, card.id);
}

} // namespace brx
