#pragma once

// A fake MCP server on FakeHttpServer: each JSON-RPC method answers from its
// handler; "initialize" hands out a session, notifications are accepted.
// Every post is recorded by the HTTP server. And the clients tests point at
// such a server.

#include "connectors/GranolaNotes.h"
#include "connectors/MCPAuth.h"
#include "connectors/MCPClient.h"
#include "connectors/MCPDiscovery.h"
#include "foundation/Clock.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "tests/support/FakeHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace brx::test {

// The JSON-RPC answer to `r` carrying `result`.
inline QByteArray rpcAnswer(const FakeHttpServer::Request& r, const QJsonValue& result) {
    QJsonObject o{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                  {QStringLiteral("id"), r.json().value(QLatin1StringView("id"))},
                  {QStringLiteral("result"), result}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

struct FakeMCPServer {
    using Reply = FakeHttpServer::Reply;
    using Request = FakeHttpServer::Request;

    FakeHttpServer http;
    std::map<QString, std::function<Reply(const Request&)>> methods;
    int sessions = 0;

    FakeMCPServer() {
        methods[QStringLiteral("initialize")] = [this](const Request& r) {
            Reply reply = Reply::json(200, rpcAnswer(r, QJsonObject{{"protocolVersion", "2025-11-25"}}));
            reply.headers.append(qMakePair(QByteArray("Mcp-Session-Id"), QByteArray("s" + QByteArray::number(++sessions))));
            return reply;
        };
        methods[QStringLiteral("notifications/initialized")] = [](const Request&) { return Reply::json(202, ""); };
        // A message without a method: the client's answer to a request of
        // the server's.
        methods[QString()] = [](const Request&) { return Reply::json(202, ""); };
        http.on("POST", QStringLiteral("/mcp"), [this](const Request& r) { return answer(r); });
    }
    Reply answer(const Request& r) {
        const QString method = r.json().value(QLatin1StringView("method")).toString();
        const auto it = methods.find(method);
        return it == methods.end() ? Reply::json(400, "{}") : it->second(r);
    }
    std::vector<Request> posts(const QString& method) const {
        std::vector<Request> found;
        for (const Request& r : http.requests())
            if (r.path == u"/mcp" && r.json().value(QLatin1StringView("method")).toString() == method)
                found.push_back(r);
        return found;
    }
    // The client's answers to the server's own requests.
    std::vector<Request> answers() const {
        std::vector<Request> found;
        for (Request& r : posts(QString()))
            if (r.method == "POST")
                found.push_back(std::move(r));
        return found;
    }
    // "tools/list" answers with these tools on one page.
    void offerTools(const QJsonArray& tools) {
        methods[QStringLiteral("tools/list")] = [tools](const Request& r) {
            return Reply::json(200, rpcAnswer(r, QJsonObject{{"tools", tools}}));
        };
    }
};

// The meeting-notes connector over an MCP client of the server at `mcp`
// (a fake's "/mcp", or an address where nothing listens), its sign-in kept
// under Granola's keyring item, as the program makes it.
inline std::shared_ptr<GranolaNotes> granolaNotesAt(const QString& mcp, HttpClient& http, Clock& clock) {
    return std::make_shared<GranolaNotes>(std::make_shared<MCPClient>(
        std::make_shared<MCPAuth>(mcp, QStringLiteral("Granola"), QString(Keychain::granolaTokens), http, clock), http,
        clock));
}

// While it lives, sign-ins may come back to a loopback address on the fake.
struct LoopbackSignInAllowed {
    LoopbackSignInAllowed() { allowLoopbackSignInForTesting(true); }
    ~LoopbackSignInAllowed() { allowLoopbackSignInForTesting(false); }
    LoopbackSignInAllowed(const LoopbackSignInAllowed&) = delete;
    LoopbackSignInAllowed& operator=(const LoopbackSignInAllowed&) = delete;
};

// How the fake authorization server behaves.
struct SignInSetup {
    bool registration = true;
    // Whether the metadata lists the S256 code challenge.
    bool s256 = true;
    std::optional<QByteArray> clientSecret;
    QStringList scopes;
    // The token endpoint's answer.
    FakeHttpServer::Reply tokens = FakeHttpServer::Reply::json(200, R"({"access_token":"access-1","refresh_token":"refresh-1","expires_in":3600})");
};

// The MCP server with its authorization server on the same fake: a post
// without a token is refused with a challenge naming the protected-resource
// document, which names the authorization server; its metadata gives
// /authorize?team=7, /token and (unless left out) /register, and the S256
// code challenge.
struct FakeMCPWithSignIn : FakeMCPServer {
    explicit FakeMCPWithSignIn(const SignInSetup& setup = {}) { serve(setup); }
    void serve(const SignInSetup& setup) {
        const QString base = http.baseUrl().toString();
        QJsonObject resource{{"resource", base + QStringLiteral("/mcp")},
                             {"authorization_servers", QJsonArray{base}}};
        if (!setup.scopes.isEmpty())
            resource.insert(QStringLiteral("scopes_supported"), QJsonArray::fromStringList(setup.scopes));
        http.on("GET", QStringLiteral("/.well-known/oauth-protected-resource/mcp"),
                Reply::json(200, QJsonDocument(resource).toJson(QJsonDocument::Compact)));
        http.on("POST", QStringLiteral("/mcp"), [this, base](const Request& r) {
            if (!r.header("Authorization").isEmpty())
                return answer(r);
            Reply refused = Reply::json(401, R"({"error":"invalid_token"})");
            refused.headers.append({"WWW-Authenticate", "Bearer resource_metadata=\"" + base.toUtf8() +
                                                            "/.well-known/oauth-protected-resource/mcp\""});
            return refused;
        });
        QJsonObject metadata{{"issuer", base},
                             {"authorization_endpoint", base + QStringLiteral("/authorize?team=7")},
                             {"token_endpoint", base + QStringLiteral("/token")},
                             {"code_challenge_methods_supported",
                              setup.s256 ? QJsonArray{"plain", "S256"} : QJsonArray{"plain"}}};
        if (setup.registration)
            metadata.insert(QStringLiteral("registration_endpoint"), base + QStringLiteral("/register"));
        http.on("GET", QStringLiteral("/.well-known/oauth-authorization-server"),
                Reply::json(200, QJsonDocument(metadata).toJson(QJsonDocument::Compact)));
        QJsonObject client{{"client_id", "client-1"}};
        if (setup.clientSecret)
            client.insert(QStringLiteral("client_secret"), QString::fromUtf8(*setup.clientSecret));
        http.on("POST", QStringLiteral("/register"), Reply::json(201, QJsonDocument(client).toJson(QJsonDocument::Compact)));
        http.on("POST", QStringLiteral("/token"), setup.tokens);
    }
    std::vector<Request> requestsTo(const QString& path) const {
        std::vector<Request> found;
        for (const Request& r : http.requests())
            if (r.path == path)
                found.push_back(r);
        return found;
    }
};

} // namespace brx::test
