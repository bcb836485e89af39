// Signing in to GitHub with a device code against a fake GitHub on a fake
// clock: when polls go, how GitHub's answers move the polling, the bounds on
// the values GitHub sends, and the forms themselves.

#include "foundation/HttpClient.h"
#include "trackers/GitHubSignIn.h"

#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeHttpServer.h"

#include <QCoreApplication>
#include <deque>
#include <gtest/gtest.h>

namespace brx::sign_in_test {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

// Both paths sit under the web base that SignIn hands to the client, so the three must change
// together.
const QString kTokenPath = QStringLiteral("/github-web/login/oauth/access_token");
const QString kCodePath = QStringLiteral("/github-web/login/device/code");

// The order of the members matters, since they are built from top to bottom: the web address comes
// from the server, and the sign-in takes the http client, the clock and that address.
struct SignIn {
    FakeHttpServer server;
    HttpClient http;
    test::FakeClock clock;
    QUrl web = server.url(QStringLiteral("/github-web"));
    GitHubSignIn signIn{http, clock, web, QStringLiteral("Iv1.client")};
    // Answers to polls, used up from the front, one for each poll.
    std::deque<QByteArray> answers;

    // The handler captures this object's address, so a SignIn must stay where it was built. A poll
    // beyond the queued answers gets a 500, not a repeat of the last answer.
    SignIn() {
        server.on("POST", kTokenPath, [this](const FakeHttpServer::Request&) {
            if (answers.empty())
                return Reply::json(500, "{}");
            QByteArray next = answers.front();
            answers.pop_front();
            return Reply::json(200, next);
        });
    }
    int polls() const { return server.count(kTokenPath); }
    // The parameters are interval then lifetime, the reverse of the order in DeviceCode, where the
    // lifetime comes first.
    GitHubSignIn::DeviceCode code(qint64 interval, qint64 expiresIn) const {
        return {QStringLiteral("dev-1"), QStringLiteral("ABCD-1234"), QUrl(QStringLiteral("https://github.com/login/device")),
                expiresIn, interval};
    }
};

// Runs a task to its end in the background; `result` holds its value then.
template <class T> struct Running {
    // Declared before the task because the task starts in the constructor and may finish there, as
    // with an expired code. Declared after it, this member would be initialised over a value
    // already written.
    std::optional<T> result;
    QCoro::Task<> task;
    explicit Running(QCoro::Task<T>&& t) : task(run(std::move(t), result)) {}
    // Takes the task by value so that the coroutine frame owns it while it waits. The output is a
    // reference into the Running object, which must therefore not move while the task runs.
    static QCoro::Task<> run(QCoro::Task<T> t, std::optional<T>& out) { out = co_await std::move(t); }
};

// Once the polling sleeps again, moves the clock and lets the network answer
// whatever was sent on the way.
void advance(SignIn& s, double seconds, int pollsThen) {
    // Time moved before the sleep is registered would not count towards it, so wait for the sleep
    // first. A failed assertion here only leaves this helper; the calling test goes on.
    ASSERT_TRUE(test::spinUntil([&] { return s.clock.pendingWaits() > 0; }));
    s.clock.advance(seconds);
    // When the expected count is already reached this returns at once. The extra round of events
    // afterwards gives an unwanted poll a chance to show up in the caller's next check.
    ASSERT_TRUE(test::spinUntil([&] { return s.polls() == pollsThen; })) << s.polls();
    QCoreApplication::processEvents();
}

// Null when the error is of another kind, such as an HttpError.
const APIError* apiError(const RequestError& e) { return std::get_if<APIError>(&e); }

TEST(GitHubSignIn, FirstPollGoesOneIntervalInAndEachSlowDownAddsFive) {
    SignIn s;
    // The last answer holds both a token and an error, and the token wins.
    s.answers = {R"({"error":"slow_down"})", R"({"error":"slow_down","interval":"soon"})",
                 R"({"error":"authorization_pending"})", R"({"access_token":"ghu_new","error":"ignored"})"};
    Running<std::expected<QString, RequestError>> wait(s.signIn.waitForToken(s.code(5, 900)));
    // Lets anything already due run, so a poll sent at once, without the first pause, would be
    // seen.
    QCoreApplication::processEvents();
    EXPECT_EQ(s.polls(), 0);
    // Pauses of 5, then 10, then 15 (the second slow-down names no number),
    // then 15 again while pending.
    for (const auto& [pause, polls] : std::vector<std::pair<double, int>>{{5, 1}, {10, 2}, {15, 3}, {15, 4}}) {
        SCOPED_TRACE(polls);
        // Each pause is split to pin its exact length. For the second one, 9.5 seconds must leave
        // the count at 1, and the remaining half second must bring it to 2.
        advance(s, pause - 0.5, polls - 1);
        EXPECT_EQ(s.polls(), polls - 1);
        advance(s, 0.5, polls);
    }
    ASSERT_TRUE(test::spinUntil([&] { return wait.result.has_value(); }));
    ASSERT_TRUE(*wait.result);
    EXPECT_EQ(**wait.result, QStringLiteral("ghu_new"));
    const FakeHttpServer::Request& poll = s.server.requests().back();
    // The form's keys are in sorted order, and the colons of the grant type are sent as %3A.
    EXPECT_EQ(poll.body, "client_id=Iv1.client&device_code=dev-1&grant_type=urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Adevice_code");
    EXPECT_EQ(poll.header("accept"), "application/json");
    EXPECT_EQ(poll.header("content-type"), "application/x-www-form-urlencoded");
}

TEST(GitHubSignIn, ExpiredCodesAndLateSlowDownsTimeOutWithoutAnotherRequest) {
    // A lifetime of zero or less ends the wait before it sleeps or sends anything.
    for (const qint64 expiresIn : {0, -5}) {
        SignIn s;
        Running<std::expected<QString, RequestError>> wait(s.signIn.waitForToken(s.code(5, expiresIn)));
        ASSERT_TRUE(test::spinUntil([&] { return wait.result.has_value(); }));
        ASSERT_FALSE(*wait.result);
        ASSERT_TRUE(apiError(wait.result->error()));
        EXPECT_EQ(apiError(wait.result->error())->kind, APIError::Kind::timedOut);
        EXPECT_EQ(s.clock.pendingWaits(), 0);
        EXPECT_TRUE(s.server.requests().empty());
    }
    // The second answer comes at the deadline: the polling ends there.
    SignIn s;
    // With an interval of 5 and a lifetime of 10, polls go at 5 and at 10 seconds. The second
    // answer asks for another try after a pause, which would fall past the deadline, so the result
    // is a timeout.
    s.answers = {R"({"error":"authorization_pending"})", R"({"error":"slow_down","interval":1})"};
    Running<std::expected<QString, RequestError>> wait(s.signIn.waitForToken(s.code(5, 10)));
    advance(s, 5, 1);
    advance(s, 5, 2);
    ASSERT_TRUE(test::spinUntil([&] { return wait.result.has_value(); }));
    ASSERT_FALSE(*wait.result);
    EXPECT_EQ(apiError(wait.result->error())->kind, APIError::Kind::timedOut);
    // Ten more minutes would wake any sleep left behind; the count must stay at 2.
    s.clock.advance(600);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.polls(), 2);
}

TEST(GitHubSignIn, CancellingEndsTheSleepAndSendsNothing) {
    SignIn s;
    CancelToken cancel;
    Running<std::expected<QString, RequestError>> wait(s.signIn.waitForToken(s.code(30, 900), cancel));
    // Ten seconds into a pause of 30, so the cancel arrives while the polling sleeps.
    advance(s, 10, 0);
    cancel.cancel();
    // The clock is not moved after the cancel, so only the cancel can end the wait.
    ASSERT_TRUE(test::spinUntil([&] { return wait.result.has_value(); }));
    ASSERT_FALSE(*wait.result);
    // Cancelling is reported as an HttpError, not as the APIError a timeout gives.
    const HttpError* error = std::get_if<HttpError>(&wait.result->error());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, HttpError::Kind::cancelled);
    // Goes past the 30 second mark, where the first poll would have been sent.
    s.clock.advance(60);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.polls(), 0);
}

TEST(GitHubSignIn, PollAnswersAreReadAsTheirCodeSays) {
    using Kind = APIError::Kind;
    // Each row sets exactly one of token, again and failure, and the loop tests them in that
    // order. The text is compared only where it is not empty.
    struct Case {
        QByteArray body;
        std::optional<QString> token;
        std::optional<qint64> again; // the next pause, from a current one of 7
        std::optional<Kind> failure;
        QString text;
    };
    // The current pause is 7. Pending keeps it; a slow-down without a number adds five, giving 12;
    // a number given is used instead, with its fraction cut (10.9 gives 10) and held between 1 and
    // 60. An empty token counts as none, so beside a pending error it means poll again, and alone
    // it is a bad answer. For other errors the description is shown if there is one, else the
    // error code.
    const std::vector<Case> cases = {
        {R"({"access_token":"ghu_a","error":"slow_down"})", QStringLiteral("ghu_a"), {}, {}, {}},
        {R"({"error":"authorization_pending"})", {}, 7, {}, {}},
        {R"({"error":"slow_down","interval":10})", {}, 10, {}, {}},
        {R"({"error":"slow_down","interval":10.9})", {}, 10, {}, {}},
        {R"({"error":"slow_down"})", {}, 12, {}, {}},
        {R"({"error":"slow_down","interval":1000000000})", {}, 60, {}, {}},
        {R"({"error":"slow_down","interval":0})", {}, 1, {}, {}},
        {R"({"error":"expired_token"})", {}, {}, Kind::timedOut, {}},
        {R"({"error":"access_denied"})", {}, {}, Kind::signInDeclined, {}},
        {R"({"error":"unsupported_grant_type","error_description":"Use the device grant."})", {}, {}, Kind::badResponse,
         QStringLiteral("GitHub: Use the device grant.")},
        {R"({"error":"incorrect_client_credentials"})", {}, {}, Kind::badResponse,
         QStringLiteral("GitHub: incorrect_client_credentials")},
        {R"({})", {}, {}, Kind::badResponse, QStringLiteral("GitHub: no token")},
        {R"([])", {}, {}, Kind::badResponse, QStringLiteral("GitHub: no token")},
        {R"({"access_token":12})", {}, {}, Kind::badResponse, QStringLiteral("GitHub: no token")},
        {R"({"access_token":""})", {}, {}, Kind::badResponse, QStringLiteral("GitHub: no token")},
        {R"({"access_token":"","error":"authorization_pending"})", {}, 7, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        const GitHubSignIn::PollOutcome outcome = GitHubSignIn::readPollAnswer(c.body, 7);
        if (c.token) {
            ASSERT_TRUE(std::holds_alternative<QString>(outcome));
            EXPECT_EQ(std::get<QString>(outcome), *c.token);
        } else if (c.again) {
            ASSERT_TRUE(std::holds_alternative<GitHubSignIn::PollAgain>(outcome));
            EXPECT_EQ(std::get<GitHubSignIn::PollAgain>(outcome).interval, *c.again);
        } else {
            ASSERT_TRUE(std::holds_alternative<RequestError>(outcome));
            const APIError* e = apiError(std::get<RequestError>(outcome));
            ASSERT_TRUE(e);
            EXPECT_EQ(e->kind, *c.failure);
            if (!c.text.isEmpty()) {
                EXPECT_EQ(e->text, c.text);
            }
        }
    }
}

TEST(GitHubSignIn, CodeAnswersAreBoundedAndTheirPageMustBeHttpsOnGitHub) {
    // The base uses http and a port, while the accepted page uses https and no port. The page has
    // to match the host only and must itself be https.
    const QUrl web(QStringLiteral("http://127.0.0.1:4567/github-web"));
    // The numbers go in as raw JSON text, so a quoted "5" becomes a string, and an empty text
    // leaves the member out. The trailing "x" member keeps the JSON valid, since each optional
    // member ends in a comma.
    const auto answer = [](const QString& page, const QString& expires, const QString& interval) {
        return QStringLiteral(R"({"device_code":"d","user_code":"WXYZ-0000","verification_uri":"%1",%2%3"x":1})")
            .arg(page, expires.isEmpty() ? QString() : QStringLiteral("\"expires_in\":%1,").arg(expires),
                 interval.isEmpty() ? QString() : QStringLiteral("\"interval\":%1,").arg(interval))
            .toUtf8();
    };
    const QString good = QStringLiteral("https://127.0.0.1/login/device");
    struct Case {
        QByteArray body;
        bool reads;
        qint64 expiresIn, interval;
    };
    // The lifetime is capped at 1800 and the interval held between 1 and 60. A lifetime of 0 stays
    // 0, and such a code times out without a poll. A missing or quoted interval, or a lifetime of
    // 1e30, makes the whole answer unreadable. This is stricter than a poll answer, where an
    // unusable interval just adds five.
    const std::vector<Case> cases = {
        {answer(good, "899", "5"), true, 899, 5},
        {answer(good, "1000000000", "1000000000"), true, 1800, 60},
        {answer(good, "0", "0"), true, 0, 1},
        {answer(QStringLiteral("http://127.0.0.1/login/device"), "899", "5"), false, 0, 0},
        {answer(QStringLiteral("https://github.evil.example/login/device"), "899", "5"), false, 0, 0},
        {answer(QStringLiteral("javascript:alert(1)"), "899", "5"), false, 0, 0},
        {answer(good, "899", ""), false, 0, 0},
        {answer(good, "899", "\"5\""), false, 0, 0},
        {answer(good, "1e30", "5"), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        const auto code = GitHubSignIn::readDeviceCode(c.body, web);
        ASSERT_EQ(code.has_value(), c.reads);
        if (!c.reads) {
            EXPECT_EQ(code.error().kind, APIError::Kind::badResponse);
            EXPECT_TRUE(code.error().text.startsWith(QStringLiteral("GitHub: ")));
            continue;
        }
        EXPECT_EQ(code->userCode, QStringLiteral("WXYZ-0000"));
        EXPECT_EQ(code->verificationURI, QUrl(good));
        EXPECT_EQ(code->expiresIn, c.expiresIn);
        EXPECT_EQ(code->interval, c.interval);
    }
    // A long unreadable answer is cut to 160 characters, trimmed, then "…".
    const QByteArray longAnswer = QByteArray(159, 'a') + "  " + QByteArray(339, 'b');
    const auto cut = GitHubSignIn::readDeviceCode(longAnswer, web);
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.error().text, QStringLiteral("GitHub: ") + QString(159, QLatin1Char('a')) + QChar(0x2026));
}

TEST(GitHubSignIn, AsksForACodeWithItsClientIdAndCountsInstallations) {
    SignIn s;
    // The page is built on the fake server's own host, because a page on another host would be
    // refused.
    const QString page = QStringLiteral("https://%1/login/device").arg(s.web.host());
    s.server.on("POST", kCodePath,
                Reply::json(200, QStringLiteral(R"({"device_code":"dev-9","user_code":"QQQQ-1111",)"
                                                R"("verification_uri":"%1","expires_in":900,"interval":5})")
                                     .arg(page)
                                     .toUtf8()));
    const auto code = test::finish(s.signIn.requestDeviceCode());
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, (GitHubSignIn::DeviceCode{QStringLiteral("dev-9"), QStringLiteral("QQQQ-1111"), QUrl(page), 900, 5}));
    EXPECT_EQ(s.server.requests().back().body, "client_id=Iv1.client");
    EXPECT_EQ(s.server.requests().back().header("accept"), "application/json");

    const QUrl api = s.server.url(QStringLiteral("/github"));
    // A missing total reads as 0 and not as a failure.
    for (const auto& [body, count] : std::vector<std::pair<QByteArray, qint64>>{
             {R"({"total_count":3,"installations":[]})", 3}, {R"({"installations":[]})", 0}}) {
        s.server.on("GET", QStringLiteral("/github/user/installations"), Reply::json(200, body));
        const auto counted = test::finish(GitHubSignIn::installationCount(s.http, api, QStringLiteral("ghu_t")));
        ASSERT_TRUE(counted);
        EXPECT_EQ(*counted, count);
    }
    // These look at the latest request, so they must come before the refused one below is sent.
    EXPECT_EQ(s.server.requests().back().header("authorization"), "Bearer ghu_t");
    EXPECT_EQ(s.server.requests().back().header("x-github-api-version"), "2022-11-28");
    s.server.on("GET", QStringLiteral("/github/user/installations"), Reply::json(401, R"({"message":"Bad credentials"})"));
    // A refusal comes back as an error with its status, so it cannot be mistaken for a count of 0.
    const auto refused = test::finish(GitHubSignIn::installationCount(s.http, api, QStringLiteral("ghu_t")));
    ASSERT_FALSE(refused);
    EXPECT_TRUE(isHttpError(refused.error(), QStringLiteral("GitHub"), 401));

    EXPECT_EQ(GitHubSignIn::installURL(QUrl(QStringLiteral("https://github.com")), QStringLiteral("brenvixai")),
              QUrl(QStringLiteral("https://github.com/apps/brenvixai/installations/new")));
}

TEST(GitHubSignIn, FormValuesKeepOnlyUnreservedCharactersAndSortByKey) {
    // "z" is given first but comes out after "a". A space becomes %20 and a plus sign %2B, so the
    // two stay distinct, and "é" is written as its two UTF-8 bytes, C3 and A9.
    EXPECT_EQ(GitHubSignIn::formBody({{QStringLiteral("z"), QStringLiteral("a b&c=d+é~-._")},
                                      {QStringLiteral("a"), QStringLiteral("1")}}),
              "a=1&z=a%20b%26c%3Dd%2B%C3%A9~-._");
}

} // namespace
} // namespace brx::sign_in_test
