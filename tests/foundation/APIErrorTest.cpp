/*
 * Checks what becomes of a failed request: the sentence the user reads, the codes that reach the
 * log, and whether a write may be treated as never sent. APIError::http keeps the service, status
 * and body, and description() chooses the sentence from them; errorOfAnswer builds such an error
 * from a raw answer after masking the credential. answerNeverCame and errorMeansNotSent also take
 * transport failures, which have no status. The names given to setConnectorRecipeNames affect
 * later sentences, so the test that sets them clears them again.
 */
#include "foundation/APIError.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

// Service, status and body decide together. A Google 403 has four outcomes by its body: the API
// turned off, a Gmail permission missing, the quoted message, or the bare status. GitHub gets a
// token sentence for 401 but the key sentence for 403, and Linear's 400 counts as a rate limit
// because of its text, whatever the case of the letters.
TEST(APIErrorTest, SentenceByServiceStatusAndBody) {
    // 158 letters, two spaces and four more letters make 164 characters. The cut falls at the
    // spaces, and the expected text has none before the "…", so trailing blanks must go before the
    // mark is added.
    const QString longBody = QString(158, u'x') + QStringLiteral("  yyyy");
    // Brenvix's own "message" is shown as it stands for 429 and 503 but ignored for 502, while a
    // 429 without one falls back to the general "returned" form with the raw body.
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
    // Service and status are printed with a failure because many rows share one of the two; rows
    // that share both, such as Google 403, are told apart by the sentences in the message.
    for (const Case& c : cases)
        EXPECT_EQ(APIError::http(c.service, c.status, c.body).description(), c.sentence)
            << c.service << " " << c.status;

    // Errors made by of() come from a kind and a service alone, with no status or body to choose
    // by.
    EXPECT_EQ(APIError::of(APIError::Kind::signInDeclined, "Slack").description(),
              "Slack sign-in didn't finish. Try again when you're ready.");
    EXPECT_EQ(APIError::of(APIError::Kind::notConnected, "Google").description(), "Connect Google in Settings.");
}

// The purpose is read only when service and status both fit: the same body gives "extra" for
// Brenvix with 429, and nothing for Brenvix with 503 or for another service with 429.
TEST(APIErrorTest, DailyLimitAndAnswersThatNeverCame) {
    const QString limited = R"({"error":"daily_limit","purpose":"extra"})";
    EXPECT_EQ(APIError::http("Brenvix", 429, limited).dailyLimitPurpose(), "extra");
    EXPECT_EQ(APIError::http("Brenvix", 503, limited).dailyLimitPurpose(), std::nullopt);
    EXPECT_EQ(APIError::http("OpenAI", 429, limited).dailyLimitPurpose(), std::nullopt);

    // Only a request that went and got no answer at all: an error answer is
    // an answer.
    EXPECT_TRUE(answerNeverCame(HttpError{HttpError::Kind::timedOut, {}}));
    EXPECT_TRUE(answerNeverCame(HttpError{HttpError::Kind::connectionLost, {}}));
    // A 502 is a reply, however unhelpful, so an answer did come.
    EXPECT_FALSE(answerNeverCame(APIError::http("Brenvix", 502, "")));
    // No connection was made, so no request went out that could be waiting for an answer; the
    // table below counts this kind as surely not sent.
    EXPECT_FALSE(answerNeverCame(HttpError{HttpError::Kind::cannotConnect, {}}));
}

// The one rule of every write that may have gone: only a failure that says
// nothing was done lets the write's record go; every other leaves its
// outcome unknown, to be looked for before it is tried again.
TEST(ErrorMeansNotSent, OnlyARequestThatSurelyNeverWent) {
    // RequestError carries either an APIError or an HttpError, so one table can cover refusals by
    // the service and failures of the transport.
    struct Row {
        const char* name;
        RequestError error;
        bool notSent;
    };
    const auto http = [](int status, const char* body) {
        return RequestError(APIError::http(QStringLiteral("Gmail"), status, QString::fromUtf8(body)));
    };
    const auto transport = [](HttpError::Kind kind) { return RequestError(HttpError{kind, QString()}); };
    const auto refusal = [](APIError::Kind kind) { return RequestError(APIError::of(kind, QStringLiteral("x"))); };
    // A 4xx is a refusal, so nothing was done, except 408, which leaves the outcome open as 5xx
    // and 302 do. A 200 can still carry an error in its body: channel_not_found is a refusal,
    // while fatal_error and internal_error may come after the work was done. In transport, only
    // cannotConnect and outOfTime come before sending. A wrong true here would drop the record of
    // a write that may have gone through.
    const Row rows[] = {
        {"404", http(404, ""), true},
        {"400", http(400, ""), true},
        {"408", http(408, ""), false},
        {"409", http(409, ""), true},
        {"429", http(429, ""), true},
        {"499", http(499, ""), true},
        {"500", http(500, ""), false},
        {"501", http(501, ""), false},
        {"502", http(502, ""), false},
        {"503", http(503, ""), false},
        {"504", http(504, ""), false},
        {"302", http(302, ""), false},
        {"200 fatal_error", http(200, "fatal_error"), false},
        {"200 internal_error", http(200, "internal_error"), false},
        {"200 channel_not_found", http(200, "channel_not_found"), true},
        {"a 2xx that can't be read", refusal(APIError::Kind::badResponse), false},
        {"no key", refusal(APIError::Kind::missingKey), true},
        {"not connected", refusal(APIError::Kind::notConnected), true},
        {"sign-in declined", refusal(APIError::Kind::signInDeclined), true},
        {"cannot connect", transport(HttpError::Kind::cannotConnect), true},
        {"out of time before it went", transport(HttpError::Kind::outOfTime), true},
        {"timed out", transport(HttpError::Kind::timedOut), false},
        {"connection lost", transport(HttpError::Kind::connectionLost), false},
        {"cancelled", transport(HttpError::Kind::cancelled), false},
        {"unreadable answer", transport(HttpError::Kind::badServerResponse), false},
        {"a redirect refused", transport(HttpError::Kind::refused), false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(errorMeansNotSent(row.error), row.notSent) << row.name;
}

TEST(APIErrorTest, AnAnswerOtherThan2xxIsAnErrorWithoutTheCredential) {
    // A 2xx gives no error, so the optional is empty.
    HttpResponse ok{200, {}, "{}"};
    EXPECT_FALSE(errorOfAnswer(QStringLiteral("OpenAI"), ok, QStringLiteral("sk-1")));
    // The credential stands twice in the body, so the test fails if only the first occurrence is
    // masked.
    HttpResponse echoed{401, {}, R"({"error":"bad key sk-1, sk-1"})"};
    const std::optional<APIError> error = errorOfAnswer(QStringLiteral("OpenAI"), echoed, QStringLiteral("sk-1"));
    ASSERT_TRUE(error);
    // Masking touches the body only; the status passes through unchanged.
    EXPECT_EQ(error->status, 401);
    EXPECT_EQ(error->body, QStringLiteral(R"({"error":"bad key …, …"})"));
    // Without a credential the body stays as it came.
    EXPECT_EQ(errorOfAnswer(QStringLiteral("OpenAI"), echoed)->body, QString::fromUtf8(echoed.body));
}

TEST(APIErrorTest, AGoogleRefusalsCodesGoToTheLogButNeverItsMessageOrTheCredential) {
    // Created before the first call, since the log line is written while errorOfAnswer runs.
    test::LogCapture log;
    // In a raw string the \n stays two characters, which JSON then decodes to a line break inside
    // the message. The real line break after the comma is only white space between JSON members.
    const QByteArray body = R"({"error":{"code":400,"message":"Bad token ya29-SECRET in Salary plans\nsecond line",
        "errors":[{"reason":"badRequest","message":"Salary plans"}],"status":"INVALID_ARGUMENT"}})";
    const std::optional<APIError> error =
        errorOfAnswer(QStringLiteral("Google"), HttpResponse{400, {}, body}, QStringLiteral("ya29-SECRET"));
    ASSERT_TRUE(error);
    // Two rules meet here: the credential is replaced by "…", and the message ends at its first
    // line, so "second line" is gone.
    EXPECT_EQ(error->description(), QStringLiteral("Google refused a request: Bad token … in Salary plans"));
    // The status word comes first and then the reason, though the body has them the other way
    // round. The size is that of the body as it came, not of the masked text, whose length
    // differs.
    EXPECT_EQ(log.all(), QStringLiteral("Google answered 400 with INVALID_ARGUMENT, badRequest (%1 bytes)")
                             .arg(body.size()));

    // The sign-in's error code is a word; prose in its place is no code.
    log.take();
    // The returned errors are dropped because only the log matters here. The capture was emptied
    // just before, so the comparison below sees these two answers alone.
    errorOfAnswer(QStringLiteral("Google sign-in"), HttpResponse{400, {}, R"({"error":"invalid_request"})"});
    // "Salary plans" is two words and could be the user's own text, so the log says there was no
    // code and gives only the size, 24 bytes.
    errorOfAnswer(QStringLiteral("Google"), HttpResponse{503, {}, R"({"error":"Salary plans"})"});
    EXPECT_EQ(log.all(), QStringLiteral("Google sign-in answered 400 with invalid_request (27 bytes)\n"
                                        "Google answered 503 with no error code (24 bytes)"));
}

TEST(APIErrorTest, ConnectorRecipesHaveTheirRenewalSentence) {
    // Must come before the errors below: without the name, "Things" is treated as any other
    // service, as the last check shows.
    setConnectorRecipeNames({QStringLiteral("Things")});
    const QString renew = QStringLiteral("Things sign-in needs renewing. Reconnect in Settings → Accounts.");
    // The registered name is "Things", yet the service "Things MCP" matches too, and the sentence
    // uses the short name.
    EXPECT_EQ(APIError::http("Things MCP", 401, "").description(), renew);
    EXPECT_EQ(APIError::http("Things", 400, R"({"error":"invalid_grant"})").description(), renew);
    // Other refusals of the connector take the general sentences.
    EXPECT_EQ(APIError::http("Things", 400, "bad").description(), QStringLiteral("Things returned 400: bad"));
    // Only a 401 or an invalid_grant asks for renewal; a 403 keeps the key sentence even for a
    // registered connector.
    EXPECT_EQ(APIError::http("Things", 403, "").description(),
              QStringLiteral("Things didn't accept the key. Check it in Settings → Advanced."));
    // Clears the names for the tests that follow. The checks above are EXPECTs, which do not end
    // the test, so a failed one still lets this line run.
    setConnectorRecipeNames({});
    EXPECT_EQ(APIError::http("Things", 401, "").description(),
              QStringLiteral("Things didn't accept the key. Check it in Settings → Advanced."));
}

} // namespace
} // namespace brx
