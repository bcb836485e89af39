// A promise made to the user in a Slack direct message becomes an owed card
// as the message is handled, and a later direct message that delivers it
// closes an owed card; a channel message does neither.

#include "foundation/APIError.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "triage/SlackMessageHandling.h"

#include "model/CoreState.h"
#include "model/SyncState.h"
#include "tests/slack/SlackMessageWorld.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <vector>

namespace brx::slack_owed_promise_test {
namespace {

using test::FakeHttpServer;

// Demo mode off; U2 is Ana (Ana@Firm.example), C1 the channel "ops".
void knowAnaAndOps(test::SlackMessageWorld& w) {
    coreState(*w.model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    w.server.on("GET", test::kUsersInfo, [](const FakeHttpServer::Request&) {
        return test::slackPerson("U2", "Ana", "Ana@Firm.example");
    });
    w.server.on("GET", test::kConversationsInfo,
                [](const FakeHttpServer::Request&) { return test::slackChannel("C1", "ops", false); });
}

TEST(SlackOwedPromise, ADirectMessageRaisesTheOwedCard) {
    for (const char* type : {"im", "channel"}) {
        test::SlackMessageWorld w;
        knowAnaAndOps(w);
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

// A direct message from the person of an owed card is judged as it is
// handled, and closes the card when it delivers; a channel message is not.
TEST(SlackOwedPromise, ADirectMessageFromThePersonClosesWhatTheyOwed) {
    for (const char* type : {"im", "channel"}) {
        test::SlackMessageWorld w;
        knowAnaAndOps(w);
        std::vector<QString> inputs;
        w.server.on("POST", test::kDecisions, [&](const FakeHttpServer::Request& r) {
            inputs.push_back(r.json().value("input").toString());
            const QJsonArray answers{QJsonObject{{"type", "predicate"}, {"name", "delivers_it"}, {"probability", 0.9}},
                                     QJsonObject{{"type", "predicate"}, {"name", "needs_reply"}, {"probability", 0.1}}};
            return FakeHttpServer::Reply::json(200, QJsonDocument(QJsonObject{{"answers", answers}}).toJson());
        });
        Loop owed = test::loop(QStringLiteral("owed:m:0"), Loop::Kind::followUp, Loop::Source::granola);
        owed.title = QStringLiteral("Send you the deck");
        owed.counterpart = QStringLiteral("Ana");
        owed.counterpartEmail = QStringLiteral("ana@firm.example");
        owed.receivedAt = w.now() - 3600;
        owed.promise = PromiseRef{};
        addLoop(*w.model, owed);

        const bool direct = QLatin1String(type) == u"im";
        const QString channel = direct ? QStringLiteral("D1") : QStringLiteral("C1");
        const QString ts = w.tsAgo(60);
        w.run(slack::handleSlackMessage(
            *w.model, test::slackMessage(channel, QString::fromLatin1(type), ts, QStringLiteral("Here's the deck, <@U1>.")),
            {}));
        EXPECT_EQ(w.card(owed.id)->status == Loop::Status::done, direct) << type;
        EXPECT_EQ(syncState(*w.model).deliveryChecked.contains(owed.id + u'|' + channel + u':' + ts), direct)
            << type;
        if (direct) {
            EXPECT_EQ(w.card(owed.id)->resolution, QStringLiteral("Ana followed through"));
            ASSERT_FALSE(inputs.empty());
            EXPECT_TRUE(inputs.front().contains(QStringLiteral("Their later Slack message to the user:\n---\n")))
                << inputs.front().toStdString();
        }
    }
}

} // namespace
} // namespace brx::slack_owed_promise_test
