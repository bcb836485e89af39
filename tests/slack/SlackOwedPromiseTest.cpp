// A promise made to the user in a Slack direct message becomes an owed card
// as the message is handled; a channel message never does.

#include "slack/SlackMessageHandling.h"

#include "model/CoreState.h"
#include "tests/slack/SlackMessageWorld.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace brx::slack_owed_promise_test {
namespace {

using test::FakeHttpServer;

TEST(SlackOwedPromise, ADirectMessageRaisesTheOwedCard) {
    for (const char* type : {"im", "channel"}) {
        test::SlackMessageWorld w;
        w.model->core().mutatePrefs([](Preferences& p) { p.demoMode = false; });
        w.server.on("GET", test::kUsersInfo, [](const FakeHttpServer::Request&) {
            return test::slackPerson("U2", "Ana", "Ana@Firm.example");
        });
        w.server.on("GET", test::kConversationsInfo,
                    [](const FakeHttpServer::Request&) { return test::slackChannel("C1", "ops", false); });
        w.server.on("POST", test::kDecisions, [](const FakeHttpServer::Request&) {
            const QJsonArray answers{
                QJsonObject{{"type", "predicate"}, {"name", "promised_to_you"}, {"probability", 0.9}},
                QJsonObject{{"type", "predicate"}, {"name", "needs_reply"}, {"probability", 0.1}}};
            return FakeHttpServer::Reply::json(200,
                                               QJsonDocument(QJsonObject{{"answers", answers}}).toJson());
        });
        const bool direct = QLatin1String(type) == u"im";
        const QString ts = w.tsAgo(60);
        const SlackMessageEvent event = test::slackMessage(
            direct ? QStringLiteral("D1") : QStringLiteral("C1"), QString::fromLatin1(type), ts,
            QStringLiteral("I'll send you the deck tomorrow, <@U1>."));
        w.run(slack::handleSlackMessage(*w.model, event, {}));
        const Loop* card = w.card(QStringLiteral("owed:slack:D1:") + ts);
        ASSERT_EQ(card != nullptr, direct) << type;
        if (card) {
            EXPECT_EQ(card->counterpart, u"Ana");
            EXPECT_EQ(card->counterpartEmail, u"ana@firm.example");
        }
    }
}

} // namespace
} // namespace brx::slack_owed_promise_test
