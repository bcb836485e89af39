/*
 * These tests drive the Google request layer end to end: quota pricing, pacing, retries, token
 * renewal and refusal of unknown addresses. The pure rules are checked by direct calls, the rest
 * through a fixture that sends real HTTP requests to a local fake server. Waiting is governed by a
 * fake clock, so a test first lets requests arrive in real time, then moves the clock and counts
 * what the server has received. Budgets, pauses and tokens live in the shared GoogleAuth object,
 * and several tests clear its budgets between phases so that earlier debt cannot shift the
 * expected times.
 */
#include "google/GoogleAPI.h"

#include "foundation/Endpoints.h"
#include "foundation/HttpDate.h"
#include "service/GoogleAuth.h"
#include "model/records/GoogleQuota.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/GooglePaths.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::FakeHttpServer;
using API = GoogleQuota::API;
using Reply = FakeHttpServer::Reply;

// A plain read of this message costs 60 units, the figure on which the waiting times in the tests
// below rest.
const QString kMessagePath = QStringLiteral("/gmail/v1/users/me/messages/m1");
const QString kDrivePath = QStringLiteral("/drive/v3/files");
const QString kCalendarPath = QStringLiteral("/calendar/v3/calendars/primary/events");

// The C locale keeps day and month names English whatever the machine's settings, as HTTP dates
// require. The format has whole seconds only, so any fraction of the timestamp is lost.
QByteArray httpDateOf(Timestamp t) {
    const QDateTime d = QDateTime::fromMSecsSinceEpoch(qint64(t.unixSeconds() * 1000), QTimeZone::utc());
    return QLocale::c().toString(d, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1() + " GMT";
}

// Takes the reply by value, so a reply shared between cases keeps its own headers unchanged.
Reply withHeader(Reply reply, const QByteArray& name, const QByteArray& value) {
    reply.headers.append({name, value});
    return reply;
}

// A request layer over a fake Google on a fake clock; the account's access
// token is good for an hour.
class GoogleAPITest : public ::testing::Test {
  public:
    GoogleAPITest() : http(clock) {
        // Every service address is placed under the fake server, which makes that server the
        // configured Google for both the token endpoint and the APIs.
        GoogleAuth::Services services = GoogleAuth::Services::of(Endpoints::under(server.baseUrl()));
        services.http = &http;
        services.clock = &clock;
        auth = std::make_shared<GoogleAuth>(services);
        auth->clientID = QStringLiteral("client");
        auth->clientSecret = QStringLiteral("secret");
        auth->store(GoogleAuth::Tokens{QStringLiteral("ya29.good"), QStringLiteral("1//r"), clock.now() + 3600,
                                       std::nullopt});
        api.auth = auth;
        // Each path answers 200 to both methods by default; a test that needs another answer
        // registers its own for the same method and path.
        for (const QString& path : {kMessagePath, kDrivePath, kCalendarPath})
            for (const QByteArray method : {"GET", "POST"})
                server.on(method, path, Reply::json(200, "{}"));
    }

    HttpRequest request(const QString& path, const QByteArray& method = "GET") const {
        HttpRequest r;
        r.method = method;
        r.url = server.url(path);
        return r;
    }
    QCoro::Task<GoogleAPI::Result> send(const QString& path, const QByteArray& method = "GET") const {
        return api.data(request(path, method));
    }
    // Lets the event loop carry what is under way; the fake clock stays.
    void settle() { QTest::qWait(30); }
    // Until a failed answer has paused the Gmail API (its retry then waits
    // on the clock).
    bool gmailPaused() {
        return test::spinUntil([&] {
            const auto b = auth->budgets.find(API::gmail);
            return b != auth->budgets.end() && b->second.resumesAt > clock.continuousNow();
        });
    }
    // Waits up to 3 s of real time for the nth request, then demands exactly n, so an extra
    // request that has already arrived fails the check. One that arrives later is not seen, which
    // is why tests settle and count again where nothing more may come.
    bool reaches(const QString& path, int n) {
        return test::spinUntil([&] { return server.count(path) >= n; }, 3000) && server.count(path) == n;
    }

    // The order of these members matters: http is built from clock, and auth holds plain pointers
    // to both. Destruction runs in reverse, so api and auth are released before the objects they
    // point to.
    FakeHttpServer server;
    test::FakeClock clock;
    HttpClient http;
    std::shared_ptr<GoogleAuth> auth;
    GoogleAPI api;
};

TEST(GoogleQuotaTest, WhatEachRequestCosts) {
    // Gmail requests are recognised by comparison with this base address, which the caller passes
    // in.
    const QUrl gmail(QStringLiteral("https://gmail.googleapis.com/gmail/v1/users/me"));
    struct Case {
        const char* url;
        API api;
        double cost;
    };
    // The awkward cases: a missing, empty or unlisted format costs the full 60, and of two formats
    // the first decides. An attachment costs 20 whatever its format says, and paths are
    // case-sensitive, so "Messages" gets the general Gmail cost of 10. Drive is known by its path
    // even on the Gmail host, while another port or an empty URL falls through to the calendar
    // budget at cost 1.
    const std::vector<Case> cases = {
        {"https://gmail.googleapis.com/gmail/v1/users/me/profile", API::gmail, 1},
        {"https://gmail.googleapis.com/gmail/v1/users/me/settings/sendAs", API::gmail, 1},
        {"https://gmail.googleapis.com/gmail/v1/users/me/history?startHistoryId=1", API::gmail, 2},
        {"https://gmail.googleapis.com/gmail/v1/users/me/messages?q=x", API::gmail, 5},
        {"https://gmail.googleapis.com/gmail/v1/users/me/messages/send", API::gmail, 100},
        {"https://gmail.googleapis.com/gmail/v1/users/me/messages/m1", API::gmail, 60},
        {"https://gmail.googleapis.com/gmail/v1/users/me/messages/m1?format=full", API::gmail, 60},
        {"https://gmail.googleapis.com/gmail/v1/users/me/messages/m1?format=raw", API::gmail, 60},
        {"https://gmail.googleapis.com/gmail/v1/users/me/messages/m1?format=", API::gmail, 60},
        {"https://gmail.googleapis.com/gmail/v1/users/me/messages/m1?format=metadata&format=full", API::gmail, 20},
        {"https://gmail.googleapis.com/gmail/v1/users/me/messages/m1/attachments/a1?format=minimal", API::gmail, 20},
        {"https://gmail.googleapis.com/gmail/v1/users/me/threads", API::gmail, 10},
        {"https://gmail.googleapis.com/gmail/v1/users/me/threads/t1", API::gmail, 120},
        {"https://gmail.googleapis.com/gmail/v1/users/me/threads/t1?format=metadata", API::gmail, 40},
        {"https://gmail.googleapis.com/gmail/v1/users/me/labels", API::gmail, 10},
        {"https://gmail.googleapis.com/gmail/v1/users/me", API::gmail, 10},
        {"https://gmail.googleapis.com/gmail/v1/users/me/Messages", API::gmail, 10},
        {"https://www.googleapis.com/drive/v3/files?q=x", API::drive, 1},
        {"https://gmail.googleapis.com/drive/v3/files", API::drive, 1},
        {"https://www.googleapis.com/calendar/v3/calendars/primary/events", API::calendar, 1},
        {"https://gmail.googleapis.com:444/gmail/v1/users/me/messages/m1", API::calendar, 1},
        {"", API::calendar, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const GoogleQuota::Charge charge = GoogleQuota::classify(QUrl(QString::fromLatin1(c.url)), gmail);
        EXPECT_EQ(charge.api, c.api);
        EXPECT_EQ(charge.cost, c.cost);
    }
}

TEST(GoogleQuotaTest, BudgetsRefillAndQueueOnCredit) {
    // The second argument is the time at which the full bucket starts. A reservation returns the
    // time at which the request may go, and it is charged at once even when that time lies ahead.
    GoogleQuota::Budget gmail = GoogleQuota::Budget::standard(API::gmail, 100);
    EXPECT_EQ(GoogleQuota::Budget::standard(API::drive, 0).burst, 60);
    EXPECT_EQ(GoogleQuota::Budget::standard(API::calendar, 0).perMinute, 480);
    // Ten reads of 60 use up the burst of 600 exactly, so all of them may go at time 100.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(gmail.reserve(100, 60), 100) << i;
    // The eleventh read takes the balance to -60. At 80 units a second that debt takes 0.75 s to
    // refill, hence 100.75; the next 20 units make it -80 and a full second.
    EXPECT_DOUBLE_EQ(gmail.reserve(100, 60), 100.75);
    EXPECT_DOUBLE_EQ(gmail.reserve(100, 20), 101);
    // A second later 80 units came back: the debt of 80 is paid.
    EXPECT_DOUBLE_EQ(gmail.reserve(101, 0), 101);
    EXPECT_EQ(gmail.balance, 0);
    // Never more than the burst.
    gmail.reserve(1000, 0);
    // The 899 idle seconds would bring back 71,920 units, but the balance stops at 600.
    EXPECT_EQ(gmail.balance, 600);
}

TEST(GoogleQuotaTest, RetryRulesAndDelays) {
    // A rate limit is retried for any method, and a 403 counts as one only if its body names the
    // limit, in whatever case. A 500 or 503 is retried for a GET alone, since such an answer does
    // not tell whether a write took effect and a repeat could do it twice.
    EXPECT_TRUE(GoogleAPI::shouldRetry("POST", 429, {}));
    EXPECT_TRUE(GoogleAPI::shouldRetry("POST", 403, QStringLiteral(R"({"reason":"rateLimitExceeded"})")));
    EXPECT_TRUE(GoogleAPI::shouldRetry("GET", 403, QStringLiteral("RATELIMITEXCEEDED")));
    EXPECT_FALSE(GoogleAPI::shouldRetry("GET", 403, QStringLiteral("forbidden")));
    EXPECT_TRUE(GoogleAPI::shouldRetry("GET", 500, {}));
    // An empty method counts as a GET.
    EXPECT_TRUE(GoogleAPI::shouldRetry("", 503, {}));
    EXPECT_FALSE(GoogleAPI::shouldRetry("POST", 503, {}));
    EXPECT_FALSE(GoogleAPI::shouldRetry("GET", 502, {}));
    EXPECT_FALSE(GoogleAPI::shouldRetry("GET", 504, {}));
    EXPECT_FALSE(GoogleAPI::shouldRetry("GET", 404, {}));

    // The server's wish is capped at 30 s, and fractions are accepted. A zero is honoured too: at
    // attempt 2 it gives 0, not the 4 s of the fallback.
    EXPECT_EQ(GoogleAPI::retryDelay("120", 0), 30);
    EXPECT_EQ(GoogleAPI::retryDelay("2.5", 0), 2.5);
    EXPECT_EQ(GoogleAPI::retryDelay("0", 2), 0);
    // Anything but a plain, finite, non-negative number falls back to doubling from one second: 1,
    // 2, 4 for attempts 0, 1, 2. A leading space is enough to make the value unreadable, and the
    // date form of the header is not interpreted here either.
    for (const QByteArray& unreadable : {QByteArray(), QByteArray(" 5"), QByteArray("-3"), QByteArray("nan"),
                                         QByteArray("inf"), QByteArray("Wed, 21 Oct 2026 07:28:00 GMT")}) {
        SCOPED_TRACE(unreadable.toStdString());
        EXPECT_EQ(GoogleAPI::retryDelay(unreadable, 0), 1);
        EXPECT_EQ(GoogleAPI::retryDelay(unreadable, 1), 2);
        EXPECT_EQ(GoogleAPI::retryDelay(unreadable, 2), 4);
    }

    EXPECT_EQ(parseHTTPDate("Wed, 21 Oct 2026 07:28:00 GMT"),
              Timestamp::fromUnixSeconds(QDateTime(QDate(2026, 10, 21), QTime(7, 28), QTimeZone::utc())
                                             .toSecsSinceEpoch()));
    // Only GMT is accepted as the zone; another zone gives no value instead of a shifted time.
    EXPECT_FALSE(parseHTTPDate("Wed, 21 Oct 2026 07:28:00 PST"));
    EXPECT_FALSE(parseHTTPDate("yesterday"));
}

TEST_F(GoogleAPITest, TheTokenGoesOnlyToTheConfiguredGoogleAPIs) {
    const GoogleAPI::Result read = test::finish(send(kMessagePath));
    ASSERT_TRUE(read.has_value()) << describe(read.error()).toStdString();
    EXPECT_EQ(read->body, "{}");
    EXPECT_EQ(server.requests().back().header("Authorization"), "Bearer ya29.good");
    ASSERT_TRUE(test::finish(send(kDrivePath)).has_value());
    ASSERT_TRUE(test::finish(send(kCalendarPath)).has_value());

    // The caller's own Authorization is replaced.
    HttpRequest own = request(kMessagePath);
    own.header("Authorization", "Bearer someone-else");
    ASSERT_TRUE(test::finish(api.data(own)).has_value());
    EXPECT_EQ(server.requests().back().header("Authorization"), "Bearer ya29.good");

    // A second server with the very same path shows that the path alone does not earn the token:
    // scheme, host and port have to match as well.
    FakeHttpServer elsewhere;
    elsewhere.on("GET", kMessagePath, Reply::json(200, "{}"));
    // Cleared so that the emptiness checks after the loop speak for the refused requests alone.
    server.clearRequests();
    auth->budgets.clear();
    for (const QUrl& url : {elsewhere.url(kMessagePath), QUrl(QStringLiteral("https://evil.example/gmail/v1")),
                            QUrl(QStringLiteral("file:///etc/passwd")), QUrl()}) {
        SCOPED_TRACE(url.toString().toStdString());
        HttpRequest r;
        r.url = url;
        const GoogleAPI::Result refused = test::finish(api.data(r));
        ASSERT_FALSE(refused.has_value());
        ASSERT_TRUE(std::holds_alternative<HttpError>(refused.error()));
        EXPECT_EQ(std::get<HttpError>(refused.error()).kind, HttpError::Kind::refused);
    }
    EXPECT_TRUE(elsewhere.requests().empty());
    EXPECT_TRUE(server.requests().empty()); // no token asked for either
    // Refusal comes before any charge, so a refused address uses up no quota.
    EXPECT_TRUE(auth->budgets.empty());
}

TEST_F(GoogleAPITest, FullReadsBeyondTheBurstWaitTheirTurn) {
    std::vector<QCoro::Task<GoogleAPI::Result>> reads;
    // Eleven reads ask for 660 units against a burst of 600. QCoro tasks start when they are
    // created, so all eleven are under way before the first is awaited.
    for (int i = 0; i < 11; ++i)
        reads.push_back(send(kMessagePath));
    EXPECT_TRUE(reaches(kMessagePath, 10));
    // Real time for a surplus request to show up; without it the unchanged count would prove
    // little.
    settle();
    EXPECT_EQ(server.count(kMessagePath), 10);
    // A request to another API goes on.
    ASSERT_TRUE(test::finish(send(kDrivePath)).has_value());
    clock.advance(0.5);
    settle();
    EXPECT_EQ(server.count(kMessagePath), 10);
    // This completes the 0.75 s that the missing 60 units need at 80 a second.
    clock.advance(0.25);
    EXPECT_TRUE(reaches(kMessagePath, 11));
    for (auto& r : reads)
        EXPECT_TRUE(test::finish(std::move(r)).has_value());

    // Unpaced: nothing is counted and nothing waits.
    auth->budgets.clear();
    auth->paced = false;
    server.clearRequests();
    std::vector<QCoro::Task<GoogleAPI::Result>> more;
    // Twenty reads would cost 1,200 units, twice the burst, so half of them would be held back if
    // pacing were still on.
    for (int i = 0; i < 20; ++i)
        more.push_back(send(kMessagePath));
    EXPECT_TRUE(reaches(kMessagePath, 20));
    EXPECT_TRUE(auth->budgets.empty());
    for (auto& r : more)
        EXPECT_TRUE(test::finish(std::move(r)).has_value());
}

TEST_F(GoogleAPITest, RateLimitsAreWaitedOutAndHoldTheAPIBack) {
    int answered = 0;
    // Only the first request is turned away; later ones, the retry included, succeed.
    server.on("GET", kMessagePath, [&](const FakeHttpServer::Request&) {
        return ++answered == 1 ? withHeader(Reply::json(429, "{}"), "Retry-After", "120") : Reply::json(200, "{}");
    });
    QCoro::Task<GoogleAPI::Result> first = send(kMessagePath);
    ASSERT_TRUE(reaches(kMessagePath, 1));
    // The request's arrival does not mean its answer has been handled. Without this wait the
    // second read could still go out on the credit left in the bucket.
    ASSERT_TRUE(gmailPaused());
    // Another request to the paused API waits too; one to another API goes.
    QCoro::Task<GoogleAPI::Result> second = send(kMessagePath);
    ASSERT_TRUE(test::finish(send(kCalendarPath)).has_value());
    settle();
    EXPECT_EQ(server.count(kMessagePath), 1);
    // 120 s asked, 30 s waited (then each read's turn in the emptied
    // bucket: 0.75 s apiece).
    clock.advance(29.9);
    settle();
    EXPECT_EQ(server.count(kMessagePath), 1);
    // The clock now stands 31.9 s on, past the 30 + 0.75 + 0.75 = 31.5 s that the later of the two
    // reads needs. The count of 3 is the refused request, its retry and the second read.
    clock.advance(2);
    EXPECT_TRUE(reaches(kMessagePath, 3));
    EXPECT_TRUE(test::finish(std::move(first)).has_value());
    EXPECT_TRUE(test::finish(std::move(second)).has_value());
}

TEST_F(GoogleAPITest, RetriesAndTheirLimits) {
    struct Case {
        const char* what;
        QByteArray method;
        Reply reply;
        // Total requests expected, the first included: 4 means three retries.
        int sends;
        // Whether the final answer leaves the API paused for about a minute, as opposed to the
        // short pause before a retry.
        bool pausedAfter;
    };
    // The date form of Retry-After is unreadable to the delay rule, so this case follows the same
    // 1, 2, 4 s steps as the others.
    const Reply dated = withHeader(Reply::json(429, "{}"), "Retry-After", "Wed, 21 Oct 2026 07:28:00 GMT");
    const std::vector<Case> cases = {
        {"429 with a date", "GET", dated, 4, true},
        {"403 rate limit, mixed case", "POST", Reply::json(403, R"({"reason":"rateLimitExceeded"})"), 4, true},
        {"503 on a GET", "GET", Reply::json(503, "busy"), 4, false},
        {"500 on a GET", "GET", Reply::json(500, "oops"), 4, false},
        {"503 on a POST", "POST", Reply::json(503, "busy"), 1, false},
        {"403 other", "GET", Reply::json(403, R"({"error":{"message":"no"}})"), 1, false},
        {"404", "GET", Reply::json(404, "{}"), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Debt or a pause left by the previous case would upset the exact times below. The clock
        // itself need not be reset, as every wait is relative to the present.
        auth->budgets.clear();
        server.clearRequests();
        server.on(c.method, kMessagePath, c.reply);
        QCoro::Task<GoogleAPI::Result> sending = send(kMessagePath, c.method);
        // Cases with a single send skip this loop and must fail at once, without the clock moving.
        for (int n = 1; n < c.sends; ++n) {
            ASSERT_TRUE(reaches(kMessagePath, n));
            ASSERT_TRUE(gmailPaused());
            // The retry's delay (1, 2, 4 s), then its turn in the bucket: a
            // pause drops what the bucket held and keeps its debt, so each
            // full read retried so far costs 0.75 s more.
            clock.advance(std::ldexp(1.0, n - 1) + 0.75 * n - 0.25);
            settle();
            EXPECT_EQ(server.count(kMessagePath), n);
            // The last quarter second completes the wait, which comes to 1.75, 3.5 and 6.25 s for
            // the three retries. The count just before it shows that no retry goes early.
            clock.advance(0.25);
        }
        const GoogleAPI::Result r = test::finish(std::move(sending));
        EXPECT_EQ(server.count(kMessagePath), c.sends);
        ASSERT_FALSE(r.has_value());
        // When the retries run out, the caller gets the last answer itself, with its status and
        // body intact.
        EXPECT_TRUE(isHttpError(r.error(), QStringLiteral("Google"), c.reply.status));
        EXPECT_EQ(std::get<APIError>(r.error()).body, QString::fromUtf8(c.reply.body));
        const GoogleQuota::Budget& b = auth->budgets.at(API::gmail);
        // Pauses before a retry last at most 4 s here, so the 59 s mark tells them apart from the
        // long pause that follows a rate limit on the last attempt.
        EXPECT_EQ(b.resumesAt > clock.continuousNow() + 59, c.pausedAfter);
    }
}

TEST_F(GoogleAPITest, TheClockOffsetIsLearnedFromEveryAnswer) {
    // The handler reads this variable by reference, so assigning it later changes the date of the
    // next answer. A server 61 s behind means that the local clock is 61 s ahead.
    Timestamp serverNow = clock.now() - 61;
    server.on("GET", kMessagePath,
              [&](const FakeHttpServer::Request&) { return withHeader(Reply::json(404, "{}"), "Date", httpDateOf(serverNow)); });
    EXPECT_FALSE(test::finish(send(kMessagePath)).has_value());
    EXPECT_EQ(auth->macClockAhead, 61);
    // A difference of 30 s is treated as none, and it also clears the offset learned before.
    serverNow = clock.now() - 30;
    test::finish(send(kMessagePath));
    EXPECT_FALSE(auth->macClockAhead);
}

TEST_F(GoogleAPITest, NothingIsSentOnceCancelledOrOutOfTime) {
    // Cancelled while waiting for its turn.
    auth->pause(API::gmail, 10);
    CancelToken cancel;
    QCoro::Task<GoogleAPI::Result> waiting = api.data(request(kMessagePath), {}, cancel);
    settle();
    cancel.cancel();
    // The clock has not moved, so the wait must end through the cancellation itself and not by the
    // pause running out.
    const GoogleAPI::Result cancelled = test::finish(std::move(waiting));
    ASSERT_FALSE(cancelled.has_value());
    EXPECT_EQ(std::get<HttpError>(cancelled.error()).kind, HttpError::Kind::cancelled);
    // Passes the end of the 10 s pause, to show that the cancelled request does not go out
    // afterwards.
    clock.advance(10);
    settle();
    EXPECT_EQ(server.count(kMessagePath), 0);

    // The go-ahead test turns false during a retry pause.
    auth->budgets.clear();
    bool goAhead = true;
    server.on("POST", kMessagePath, Reply::json(429, "{}"));
    QCoro::Task<GoogleAPI::Result> sending = api.data(request(kMessagePath, "POST"), [&] { return goAhead; });
    ASSERT_TRUE(reaches(kMessagePath, 1));
    ASSERT_TRUE(gmailPaused());
    // Must change before the clock moves, because the advance is what wakes the retry that asks
    // for the go-ahead again.
    goAhead = false;
    // Enough for the 1 s delay and the 0.75 s turn in the emptied bucket, so only the go-ahead
    // test can hold the retry back.
    clock.advance(2);
    const GoogleAPI::Result out = test::finish(std::move(sending));
    ASSERT_FALSE(out.has_value());
    EXPECT_EQ(std::get<HttpError>(out.error()).kind, HttpError::Kind::outOfTime);
    EXPECT_EQ(describe(out.error()), QStringLiteral("This computer paused before it began, so nothing went."));
    // The one request is the first attempt, which was answered with 429.
    EXPECT_EQ(server.count(kMessagePath), 1);
}

TEST_F(GoogleAPITest, AnExpiredTokenIsRenewedOnceForManyRequests) {
    // The token still has 30 s to run, yet that is too little: it is renewed before use.
    auth->store(GoogleAuth::Tokens{QStringLiteral("ya29.old"), QStringLiteral("1//r"), clock.now() + 30,
                                   std::nullopt});
    server.on("POST", test::kGoogleTokenPath, Reply::json(200, R"({"access_token":"ya29.new","expires_in":3599})"));
    std::vector<QCoro::Task<GoogleAPI::Result>> reads;
    for (int i = 0; i < 6; ++i)
        reads.push_back(send(kMessagePath));
    for (auto& r : reads)
        EXPECT_TRUE(test::finish(std::move(r)).has_value());
    // Six reads that find the token stale at the same time share one renewal, and each then goes
    // out with the new token.
    EXPECT_EQ(server.count(test::kGoogleTokenPath), 1);
    EXPECT_EQ(server.count(kMessagePath), 6);
    for (const auto& r : server.requests()) {
        if (r.path == kMessagePath) {
            EXPECT_EQ(r.header("Authorization"), "Bearer ya29.new");
        }
    }

    // No tokens: the account's failure, nothing sent.
    auth->setTokens(std::nullopt);
    server.clearRequests();
    const GoogleAPI::Result r = test::finish(send(kMessagePath));
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(describe(r.error()), QStringLiteral("Connect Google in Settings."));
    EXPECT_TRUE(server.requests().empty());
}

// The token is had before a write leaves: when its renewal fails, even by a
// lost answer, the write surely did not go, in the token failure's words.
TEST_F(GoogleAPITest, AWriteWhoseTokenCantBeRenewedIsSurelyNotSent) {
    const struct {
        const char* name;
        // The answer to the renewal request; the write itself should never reach the server.
        Reply token;
        QString said;
    } cases[] = {
        {"a 500", Reply::json(500, R"({"error":"internal_failure"})"),
         QStringLiteral("Google sign-in is having trouble. Brenvix will try again shortly.")},
        {"the answer lost", Reply::close(), QStringLiteral("The network connection was lost.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        // Each case starts again with a token too near its expiry, so the write has to wait for a
        // renewal.
        auth->store(GoogleAuth::Tokens{QStringLiteral("ya29.old"), QStringLiteral("1//r"), clock.now() + 30,
                                       std::nullopt});
        server.on("POST", test::kGoogleTokenPath, c.token);
        const GoogleAPI::Result r = test::finish(send(kMessagePath, "POST"));
        ASSERT_FALSE(r.has_value());
        // A lost connection during the write would leave its outcome open. Here the loss hit the
        // renewal, so the error must still count as not sent, which tells a caller that repeating
        // the write cannot double it.
        EXPECT_TRUE(errorMeansNotSent(r.error())) << describe(r.error()).toStdString();
        EXPECT_EQ(describe(r.error()), c.said);
        // The failed renewal is not repeated within the same send.
        EXPECT_EQ(server.count(test::kGoogleTokenPath), 1);
        EXPECT_EQ(server.count(kMessagePath), 0);
    }
}

} // namespace
} // namespace brx
