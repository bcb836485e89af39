#include "google/GmailClient.h"

#include "foundation/Endpoints.h"
#include "foundation/HttpClient.h"
#include "google/GoogleAuth.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/GooglePaths.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::FakeHttpServer;

using test::kGmailSendPath;
using test::kGmailListPath;
using test::kGmailProfilePath;

class GmailClientTest : public ::testing::Test {
protected:
    GmailClientTest() : http(clock), gmail(http, Endpoints::under(server.baseUrl()).gmail) {}

    FakeHttpServer server;
    test::FakeClock clock;
    HttpClient http;
    GmailClient gmail;
    GoogleAuth auth;
};

TEST_F(GmailClientTest, WithoutATokenNothingIsSent) {
    for (const std::optional<QString>& token : {std::optional<QString>(), std::optional<QString>(QString())}) {
        auth.setTokens(token ? std::optional(GoogleAuth::Tokens{*token}) : std::nullopt);
        const auto sent = test::finish(gmail.sendRaw(auth, QStringLiteral("cmF3"), std::nullopt));
        const auto listed = test::finish(gmail.listMessages(auth, QStringLiteral("in:sent"), 1));
        const auto profile = test::finish(gmail.profileEmail(auth));
        for (const RequestError* error : {&sent.error(), &listed.error(), &profile.error()}) {
            const auto* api = std::get_if<APIError>(error);
            ASSERT_TRUE(api);
            EXPECT_EQ(api->kind, APIError::Kind::notConnected);
            EXPECT_EQ(api->text, "Gmail");
        }
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(GmailClientTest, ASendWithoutThreadLeavesTheKeyOutAndAnUnreadableAnswerFails) {
    auth.setTokens(GoogleAuth::Tokens{QStringLiteral("ya29-secret")});
    server.on("POST", kGmailSendPath, FakeHttpServer::Reply::json(200, R"({"id":"s1"})"));
    const auto sent = test::finish(gmail.sendRaw(auth, QStringLiteral("cmF3"), std::nullopt));
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(*sent, (GmailClient::Sent{QStringLiteral("s1"), std::nullopt}));
    EXPECT_EQ(server.requests().back().body, R"({"raw":"cmF3"})");
    EXPECT_EQ(server.requests().back().header("Content-Type"), "application/json");

    // A listed message without its thread is not a message reference.
    server.on("GET", kGmailListPath, FakeHttpServer::Reply::json(200, R"({"messages":[{"id":"m1"}]})"));
    const auto listed = test::finish(gmail.listMessages(auth, QStringLiteral("in:sent"), 1));
    ASSERT_FALSE(listed.has_value());
    const auto* api = std::get_if<APIError>(&listed.error());
    ASSERT_TRUE(api);
    EXPECT_EQ(api->kind, APIError::Kind::badResponse);
}

TEST_F(GmailClientTest, ProfileGivesTheMailboxAddress) {
    auth.setTokens(GoogleAuth::Tokens{QStringLiteral("ya29-secret")});
    struct Case {
        const char* what;
        int status;
        QByteArray body;
        std::optional<QString> address; // none: fails
    };
    for (const Case& c : {
             Case{"address", 200, R"({"emailAddress":"Ann@X.com","messagesTotal":3})", QStringLiteral("Ann@X.com")},
             Case{"no address", 200, R"({"messagesTotal":3})", std::nullopt},
             Case{"empty address", 200, R"({"emailAddress":" "})", std::nullopt},
             Case{"refused", 401, R"({"error":{}})", std::nullopt},
         }) {
        SCOPED_TRACE(c.what);
        server.on("GET", kGmailProfilePath, FakeHttpServer::Reply::json(c.status, c.body));
        const auto profile = test::finish(gmail.profileEmail(auth));
        EXPECT_EQ(server.requests().back().header("Authorization"), "Bearer ya29-secret");
        if (c.address)
            EXPECT_EQ(profile, *c.address);
        else
            EXPECT_FALSE(profile.has_value());
    }
}

} // namespace
} // namespace brx
