// The tool routes as an agent meets them: the real local server listening on
// loopback, asked with curl (from a fresh home, so no curl settings of the
// machine's user take part), and the chat's own route.
#include "agents/HookRoutes.h"
#include "agents/HookServerStart.h"
#include "agents/LocalHTTPServer.h"
#include "agents/ToolServer.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/PeopleBook.h"
#include "state/Preferences.h"

#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace brx::toolservercurl {
namespace {

const QString kToken = QStringLiteral("5D2B8F6C-1B6E-4C1D-9A0E-0F3C7A524E31");

struct CurlAnswer {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// Runs the program to its end while the event loop serves the server; its
// standard output.
QByteArray runServed(const QString& program, const QStringList& arguments, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    while (process.state() != QProcess::NotRunning) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        process.waitForFinished(5);
    }
    return process.readAllStandardOutput();
}

// Runs curl against the server while the event loop serves it.
CurlAnswer curl(const QString& home, QStringList arguments) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    arguments.prepend(QStringLiteral("-q"));
    arguments << QStringLiteral("-si") << QStringLiteral("--max-time") << QStringLiteral("10");
    const QByteArray out = runServed(QStringLiteral("curl"), arguments, env);
    CurlAnswer answer;
    const qsizetype split = out.indexOf("\r\n\r\n");
    const QList<QByteArray> head = out.left(split).split('\n');
    if (!head.isEmpty()) answer.status = head.first().split(' ').value(1).toInt();
    for (const QByteArray& line : head)
        if (line.toLower().startsWith("content-type:")) answer.contentType = line.mid(13).trimmed();
    if (split >= 0) answer.body = out.mid(split + 4);
    return answer;
}

// The entries of the list and agent tools as agents must read them, word
// for word, by name.
std::map<QString, QJsonObject> catalogueFixture() {
    QFile file(QStringLiteral(BRENVIX_TESTS_DIR "/agents/fixtures/list-tools.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::map<QString, QJsonObject> entries;
    for (const QJsonValue& entry : QJsonDocument::fromJson(file.readAll()).array())
        entries[entry.toObject().value("name").toString()] = entry.toObject();
    return entries;
}

// The model's hook server listening on a free loopback port, with the
// test's token; the port.
quint16 listenOnFreePort(AppModel& model) {
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    // Search runs under an agreement to share data.
    coreState(model).mutatePrefs([&](Preferences& p) {
        p.hookPort = port;
        p.dataSharingAgreedAt = Timestamp{0};
        p.dataSharingVersion = 9;
    });
    agents::keepHookServer(model);
    agentsState(model).hookToken = kToken;
    return port;
}

// A fresh home for curl, and a model whose tool server listens.
class ToolServerOnLoopback : public ::testing::Test {
  protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty()) GTEST_SKIP() << "curl is not installed";
        ASSERT_TRUE(home.isValid());
        port = listenOnFreePort(model);
        ASSERT_TRUE(agentsState(model).hookServer);
    }
    QTemporaryDir home;
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    quint16 port = 0;
};

TEST_F(ToolServerOnLoopback, AnswersAnAgentOnTheRealServer) {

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
        {"a batch", post(codex, "[]", {"-H", header}), 400,
         R"({"error":{"code":-32600,"message":"Invalid Request"},"id":null,"jsonrpc":"2.0"})"},
        {"a version it does not speak", post(codex, ping, {"-H", header, "-H", "MCP-Protocol-Version: 2031-01-01"}),
         400, R"({"error":{"code":-32600,"message":"Unsupported protocol version: 2031-01-01"},"id":null,"jsonrpc":"2.0"})"},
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
    // The list and agent tools the route offers are the catalogue's, word for
    // word and in its order, the brief beside the list.
    const std::map<QString, QJsonObject> catalogue = catalogueFixture();
    QStringList offered;
    for (const QJsonValue& tool : tools) {
        const QJsonObject entry = tool.toObject();
        const auto expected = catalogue.find(entry.value("name").toString());
        if (expected == catalogue.end()) continue;
        offered << expected->first;
        EXPECT_EQ(entry, expected->second) << QJsonDocument(entry).toJson().constData();
    }
    EXPECT_EQ(offered, (QStringList{"hand_off", "add_to_list", "propose_message", "request_review", "get_list",
                                    "get_today", "get_brief"}));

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

// The line Settings → Agents copies for Claude Code, run by a shell with a
// fake claude first on the PATH: the fake gets the arguments the real one
// would, and the server they register answers at that address with that
// header.
TEST_F(ToolServerOnLoopback, TheClaudeSetupLineRegistersAServerThatAnswers) {

    const QString bin = home.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    QFile fake(bin + QStringLiteral("/claude"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    // It keeps each argument on a line of its own, and asks the address it
    // was given, with the header it was given, for the tools.
    fake.write("#!/bin/sh\n"
               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$HOME/argv\"\n"
               "[ \"$1 $2 $3 $4 $5 $6 $7\" = 'mcp add --scope user --transport http brenvix' ] || exit 2\n"
               "[ \"$9\" = --header ] || exit 3\n"
               "curl -q -s --max-time 10 -X POST -H \"${10}\" -H 'content-type: application/json' "
               "--data-binary '{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"tools/list\"}' \"$8\"\n");
    fake.close();
    ASSERT_TRUE(fake.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    const QString line = claudeSetupCommand(port, kToken);
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("PATH"), bin + u':' + qEnvironmentVariable("PATH"));
    const QByteArray answer = runServed(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line}, env);

    QFile argv(home.filePath(QStringLiteral("argv")));
    ASSERT_TRUE(argv.open(QIODevice::ReadOnly));
    const QStringList given = QString::fromUtf8(argv.readAll()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(given, (QStringList{"mcp", "add", "--scope", "user", "--transport", "http", "brenvix",
                                  QStringLiteral("http://127.0.0.1:%1/mcp/claude").arg(port), "--header",
                                  QStringLiteral("x-brenvix-token: ") + kToken}));
    const QJsonArray tools = QJsonDocument::fromJson(answer)["result"].toObject().value("tools").toArray();
    ASSERT_FALSE(tools.isEmpty()) << answer.constData();
    EXPECT_EQ(tools.at(0).toObject().value("name").toString(), u"hand_off");
    // The route it registered is Claude Code's.
    EXPECT_EQ(coreState(model).prefs().agentToolsHeardFrom, TextList{QStringLiteral("claudeCode")});
}

TEST(ToolServerCurl, TheChatsRouteOnlyReads) {
    test::ModelWorld world;
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    agentsState(model).hookToken = kToken;
    auto ask = [&](const QByteArray& body) {
        HTTPRequest r;
        r.method = QStringLiteral("POST");
        r.path = QStringLiteral("/mcp/chat");
        r.headers = {{QStringLiteral("x-brenvix-token"), kToken}};
        r.body = body;
        return QJsonDocument::fromJson(
                   test::finish(agents::handleLocalRequest(ModelPointer(&model), r, CancelToken())).body)
            .object();
    };
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "context search on" : "context search off");
        coreState(model).mutatePrefs([&](Preferences& p) { p.contextSearch = on; });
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
    // With the list kept from agents, the chat has the context tools and
    // the label colours alone.
    coreState(model).mutatePrefs([&](Preferences& p) {
        p.contextSearch = true;
        p.agentsReadList = false;
        // Search runs under an agreement to share data.
        p.dataSharingAgreedAt = Timestamp{0};
        p.dataSharingVersion = 9;
    });
    QStringList names;
    for (const QJsonValue& tool : ask(R"({"id":4,"method":"tools/list"})").value("result").toObject().value("tools").toArray())
        names << tool.toObject().value("name").toString();
    EXPECT_EQ(names, (QStringList{"search_context", "get_context", "read_item", "get_label_colors", "set_label_colors"}));
    // The chat is no coding agent that has found the tools.
    EXPECT_TRUE(coreState(model).prefs().agentToolsHeardFrom.empty());
}

} // namespace
} // namespace brx::toolservercurl
