#include "foundation/APIError.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(APIErrorTest, SentenceByServiceStatusAndBody) {
    const QString longBody = QString(158, u'x') + QStringLiteral("  yyyy");
    struct Case {
        const char* service;
        int status;
        QString body;
        QString sentence;
    } cases[] = {
        {"Google", 401, "{}", "Google sign-in needs renewing. Reconnect in Settings → Accounts."},
        {"Google sign-in", 400, R"({"error":"invalid_grant"})",
         "Google sign-in needs renewing. Reconnect in Settings → Accounts."},
        // Google's bodies are JSON for developers: the user reads the service,
        // that it refused, and its message when that is one plain line.
        {"Google sign-in", 400, "bad", "Google sign-in refused a request (status 400)."},
        {"Google", 400, R"({"error":{"code":400,"message":"Invalid id value\nat messages.get","status":"INVALID_ARGUMENT"}})",
         "Google refused a request: Invalid id value"},
        {"Google", 404, R"({"error":{"message":"  \n"}})", "Google refused a request (status 404)."},
        {"Google", 409, R"({"error":{"message":"{\"raw\":1}"}})", "Google refused a request (status 409)."},
        {"Google", 412, "<html><body>Precondition</body></html>", "Google refused a request (status 412)."},
        {"Google", 400, R"({"error":{"message":")" + longBody + R"("}})",
         "Google refused a request: " + QString(158, u'x') + QStringLiteral("…")},
        {"Google", 403, "{}", "Google refused a request (status 403)."},
        {"Google", 403, "SERVICE_DISABLED for calendar",
         "The Google Calendar API is turned off in your Google Cloud project."},
        {"Google", 403, "insufficientPermissions gmail",
         "Brenvix can't read your Gmail. That permission wasn't ticked when you connected Google. Reconnect in "
         "Settings → Accounts and tick it."},
        {"Google", 403, R"({"error":{"message":"Nope"}})", "Google refused a request: Nope"},
        {"Google", 502, "", "Google is having trouble. Brenvix will try again shortly."},
        {"Google", 429, "", "Google is busy right now. Brenvix will try again shortly."},
        {"Slack", 200, R"({"ok":false,"error":"token_revoked"})", "Lost connection to Slack."},
        {"Slack", 500, "oops", "Slack returned 500: oops"},
        {"Brenvix", 401, "{}", "Sign in to Brenvix again: reconnect Google in Settings → Accounts."},
        {"Brenvix", 429, R"({"error":"daily_limit"})", "Brenvix returned 429: {\"error\":\"daily_limit\"}"},
        {"Brenvix", 429, R"({"message":"Daily limit reached"})", "Daily limit reached"},
        {"Brenvix", 503, R"({"message":"Down for upkeep"})", "Down for upkeep"},
        {"Brenvix", 502, R"({"message":"ignored"})", "Brenvix's server is having trouble. It will try again shortly."},
        {"Linear", 400, "Rate LIMIT hit", "Linear asked Brenvix to slow down. It will try again shortly."},
        {"GitHub", 401, "", "GitHub didn't accept Brenvix's token. It may have expired."},
        {"GitHub", 403, "", "GitHub didn't accept the key. Check it in Settings → Advanced."},
        {"Cursor", 403, "x", "Cursor didn't accept the key. Check it in Settings → Advanced."},
        {"Decisions API", 401, "", "Decisions API didn't accept the key. Check it in Settings → Advanced."},
        {"PostHog", 404, longBody, "PostHog returned 404: " + QString(158, u'x') + QStringLiteral("…")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(APIError::http(c.service, c.status, c.body).description(), c.sentence)
            << c.service << " " << c.status;

    EXPECT_EQ(APIError::of(APIError::Kind::signInDeclined, "Slack").description(),
              "Slack sign-in didn't finish. Try again when you're ready.");
    EXPECT_EQ(APIError::of(APIError::Kind::notConnected, "Google").description(), "Connect Google in Settings.");
}

TEST(APIErrorTest, DailyLimitAndTransientFailures) {
    const QString limited = R"({"error":"daily_limit","purpose":"extra"})";
    EXPECT_EQ(APIError::http("Brenvix", 429, limited).dailyLimitPurpose(), "extra");
    EXPECT_EQ(APIError::http("Brenvix", 503, limited).dailyLimitPurpose(), std::nullopt);
    EXPECT_EQ(APIError::http("OpenAI", 429, limited).dailyLimitPurpose(), std::nullopt);

    EXPECT_TRUE(isTransientError(APIError::http("Gmail", 500, "")));
    EXPECT_FALSE(isTransientError(APIError::http("Gmail", 499, "")));
    EXPECT_TRUE(isTransientError(HttpError{HttpError::Kind::timedOut, {}}));
    EXPECT_TRUE(isTransientError(HttpError{HttpError::Kind::connectionLost, {}}));
    EXPECT_TRUE(isTransientError(HttpError{HttpError::Kind::badServerResponse, {}}));
    // Nothing left the machine: sending again is safe.
    EXPECT_FALSE(isTransientError(HttpError{HttpError::Kind::cannotConnect, {}}));
    EXPECT_FALSE(isTransientError(HttpError{HttpError::Kind::refused, {}}));
    // Only a request that went and got no answer at all: an error answer is
    // an answer.
    EXPECT_TRUE(answerNeverCame(HttpError{HttpError::Kind::timedOut, {}}));
    EXPECT_TRUE(answerNeverCame(HttpError{HttpError::Kind::connectionLost, {}}));
    EXPECT_FALSE(answerNeverCame(APIError::http("Brenvix", 502, "")));
    EXPECT_FALSE(answerNeverCame(HttpError{HttpError::Kind::cannotConnect, {}}));
    // A write's outcome is unknown after no answer or a gateway's; the
    // server's own answer, 500 among them, says it was not done.
    for (const int status : {502, 503, 504})
        EXPECT_TRUE(writeOutcomeUnknown(APIError::http("Linear", status, ""))) << status;
    for (const int status : {400, 409, 429, 500, 501, 505})
        EXPECT_FALSE(writeOutcomeUnknown(APIError::http("Linear", status, ""))) << status;
    EXPECT_TRUE(writeOutcomeUnknown(HttpError{HttpError::Kind::timedOut, {}}));
    EXPECT_TRUE(writeOutcomeUnknown(HttpError{HttpError::Kind::connectionLost, {}}));
    EXPECT_FALSE(writeOutcomeUnknown(HttpError{HttpError::Kind::cannotConnect, {}}));
    EXPECT_FALSE(writeOutcomeUnknown(APIError::of(APIError::Kind::badResponse, "Linear")));
}

TEST(APIErrorTest, AnAnswerOtherThan2xxIsAnErrorWithoutTheCredential) {
    HttpResponse ok{200, {}, "{}"};
    EXPECT_FALSE(errorOfAnswer(QStringLiteral("OpenAI"), ok, QStringLiteral("sk-1")));
    HttpResponse echoed{401, {}, R"({"error":"bad key sk-1, sk-1"})"};
    const std::optional<APIError> error = errorOfAnswer(QStringLiteral("OpenAI"), echoed, QStringLiteral("sk-1"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->status, 401);
    EXPECT_EQ(error->body, QStringLiteral(R"({"error":"bad key …, …"})"));
    // Without a credential the body stays as it came.
    EXPECT_EQ(errorOfAnswer(QStringLiteral("OpenAI"), echoed)->body, QString::fromUtf8(echoed.body));
}

TEST(APIErrorTest, AGoogleRefusalsCodesGoToTheLogButNeverItsMessageOrTheCredential) {
    test::LogCapture log;
    const QByteArray body = R"({"error":{"code":400,"message":"Bad token ya29-SECRET in Salary plans\nsecond line",
        "errors":[{"reason":"badRequest","message":"Salary plans"}],"status":"INVALID_ARGUMENT"}})";
    const std::optional<APIError> error =
        errorOfAnswer(QStringLiteral("Google"), HttpResponse{400, {}, body}, QStringLiteral("ya29-SECRET"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->description(), QStringLiteral("Google refused a request: Bad token … in Salary plans"));
    EXPECT_EQ(log.all(), QStringLiteral("Google answered 400 with INVALID_ARGUMENT, badRequest (%1 bytes)")
                             .arg(body.size()));

    // The sign-in's error code is a word; prose in its place is no code.
    log.take();
    errorOfAnswer(QStringLiteral("Google sign-in"), HttpResponse{400, {}, R"({"error":"invalid_request"})"});
    errorOfAnswer(QStringLiteral("Google"), HttpResponse{503, {}, R"({"error":"Salary plans"})"});
    EXPECT_EQ(log.all(), QStringLiteral("Google sign-in answered 400 with invalid_request (27 bytes)\n"
                                        "Google answered 503 with no error code (24 bytes)"));
}

TEST(APIErrorTest, ConnectorRecipesHaveTheirRenewalSentence) {
    setConnectorRecipeNames({QStringLiteral("Things")});
    const QString renew = QStringLiteral("Things sign-in needs renewing. Reconnect in Settings → Accounts.");
    EXPECT_EQ(APIError::http("Things MCP", 401, "").description(), renew);
    EXPECT_EQ(APIError::http("Things", 400, R"({"error":"invalid_grant"})").description(), renew);
    // Other refusals of the connector take the general sentences.
    EXPECT_EQ(APIError::http("Things", 400, "bad").description(), QStringLiteral("Things returned 400: bad"));
    EXPECT_EQ(APIError::http("Things", 403, "").description(),
              QStringLiteral("Things didn't accept the key. Check it in Settings → Advanced."));
    setConnectorRecipeNames({});
    EXPECT_EQ(APIError::http("Things", 401, "").description(),
              QStringLiteral("Things didn't accept the key. Check it in Settings → Advanced."));
}

} // namespace
} // namespace brx
