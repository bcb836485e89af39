#include "day/SlackPlanPost.h"

#include "day/DaySummary.h"
#include "day/PrepToday.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/SystemZone.h"
#include "foundation/TextCharacters.h"
#include "foundation/ZonedDateText.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/records/Moment.h"
#include "model/records/SlackPlanPost.h"
#include "slack/SlackClient.h"
#include "slack/SlackText.h"
#include "model/ProblemTexts.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>
#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

Q_LOGGING_CATEGORY(lcSlackPlan, "brenvix.slack.plan")

namespace {

// The user counts as away from the computer after this long without input.
constexpr double kAwayIdle = 90; // seconds

bool listable(const Loop& card) {
    return !isCodingAgent(card.source) || card.kind == Loop::Kind::handoff;
}

slack::SlackPlanLines planLines(AppModel& model) {
    return {
        zonedSkeletonText(coreState(model).exactNow, QStringLiteral("EEEEMMMMd"), QLocale(), systemZone()),
        day::daySummary(model), day::prepTodayLine(model)};
}

// Logged, and shown as a Slack problem: the user is away and would
// otherwise miss that no plan came.
void reportFailure(AppModel& model, const RequestError& error) {
    // Nothing posts it again today.
    const QString description = withoutRetryPromise(describe(error));
    qCWarning(lcSlackPlan).noquote() << QStringLiteral("Brenvix: couldn't send the morning plan to Slack: ") +
                                            description;
    recordProblem(model, QStringLiteral("Couldn't send the morning plan to Slack: ") + description,
                  ErrorSource{ErrorSource::Kind::slack, {}});
}

} // namespace

QString slack::signedSlackText(QStringView text) {
    const QString tail = u'\n' + kSlackSignature;
    const qsizetype room = kSlackTextLimit - tail.size();
    if (text.size() <= room)
        return text.toString() + tail;
    // One unit is left for the ellipsis.
    qsizetype end = characterBoundaryBefore(text, room - 1);
    // Escaped text holds "&" only as the start of an entity ("&amp;" at the
    // longest): one cut before its ";" goes whole.
    for (qsizetype i = end - 1; i >= 0 && i >= end - 4 && text[i] != u';'; --i)
        if (text[i] == u'&') {
            end = i;
            break;
        }
    return text.first(end).toString() + QChar(0x2026) + tail;
}

slack::SlackPlanCards slack::slackPlanCards(const std::vector<Loop>& needsYou, qsizetype most) {
    SlackPlanCards cards;
    for (const Loop& card : needsYou) {
        if (!listable(card))
            continue;
        if (qsizetype(cards.listed.size()) < most)
            cards.listed.push_back(card);
        else
            ++cards.more;
    }
    return cards;
}

QString slack::slackPlanCardName(const Loop& card) {
    if (card.kind == Loop::Kind::promise && card.promise && card.promise->forMe.value_or(false))
        return QStringLiteral("For you");
    return card.counterpart;
}

QString slack::slackPlanText(const SlackPlanLines& lines, const SlackPlanCards& cards) {
    QStringList out{QStringLiteral("*Your day, ") + lines.date + u'*', slackEscaped(lines.summary)};
    if (lines.prep)
        out.append(slackEscaped(*lines.prep));
    if (!cards.listed.empty()) {
        out.append(QString());
        for (qsizetype n = 0; n < qsizetype(cards.listed.size()); ++n) {
            const Loop& card = cards.listed[size_t(n)];
            out.append(QString::number(n + 1) + QStringLiteral(". *") + slackEscaped(slackPlanCardName(card)) +
                       QStringLiteral("*: ") + slackEscaped(card.displayTitle()));
        }
        if (cards.more > 0)
            out.append(QStringLiteral("\u2026and ") + QString::number(cards.more) + QStringLiteral(" more in Brenvix."));
        out.append(QStringLiteral("Reply in this thread with *done 1*, *later 2* or *dismiss 3*."));
    }
    return signedSlackText(out.join(u'\n'));
}

QString slack::slackPlanText(AppModel& model) {
    return slackPlanText(planLines(model), slackPlanCards(needsYou(model)));
}

QCoro::Task<std::expected<std::optional<QString>, RequestError>> slack::openOwnSlackDM(AppModel& model, QString token,
                                                                                        QString userId) {
    if (const std::optional<QString>& known = sourcesState(model).ownDMChannel) co_return known;
    for (const auto& [channel, partner] : sourcesState(model).slackDMPartners) {
        if (partner == userId) {
            sourcesState(model).ownDMChannel = channel;
            co_return channel;
        }
    }
    const ModelPointer self(&model);
    auto opened = co_await SlackClient::of(model, std::move(token)).openDirectMessage(userId);
    if (opened && *opened && self) sourcesState(*self).ownDMChannel = **opened;
    co_return opened;
}

QCoro::Task<bool> slack::postSlackPlan(AppModel& model) {
    const std::optional<QString> token = list::slackUserToken(model);
    const std::optional<SlackIdentity>& identity = sourcesState(model).slackIdentity;
    const auto& idle = agentsState(model).secondsIdle;
    if (!coreState(model).prefs().slackWhenAway || !token || token->isEmpty() || !identity ||
        coreState(model).prefs().demoMode || !idle || !(idle() >= kAwayIdle))
        co_return false;

    const ModelPointer self(&model);
    auto channel = co_await openOwnSlackDM(model, *token, identity->userId);
    if (!channel) {
        if (self)
            reportFailure(*self, channel.error());
        co_return false;
    }
    if (!self || !*channel)
        co_return false;

    // The list and the text as they are now that the channel is known.
    const SlackPlanCards cards = slackPlanCards(needsYou(*self));
    const SlackPlanLines lines = planLines(*self);
    TextList ids;
    for (const Loop& card : cards.listed)
        ids.push_back(card.id);
    auto posted = co_await SlackClient::of(*self, *token)
                      .postMessage(slackPlanText(lines, cards), **channel, std::nullopt, /*unfurl=*/true,
                                   /*broadcast=*/false);
    if (!posted) {
        // An answer that says nothing sure of the post (lost, a gateway's
        // 5xx, unreadable) leaves it maybe in the conversation: no problem
        // says it wasn't sent.
        if (!errorMeansNotSent(posted.error()))
            qCWarning(lcSlackPlan).noquote()
                << QStringLiteral("Brenvix: the morning plan may have reached Slack: ") + describe(posted.error());
        else if (self)
            reportFailure(*self, posted.error());
        co_return false;
    }
    if (!self)
        co_return false;
    // Slack took it without saying which message it made: the plan went,
    // but no thread is known to read replies in, and the earlier plan stays.
    if (!*posted)
        co_return true;
    dayState(*self).slackPlan = SlackPlanPost{**channel, **posted, std::move(ids)};
    co_return true;
}

} // namespace brx
