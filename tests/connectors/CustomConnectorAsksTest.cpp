// Asking the added apps for context: all at once, each within five seconds,
// answers in the apps' order, and each app's health kept.

#include "connectors/CustomConnectorAsks.h"
#include "data/DataSharing.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Keychain.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "tests/connectors/FakeMCPServer.h"
#include "tests/support/Async.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/windows/ModelWithDefaults.h"
#include "windows/AccountsRowRule.h"

#include <QCoro/QCoroTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::connectorasks_test {

namespace {

using ToolAnswer = MCPClient::ToolAnswer;

// A client whose tool answers after `delay` ms of real time (or after the
// fake clock passed `seconds`), and records what it was asked.
struct ScriptedClient : MCPClient {
    std::function<ToolAnswer()> answer;
    int delayMs = 0;
    std::optional<double> fakeSeconds;
    Clock* clock = nullptr;
    std::function<void()> meanwhile;
    std::vector<std::pair<QString, QJsonObject>> calls;

    QCoro::Task<ToolAnswer> callTool(QString name, QJsonObject arguments, CancelToken) override {
        calls.emplace_back(name, arguments);
        if (delayMs > 0)
            co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
        if (fakeSeconds) {
            QCoro::Task<bool> slept = sleepFor(*clock, *fakeSeconds);
            co_await std::move(slept);
        }
        if (meanwhile)
            meanwhile();
        co_return answer();
    }
};

ToolAnswer text(const QString& t, bool isError = false) { return MCPClient::ToolResult{t, isError, std::nullopt}; }
ToolAnswer failure() { return std::unexpected(RequestError{APIError::http(QStringLiteral("Wiki"), 429, QString())}); }

struct World {
    test::ModelWithDefaults w;
    AppModel& model = w.model;
    std::vector<std::shared_ptr<ScriptedClient>> clients;

    World() { data::agreeToDataSharing(model); }
    // An added app with a search (unless `parameter` is none) and its client.
    std::shared_ptr<ScriptedClient> app(const char* id, std::optional<QString> parameter = QStringLiteral("q")) {
        CustomConnector c;
        c.id = QString::fromLatin1(id);
        c.name = QStringLiteral("App ") + c.id;
        c.server = Url(QStringLiteral("https://") + c.id + QStringLiteral(".example/mcp"));
        c.tool = QStringLiteral("search");
        c.parameter = std::move(parameter);
        c.picker = 2;
        coreState(model).mutatePrefs([&](Preferences& p) { p.customConnectors.push_back(c); });
        auto client = std::make_shared<ScriptedClient>();
        client->clock = &w.world.clock;
        sourcesState(model).customClients[c.id] = client;
        clients.push_back(client);
        return client;
    }
    std::optional<QString> ask(const QString& query) { return test::finish(connectors::askCustomConnectors(model, query)); }
    std::optional<QString> problem(const char* id) const {
        return accounts::problemText(model, ErrorSource::connector(QString::fromLatin1(id)));
    }
    bool healthRecorded(const char* id) const {
        return listState(model).health().contains(ErrorSource::connector(QString::fromLatin1(id)));
    }
};

} // namespace

// Three apps asked at once: the one that answers last still comes first; a
// failure is the app's problem; an error result and white space add
// nothing but count as answers; an app without a query argument is not
// asked.
TEST(CustomConnectorAsks, AnswersInTheAppsOrder) {
    World world;
    auto slow = world.app("a");
    slow->delayMs = 60;
    slow->answer = [] { return text(QStringLiteral("  Dana leads the launch.\n")); };
    auto quick = world.app("b");
    quick->answer = [] { return text(QStringLiteral("Dana owns the budget.")); };
    auto failing = world.app("c");
    failing->answer = failure;
    auto refusing = world.app("d");
    refusing->answer = [] { return text(QStringLiteral("Not allowed"), true); };
    auto blank = world.app("e");
    blank->answer = [] { return text(QStringLiteral(" \n ")); };
    auto noParameter = world.app("f", std::nullopt);
    recordProblem(world.model, QStringLiteral("App d: old trouble"),
                  ErrorSource::connector(QStringLiteral("d")));

    EXPECT_EQ(world.ask(QStringLiteral("Dana")),
              QStringLiteral("From App a: Dana leads the launch.\nFrom App b: Dana owns the budget."));
    ASSERT_EQ(slow->calls.size(), 1u);
    EXPECT_EQ(slow->calls[0].first, u"search");
    EXPECT_EQ(slow->calls[0].second, (QJsonObject{{"q", "Dana"}}));
    EXPECT_TRUE(noParameter->calls.empty());
    ASSERT_TRUE(world.problem("c"));
    EXPECT_TRUE(world.problem("c")->startsWith(u"App c: ")) << world.problem("c")->toStdString();
    EXPECT_EQ(world.problem("d"), std::nullopt) << "an error result clears the problem";
    EXPECT_TRUE(world.healthRecorded("e"));
}

TEST(CustomConnectorAsks, AnswerLengths) {
    const QString exactly600(600, u'x');
    struct Case {
        QString answer;
        QString shown;
    };
    for (const Case& c : {Case{exactly600, exactly600}, Case{exactly600 + u'y', exactly600 + u'…'},
                          Case{QString(599, u'x') + QStringLiteral("  yz"), QString(599, u'x') + u'…'}}) {
        SCOPED_TRACE(c.answer.size());
        World world;
        world.app("a")->answer = [&] { return text(c.answer); };
        EXPECT_EQ(world.ask(QStringLiteral("Dana")), QStringLiteral("From App a: ") + c.shown);
    }
}

// Nothing is asked for a one-character query or before the user agreed to
// share data; an app slower than five seconds adds nothing and keeps its
// health as it was; an app removed while it was asked is dropped.
TEST(CustomConnectorAsks, WhatGivesNothing) {
    {
        World world;
        auto a = world.app("a");
        a->answer = [] { return text(QStringLiteral("x")); };
        EXPECT_EQ(world.ask(QStringLiteral("D")), std::nullopt);
        coreState(world.model).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt = std::nullopt; });
        EXPECT_EQ(world.ask(QStringLiteral("Dana")), std::nullopt);
        EXPECT_TRUE(a->calls.empty());
    }
    {
        World world;
        auto late = world.app("a");
        late->fakeSeconds = 6;
        late->answer = [] { return text(QStringLiteral("late")); };
        QCoro::Task<std::optional<QString>> asking = connectors::askCustomConnectors(world.model, QStringLiteral("Dana"));
        world.w.world.clock.advance(connectors::kAskSeconds);
        EXPECT_EQ(test::finish(std::move(asking)), std::nullopt);
        EXPECT_FALSE(world.healthRecorded("a"));
        world.w.world.clock.advance(2);
    }
    {
        World world;
        auto removed = world.app("a");
        removed->answer = failure;
        removed->meanwhile = [&world] {
            coreState(world.model).mutatePrefs([](Preferences& p) { p.customConnectors.clear(); });
        };
        EXPECT_EQ(world.ask(QStringLiteral("Dana")), std::nullopt);
        EXPECT_EQ(world.problem("a"), std::nullopt);
    }
}

// A real client of a server that never answers the call: at five seconds
// the ask gives up and the call's connection is closed, not left to run.
TEST(CustomConnectorAsks, ASlowAppsCallIsAborted) {
    test::FakeSecretStore store;
    store.install();
    World world;
    test::FakeMCPServer server;
    server.methods[QStringLiteral("tools/call")] = [](const test::FakeHttpServer::Request&) {
        return test::FakeHttpServer::Reply::hang();
    };
    CustomConnector app;
    app.id = QStringLiteral("slow");
    app.name = QStringLiteral("Slow");
    app.server = Url(server.http.url(QStringLiteral("/mcp")).toString());
    app.tool = QStringLiteral("search");
    app.parameter = QStringLiteral("query");
    store.put(Keychain::customConnectorItem(app.id),
              MCPAuth::encode({"c", std::nullopt, "https://auth.example/token", "r", "t", std::nullopt, std::nullopt}));
    coreState(world.model).mutatePrefs([&](Preferences& p) { p.customConnectors = {app}; });

    QCoro::Task<std::optional<QString>> asking = connectors::askCustomConnectors(world.model, QStringLiteral("Dana"));
    ASSERT_TRUE(test::spinUntil([&] { return server.posts(QStringLiteral("tools/call")).size() == 1; }));
    const int open = server.http.openConnections();
    world.w.world.clock.advance(connectors::kAskSeconds);
    EXPECT_EQ(test::finish(std::move(asking)), std::nullopt);
    EXPECT_TRUE(test::spinUntil([&] { return server.http.openConnections() < open; }));
    EXPECT_EQ(world.problem("slow"), std::nullopt);
}

} // namespace brx::connectorasks_test
