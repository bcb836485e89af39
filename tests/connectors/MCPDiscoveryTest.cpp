#include "connectors/MCPDiscovery.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace brx::mcpdiscovery_test {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

namespace {

// Holds the loopback exception open for one scope, so a failed ASSERT that returns early still
// closes it. The destructor sets false and doesn't restore an earlier value: with two of these
// nested, the inner one ends the exception for the outer one too.
struct AllowLoopback {
    AllowLoopback() { allowLoopbackSignInForTesting(true); }
    ~AllowLoopback() { allowLoopbackSignInForTesting(false); }
};

} // namespace

TEST(MCPDiscovery, WellKnownAddresses) {
    // The well-known part goes between host and path, the port is kept and the query dropped. The
    // address with the path comes before the one at the root, which is the order discovery tries
    // them in.
    EXPECT_EQ(wellKnownURLs(QUrl("https://mcp.example:8443/v1/mcp?x=1"), "oauth-protected-resource"),
              (QList<QUrl>{QUrl("https://mcp.example:8443/.well-known/oauth-protected-resource/v1/mcp"),
                           QUrl("https://mcp.example:8443/.well-known/oauth-protected-resource")}));
    // A path of just "/" gives one address, so the root isn't listed twice.
    EXPECT_EQ(wellKnownURLs(QUrl("https://auth.example/"), "openid-configuration"),
              (QList<QUrl>{QUrl("https://auth.example/.well-known/openid-configuration")}));
    EXPECT_TRUE(wellKnownURLs(QUrl("relative/path"), "x").isEmpty());
}

TEST(MCPDiscovery, SignInAddressesAreHttps) {
    struct Case {
        const char* url;
        bool allowed;
        bool allowedInTests;
    };
    const Case cases[] = {
        {"https://auth.example/token", true, true},   {"http://auth.example/token", false, false},
        {"http://127.0.0.1:4000/token", false, true}, {"http://localhost:4000/token", false, false},
        {"file:///etc/passwd", false, false},         {"data:,x", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(isSignInAddress(QUrl(c.url)), c.allowed);
        // Must come after the first check, which needs the exception off. It ends with each round,
        // so the next row starts under the normal rule again.
        AllowLoopback tests;
        EXPECT_EQ(isSignInAddress(QUrl(c.url)), c.allowedInTests);
    }
}

// Resource metadata only at the root, authorization server metadata found
// at the OpenID document after a 404; scopes and resource as published.
TEST(MCPDiscovery, FollowsTheWellKnownDocuments) {
    AllowLoopback tests;
    test::FakeClock clock;
    HttpClient http(clock);
    FakeHttpServer server;
    const QByteArray base = server.baseUrl().toString().toUtf8();
    // Only the root address is answered, so the lookup for /mcp has to move on to it. The 3 among
    // the scopes is not a string and must be dropped without failing the rest.
    server.on("GET", "/.well-known/oauth-protected-resource",
              Reply::json(200, R"({"authorization_servers":[")" + base + R"(/tenant"],
                                   "scopes_supported":["read",3,"offline_access"],"resource":")" + base + R"("})"));
    // The issuer has a path, /tenant, which the well-known address carries at its end. The
    // malformed registration endpoint must come out as absent, not as an error, and the scope "x"
    // must not appear because the resource's own scopes win.
    server.on("GET", "/.well-known/openid-configuration/tenant",
              Reply::json(200, R"({"issuer":")" + base + R"(/tenant","code_challenge_methods_supported":["S256"],
                                   "authorization_endpoint":")" + base + R"(/authorize","token_endpoint":")" + base +
                                   R"(/token","registration_endpoint":"::bad","scopes_supported":["offline_access","x"]})"));
    const auto found = test::finish(discover(http, server.url("/mcp")));
    ASSERT_TRUE(found) << describe(found.error()).toStdString();
    // A resource that covers the whole host stands as published.
    EXPECT_EQ(found->resource, QString::fromUtf8(base));
    EXPECT_EQ(found->authorizationEndpoint, QString::fromUtf8(base + "/authorize"));
    EXPECT_EQ(found->tokenEndpoint, QString::fromUtf8(base + "/token"));
    EXPECT_FALSE(found->registrationEndpoint);
    EXPECT_EQ(found->scopes, (QStringList{"read", "offline_access"}));
    // The whole list is compared, so an extra request fails the test as well: the search has to
    // stop at the first document found and not go on to the OpenID address at the root.
    QStringList asked;
    for (const auto& r : server.requests())
        asked.append(r.path);
    // The server was asked first, without a token: it named no metadata.
    EXPECT_EQ(asked, (QStringList{"/mcp", "/.well-known/oauth-protected-resource/mcp",
                                  "/.well-known/oauth-protected-resource",
                                  "/.well-known/oauth-authorization-server/tenant",
                                  "/.well-known/oauth-authorization-server",
                                  "/.well-known/openid-configuration/tenant"}));
}

// A discovered endpoint that is not https is refused, and nothing is sent to it.
TEST(MCPDiscovery, RefusesEndpointsThatAreNotHttps) {
    AllowLoopback tests;
    test::FakeClock clock;
    HttpClient http(clock);
    FakeHttpServer server;
    const QByteArray base = server.baseUrl().toString().toUtf8();
    server.on("GET", "/.well-known/oauth-protected-resource",
              Reply::json(200, R"({"authorization_servers":[")" + base + R"("]})"));
    // The loopback exception is on here, yet neither address is let through: one is http to
    // another host, the other is not a web address at all. Each round registers its own metadata
    // for the same path before discovering again.
    for (const QByteArray& token : {QByteArray("http://auth.example/token"), QByteArray("file:///etc/passwd")}) {
        SCOPED_TRACE(token.toStdString());
        server.on("GET", "/.well-known/oauth-authorization-server",
                  Reply::json(200, R"({"issuer":")" + base + R"(","code_challenge_methods_supported":["S256"],
                                       "authorization_endpoint":")" + base + R"(/a","token_endpoint":")" + token +
                                       R"("})"));
        const auto found = test::finish(discover(http, server.url("/mcp")));
        ASSERT_FALSE(found);
        EXPECT_TRUE(describe(found.error()).contains(u"not https"));
    }
    // No authorization server named: no fallback to the MCP server itself.
    server.on("GET", "/.well-known/oauth-protected-resource", Reply::json(200, R"({"authorization_servers":[]})"));
    const auto none = test::finish(discover(http, server.url("/mcp")));
    ASSERT_FALSE(none);
    EXPECT_EQ(describe(none.error()), QStringLiteral("Unexpected response: no authorization server for 127.0.0.1"));
    // A server address that is not https is refused before any request.
    server.clearRequests();
    EXPECT_FALSE(test::finish(discover(http, QUrl("http://mcp.example/mcp"))));
    EXPECT_TRUE(server.requests().empty());
}

// The server's own challenge names where its resource metadata is; that
// metadata must describe this server, and the authorization server's must
// be the server asked for and take the S256 code challenge. What fails
// says why, for the connector's row.
TEST(MCPDiscovery, TakesOnlyMetadataForThisServer) {
    AllowLoopback tests;
    test::FakeClock clock;
    HttpClient http(clock);
    FakeHttpServer server;
    const QString base = server.baseUrl().toString();
    const QString port = QString::number(server.baseUrl().port());
    struct Case {
        const char* what;
        QByteArray challenge; // empty: the server asks for no token
        QString resource;
        QJsonValue issuer;
        QJsonValue methods;
        std::optional<QString> error; // none: found
        // Compared only with the start of the request log; an empty list therefore checks nothing.
        QStringList firstAsked;
    };
    // S256 comes second on purpose: it has to be among the methods, not first.
    const QJsonValue s256 = QJsonArray{"plain", "S256"};
    const QByteArray named = "Bearer error=\"invalid_token\", resource_metadata=\"" + base.toUtf8() + "/meta/notes\"";
    // For a server at /mcp, a published resource of base + "/mcp" or base + "/" is accepted, while
    // "/mcp2", port 1 or another host is refused. The second row's issuer ends in a slash that the
    // requested address lacks, and still counts as the same server.
    const Case cases[] = {
        {"the challenge's metadata first", named, base + "/mcp", base, s256, std::nullopt, {"/mcp", "/meta/notes"}},
        {"a challenge without an address: the well-known one", "Bearer realm=\"x\"", base + "/mcp", base + "/", s256,
         std::nullopt, {"/mcp", "/.well-known/oauth-protected-resource/mcp"}},
        {"a resource that covers the host", named, base + "/", base, s256, std::nullopt, {"/mcp", "/meta/notes"}},
        {"a resource on another host", named, "https://other.example/mcp", base, s256,
         "Unexpected response: the sign-in details of 127.0.0.1 are for another server (https://other.example/mcp)",
         {"/mcp", "/meta/notes"}},
        {"a resource at another path", named, base + "/mcp2", base, s256,
         "Unexpected response: the sign-in details of 127.0.0.1 are for another server (" + base + "/mcp2)", {}},
        {"a resource on another port", named, "http://127.0.0.1:1/mcp", base, s256,
         "Unexpected response: the sign-in details of 127.0.0.1 are for another server (http://127.0.0.1:1/mcp)", {}},
        {"no S256", named, base + "/mcp", base, QJsonArray{"plain"},
         "Unexpected response: the sign-in server 127.0.0.1 doesn't take the S256 code challenge Brenvix signs in "
         "with",
         {}},
        {"no code challenge methods", named, base + "/mcp", base, QJsonValue(),
         "Unexpected response: the sign-in server 127.0.0.1 doesn't take the S256 code challenge Brenvix signs in "
         "with",
         {}},
        {"another issuer", named, base + "/mcp", "https://auth.example", s256,
         "Unexpected response: the sign-in server " + base + " describes another server (https://auth.example)", {}},
        {"no issuer", named, base + "/mcp", QJsonValue(), s256,
         "Unexpected response: the sign-in server " + base + " describes another server (no issuer)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.clearRequests();
        // Registered anew each round so the 401 carries this row's challenge; `c` is captured by
        // reference, and the run finishes within the round.
        server.on("POST", "/mcp", [&](const FakeHttpServer::Request&) {
            Reply refused = Reply::json(401, "{}");
            refused.headers.append({"WWW-Authenticate", c.challenge});
            return refused;
        });
        const QByteArray resource = QJsonDocument(QJsonObject{{"resource", c.resource},
                                                              {"authorization_servers", QJsonArray{base}}})
                                        .toJson(QJsonDocument::Compact);
        // Both addresses serve the same document, so the request log, not the result, tells which
        // one was used.
        for (const char* path : {"/meta/notes", "/.well-known/oauth-protected-resource/mcp"})
            server.on("GET", path, Reply::json(200, resource));
        QJsonObject metadata{{"authorization_endpoint", base + "/authorize"}, {"token_endpoint", base + "/token"}};
        // QJsonValue() is null, not undefined, so the "no issuer" row sends the key with a null
        // value. The methods below behave the same way.
        if (!c.issuer.isUndefined())
            metadata.insert("issuer", c.issuer);
        if (!c.methods.isUndefined())
            metadata.insert("code_challenge_methods_supported", c.methods);
        // The authorization server is `base`, which has no path, so this root address is the first
        // one tried for it.
        server.on("GET", "/.well-known/oauth-authorization-server",
                  Reply::json(200, QJsonDocument(metadata).toJson(QJsonDocument::Compact)));

        const auto found = test::finish(discover(http, server.url("/mcp")));
        if (c.error) {
            ASSERT_FALSE(found);
            EXPECT_EQ(describe(found.error()), *c.error);
        } else {
            ASSERT_TRUE(found) << describe(found.error()).toStdString();
            // The resource is returned as published, including the trailing slash of base + "/".
            EXPECT_EQ(found->resource, c.resource);
            EXPECT_EQ(found->tokenEndpoint, base + "/token");
        }
        QStringList asked;
        for (const auto& r : server.requests())
            asked.append(r.path);
        EXPECT_EQ(asked.mid(0, c.firstAsked.size()), c.firstAsked);
        // The unsigned request carries no credential.
        ASSERT_FALSE(server.requests().empty());
        EXPECT_EQ(server.requests().front().method, "POST");
        EXPECT_TRUE(server.requests().front().header("Authorization").isEmpty());
    }
}

} // namespace brx::mcpdiscovery_test
