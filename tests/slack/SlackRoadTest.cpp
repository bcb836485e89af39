// The whole road of Slack messages, as the running program takes them: the
// connection starts, checks who the user is and opens the socket; messages on
// the socket become judged cards with drafts or left-out entries; edits,
// deletions and thread replies follow; a message the catch-up reads again
// is taken once. Slack's Web API, its socket and the AI are fakes.

#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/SourcesState.h"
#include "shell/Tasks.h"
#include "slack/SlackConnection.h"
#include "tests/slack/SlackMessageWorld.h"
#include "tests/support/Async.h"
#include "tests/support/FakeSocketServer.h"
#include "tests/support/LogCapture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace brx::slack_road {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

const QString kAuth = QStringLiteral("/slack/api/auth.test");
const QString kOpen = QStringLiteral("/slack/api/apps.connections.open");
const QString kUserToken = QStringLiteral("xoxp-road-5ecret");
const QString kAppToken = QStringLiteral("xapp-road-5ecret");

struct SlackRoad : test::SlackMessageWorld {
    SlackRoad() {
        sourcesState(*model).slackIdentity.reset();
        sourcesState(*model).setSecrets({{QString(Keychain::slackUserToken), kUserToken},
                                         {QString(Keychain::slackAppToken), kAppToken},
                                         {QString(Keychain::openaiApiKey), QStringLiteral("sk-own")}});
        coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        server.on("GET", kAuth,
                  Reply::json(200, R"({"ok":true,"user_id":"U1","team_id":"T1","url":"https://t1.slack.com/"})"));
        server.on("POST", kOpen,
                  Reply::json(200, R"({"ok":true,"url":")" + sockets.url(QStringLiteral("/link/?ticket=t")).toEncoded() +
                                       "\"}"));
        sockets.onConnection = [this] { sockets.send(R"({"type":"hello","num_connections":1})"); };
        // A question needs a reply; anything else does not.
        server.on("POST", test::kDecisions, [](const FakeHttpServer::Request& r) {
            const bool asks = r.json().value("input").toString().contains(u'?');
            return asks ? test::judgmentAnswer(0.9, 2, 0.3) : test::judgmentAnswer(0.1);
        });
        server.on("GET", test::kUsersInfo, [this](const FakeHttpServer::Request& r) {
            const QString id = r.query.queryItemValue(QStringLiteral("user"), QUrl::FullyDecoded);
            if (id == u"U1") {
                ++ownProfileReads;
                return test::slackPerson(id, QStringLiteral("Sam"));
            }
            if (id == u"U2")
                return test::slackPerson(id, QStringLiteral("Ana"), QStringLiteral("ana@firm.example"));
            if (id == u"U3")
                return test::slackPerson(id, QStringLiteral("Bo Lind"), QStringLiteral("bo@firm.example"));
            return test::slackPerson(id, QStringLiteral("Kai"), QStringLiteral("kai@partner.example"));
        });
        server.on("GET", test::kConversationsInfo, [](const FakeHttpServer::Request& r) {
            const QString id = r.query.queryItemValue(QStringLiteral("channel"), QUrl::FullyDecoded);
            return test::slackChannel(id, id == u"C2" ? QStringLiteral("partners") : QStringLiteral("general"),
                                      id == u"C2");
        });
    }
    ~SlackRoad() {
        if (sourcesState(*model).slackTask) sourcesState(*model).slackTask->cancel();
        EXPECT_TRUE(test::spinUntil([&] { return sockets.openConnections() == 0; }, 2000))
            << "a socket was left open after cancel";
        for (const std::string& line : log.lines)
            for (const QString& secret : {kUserToken, kAppToken})
                EXPECT_EQ(line.find(secret.toStdString()), std::string::npos) << line;
    }

    QString ts(double secondsAgo) const { return tsAgo(secondsAgo); }
    // One envelope on the socket with `event`.
    void post(const QJsonObject& event) {
        const QJsonObject envelope{{"type", "events_api"},
                                   {"envelope_id", QStringLiteral("e%1").arg(++envelopes)},
                                   {"payload", QJsonObject{{"event", event}}}};
        sockets.send(QJsonDocument(envelope).toJson(QJsonDocument::Compact));
    }
    static QJsonObject message(const char* channel, const char* type, const char* user, const char* team,
                               const QString& ts, const QString& text) {
        return QJsonObject{{"type", "message"}, {"channel", channel}, {"channel_type", type}, {"user", user},
                           {"user_team", team}, {"ts", ts},           {"text", text}};
    }
    // Requests the fake Slack Web API and the AI have had so far; the
    // user's own profile, read once for the names a channel message may call
    // the user by, apart.
    int reads() const {
        return server.count(test::kUsersInfo) + server.count(test::kConversationsInfo) - ownProfileReads;
    }
    int judged() const { return server.count(test::kDecisions); }
    int drafted() const { return server.count(test::kResponses); }
    // Waits until every envelope sent has been acknowledged and handled.
    bool handled(const std::function<bool()>& done) { return test::spinUntil(done, 5000); }

    test::LogCapture log;
    test::FakeSocketServer sockets;
    int envelopes = 0;
    int ownProfileReads = 0;
};

TEST(SlackRoad, SocketMessagesBecomeCardsThatFollowTheirMessages) {
    SlackRoad w;
    AppModel& model = *w.model;
    shell::restartSlack(model, false);
    ASSERT_TRUE(test::spinUntil([&] { return sourcesState(model).slackStatus() == u"Connected"; }, 5000))
        << sourcesState(model).slackStatus().toStdString();
    ASSERT_TRUE(sourcesState(model).slackIdentity);
    EXPECT_EQ(sourcesState(model).slackIdentity->teamId, QStringLiteral("T1"));

    // A direct message with a question: a card with a draft.
    const QString asked = w.ts(600);
    w.post(SlackRoad::message("D1", "im", "U2", "T1", asked, QStringLiteral("Can you send the deck?")));
    ASSERT_TRUE(w.handled([&] { return w.card(QStringLiteral("slack:D1:")) && w.drafted() == 1; }));
    {
        const Loop* card = w.card(QStringLiteral("slack:D1:"));
        EXPECT_EQ(card->title, QStringLiteral("Can you send the deck?"));
        EXPECT_EQ(card->counterpart, QStringLiteral("Ana"));
        EXPECT_EQ(card->draft, QStringLiteral("Sure, on it."));
        EXPECT_TRUE(card->why.startsWith(QStringLiteral("Direct message"))) << card->why.toStdString();
    }

    // A channel message that is not for the user: nothing, and no request
    // at all.
    const int readsBefore = w.reads();
    const int judgedBefore = w.judged();
    w.post(SlackRoad::message("C1", "channel", "U3", "T1", w.ts(500), QStringLiteral("Lunch at noon, anyone")));
    // A direct message that needs no reply: a left-out entry.
    w.post(SlackRoad::message("D4", "im", "U2", "T1", w.ts(450), QStringLiteral("Thanks, that was great")));
    ASSERT_TRUE(w.handled([&] { return w.leftOut().size() == 1; }));
    EXPECT_EQ(w.leftOut().front().id, QStringLiteral("slack:D4:") + w.ts(450));
    EXPECT_EQ(w.reads(), readsBefore);
    EXPECT_EQ(w.judged(), judgedBefore + 1);
    EXPECT_FALSE(w.card(QStringLiteral("slack:C1:") + w.ts(500)));

    // The question edited: the card follows, with a fresh draft.
    QJsonObject edit{{"type", "message"},
                     {"subtype", "message_changed"},
                     {"channel", "D1"},
                     {"channel_type", "im"},
                     {"ts", w.ts(400)},
                     {"message", QJsonObject{{"user", "U2"}, {"text", "Can you send the new deck?"}, {"ts", asked}}},
                     {"previous_message", QJsonObject{{"text", "Can you send the deck?"}, {"ts", asked}}}};
    w.post(edit);
    ASSERT_TRUE(w.handled([&] { return w.drafted() == 2; }));
    EXPECT_EQ(w.card(QStringLiteral("slack:D1:"))->preview, QStringLiteral("Can you send the new deck?"));

    // Deleted in Slack: the card closes.
    w.post(QJsonObject{{"type", "message"},
                       {"subtype", "message_deleted"},
                       {"channel", "D1"},
                       {"channel_type", "im"},
                       {"ts", w.ts(300)},
                       {"deleted_ts", asked}});
    ASSERT_TRUE(w.handled([&] { return w.card(QStringLiteral("slack:D1:"))->status == Loop::Status::done; }));
    EXPECT_EQ(w.card(QStringLiteral("slack:D1:"))->resolution, QStringLiteral("Deleted in Slack"));

    // A question from another organisation in a shared channel, then a
    // colleague's answer in its thread, which closes it (the colleague is
    // known by team; their name is not read before the answer is noted).
    const QString outside = w.ts(200);
    w.post(SlackRoad::message("C2", "channel", "U9", "T9", outside, QStringLiteral("Is the API down?")));
    const QString outsideCard = QStringLiteral("slack:C2:") + outside;
    ASSERT_TRUE(w.handled([&] { return w.card(outsideCard); }));
    EXPECT_EQ(w.card(outsideCard)->slack->outside, true);
    QJsonObject answer = SlackRoad::message("C2", "channel", "U3", "T1", w.ts(100), QStringLiteral("Fixing it now"));
    answer.insert("thread_ts", outside);
    w.post(answer);
    ASSERT_TRUE(w.handled([&] { return w.card(outsideCard)->status == Loop::Status::done; }));
    EXPECT_EQ(w.card(outsideCard)->resolution, QStringLiteral("Answered by a colleague"));

    // The catch-up reading the first message again: it is taken once.
    const int judgedNow = w.judged();
    SlackMessageEvent again = test::slackMessage(QStringLiteral("D1"), QStringLiteral("im"), asked,
                                                 QStringLiteral("Can you send the deck?"));
    test::finish(slack::takeSlackEvent(model, again));
    EXPECT_EQ(w.judged(), judgedNow);
    EXPECT_TRUE(sourcesState(model).slackToRetry.empty());
    EXPECT_EQ(w.ownProfileReads, 1);
}

} // namespace
} // namespace brx::slack_road
