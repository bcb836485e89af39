// The tool routes as an agent meets them: the real local server listening on
// loopback, asked with curl (from a fresh home, so no curl settings of the
// machine's user take part), and the chat's own route.
#include "agents/HookRoutes.h"
#include "agents/HookServerStart.h"
#include "agents/LocalHTTPServer.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "state/Preferences.h"

#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace brx::toolservercurl {
namespace {

const QString kToken = QStringLiteral("5D2B8F6C-1B6E-4C1D-9A0E-0F3C7A524E31");

struct CurlAnswer {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// Runs curl against the server while the event loop serves it.
CurlAnswer curl(const QString& home, QStringList arguments) {
    QProcess process;
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    process.setProcessEnvironment(env);
    arguments.prepend(QStringLiteral("-q"));
    arguments << QStringLiteral("-si") << QStringLiteral("--max-time") << QStringLiteral("10");
    process.start(QStringLiteral("curl"), arguments);
    while (process.state() != QProcess::NotRunning) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        process.waitForFinished(5);
    }
    const QByteArray out = process.readAllStandardOutput();
    CurlAnswer answer;
    const qsizetype split = out.indexOf("\r\n\r\n");
    const QList<QByteArray> head = out.left(split).split('\n');
    if (!head.isEmpty()) answer.status = head.first().split(' ').value(1).toInt();
    for (const QByteArray& line : head)
        if (line.toLower().startsWith("content-type:")) answer.contentType = line.mid(13).trimmed();
    if (split >= 0) answer.body = out.mid(split + 4);
    return answer;
}

TEST(ToolServerCurl, AnswersAnAgentOnTheRealServer) {
    if (QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty()) GTEST_SKIP() << "curl is not installed";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    test::ModelWorld world;
    AppModel model(world.env());
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    // Search runs under an agreement to share data.
    model.core().mutatePrefs([&](Preferences& p) {
        p.hookPort = port;
        p.dataSharingAgreedAt = Timestamp{0};
        p.dataSharingVersion = 9;
    });
    agents::keepHookServer(model);
    ASSERT_TRUE(model.agents().hookServer);
    model.agents().hookToken = kToken;

    const QString base = QStringLiteral("http://127.0.0.1:") + QString::number(port);
    const QString codex = base + QStringLiteral("/mcp/codex");
    const QString header = QStringLiteral("x-brenvix-token: ") + kToken;
    auto post = [&](const QString& url, const QByteArray& body, QStringList more = {}) {
        QStringList arguments{QStringLiteral("-X"), QStringLiteral("POST"), QStringLiteral("-H"),
                              QStringLiteral("content-type: application/json"), QStringLiteral("--data-binary"),
                              QString::fromUtf8(body)};
        return curl(home.path(), arguments + more + QStringList{url});
    };
    struct Row {
        const char* what;
        CurlAnswer answer;
        int status;
        std::optional<QByteArray> body; // nothing: looked at below
    };
    const QByteArray ping = R"({"jsonrpc":"2.0","id":1,"method":"ping"})";
    const Row rows[] = {
        {"GET", curl(home.path(), {QStringLiteral("-X"), QStringLiteral("GET"), codex}), 405, ""},
        {"an origin", post(codex, ping, {"-H", header, "-H", "Origin: x"}), 403, ""},
        {"no token", post(codex, ping), 401, ""},
        {"a wrong header with the right query token",
         post(codex + QStringLiteral("?token=") + kToken, ping, {"-H", "x-brenvix-token: wrong"}), 200,
         R"({"id":1,"jsonrpc":"2.0","result":{}})"},
        {"an empty object", post(codex, "{}", {"-H", header}), 202, ""},
        {"a batch", post(codex, "[]", {"-H", header}), 202, ""},
        {"a notification", post(codex, R"({"jsonrpc":"2.0","method":"notifications/initialized"})", {"-H", header}),
         202, ""},
        {"the chat's route", post(base + QStringLiteral("/mcp/chat"), ping, {"-H", header}), 200,
         R"({"id":1,"jsonrpc":"2.0","result":{}})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.answer.status, row.status);
        EXPECT_EQ(row.answer.contentType, "application/json");
        if (row.body) {
            EXPECT_EQ(row.answer.body, *row.body);
        }
    }

    const CurlAnswer initialize =
        post(codex, R"({"jsonrpc":"2.0","id":2,"method":"initialize","params":{"protocolVersion":"2025-03-26"}})",
             {"-H", header});
    EXPECT_EQ(QJsonDocument::fromJson(initialize.body)["result"].toObject().value("protocolVersion").toString(),
              u"2025-03-26");

    const CurlAnswer listed = post(codex, R"({"jsonrpc":"2.0","id":3,"method":"tools/list"})", {"-H", header});
    const QJsonArray tools = QJsonDocument::fromJson(listed.body)["result"].toObject().value("tools").toArray();
    ASSERT_FALSE(tools.isEmpty()) << listed.body.constData();
    for (const QJsonValue& tool : tools) {
        const QString name = tool.toObject().value("name").toString();
        // Of the list tools only those that read are marked; the context
        // tools all read.
        const bool reads = name.startsWith(u"get_") || name == u"search_context" || name == u"read_item";
        EXPECT_EQ(tool.toObject().contains("annotations"), reads) << name.toStdString();
    }

    const CurlAnswer searched = post(
        codex, R"({"jsonrpc":"2.0","id":5,"method":"tools/call","params":{"name":"search_context","arguments":{"query":"pilot pricing"}}})",
        {"-H", header});
    const QJsonObject result = QJsonDocument::fromJson(searched.body)["result"].toObject();
    EXPECT_EQ(result.value("content").toArray().at(0).toObject().value("text").toString(),
              u"Nothing found for “pilot pricing”.")
        << searched.body.constData();

    const CurlAnswer unknown =
        post(codex, R"({"jsonrpc":"2.0","id":4,"method":"tools/call","params":{"name":"nope"}})", {"-H", header});
    const QString message = QJsonDocument::fromJson(unknown.body)["error"].toObject().value("message").toString();
    EXPECT_TRUE(message.startsWith(u"Unknown tool. Brenvix has hand_off, add_to_list, propose_message, "))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(u'.'));
}

TEST(ToolServerCurl, TheChatsRouteOnlyReads) {
    test::ModelWorld world;
    AppModel model(world.env());
    model.agents().hookToken = kToken;
    auto ask = [&](const QByteArray& body) {
        HTTPRequest r;
        r.method = QStringLiteral("POST");
        r.path = QStringLiteral("/mcp/chat");
        r.headers = {{QStringLiteral("x-brenvix-token"), kToken}};
        r.body = body;
        return QJsonDocument::fromJson(
                   test::finish(agents::handleLocalRequest(QPointer<AppModel>(&model), r, CancelToken())).body)
            .object();
    };
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "context search on" : "context search off");
        model.core().mutatePrefs([&](Preferences& p) { p.contextSearch = on; });
        const QString says =
            ask(R"({"id":1,"method":"initialize"})").value("result").toObject().value("instructions").toString();
        EXPECT_TRUE(says.startsWith(u"Brenvix holds the user's list, day, mail, calendar, meetings and Slack."));
        const QJsonObject handOff = ask(R"({"id":2,"method":"tools/call","params":{"name":"hand_off","arguments":{}}})");
        EXPECT_EQ(handOff.value("error").toObject().value("code").toInt(), -32602);
        if (!on) {
            EXPECT_TRUE(ask(R"({"id":3,"method":"tools/list"})").value("result").toObject().value("tools").toArray()
                            .isEmpty());
        }
    }
    // The chat is no coding agent that has found the tools.
    EXPECT_TRUE(model.core().prefs().agentToolsHeardFrom.empty());
}

} // namespace
} // namespace brx::toolservercurl
