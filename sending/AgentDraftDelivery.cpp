#include "sending/AgentDraftDelivery.h"

#include "agents/AgentDraftTexts.h"
#include "agents/DraftConversation.h"
#include "agents/HandoffSteps.h"
#include "data/ActivityLog.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "google/MIME.h"
#include "model/Activity.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelSecrets.h"
#include "model/ProblemTexts.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/Toast.h"
#include "model/records/AgentDraft.h"
#include "model/records/RecipientLine.h"
#include "sending/GmailReply.h"
#include "sending/PerformSend.h"
#include "sending/SendInterrupted.h"
#include "sending/SendOutcome.h"
#include "sending/SendReports.h"
#include "sending/SentCheck.h"
#include "sending/ServerSend.h"
#include "sending/SlackPostOnce.h"
#include "sending/UnsureSend.h"

#include <QPointer>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

ErrorSource sendingSource() { return ErrorSource{ErrorSource::Kind::sending, QString()}; }

QString headline(const AgentDraft& draft) {
    return QStringLiteral("Didn't send to ") + recipientLine(draft) + u'.';
}

// A failure that surely sent nothing: the card is back with its draft.
void notSent(AppModel& model, const QString& id, const AgentDraft& draft, const std::optional<QString>& detail) {
    const bool listed = hasLoop(model, id);
    releaseLoopState(model, id);
    if (listed) recordProblem(model, tryAgainMessage(headline(draft), detail), sendingSource());
}

QString activityTitle(const AgentDraft& draft) {
    if (draft.subject) return *draft.subject;
    if (draft.thread) return sending::replySubject(draft.thread->subject);
    return agents::titleFromText(draft.text);
}

void confirm(AppModel& model, const QString& message) {
    coreState(model).setToast(Toast::plain(message, coreState(model).exactNow));
}

void succeeded(AppModel& model, const Loop& card, const AgentDraft& draft) {
    // Settled: the record a restart kept of the card's send goes too.
    sending::clearSendMayHaveGone(model, card.id, std::nullopt);
    sending::finishAgentDraftSend(model, card, draft, QStringLiteral("Sent to ") + recipientLine(draft));
    sending::markSendingHealthy(model);
}

QCoro::Task<> deliverToSlack(AppModel& model, Loop card, AgentDraft draft) {
    const ModelPointer self(&model);
    const std::optional<QString> token = secret(model, Keychain::slackUserToken);
    if (!token || token->isEmpty() || !draft.slack) {
        notSent(model, card.id, draft, QStringLiteral("Slack isn't connected."));
        co_return;
    }
    // The card's own send: its record is the one a restart keeps of a post
    // cut off by the app's end.
    const sending::SlackPost post{card.id, std::nullopt, *token, draft.slack->channel, draft.slack->replyThread,
                                  draft.text};
    const sending::SlackPostOutcome posted = co_await sending::postToSlackOnce(model, post);
    if (!self) co_return;
    using Kind = sending::SlackPostOutcome::Kind;
    switch (posted.kind) {
    case Kind::posted:
        // An earlier press's post found is the one that went, as it read.
        draft.text = posted.text;
        succeeded(model, card, draft);
        co_return;
    case Kind::refused:
        notSent(model, card.id, draft, describeGoogleError(*posted.error));
        co_return;
    case Kind::cantCheck:
        sending::sendUnconfirmed(model, card.id,
                                 tryAgainMessage(headline(draft), QStringLiteral("It may have been posted already, "
                                                                                 "and Slack couldn't be read to "
                                                                                 "check.")));
        co_return;
    case Kind::unsure:
        break;
    }
    sending::sendUnconfirmed(model, card.id, sending::mayHaveGoneMessage(card, true, false));
}

QCoro::Task<> deliverByEmail(AppModel& model, Loop card, AgentDraft draft) {
    const ModelPointer self(&model);
    const std::vector<GoogleAccount>& accounts = sourcesState(model).googleAccounts();
    const auto found = std::find_if(accounts.begin(), accounts.end(), [&](const GoogleAccount& a) {
        return draft.account && a.email == draft.account;
    });
    if (found == accounts.end()) {
        notSent(model, card.id, draft,
                draft.account.value_or(QStringLiteral("The Google account it goes from")) +
                    QStringLiteral(" isn't connected to Brenvix."));
        co_return;
    }
    const GoogleAccount account = *found;
    const QString own = account.email.value_or(QString());
    const QString from = draft.thread && draft.thread->writeAs
                             ? sending::sendAsAddress(*draft.thread->writeAs, account).value_or(own)
                             : own;
    const QString body = sending::signedBody(model, account, from, draft.text);
    TextList to;
    for (const AgentDraft::Recipient& r : draft.to)
        to.push_back(r.email);
    TextList key = to;
    for (QString& address : key)
        address = lowercased(address);
    std::sort(key.begin(), key.end());
    QString what = QStringLiteral("agent:");
    for (std::size_t i = 0; i < key.size(); ++i)
        what += (i ? QStringLiteral(",") : QString()) + key[i];
    const QString messageID = MIME::messageID(from);
    const MIME::Checked<QString> raw =
        draft.thread ? MIME::replyMessage(from, to, {}, {}, sending::replySubject(draft.thread->subject),
                                          draft.thread->rfcMessageId, draft.thread->references, messageID, body)
                     : MIME::newMessage(from, to, draft.subject.value_or(QString()), messageID, body);
    if (!raw) {
        notSent(model, card.id, draft, raw.error().description());
        co_return;
    }
    const std::optional<QString> threadID = draft.thread ? std::optional<QString>(draft.thread->threadId) : std::nullopt;
    const auto sent = co_await sending::sendCheckingSent(model, card, *raw, threadID, messageID, account, what);
    if (!self) co_return;
    if (sent) {
        syncState(model).sentByBrenvix.insert(sent->id);
        succeeded(model, card, draft);
        co_return;
    }
    const sending::SendCheckError& error = sent.error();
    if (std::holds_alternative<sending::SendUnderWay>(error)) co_return;
    if (!sending::isUnsureSendError(error)) {
        notSent(model, card.id, draft, describeGoogleError(std::get<RequestError>(error)));
        co_return;
    }
    sending::sendFailureMessage(model, card.id, recipientLine(draft), error);
}

} // namespace

QCoro::Task<> sending::deliverAgentDraft(AppModel& model, Loop card) {
    if (!card.agentDraft) co_return;
    const AgentDraft draft = *card.agentDraft;
    if (card.isDemo) {
        finishAgentDraftSend(model, card, draft, QStringLiteral("Sample only. Nothing was sent."));
        co_return;
    }
    if (draft.via == AgentDraft::Via::slack)
        co_await deliverToSlack(model, std::move(card), draft);
    else
        co_await deliverByEmail(model, std::move(card), draft);
}

void sending::finishAgentDraftSend(AppModel& model, const Loop& card, const AgentDraft& draft, const QString& message) {
    Loop copy = card;
    copy.source = draft.agent;
    copy.counterpart = recipientLine(draft);
    copy.title = activityTitle(draft);
    AgentRef ref;
    ref.cwd = draft.project;
    copy.agent = ref;
    copy.slack = draft.slack;
    copy.gmail = draft.thread;
    (void)data::recordActivity(model, Activity::Kind::sent, copy, draft.text);

    if (draft.step) {
        list::clearSentAgentDraft(model, card.id);
        agents::setHandoffStep(model, card.id, qsizetype(*draft.step), true);
        const Loop* now = findLoop(model, card.id);
        if (now && now->status == LoopStatus::open) confirm(model, message);
        return;
    }
    if (card.agentRun && card.kind != LoopKind::promise && !agents::isToCounterpart(draft, card)) {
        list::clearSentAgentDraft(model, card.id);
        confirm(model, message);
        return;
    }
    if (card.kind == LoopKind::promise) {
        // Answered by mail to the promise's person, or else by Slack to them.
        const bool answered = agents::mailsCounterpart(draft, card) || agents::messagesCounterpart(draft, card);
        list::clearSentAgentDraftAndDraft(model, card.id, answered);
        confirm(model, message);
        return;
    }
    closeLoop(model, card.id, message, /*undoable=*/false, /*toast=*/true, std::nullopt);
}

} // namespace brx
