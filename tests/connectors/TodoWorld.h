#pragma once

// A to-do service's MCP server on 127.0.0.1 and a model signed in to it as
// the built-in recipe's connector, in Berlin's time zone on a fake clock.

#include "connectors/MCPAuth.h"
#include "connectors/MCPClient.h"
#include "connectors/Recipe.h"
#include "data/DataSharing.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"

#include "tests/support/FakeHttpServer.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedTimeZone.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace brx::test {

// The server: "initialize" opens a session, each tool answers from its
// handler; the due list is `tasks` (with "hasMore" when set), a check-off
// takes its task out of it and a put-back returns nothing.
struct FakeTodoServer {
    using Reply = FakeHttpServer::Reply;
    using Request = FakeHttpServer::Request;

    FakeHttpServer http;
    // Read by the handlers at the moment of each call, so a change made between two calls shows in
    // the next listing.
    QJsonArray tasks;
    // A JSON value rather than a bool, so a test can also send a wrongly typed one; unset leaves
    // the key out of the answer.
    std::optional<QJsonValue> hasMore;
    // Keyed by tool name. A test may replace an entry to script a failure, or erase it to have the
    // tool reported as missing.
    std::map<QString, std::function<Reply(const Request&)>> tools;

    static QString toolOf(const Request& r) {
        return r.json().value(QLatin1StringView("params")).toObject().value(QLatin1StringView("name")).toString();
    }
    static QJsonObject argumentsOf(const Request& r) {
        return r.json().value(QLatin1StringView("params")).toObject().value(QLatin1StringView("arguments")).toObject();
    }
    // The request's id is echoed because JSON-RPC pairs an answer with its question by id.
    static Reply result(const Request& r, const QJsonObject& result) {
        const QJsonObject o{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                            {QStringLiteral("id"), r.json().value(QLatin1StringView("id"))},
                            {QStringLiteral("result"), result}};
        return Reply::json(200, QJsonDocument(o).toJson(QJsonDocument::Compact));
    }
    // A tool's own failure travels inside a successful reply: HTTP status 200 and a JSON-RPC
    // result with isError set. To play a transport failure, a handler has to return a Reply of its
    // own instead.
    static Reply toolText(const Request& r, const QString& text, bool isError,
                          std::optional<QJsonObject> structured = std::nullopt) {
        QJsonObject o{{QStringLiteral("content"),
                       QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("text")},
                                              {QStringLiteral("text"), text}}}},
                      {QStringLiteral("isError"), isError}};
        if (structured)
            o.insert(QStringLiteral("structuredContent"), *structured);
        return result(r, o);
    }

    // The handlers capture `this`, so the object must stay at its address for as long as the
    // server can call them.
    FakeTodoServer() {
        // The text says only "listed"; the tasks themselves are in structuredContent.
        tools[QStringLiteral("find-tasks-by-date")] = [this](const Request& r) {
            QJsonObject structured{{QStringLiteral("tasks"), tasks}};
            if (hasMore)
                structured.insert(QStringLiteral("hasMore"), *hasMore);
            return toolText(r, QStringLiteral("listed"), false, structured);
        };
        // Only the first id is taken out: for ids ["7","8"], task 8 stays in the list.
        tools[QStringLiteral("complete-tasks")] = [this](const Request& r) {
            takeOut(argumentsOf(r).value(QLatin1StringView("ids")).toArray().at(0).toString());
            return toolText(r, QStringLiteral("done"), false);
        };
        // `tasks` is left as it is, so a test that wants the task listed again has to append it
        // itself.
        tools[QStringLiteral("uncomplete-tasks")] = [](const Request& r) {
            return toolText(r, QStringLiteral("back"), false);
        };
        http.on("POST", QStringLiteral("/mcp"), [this](const Request& r) {
            const QString method = r.json().value(QLatin1StringView("method")).toString();
            if (method == u"initialize") {
                Reply reply = result(r, QJsonObject{{QStringLiteral("protocolVersion"), QStringLiteral("2025-11-25")}});
                // MCP over HTTP names the session in this header. The value is fixed, and later
                // requests are not checked for it.
                reply.headers.append(qMakePair(QByteArray("Mcp-Session-Id"), QByteArray("s1")));
                return reply;
            }
            // A notification has no id and expects no result, so it gets 202 with an empty body
            // and must be caught before the tool lookup.
            if (method.startsWith(u"notifications/"))
                return Reply::json(202, "");
            const auto it = tools.find(toolOf(r));
            // Whatever is neither "initialize" nor a notification ends here, whether or not its
            // method is tools/call. An unknown tool gets an error result, not an HTTP error.
            return it == tools.end() ? toolText(r, QStringLiteral("no such tool"), true) : it->second(r);
        });
    }

    void takeOut(const QString& id) {
        for (qsizetype i = 0; i < tasks.size(); ++i)
            if (tasks.at(i).toObject().value(QLatin1StringView("id")).toString() == id) {
                tasks.removeAt(i);
                // Leaving at once keeps the loop from going on with an index that the removal has
                // shifted. An id that is not in the list changes nothing.
                return;
            }
    }
    // Without a due date the key is missing, not null.
    static QJsonObject task(const QString& id, const QString& title, std::optional<QString> due = std::nullopt) {
        QJsonObject o{{QStringLiteral("id"), id}, {QStringLiteral("content"), title}};
        if (due)
            o.insert(QStringLiteral("dueDate"), *due);
        return o;
    }
    // The tools called, in the order the server read them.
    std::vector<QString> calls() const {
        std::vector<QString> names;
        for (const Request& r : http.requests())
            if (r.json().value(QLatin1StringView("method")).toString() == u"tools/call")
                names.push_back(toolOf(r));
        return names;
    }
    // Counts calls as they arrived, including those whose handler answered with an error.
    int count(const QString& tool) const {
        const std::vector<QString> all = calls();
        return int(std::count(all.begin(), all.end(), tool));
    }
};

// A moment on the wall clock in Berlin.
inline Timestamp berlin(int y, int mo, int d, int h, int mi, int s = 0) {
    // The zone is named here, so the result does not hang on the process's time zone. Example:
    // 10:00 on 5 March is 09:00 UTC, as Berlin is an hour ahead in winter.
    const QDateTime at(QDate(y, mo, d), QTime(h, mi, s), QTimeZone("Europe/Berlin"));
    return Timestamp::fromUnixSeconds(double(at.toSecsSinceEpoch()));
}

// The model, its data folder (when given) and the keyring item of the
// connector's sign-in.
struct TodoWorld {
    // Members are built in this order and destroyed in reverse: the zone is set before anything
    // else exists, and the model goes first, while server and store are still there.
    ScopedTimeZone zone{"Europe/Berlin"};
    FakeSecretStore store;
    FakeTodoServer server;
    ModelWorld world;
    ModelHolder model;

    explicit TodoWorld(QString folder = {}) : world(std::move(folder)) {
        store.install();
        // Has to come before start(). The /mcp address saved here is the same one start() hands to
        // MCPAuth.
        store.put(Keychain::connectorItem(QStringLiteral("todoist")),
                  MCPAuth::encode({QStringLiteral("client-1"), std::nullopt, server.http.url(QStringLiteral("/token")).toString(),
                                   server.http.url(QStringLiteral("/mcp")).toString(), QStringLiteral("token-1"),
                                   std::nullopt, std::nullopt}));
        start();
    }
    const connectors::ConnectorRecipe& recipe() const {
        return *connectors::ConnectorRecipe::withId(QStringLiteral("todoist"));
    }
    // A model (again) from the data folder, signed in, at 10:00 on 5 March.
    void start() {
        // The new model takes the place of the old one, so the client and the connected list below
        // have to be set up again each time.
        model = makeModel(world.env());
        coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        data::agreeToDataSharing(*model);
        auto auth = std::make_shared<MCPAuth>(server.http.url(QStringLiteral("/mcp")).toString(),
                                              QStringLiteral("Todoist"),
                                              Keychain::connectorItem(QStringLiteral("todoist")), HttpClient::shared(),
                                              world.clock);
        // The client is in place before the connector is marked connected, so whatever reacts to
        // that list finds one to use.
        sourcesState(*model).connectorClients[QStringLiteral("todoist")] =
            std::make_shared<MCPClient>(auth, HttpClient::shared(), world.clock);
        sourcesState(*model).setConnectedConnectors({QStringLiteral("todoist")});
        setNow(*model, berlin(2025, 3, 5, 10, 0));
    }
    const Loop* card(const QString& item) const {
        return findLoop(*model, QStringLiteral("todoist:") + item);
    }
};

} // namespace brx::test
