#include "connectors/MCPDiscovery.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeHttpServer.h"

#include <gtest/gtest.h>

namespace brx::mcpdiscovery_test {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

namespace {

struct AllowLoopback {
    AllowLoopback() { allowLoopbackSignInForTesting(true); }
    ~AllowLoopback() { allowLoopbackSignInForTesting(false); }
};

} // namespace

TEST(MCPDiscovery, WellKnownAddresses) {
    EXPECT_EQ(wellKnownURLs(QUrl("https://mcp.example:8443/v1/mcp?x=1"), "oauth-protected-resource"),
              (QList<QUrl>{QUrl("https://mcp.example:8443/.well-known/oauth-protected-resource/v1/mcp"),
                           QUrl("https://mcp.example:8443/.well-known/oauth-protected-resource")}));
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
    server.on("GET", "/.well-known/oauth-protected-resource",
              Reply::json(200, R"({"authorization_servers":[")" + base + R"(/tenant"],
                                   "scopes_supported":["read",3,"offline_access"],"resource":"urn:notes"})"));
    server.on("GET", "/.well-known/openid-configuration/tenant",
              Reply::json(200, R"({"authorization_endpoint":")" + base + R"(/authorize","token_endpoint":")" + base +
                                   R"(/token","registration_endpoint":"::bad","scopes_supported":["offline_access","x"]})"));
    const auto found = test::finish(discover(http, server.url("/mcp")));
    ASSERT_TRUE(found) << describe(found.error()).toStdString();
    EXPECT_EQ(found->resource, QStringLiteral("urn:notes"));
    EXPECT_EQ(found->authorizationEndpoint, QString::fromUtf8(base + "/authorize"));
    EXPECT_EQ(found->tokenEndpoint, QString::fromUtf8(base + "/token"));
    EXPECT_FALSE(found->registrationEndpoint);
    EXPECT_EQ(found->scopes, (QStringList{"read", "offline_access"}));
    QStringList asked;
    for (const auto& r : server.requests())
        asked.append(r.path);
    EXPECT_EQ(asked, (QStringList{"/.well-known/oauth-protected-resource/mcp", "/.well-known/oauth-protected-resource",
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
    for (const QByteArray& token : {QByteArray("http://auth.example/token"), QByteArray("file:///etc/passwd")}) {
        SCOPED_TRACE(token.toStdString());
        server.on("GET", "/.well-known/oauth-authorization-server",
                  Reply::json(200, R"({"authorization_endpoint":")" + base + R"(/a","token_endpoint":")" + token +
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

} // namespace brx::mcpdiscovery_test
