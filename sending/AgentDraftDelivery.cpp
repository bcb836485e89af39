#include "sending/AgentDraftDelivery.h"

#include "agents/AgentDraftTexts.h"
#include "agents/DraftConversation.h"
#include "agents/HandoffSteps.h"
#include "data/ActivityLog.h"
#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "google/MIME.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ModelLoopChanges.h"
#include "model/ProblemTexts.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/Toast.h"
#include "sending/GmailReply.h"
#include "sending/PerformSend.h"
#include "sending/SendInterrupted.h"
#include "sending/SendOutcome.h"
#include "sending/SentCheck.h"
#include "sending/ServerSend.h"
#include "slack/SlackCatchUpReading.h"
#include "slack/SlackClient.h"

#include <QPointer>
#include <algorithm>

namespace brx {

namespace {

// How far before an unconfirmed post the conversation is read back, for a
// clock that differs from Slack's.
constexpr double kReadBackLeeway = 60;

ErrorSource sendingSource() { return ErrorSource{ErrorSource::Kind::sending, QString()}; }

QString headline(const AgentDraft& draft) {
    return QStringLiteral("Didn't send to ") + agents::recipientLine(draft) + u'.';
}

// A failure that surely sent nothing: the card is back with its draft.
void notSent(AppModel& model, const QString& id, const AgentDraft& draft, const std::optional<QString>& detail) {
    const bool listed = model.hasLoop(id);
    model.releaseLoopState(id);
    if (listed) model.recordProblem(tryAgainMessage(headline(draft), detail), sendingSource());
}

QString activityTitle(const AgentDraft& draft) {
    if (draft.subject) return *draft.subject;
    if (draft.thread) return sending::replySubject(draft.thread->subject);
    return agents::titleFromText(draft.text);
}

void confirm(AppModel& model, const QString& message) {
    model.core().setToast(Toast::plain(message, model.core().exactNow));
}

void succeeded(AppModel& model, const Loop& card, const AgentDraft& draft) {
    sending::finishAgentDraftSend(model, card, draft, QStringLiteral("Sent to ") + agents::recipientLine(draft));
    sending::markSendingHealthy(model);
}

QCoro::Task<> deliverToSlack(AppModel& model, Loop card, AgentDraft draft) {
    const QPointer<AppModel> self(&model);
    const std::optional<QString> token = model.secret(Keychain::slackUserToken);
    if (!token || token->isEmpty() || !draft.slack) {
        notSent(model, card.id, draft, QStringLiteral("Slack isn't connected."));
        co_return;
    }
    const SlackRef slack = *draft.slack;
    const SlackClient client = SlackClient::of(model, *token);
    auto foundSince = [&](Timestamp from) -> QCoro::Task<std::optional<QString>> {
        const std::optional<SlackIdentity>& me = model.sources().slackIdentity;
        if (!me) co_return std::nullopt;
        const auto found = co_await client.postedMessage(slack.channel, slack.replyThread, me->userId, draft.text,
                                                         slack::slackOldestText(from - kReadBackLeeway));
        co_return found ? *found : std::nullopt;
    };
    // A post Slack never confirmed may be there: the conversation is read
    // before a second copy goes.
    const auto unsure = model.agents().agentSlackPostsUnsure.find(card.id);
    if (unsure != model.agents().agentSlackPostsUnsure.end()) {
        const Timestamp from = unsure->second;
        const std::optional<QString> earlier = co_await foundSince(from);
        if (!self) co_return;
        if (earlier) {
            model.agents().agentSlackPostsUnsure.erase(card.id);
            model.sync().sentByBrenvix.insert(*earlier);
            succeeded(model, card, draft);
            co_return;
        }
    }
    const Timestamp postedFrom = model.core().exactNow;
    const auto posted = co_await client.postMessage(draft.text, slack.channel, slack.replyThread, false, false,
                                                    SlackClient::KeepGoing{});
    if (!self) co_return;
    if (!posted && sending::errorMeansNotSent(posted.error())) {
        notSent(model, card.id, draft, describeGoogleError(posted.error()));
        co_return;
    }
    std::optional<QString> ts = posted ? *posted : std::nullopt;
    if (!posted) {
        ts = co_await foundSince(postedFrom);
        if (!self) co_return;
    }
    if (posted || ts) {
        model.agents().agentSlackPostsUnsure.erase(card.id);
        if (ts) model.sync().sentByBrenvix.insert(*ts);
        succeeded(model, card, draft);
        co_return;
    }
    if (!model.agents().agentSlackPostsUnsure.contains(card.id))
        model.agents().agentSlackPostsUnsure[card.id] = postedFrom;
    sending::sendUnconfirmed(model, card.id,
                             headline(draft) + QStringLiteral(" It may have posted already. Check Slack, then press "
                                                              "Send again: Brenvix looks for it first."));
}

QCoro::Task<> deliverByEmail(AppModel& model, Loop card, AgentDraft draft) {
    const QPointer<AppModel> self(&model);
    const std::vector<GoogleAccount>& accounts = model.sources().googleAccounts();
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
        model.sync().sentByBrenvix.insert(sent->id);
        succeeded(model, card, draft);
        co_return;
    }
    const sending::SendCheckError& error = sent.error();
    if (std::holds_alternative<sending::SendUnderWay>(error)) co_return;
    if (const RequestError* request = std::get_if<RequestError>(&error)) {
        if (sending::errorMeansNotSent(*request)) {
            notSent(model, card.id, draft, describeGoogleError(*request));
            co_return;
        }
    }
    sending::sendFailureMessage(model, card.id, agents::recipientLine(draft), error);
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
    copy.counterpart = agents::recipientLine(draft);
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
        const Loop* now = model.findLoop(card.id);
        if (now && now->status == LoopStatus::open) confirm(model, message);
        return;
    }
    if (card.agentRun && card.kind != LoopKind::promise && !agents::isToCounterpart(draft, card)) {
        list::clearSentAgentDraft(model, card.id);
        confirm(model, message);
        return;
    }
    if (card.kind == LoopKind::promise) {
        bool answered = false;
        if (card.counterpartEmail) {
            const QString address = lowercased(*card.counterpartEmail);
            answered = std::any_of(draft.to.begin(), draft.to.end(),
                                   [&](const AgentDraft::Recipient& r) { return r.email == address; });
        } else {
            answered = draft.slackPerson && *draft.slackPerson == card.counterpart;
        }
        list::clearSentAgentDraftAndDraft(model, card.id, answered);
        confirm(model, message);
        return;
    }
    model.closeLoop(card.id, message, /*undoable=*/false, /*toast=*/true, std::nullopt);
}

} // namespace brx
