// The coding agents' tools as an agent calls them: JSON-RPC "tools/call"
// posted to the real local server on the agent's route, answered by the
// model's operations.
#include "agents/HookRoutes.h"
#include "agents/LocalHTTPServer.h"

#include "foundation/Keychain.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "triage/WorkingAgent.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace brx {
namespace {

const QString kHookToken = QStringLiteral("5EC2E7T0");

QString u8(const char* s) { return QString::fromUtf8(s); }

struct ToolsWorld {
    ToolsWorld()
        : model(test::modelEnv()),
          server(clock, LocalHTTPServer::Limits{},
                 [this](HTTPRequest request, CancelToken hungUp) {
                     return agents::handleLocalRequest(QPointer<AppModel>(&model), std::move(request), hungUp);
                 },
                 agents::cancelsOnHangUp) {
        model.agents().hookToken = kHookToken;
        model.core().mutatePrefs([](Preferences& p) { p.demoMode = false; });
        model.sources().setGoogleAccounts({test::googleAccount(u8("me@acme.com"))});
        EXPECT_TRUE(server.start(0));
    }

    // The answer to a tools/call of `tool` with `arguments` on `path`, as
    // curl would post it.
    QJsonObject call(const char* tool, const QJsonObject& arguments, const QByteArray& path = "/mcp/claude") {
        const QByteArray body = QJsonDocument(QJsonObject{{"jsonrpc", "2.0"},
                                                          {"id", 1},
                                                          {"method", "tools/call"},
                                                          {"params", QJsonObject{{"name", tool}, {"arguments", arguments}}}})
                                    .toJson(QJsonDocument::Compact);
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, server.port());
        EXPECT_TRUE(client.waitForConnected(5000));
        client.write("POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(server.port()) +
                     "\r\nContent-Type: application/json\r\nx-brenvix-token: " + kHookToken.toUtf8() +
                     "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        QByteArray answer;
        EXPECT_TRUE(test::spinUntil([&] {
            answer += client.readAll();
            return answer.contains("\r\n\r\n") &&
                   answer.size() - answer.indexOf("\r\n\r\n") - 4 >= contentLength(answer);
        }));
        return QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object();
    }
    static qsizetype contentLength(const QByteArray& head) {
        const qsizetype at = head.toLower().indexOf("content-length: ");
        if (at < 0) return 0;
        return head.mid(at + 16, head.indexOf("\r\n", at) - at - 16).toLongLong();
    }
    static QString text(const QJsonObject& answer) {
        return answer["result"]["content"][0]["text"].toString();
    }
    static bool isError(const QJsonObject& answer) { return answer["result"]["isError"].toBool(); }

    const Loop* card(const QString& id) const { return model.findLoop(id); }

    AppModel model;
    test::FakeClock clock;
    LocalHTTPServer server;
};

QJsonObject email(const QJsonValue& to, const char* id = "fix-is-live") {
    return QJsonObject{{"via", "email"}, {"to", to}, {"subject", "Fix is live"}, {"text", "The fix is live."},
                       {"project", "/work/api/"}, {"id", id}};
}

TEST(AgentTools, ProposeMessageMakesADraftCardWithItsWarnings) {
    ToolsWorld w;
    Loop ann = test::loop(u8("gmail:ann"));
    ann.counterpart = u8("Ann Lee");
    ann.counterpartEmail = u8("ann@lee.io");
    w.model.addLoop(ann);

    const QJsonObject known = w.call("propose_message", email("Ann@Lee.io"));
    EXPECT_FALSE(ToolsWorld::isError(known));
    EXPECT_EQ(ToolsWorld::text(known), u8("On the user's Brenvix list as a draft: an email to Ann Lee <ann@lee.io>. "
                                          "Nothing is sent until they send it. Tell them it's there."));
    const Loop* card = w.card(u8("agent-draft:claudeCode:fix-is-live"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->kind, LoopKind::handoff);
    EXPECT_EQ(card->title, u8("Fix is live"));
    EXPECT_EQ(card->counterpart, u8("Claude Code"));
    EXPECT_EQ(card->why, u8("api"));
    ASSERT_TRUE(card->agentDraft);
    EXPECT_EQ(card->agentDraft->account, u8("me@acme.com"));
    EXPECT_EQ(card->agentDraft->requestID, u8("fix-is-live"));

    // The same id again replaces the untouched draft; "Fix is live!" makes
    // the same slug.
    const QJsonObject unknown = w.call("propose_message", email(QJsonArray{"ann@lee.io", "new@else.org"}, "Fix is live!"));
    EXPECT_EQ(ToolsWorld::text(unknown),
              u8("On the user's Brenvix list as a draft: an email to Ann Lee <ann@lee.io> and new@else.org. Nothing "
                 "is sent until they send it. Brenvix hasn't seen new@else.org before, so the card asks the user to "
                 "check that address. Tell them it's there."));
    std::size_t drafts = 0;
    for (const Loop& l : w.model.core().loops())
        drafts += l.id.startsWith(u8("agent-draft:")) ? 1 : 0;
    EXPECT_EQ(drafts, 1u);
    ASSERT_TRUE(w.card(u8("agent-draft:claudeCode:fix-is-live"))->agentDraft);
    EXPECT_EQ(w.card(u8("agent-draft:claudeCode:fix-is-live"))->agentDraft->to.size(), 2u);

    // Touched by the user, the id is taken.
    w.model.changeLoop(u8("agent-draft:claudeCode:fix-is-live"), [](Loop& l) { l.agentDraft->editedAt = Timestamp{5}; });
    const QJsonObject again = w.call("propose_message", email("ann@lee.io"));
    EXPECT_TRUE(ToolsWorld::isError(again));
    EXPECT_EQ(ToolsWorld::text(again), u8("The user has already changed, sent or put away the draft with that id. Use "
                                          "another id for a new message."));
}

TEST(AgentTools, ProposeMessageGoesOnTheTaggedCard) {
    ToolsWorld w;
    Loop promise = test::loop(u8("promise:deck"), LoopKind::promise);
    promise.title = u8("Send Wenna the deck");
    w.model.addLoop(promise);
    QJsonObject args = email("wenna@tolland.io");
    args.insert("card", triage::agentWorkID(promise.id).toUpper());
    const QJsonObject answer = w.call("propose_message", args, "/mcp/codex");
    EXPECT_EQ(ToolsWorld::text(answer),
              u8("On the user's promise “Send Wenna the deck” in Brenvix, as a draft: an email to wenna@tolland.io. "
                 "Nothing is sent until they send it. Brenvix hasn't seen wenna@tolland.io before, so the card asks "
                 "the user to check that address. Tell them it's there."));
    ASSERT_TRUE(w.card(promise.id)->agentDraft);
    EXPECT_EQ(w.card(promise.id)->agentDraft->agent, LoopSource::codex);
}

TEST(AgentTools, ProposeMessageRefusals) {
    ToolsWorld w;
    QElapsedTimer timer;
    timer.start();
    const QJsonObject spaces =
        w.call("propose_message", email(QString(u'a') + QString(32000, u' ') + QString(u'b')));
    EXPECT_LT(timer.elapsed(), 100);
    EXPECT_TRUE(ToolsWorld::isError(spaces));
    EXPECT_TRUE(ToolsWorld::text(spaces).endsWith(u8("” isn't an email address.")));
    const QJsonObject undecodable = w.call("propose_message", QJsonObject{{"via", "email"}, {"text", "x"}});
    EXPECT_EQ(ToolsWorld::text(undecodable),
              u8("Send via (\"email\" or \"slack\"), to, and text; an email needs a subject too."));
    const QJsonObject slack = w.call("propose_message",
                                     QJsonObject{{"via", "slack"}, {"to", "#eng"}, {"text", "Deployed."}});
    EXPECT_EQ(ToolsWorld::text(slack),
              u8("Slack isn't connected to Brenvix. Give the user the message in your reply instead."));
    for (const Loop& l : w.model.core().loops())
        EXPECT_FALSE(l.id.startsWith(u8("agent-draft:"))) << "a refusal changes nothing";
}

TEST(AgentTools, AddToListTakesLinesUpToTheLimit) {
    ToolsWorld w;
    const QString at300 = u8("Renew the certificate ") + QString(278, u'x');
    ASSERT_EQ(at300.size(), 300);
    struct Row {
        QString line;
        bool refused;
        const char* answerStart;
    };
    const Row rows[] = {
        {u8("  \n  "), true, "Send one short line: what to do, for whom, and when."},
        {u8("ab 123 456"), true, "Send one short line: what to do, for whom, and when."},
        {at300 + u8("x"), true, "Keep it to one line of at most 300 characters."},
        {u8("renew   the  certificate") + QString(280, u' ') + u8("by Nov 1"), false, "On the user's Brenvix list, "},
        {at300, false, "On the user's Brenvix list, “Renew the certificate xx"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line.left(40).toStdString());
        const std::size_t before = w.model.core().loops().size();
        const QJsonObject answer = w.call("add_to_list", QJsonObject{{"line", row.line}}, "/mcp/codex");
        EXPECT_EQ(ToolsWorld::isError(answer), row.refused);
        EXPECT_TRUE(ToolsWorld::text(answer).startsWith(u8(row.answerStart))) << ToolsWorld::text(answer).toStdString();
        EXPECT_EQ(w.model.core().loops().size(), before + (row.refused ? 0 : 1));
        if (!row.refused) {
            EXPECT_TRUE(ToolsWorld::text(answer).endsWith(u8(", for the user. Tell them it's there.")) ||
                        ToolsWorld::text(answer).contains(u8(", due ")));
            EXPECT_EQ(w.model.core().loops().back().why, u8("Added by Codex"));
        }
    }
}

} // namespace
} // namespace brx
