// The local routes: which request reaches what, and what the refusals are.
#include "agents/HookRoutes.h"
#include "agents/HookServerStart.h"
#include "agents/HookToken.h"
#include "agents/LocalHTTPServer.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/PeopleBook.h"

#include "tests/support/Async.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/ModelEnv.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace brx::hookroutes {
namespace {

// An upper-case UUID, the form newHookToken gives.
const QString kToken = QStringLiteral("0F3C7A52-1B6E-4C1D-9A0E-5D2B8F6C4E31");

// Requests are built by hand and given straight to the handler, so no socket is involved and the
// parsing of HTTP is not tested here.
HTTPRequest request(const char* method, const char* path, QHash<QString, QString> headers = {},
                    QByteArray body = {}, QHash<QString, QString> query = {}) {
    HTTPRequest r;
    r.method = QString::fromLatin1(method);
    r.path = QString::fromLatin1(path);
    r.headers = std::move(headers);
    r.query = std::move(query);
    r.body = std::move(body);
    return r;
}

// The names are in lower case because the headers are looked up in a plain QHash, which compares
// keys exactly. An empty or wrong token can be passed in for the refusals.
QHash<QString, QString> withToken(const QString& token = kToken) {
    return {{QStringLiteral("host"), QStringLiteral("127.0.0.1:47321")}, {QStringLiteral("x-brenvix-token"), token}};
}

// Reads the list of agents that called the tools, which is kept apart from agentsHeardFrom, the
// list for hook events.
bool heard(const AppModel& model, const char* agent) {
    const TextList& names = coreState(model).prefs().agentToolsHeardFrom;
    return std::find(names.begin(), names.end(), QString::fromLatin1(agent)) != names.end();
}

TEST(HookRoutes, EachRequestGetsItsRoutesAnswer) {
    const QByteArray initialize = R"({"jsonrpc":"2.0","id":1,"method":"initialize"})";
    const QHash<QString, QString> host{{QStringLiteral("host"), QStringLiteral("127.0.0.1:47321")}};
    const QHash<QString, QString> queryToken{{QStringLiteral("token"), kToken}};
    // The origin is our own address and the token is right, yet the request is refused: on the
    // tool routes an Origin header is enough for a 403.
    QHash<QString, QString> originAndToken = withToken();
    originAndToken.insert(QStringLiteral("origin"), QStringLiteral("http://127.0.0.1:47321"));
    struct Row {
        const char* what;
        HTTPRequest request;
        int status;
        std::optional<QByteArray> body; // nothing: not looked at
    };
    // The rows also fix which refusal wins. A wrong method is 404 on a hook route but 405 on a
    // tool route. The token in the query counts on the tool route and not on the hook routes. Once
    // the token is right, a hook body that cannot be read still gets 200, with an empty body for
    // Claude and Codex and {} for Cursor.
    const Row rows[] = {
        {"GET on a hook route, with the token", request("GET", "/hooks/claude", withToken()), 404, ""},
        {"a lower-case post", request("post", "/hooks/claude", withToken()), 404, ""},
        {"a POST without any header", request("POST", "/hooks/claude"), 401, ""},
        {"no token header", request("POST", "/hooks/codex", host), 401, ""},
        {"a wrong token", request("POST", "/hooks/codex", withToken(QStringLiteral("0F3C7A52"))), 401, ""},
        {"the token in the query on a hook route", request("POST", "/hooks/claude", host, {}, queryToken), 401, ""},
        {"a hook body without session_id", request("POST", "/hooks/codex", withToken(), R"({"hook_event_name":"Stop"})"),
         200, ""},
        {"a hook body that is no JSON", request("POST", "/hooks/claude", withToken(), "nope"), 200, ""},
        {"a path in other letter case", request("POST", "/Hooks/claude", withToken()), 404, ""},
        {"a trailing slash", request("POST", "/hooks/claude/", withToken()), 404, ""},
        {"an unknown path", request("POST", "/", withToken()), 404, ""},
        {"Cursor before a prompt",
         request("POST", "/hooks/cursor", withToken(), R"({"hook_event_name":"beforeSubmitPrompt","prompt":"hi"})"), 200,
         R"({"continue":true})"},
        {"Cursor after a response",
         request("POST", "/hooks/cursor", withToken(), R"({"hook_event_name":"afterAgentResponse","text":"x"})"), 200,
         "{}"},
        {"a Cursor body that is no JSON", request("POST", "/hooks/cursor", withToken(), "{"), 200, "{}"},
        {"Cursor without the token", request("POST", "/hooks/cursor", host, R"({"hook_event_name":"stop"})"), 401, ""},
        {"GET on a tool route", request("GET", "/mcp/codex", withToken(), initialize), 405, ""},
        {"an origin on a tool route", request("POST", "/mcp/claude", originAndToken, initialize), 403, ""},
        {"a tool route without a token", request("POST", "/mcp/claude", host, initialize), 401, ""},
        {"the token in the query on a tool route", request("POST", "/mcp/codex", host, initialize, queryToken), 200,
         std::nullopt},
    };
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    // The handler compares against the token in the model, so it is set here directly, without a
    // server or a keyring.
    agentsState(model).hookToken = kToken;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The handler answers asynchronously; finish waits for the answer and returns it.
        const HTTPResponse answer =
            test::finish(agents::handleLocalRequest(ModelPointer(&model), row.request, CancelToken()));
        EXPECT_EQ(answer.status, row.status);
        // Refusals with an empty body carry the JSON type too.
        EXPECT_EQ(answer.contentType, "application/json");
        if (row.body) {
            EXPECT_EQ(answer.body, *row.body);
        }
    }
    // Only the authorised call of the tools is remembered.
    EXPECT_TRUE(heard(model, "codex"));
    // The calls to /mcp/claude were turned away, one for its origin and one for the missing token,
    // so they leave no trace. The route's claude is listed as claudeCode.
    EXPECT_FALSE(heard(model, "claudeCode"));
}

TEST(HookRoutes, NothingIsLetInWhileTheTokenIsEmptyOrTheModelIsGone) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    // Both sides are empty here, in the header and in the query. A plain comparison would find
    // them equal and let everybody in.
    agentsState(model).hookToken.clear();
    const QHash<QString, QString> query{{QStringLiteral("token"), QString()}};
    for (const char* path : {"/hooks/claude", "/hooks/cursor", "/mcp/codex"}) {
        SCOPED_TRACE(path);
        const HTTPResponse answer = test::finish(agents::handleLocalRequest(
            ModelPointer(&model), request("POST", path, withToken(QString()), "{}", query), CancelToken()));
        EXPECT_EQ(answer.status, 401);
    }
    // A default pointer stands for a model that is gone. The token lives in the model, so there is
    // nothing to compare with, and the answer is 503 even though the request carries a token.
    ModelPointer gone;
    const HTTPResponse answer =
        test::finish(agents::handleLocalRequest(gone, request("POST", "/hooks/claude", withToken()), CancelToken()));
    EXPECT_EQ(answer.status, 503);
    EXPECT_EQ(answer.body, QByteArray());
}

TEST(HookRoutes, CursorsEventsActAsTheHookEventsTheyStandFor) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    agentsState(model).hookToken = kToken;
    const auto post = [&](const char* body) {
        return test::finish(agents::handleLocalRequest(
            ModelPointer(&model), request("POST", "/hooks/cursor", withToken(), body), CancelToken()));
    };
    const auto last = [&](const char* session) {
        const TextMap<QString>& kept = agentsState(model).lastAgentMessage;
        const auto it = kept.find(QString::fromLatin1(session));
        return it == kept.end() ? QStringLiteral("<none>") : it->second;
    };
    // Events Cursor has no counterpart for, and events of no conversation,
    // are not heard at all.
    post(R"({"hook_event_name":"beforeShellExecution","conversation_id":"c1"})");
    post(R"({"hook_event_name":"afterAgentResponse","text":"lost"})");
    // The first event names a conversation but is of a kind that is not used; the second is of a
    // used kind but belongs to no conversation or session. Neither puts Cursor on the list.
    EXPECT_TRUE(coreState(model).prefs().agentsHeardFrom.empty());

    struct Row {
        const char* what;
        const char* body;
        const char* session;
        const char* lastMessage;
    };
    // The rows build on each other and must stay in this order: "Done." is kept by the first and
    // has to outlast both stops. The first also has a session_id, yet the message is kept under
    // c1, so the conversation wins and the session is used when there is none.
    const Row rows[] = {
        {"a response is the conversation's last message",
         R"({"hook_event_name":"afterAgentResponse","conversation_id":"c1","session_id":"s1","text":"Done."})", "c1",
         "Done."},
        {"a stop ends the turn with that message",
         R"({"hook_event_name":"stop","conversation_id":"c1","status":"completed"})", "c1", "Done."},
        {"an aborted stop is an interruption", R"({"hook_event_name":"stop","conversation_id":"c1","status":"aborted"})",
         "c1", "Done."},
        {"without a conversation the session is the key",
         R"({"hook_event_name":"afterAgentResponse","session_id":"s2","text":"Half way."})", "s2", "Half way."},
        {"a prompt begins a turn", R"({"hook_event_name":"beforeSubmitPrompt","session_id":"s2","prompt":"go on"})",
         "s2", "Half way."},
        {"the session's end forgets its message", R"({"hook_event_name":"sessionEnd","session_id":"s2"})", "s2",
         "<none>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(post(row.body).status, 200);
        EXPECT_EQ(last(row.session), QString::fromLatin1(row.lastMessage));
    }
    // Six events were heard, but the agent is listed once.
    EXPECT_EQ(coreState(model).prefs().agentsHeardFrom, TextList{QStringLiteral("cursor")});
    // The end of s2 drops its message without putting s2 among the closed sessions.
    EXPECT_FALSE(agentsState(model).sessionsClosed.contains(QStringLiteral("s2")));
}

TEST(HookToken, IsARandomUuidAndMatchesOnlyItself) {
    const QString a = agents::newHookToken();
    const QString b = agents::newHookToken();
    EXPECT_NE(a, b);
    EXPECT_EQ(a, a.toUpper());
    // Read back as a UUID, the token must be of the random kind, which is not built from the time
    // or the machine.
    EXPECT_EQ(QUuid::fromString(a).version(), QUuid::Random);
    struct Row {
        QString expected;
        QString given;
        bool matches;
    };
    // The token is compared as text, so the lower-case form does not match although it is the same
    // UUID. Cutting the last of its 36 characters or adding one fails as well, and two empty
    // strings do not match each other.
    const Row rows[] = {
        {a, a, true},
        {a, a.toLower(), false},
        {a, a.left(35), false},
        {a, a + u'0', false},
        {a, QString(), false},
        {QString(), QString(), false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(agents::hookTokenMatches(row.expected, row.given), row.matches)
            << row.expected.toStdString() << " / " << row.given.toStdString();
}

TEST(HookServerStart, AnotherUsersListenerIsNamedAndOursIsTriedAgainEachMinute) {
    // Brings a clock that moves when the test advances it, so the minute below passes at once.
    test::ModelWorld world;
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    auto holder = std::make_unique<QTcpServer>(); // an earlier copy of ours, on its way out
    // Port 0 lets the system pick a free port, which the holder then occupies while the model
    // tries to listen on it.
    ASSERT_TRUE(holder->listen(QHostAddress::LocalHost, 0));
    const quint16 port = holder->serverPort();
    coreState(model).mutatePrefs([&](Preferences& p) { p.hookPort = port; });
    agents::keepHookServer(model);
    EXPECT_FALSE(agentsState(model).hookServer);
    EXPECT_TRUE(agentsState(model).hookStatus().endsWith(u"Brenvix tries again every minute."))
        << agentsState(model).hookStatus().toStdString();

    world.clock.advance(59);
    EXPECT_FALSE(agentsState(model).hookServer);
    // The port is let go after 59 seconds and the retry comes at 60, so the last second of the
    // minute is what brings the server up.
    holder.reset();
    world.clock.advance(1);
    ASSERT_TRUE(agentsState(model).hookServer);
    EXPECT_EQ(agentsState(model).hookServer->port(), port);
    EXPECT_EQ(agentsState(model).hookStatus(), u"Ready");

    // A change of the port moves the server there.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 next = probe.serverPort();
    // Closed before the port goes into the preferences, as the model's server could not listen
    // there otherwise.
    probe.close();
    // Changing the preference is enough: keepHookServer is not called a second time, so it must go
    // on watching the port after its first call.
    coreState(model).mutatePrefs([&](Preferences& p) { p.hookPort = next; });
    ASSERT_TRUE(agentsState(model).hookServer);
    EXPECT_EQ(agentsState(model).hookServer->port(), next);
    QTcpSocket old;
    // The old port must be let go as well, or agents set up earlier would still find a server
    // there.
    old.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_FALSE(old.waitForConnected(2000));
}

TEST(HookServerStart, SaysWhenTheTokenIsForThisRunOnly) {
    // A keyring that cannot be read keeps the stored token out of reach; one
    // that refuses the new token (a dismissed prompt) would leave hooks set
    // up now with a token the next run does not know.
    const struct {
        const char* what;
        bool unavailable;
        bool writesFail;
    } rows[] = {{"locked keyring", true, false}, {"new token refused", false, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Declared before the model, which holds a pointer to it through env: locals are destroyed
        // in reverse order, so the store outlives the model.
        test::FakeSecretStore secrets;
        secrets.setUnavailable(row.unavailable);
        secrets.setWritesFail(row.writesFail);
        test::ModelWorld world;
        AppModelEnv env = world.env();
        env.secrets = &secrets;
        OwnedModel modelOwned(env);
        AppModel& model = *modelOwned;
        // Port 0 again, so the test does not depend on a fixed port being free.
        coreState(model).mutatePrefs([&](Preferences& p) { p.hookPort = 0; });
        agents::keepHookServer(model);
        ASSERT_TRUE(agentsState(model).hookServer);
        // Runs what is still queued, so that the outcome with the secret store has arrived before
        // it is looked at.
        QCoreApplication::processEvents();
        // Both rows end alike, though for different reasons: in one the store cannot be read, in
        // the other it refuses the write. The server runs with a token either way, and the status
        // tells the user that it will not last.
        EXPECT_TRUE(agents::hookTokenIsForThisRunOnly(model));
        EXPECT_TRUE(secrets.items().empty()) << "no token is stored";
        EXPECT_FALSE(agentsState(model).hookToken.isEmpty()) << "the hooks are served with this run's token";
        EXPECT_TRUE(agentsState(model).hookStatus().contains(u"after unlocking"))
            << agentsState(model).hookStatus().toStdString();
    }
}

} // namespace
} // namespace brx::hookroutes
