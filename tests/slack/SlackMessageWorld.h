#pragma once

// A model connected to Slack as U1 of team T1, whose Slack, AI sorting and
// drafts are one fake server: what the tests of a Slack message's handling
// and judgment share.

#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/LeftOut.h"
#include "model/records/SlackMessageEvent.h"
#include "slack/SlackClient.h"
#include "slack/SlackRetry.h"
#include "tests/support/Async.h"

#include <utility>
#include "tests/support/FakeHttpServer.h"
#include "tests/support/ServedModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::test {

inline const QString kUsersInfo = QStringLiteral("/slack/api/users.info");
inline const QString kConversationsInfo = QStringLiteral("/slack/api/conversations.info");
inline const QString kDecisions = QStringLiteral("/openai/v1/decisions");
inline const QString kResponses = QStringLiteral("/openai/v1/responses");

// The decisions answer of a judgment; `todo` answers the to-do question.
inline FakeHttpServer::Reply judgmentAnswer(double needsReply, double urgency = 1, double effort = 1,
                                            std::optional<double> todo = std::nullopt) {
    QJsonArray answers{QJsonObject{{"type", "predicate"}, {"name", "needs_reply"}, {"probability", needsReply}},
                       QJsonObject{{"type", "score"}, {"name", "urgency"}, {"score", urgency}},
                       QJsonObject{{"type", "score"}, {"name", "effort"}, {"score", effort}}};
    if (todo)
        answers.append(QJsonObject{{"type", "predicate"}, {"name", "todo_for_user"}, {"probability", *todo}});
    return FakeHttpServer::Reply::json(
        200, QJsonDocument(QJsonObject{{"answers", answers}}).toJson(QJsonDocument::Compact));
}

// The model's answer to a draft request.
inline FakeHttpServer::Reply draftAnswer(const QString& text) {
    const QJsonObject part{{"type", "output_text"}, {"text", text}};
    const QJsonObject message{{"type", "message"}, {"content", QJsonArray{part}}};
    return FakeHttpServer::Reply::json(
        200, QJsonDocument(QJsonObject{{"output", QJsonArray{message}}}).toJson(QJsonDocument::Compact));
}

// users.info for `id`.
inline FakeHttpServer::Reply slackPerson(const QString& id, const QString& name, const QString& email = {},
                                         const QString& zone = {}) {
    QJsonObject profile{{"display_name", name}, {"real_name", name + QStringLiteral(" Real")},
                        {"image_72", QStringLiteral("https://avatars.example/") + id + QStringLiteral(".png")}};
    if (!email.isEmpty())
        profile.insert("email", email);
    QJsonObject user{{"id", id}, {"profile", profile}};
    if (!zone.isEmpty())
        user.insert("tz", zone);
    return FakeHttpServer::Reply::json(
        200, QJsonDocument(QJsonObject{{"ok", true}, {"user", user}}).toJson(QJsonDocument::Compact));
}

// conversations.info of a channel.
inline FakeHttpServer::Reply slackChannel(const QString& id, const QString& name, bool shared) {
    const QJsonObject channel{{"id", id}, {"name", name}, {"is_ext_shared", shared}};
    return FakeHttpServer::Reply::json(
        200, QJsonDocument(QJsonObject{{"ok", true}, {"channel", channel}}).toJson(QJsonDocument::Compact));
}

struct SlackMessageWorld : ServedModel {
    SlackMessageWorld() {
        sourcesState(*model).setSecrets(
            {{QString(Keychain::slackUserToken), QStringLiteral("xoxp-world-secret")},
             {QString(Keychain::openaiApiKey), QStringLiteral("sk-own")}});
        sourcesState(*model).slackIdentity = SlackClient::Identity{"U1", "T1", "https://t1.slack.com/"};
        agree(true);
        draftWith(QStringLiteral("Sure, on it."));
    }

    Timestamp now() const { return coreState(*model).exactNow; }
    // A Slack ts `seconds` before now.
    QString tsAgo(double seconds) const { return QString::number(now().unixSeconds() - seconds, 'f', 6); }

    // The AI's judgment; `meanwhile` runs while it is first asked, before it
    // answers (a later request, such as the redraft after an edit, finds the
    // world as it is).
    void judgeWith(FakeHttpServer::Reply answer, std::function<void()> meanwhile = {}) {
        server.on("POST", kDecisions, [answer, meanwhile](const FakeHttpServer::Request&) mutable {
            if (meanwhile)
                std::exchange(meanwhile, {})();
            return answer;
        });
    }
    void draftWith(const QString& text, std::function<void()> meanwhile = {}) {
        const FakeHttpServer::Reply answer = draftAnswer(text);
        server.on("POST", kResponses, [answer, meanwhile](const FakeHttpServer::Request&) mutable {
            if (meanwhile)
                std::exchange(meanwhile, {})();
            return answer;
        });
    }

    // Runs a handling to its end; Slack's rate-limit waits of no time end on
    // the way.
    SlackHandling run(QCoro::Task<SlackHandling> handling) {
        return finishEndingDueWaits(std::move(handling), world.clock);
    }

    const Loop* card(const QString& id) const { return findLoop(*model, id); }
    const std::vector<LeftOut>& leftOut() const { return sourcesState(*model).leftOut(); }
};

// A message of U2 (of the user's own team) in `channel`.
inline SlackMessageEvent slackMessage(const QString& channel, const QString& type, const QString& ts,
                                      const QString& text) {
    SlackMessageEvent e;
    e.channel = channel;
    e.channelType = type;
    e.user = QStringLiteral("U2");
    e.userTeam = QStringLiteral("T1");
    e.text = text;
    e.ts = ts;
    return e;
}

} // namespace brx::test
