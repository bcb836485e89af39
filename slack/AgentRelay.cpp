#include "slack/AgentRelay.h"

#include "agents/AgentAsks.h"
#include "agents/PermissionRequests.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/CredentialMask.h"
#include "foundation/JSONValue.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "slack/SlackClient.h"
#include "slack/SlackLease.h"
#include "slack/SlackText.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

Q_LOGGING_CATEGORY(lcAgentRelay, "brenvix.slack.relay")

namespace {

constexpr qsizetype kTurnDetailCharacters = 600;
constexpr qsizetype kAskDetailCharacters = 500;
// How far before the post a read-back of a post whose answer never came
// looks: Slack's clock may run behind this computer's.
constexpr double kReadBackMargin = 300; // seconds

// Of a long detail only what the message can show is masked, with this much
// more, up to the next white space: masking sees every credential it shows
// whole, and a command of 64 KiB costs no more than a short one.
constexpr qsizetype kMaskedBeyondShown = 1024;

const QString kCodeFence = QStringLiteral("```");
// Three modifier letter grave accents: look like a fence, close none.
const QString kFenceStandIn = QStringLiteral("\u02CB\u02CB\u02CB");

// The detail as quoted lines: split at every line break, empty lines
// dropped, each escaped after "> ".
QString quotedLines(QStringView detail) {
    QStringList lines;
    for (const QStringView line : nonEmptyLines(detail))
        lines.append(QStringLiteral("> ") + slack::slackEscaped(line));
    return lines.join(u'\n');
}

// The part of `detail` that masking needs to see: all of it, or the first
// kTurnDetailCharacters characters and kMaskedBeyondShown units more, up to
// white space (a credential holds none, save in quotes) or as much again.
QString showable(const QString& detail) {
    if (detail.size() <= kTurnDetailCharacters + kMaskedBeyondShown)
        return detail;
    qsizetype end = firstCharacters(detail, kTurnDetailCharacters).size() + kMaskedBeyondShown;
    // A token that runs on past that is cut after as much again: masking
    // still sees its start, which is all the message shows of it.
    const qsizetype limit = std::min(detail.size(), end + kMaskedBeyondShown);
    while (end < limit && !detail[end].isSpace())
        ++end;
    return end >= detail.size() ? detail : detail.first(end);
}

// The texts of one card as they may leave the computer: the agent's words
// with their credentials masked. None when masking could not finish.
struct RelayTexts {
    QString counterpart;
    QString why;
    QString title;
    std::optional<QString> detail;
    AgentQuestionList questions;

    static std::optional<RelayTexts> of(const Loop& card) {
        bool complete = true;
        const auto mask = [&complete](const QString& text) {
            std::optional<QString> masked = maskedCredentials(text);
            complete = complete && masked.has_value();
            return masked.value_or(QString());
        };
        RelayTexts texts{card.counterpart, mask(card.why), mask(card.title), std::nullopt, {}};
        if (card.agent && card.agent->detail)
            texts.detail = mask(showable(*card.agent->detail));
        if (card.agent && card.agent->questions)
            for (AgentQuestion question : *card.agent->questions) {
                question.question = mask(question.question);
                for (AgentQuestion::Option& option : question.options) {
                    option.label = mask(option.label);
                    if (option.description)
                        option.description = mask(*option.description);
                }
                texts.questions.push_back(std::move(question));
            }
        if (!complete)
            return std::nullopt;
        return texts;
    }
};

QString headOf(const RelayTexts& texts) {
    QString head = u'*' + slack::slackEscaped(texts.counterpart) + u'*';
    if (!texts.why.isEmpty())
        head += QStringLiteral(" in *") + slack::slackEscaped(texts.why) + u'*';
    return head;
}

// A finished turn waiting for its next prompt.
QStringList turnLines(const RelayTexts& texts) {
    const QString head = headOf(texts);
    if (!texts.detail)
        return {head + QStringLiteral(" finished."), QStringLiteral("Reply in this thread with your next prompt.")};
    return {head + QStringLiteral(" finished:"), quotedLines(cutText(*texts.detail, kTurnDetailCharacters)),
            QStringLiteral("Reply in this thread with your next prompt.")};
}

QStringList questionLines(const RelayTexts& texts, bool review) {
    QStringList lines{headOf(texts) + (review ? QStringLiteral(" asks you to review:") : QStringLiteral(" asks:"))};
    if (review && texts.detail)
        lines.append(quotedLines(cutText(*texts.detail, kAskDetailCharacters)));
    const qsizetype count = qsizetype(texts.questions.size());
    for (qsizetype i = 0; i < count; ++i) {
        const AgentQuestion& question = texts.questions[size_t(i)];
        const QString number = count >= 2 ? QString::number(i + 1) + QStringLiteral(". ") : QString();
        lines.append(number + u'*' + slack::slackEscaped(question.question) + u'*');
        for (qsizetype j = 0; j < qsizetype(question.options.size()); ++j) {
            const AgentQuestion::Option& option = question.options[size_t(j)];
            QString line = QStringLiteral("    ") + QString::number(j + 1) + QStringLiteral(". ") +
                           slack::slackEscaped(option.label);
            if (option.description)
                line += QStringLiteral(" \u2014 ") + slack::slackEscaped(*option.description);
            lines.append(line);
        }
    }
    if (count >= 2)
        lines.append(QStringLiteral("Answer each on its own line, with an option's number or your own words."));
    else if (count == 1 && texts.questions.front().multiSelect)
        lines.append(QStringLiteral("Reply with one or more numbers, or your own words."));
    else
        lines.append(QStringLiteral("Reply with a number, or your own words."));
    return lines;
}

QStringList permissionLines(const RelayTexts& texts, bool onlyAtMac) {
    QString title = texts.title;
    if (!title.isEmpty()) {
        const char32_t first = title.at(0).isHighSurrogate() && title.size() > 1
                                   ? QChar::surrogateToUcs4(title.at(0), title.at(1))
                                   : char32_t(title.at(0).unicode());
        const qsizetype width = QChar::requiresSurrogates(first) ? 2 : 1;
        title = QString::fromUcs4(&first, 1).toLower() + title.sliced(width);
    }
    QStringList lines{headOf(texts) + u' ' + slack::slackEscaped(title) + (texts.detail ? u':' : u'.')};
    if (texts.detail) {
        QString code = slack::slackEscaped(cutText(*texts.detail, kAskDetailCharacters));
        code.replace(kCodeFence, kFenceStandIn);
        lines.append(kCodeFence + code + kCodeFence);
    }
    lines.append(onlyAtMac ? QStringLiteral("This one can only be allowed at your computer. Reply *no* to deny it.")
                           : QStringLiteral("Reply *yes* to allow or *no* to deny."));
    return lines;
}

// The time stamp Slack writes for `at`.
QString slackTime(Timestamp at) { return QString::number(at.unixSeconds(), 'f', 6); }

bool isAway(const AppModel& model) {
    // Without a reading of idle time the user counts as present.
    const auto& idle = agentsState(model).secondsIdle;
    return idle && idle() >= slack::kRelayAwaySeconds;
}

std::optional<QString> tokenOf(const AppModel& model) {
    std::optional<QString> token = list::slackUserToken(model);
    if (token && token->isEmpty())
        return std::nullopt;
    return token;
}

bool relaySetUp(const AppModel& model) {
    return coreState(model).prefs().slackWhenAway && tokenOf(model) &&
           sourcesState(model).slackIdentity.has_value();
}

// Whether Slack says `channel` is the direct message of `userId` with
// themselves.
QCoro::Task<std::expected<bool, RequestError>> isOwnConversation(SlackClient client, QString channel,
                                                                 QString userId) {
    SlackClient::Parameters parameters{{QStringLiteral("channel"), std::move(channel)}};
    QString method = QStringLiteral("conversations.info");
    auto answer = co_await client.call(std::move(method), std::move(parameters));
    if (!answer)
        co_return std::unexpected(answer.error());
    const JSONValue* conversation = answer->find(QStringLiteral("channel"));
    if (!conversation)
        co_return false;
    const JSONValue* isIm = conversation->find(QStringLiteral("is_im"));
    const JSONValue* user = conversation->find(QStringLiteral("user"));
    co_return isIm && isIm->asBool() == true && user && user->asString() == userId;
}

QCoro::Task<void> relayLater(ModelPointer model, QString id) {
    if (!model)
        co_return;
    if (!isAway(*model)) {
        Clock& clock = *envOf(*model).clock;
        co_await sleepFor(clock, slack::kRelayAwaySeconds);
        if (!model || !isAway(*model))
            co_return;
    }
    co_await slack::relayToSlack(*model, id);
}

void logFailure(const RequestError& error) {
    qCWarning(lcAgentRelay).noquote() << QStringLiteral("Brenvix: couldn't ask on Slack: ") + describeForLog(error);
}

QCoro::Task<void> postInThread(AppModel& model, QString token, QString channel, QString ts, QString text) {
    auto posted = co_await SlackClient::of(model, std::move(token))
                      .postMessage(std::move(text), std::move(channel), std::move(ts), /*unfurl=*/true,
                                   /*broadcast=*/false);
    (void)posted;
}

} // namespace

QString slack::agentRelayMessage(const Loop& card) {
    QStringList lines;
    if (const std::optional<RelayTexts> texts = RelayTexts::of(card)) {
        if (card.kind == Loop::Kind::waiting)
            lines = turnLines(*texts);
        else if (!texts->questions.empty())
            lines = questionLines(*texts, agents::isReviewRequest(card));
        else
            lines = permissionLines(*texts, agents::onlyAtMac(card));
    } else {
        lines.append(u'*' + slackEscaped(card.counterpart) + QStringLiteral("* is waiting for you. ") +
                     QStringLiteral("Answer it on your computer."));
    }
    lines.append(kSlackSignature);
    return lines.join(u'\n');
}

void slack::relayWhenAway(AppModel& model, const QString& id) {
    if (!relaySetUp(model))
        return;
    handOff(relayLater(ModelPointer(&model), id), "Slack relay");
}

QCoro::Task<std::expected<std::optional<QString>, RequestError>> slack::findOwnDMChannel(AppModel& model,
                                                                                        QString token,
                                                                                        QString userId) {
    if (const std::optional<QString>& known = sourcesState(model).ownDMChannel) co_return known;
    const ModelPointer self(&model);
    const SlackClient client = SlackClient::of(model, std::move(token));
    TextList candidates;
    for (const auto& [channel, partner] : sourcesState(model).slackDMPartners)
        if (partner == userId) {
            candidates.push_back(channel);
            break;
        }
    bool listed = false;
    for (size_t i = 0;; ++i) {
        if (i == candidates.size()) {
            if (listed)
                co_return std::optional<QString>();
            listed = true;
            auto found = co_await client.directChannel(userId);
            if (!found)
                co_return std::unexpected(found.error());
            if (!*found || std::find(candidates.begin(), candidates.end(), **found) != candidates.end())
                co_return std::optional<QString>();
            candidates.push_back(**found);
        }
        auto own = co_await isOwnConversation(client, candidates[i], userId);
        if (!own)
            co_return std::unexpected(own.error());
        if (!*own) {
            qCWarning(lcAgentRelay) << "Brenvix: a conversation named as the user's own is not: nothing is asked there";
            continue;
        }
        if (!self)
            co_return std::optional<QString>();
        sourcesState(*self).ownDMChannel = candidates[i];
        co_return candidates[i];
    }
}

QCoro::Task<void> slack::relayToSlack(AppModel& model, QString id) {
    // 1-3. Once per card; an open card of an agent; Slack connected.
    if (coreState(model).agentRelays.contains(id)) co_return;
    const Loop* found = findLoop(model, id);
    if (!found || found->status == Loop::Status::done || !found->agent)
        co_return;
    const std::optional<QString> token = tokenOf(model);
    const std::optional<SlackIdentity>& identity = sourcesState(model).slackIdentity;
    if (!token || !identity)
        co_return;
    const QString userId = identity->userId;
    const ModelPointer self(&model);

    // 4. The user's own conversation.
    auto channel = co_await findOwnDMChannel(model, *token, userId);
    if (!channel) {
        logFailure(channel.error());
        co_return;
    }
    if (!self || !*channel)
        co_return;

    // 5. The card as it is now; a relay that began meanwhile posts alone.
    const Loop* card = findLoop(*self, id);
    if (!card || card->status == Loop::Status::done || !card->agent ||
        coreState(*self).agentRelays.contains(id))
        co_return;
    const QString text = agentRelayMessage(*card);
    // The record is kept before the post leaves: whatever becomes of the post,
    // the card is not posted again.
    AgentRelay relay;
    relay.channel = **channel;
    relay.questions = card->agent->questions;
    relay.nextPrompt = card->kind == Loop::Kind::waiting;
    relay.askedAt = coreState(*self).exactNow;
    coreState(*self).agentRelays[id] = relay;
    const QString before = slackTime(Timestamp{relay.askedAt.seconds - kReadBackMargin});

    // 6-7. The post, and its time stamp; one whose failure doesn't say it
    // stayed here (no answer, a 5xx, an answer that can't be read) is looked
    // for in the conversation instead of being posted again. A look that
    // fails keeps the record: the card is not posted again.
    const SlackClient client = SlackClient::of(*self, *token);
    auto posted = co_await client.postMessage(text, relay.channel, std::nullopt, /*unfurl=*/true,
                                              /*broadcast=*/false);
    const bool slackSaidPosted = posted.has_value();
    if (!posted && !errorMeansNotSent(posted.error())) {
        logFailure(posted.error());
        posted = co_await client.postedMessage(relay.channel, std::nullopt, userId, text, before);
        if (!posted)
            co_return;
    }
    if (!self)
        co_return;
    auto stored = coreState(*self).agentRelays.find(id);
    if (!posted || !*posted) {
        if (!posted)
            logFailure(posted.error());
        // Surely not posted: the record goes. Posted without a time stamp to
        // answer in, it stays (with no thread), so the card is not posted
        // a second time.
        if (!slackSaidPosted && stored != coreState(*self).agentRelays.end() && stored->second.ts.isEmpty())
            coreState(*self).agentRelays.erase(stored);
        co_return;
    }
    if (stored == coreState(*self).agentRelays.end()) co_return;
    // 8. The record, with the time stamp of its thread.
    stored->second.ts = **posted;
    stored->second.askedAt = coreState(*self).exactNow;
    const AgentRelay recorded = stored->second;

    // 9. The reply must reach this computer: the lease is asked again at once.
    if (sourcesState(*self).slackHeldBy()) {
        sourcesState(*self).slackLeaseCheckedAt.reset();
        handOff(checkSlackLease(*self), "Slack lease for a relay");
    }

    // 10. Settled while the message was on its way: the thread says how.
    if (recorded.settled) {
        replyInRelayThread(*self, recorded, *recorded.settled + u'.');
    } else if (const Loop* now = findLoop(*self, id); now && now->status == Loop::Status::done) {
        stored->second.settled = now->resolution.value_or(QStringLiteral("Settled"));
        replyInRelayThread(*self, stored->second, *stored->second.settled + u'.');
    }

    // 11. The newest records only.
    keepNewestAgentRelays(coreState(*self).agentRelays);
}

void slack::replyInRelayThread(AppModel& model, const AgentRelay& relay, const QString& text) {
    const std::optional<QString> token = tokenOf(model);
    if (!token || relay.ts.isEmpty())
        return;
    handOff(postInThread(model, *token, relay.channel, relay.ts, text + u'\n' + kSlackSignature),
            "Slack relay reply");
}

void slack::keepNewestAgentRelays(TextMap<AgentRelay>& relays) {
    if (qsizetype(relays.size()) <= kMostAgentRelays)
        return;
    std::vector<std::pair<QString, Timestamp>> order;
    for (const auto& [id, relay] : relays)
        order.emplace_back(id, relay.askedAt);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.second.seconds > b.second.seconds; });
    for (size_t i = size_t(kMostAgentRelays); i < order.size(); ++i)
        relays.erase(order[i].first);
}

} // namespace brx
