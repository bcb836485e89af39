// The session and account calls against the fake service: its canned
// answers of sessions, renewals and the account.

#include "model/records/BrenvixAccount.h"
#include "service/BrenvixDevice.h"
#include "model/records/BrenvixSession.h"

#include "tests/service/ServiceFake.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::FakeHttpServer;
using test::ServiceFake;

// Drives the client's calls to their end with test::finish and checks both sides: the value or
// error handed back, and the request the fake recorded. A reply has to be registered before its
// call, and last() shows just the newest request, so checks on a request follow their own call
// directly. Tests that need varied answers use a table of rows or swap the reply between calls.
// The parsing, renewal record and device tests need no server and work on values alone.
const BrenvixDevice kDevice = BrenvixDevice::make(QStringLiteral("DEV-1"), QStringLiteral("Desk"),
                                                  QStringLiteral("1.2"), QStringLiteral("12.8"));

// Canned case 1: session answers.
TEST(SessionCalls, SessionAnswersAreReadOrRefused) {
    // An empty email is not the same as none: the "no email" row expects a session with an empty
    // address, while nullopt expects the call to fail. The failure text is matched with contains,
    // so a fragment of the sentence is enough.
    struct Row {
        const char* name;
        int status;
        QByteArray body;
        std::optional<QString> email; // none: the call fails
        QString failure;              // part of the error's sentence
    };
    // Shared by the rows whose body is valid JSON of the wrong shape. An empty body fails earlier,
    // at parsing, and so has another sentence.
    const QString noSession = QStringLiteral("Unexpected response: no session from Brenvix");
    const Row rows[] = {
        {"good", 200,
         R"({"accessToken":"ACCESS-1","refreshToken":"REFRESH-1","expiresAt":1741079730,"account":{"id":"acc","email":"Ann@X.com"}})",
         QStringLiteral("ann@x.com"), {}},
        {"no email", 200, R"({"accessToken":"ACCESS-1","refreshToken":"REFRESH-1","expiresAt":1741079730,"account":{"id":"acc"}})",
         QString(), {}},
        {"account as a string", 200,
         R"({"accessToken":"ACCESS-1","refreshToken":"REFRESH-1","expiresAt":1741079730,"account":"acc"})", std::nullopt,
         noSession},
        {"numeric token", 200, R"({"accessToken":12,"refreshToken":"REFRESH-1","expiresAt":1741079730,"account":{"id":"acc"}})",
         std::nullopt, noSession},
        {"empty body", 200, "", std::nullopt, QStringLiteral("not JSON")},
        {"refused", 401, R"({"error":"invalid_token"})", std::nullopt, QStringLiteral("Sign in to Brenvix again")},
    };
    // Declared outside the loop so that it covers the refused rows as well as the good ones.
    test::LogCapture log;
    for (const Row& row : rows) {
        // A new fake for each row keeps the request count at 1 and stops last() from showing an
        // earlier row's request.
        ServiceFake fake;
        fake.on("POST", QStringLiteral("api/session"), FakeHttpServer::Reply::json(row.status, row.body));
        auto session = test::finish(fake.client.signIn(fake.http, QStringLiteral("ID-TOKEN"), kDevice));
        // Exactly one request, whatever the answer: neither a 401 nor an unreadable body makes
        // signIn try again.
        EXPECT_EQ(fake.count(QStringLiteral("api/session")), 1) << row.name;
        // Signing in sends no session token at all.
        EXPECT_TRUE(fake.last().header("Authorization").isEmpty()) << row.name;
        EXPECT_EQ(fake.last().json().value("idToken").toString(), "ID-TOKEN");
        EXPECT_EQ(fake.last().json().value("device").toObject().value("id").toString(), "DEV-1");
        if (row.email) {
            // This has to be an ASSERT: the lines below dereference session, which is undefined
            // behaviour when it holds an error.
            ASSERT_TRUE(session.has_value()) << row.name;
            EXPECT_EQ(session->accessToken, "ACCESS-1");
            EXPECT_EQ(session->refreshToken, "REFRESH-1");
            EXPECT_EQ(session->accountID, "acc");
            EXPECT_EQ(session->email, *row.email) << row.name;
            EXPECT_DOUBLE_EQ(session->expiresAt.unixSeconds(), 1741079730);
        } else {
            ASSERT_FALSE(session.has_value()) << row.name;
            EXPECT_TRUE(describe(session.error()).contains(row.failure)) << row.name << ": "
                                                                          << describe(session.error()).toStdString();
        }
    }
    // Two of the refused bodies carry these tokens too, so this also catches an error path that
    // logs the answer it could not read.
    EXPECT_FALSE(log.all().contains(u"ACCESS-1"));
    EXPECT_FALSE(log.all().contains(u"REFRESH-1"));
    EXPECT_FALSE(log.all().contains(u"ID-TOKEN"));
}

TEST(SessionCalls, AFractionOfTheExpiryIsKept) {
    // The numeric email is deliberate: an address of the wrong type reads as empty, whereas a
    // numeric accessToken refuses the session.
    const JSONValue answer = *JSONValue::parse(
        R"({"accessToken":"a","refreshToken":"r","expiresAt":1741079730.75,"account":{"id":"x","email":7}})");
    const auto session = BrenvixServer::readSession(answer);
    ASSERT_TRUE(session.has_value());
    // A double near 1.7 billion has steps of about 0.0000002, so .75 is held exactly and a reader
    // that cut to whole seconds would fail here.
    EXPECT_DOUBLE_EQ(session->expiresAt.unixSeconds(), 1741079730.75);
    EXPECT_EQ(session->email, QString());
}

// Canned case 1: sessions not set up, then the older exchange.
TEST(SessionCalls, TheOlderExchangeGivesABareToken) {
    ServiceFake fake;
    int calls = 0;
    // Both exchanges POST to the same path; what tells them apart is the "device" object, which
    // signIn sends and sessionToken does not.
    fake.on("POST", QStringLiteral("api/session"), [&](const FakeHttpServer::Request& r) {
        ++calls;
        if (r.json().contains("device"))
            return FakeHttpServer::Reply::json(503, R"({"error":"not_set_up"})");
        return FakeHttpServer::Reply::json(200, R"({"token":"BARE-TOKEN"})");
    });
    auto session = test::finish(fake.client.signIn(fake.http, QStringLiteral("id"), kDevice));
    ASSERT_FALSE(session.has_value());
    ASSERT_TRUE(isHttpError(session.error(), QStringLiteral("Brenvix"), 503));
    // The error keeps the answer's body, so a caller can tell "not_set_up" from another 503.
    EXPECT_TRUE(test::apiError(session.error())->body.contains(u"not_set_up"));
    auto token = test::finish(fake.client.sessionToken(fake.http, QStringLiteral("id")));
    ASSERT_TRUE(token.has_value());
    EXPECT_EQ(*token, "BARE-TOKEN");
    // One request for each exchange: signIn does not fall back to the bare token by itself, the
    // caller has to ask for it.
    EXPECT_EQ(calls, 2);
    // This takes the place of the counting handler, which is why calls is checked before it.
    fake.on("POST", QStringLiteral("api/session"), FakeHttpServer::Reply::json(200, R"({"token":5})"));
    auto numeric = test::finish(fake.client.sessionToken(fake.http, QStringLiteral("id")));
    ASSERT_FALSE(numeric.has_value());
    EXPECT_EQ(describe(numeric.error()), "Unexpected response: no session from Brenvix");
}

TEST(SessionCalls, CodeRefreshAndRevokeSendWhatTheyShould) {
    ServiceFake fake;
    const QByteArray good =
        R"({"accessToken":"a2","refreshToken":"r2","expiresAt":1741079730,"account":{"id":"acc","email":"b@x.com"}})";
    fake.on("POST", QStringLiteral("api/session/code"), FakeHttpServer::Reply::json(200, good));
    fake.on("POST", QStringLiteral("api/session/refresh"), FakeHttpServer::Reply::json(200, good));
    fake.on("DELETE", QStringLiteral("api/session"), FakeHttpServer::Reply::json(401, R"({"error":"gone"})"));

    auto byCode = test::finish(fake.client.signInWithCode(fake.http, QStringLiteral("CODE"), kDevice));
    ASSERT_TRUE(byCode.has_value());
    EXPECT_EQ(fake.last().json().value("code").toString(), "CODE");
    EXPECT_EQ(fake.last().json().value("device").toObject().value("appVersion").toString(), "1.2");
    EXPECT_TRUE(fake.last().header("Authorization").isEmpty());

    // The old refresh token "r1" travels in the body together with the device id, and the answer
    // brings a new access token, "a2".
    auto renewed = test::finish(fake.client.refresh(fake.http, QStringLiteral("r1"), QStringLiteral("DEV-1")));
    ASSERT_TRUE(renewed.has_value());
    EXPECT_EQ(renewed->accessToken, "a2");
    EXPECT_EQ(fake.last().json().value("refreshToken").toString(), "r1");
    EXPECT_EQ(fake.last().json().value("deviceId").toString(), "DEV-1");
    EXPECT_TRUE(fake.last().header("Authorization").isEmpty());

    // A token the service no longer knows: revoking still returns.
    test::finish(fake.client.revokeSession(fake.http, QStringLiteral("OLD")));
    // The count goes by exact path, so the code and refresh requests are not in it and the 1 is
    // the DELETE. All three together make the total checked below.
    EXPECT_EQ(fake.count(QStringLiteral("api/session")), 1);
    EXPECT_EQ(fake.last().header("Authorization"), "Bearer OLD");
    EXPECT_EQ(fake.server.requests().size(), 3u);
}

// Canned case 3: the account.
TEST(AccountCalls, TheAccountIsReadStrictly) {
    const QByteArray minimal = R"({"email":"a@x.com","usage":{"sort":12,"draft":3},"limits":{"sort":200,"draft":50}})";
    const QByteArray full =
        R"({"id":"acc","email":"a@x.com","usage":{"sort":1,"draft":0},"limits":{"sort":2,"draft":3},
            "resetsAt":"2025-03-05T00:00:00Z","serverReads":null,
            "devices":[{"id":"d","name":"Desk","platform":"mac","lastSeenAt":"2025-03-04T09:15:30.5Z","signedIn":true,"current":true}]})";
    // The device lacks "signedIn". One incomplete device refuses the whole account rather than
    // being dropped from the list.
    const QByteArray badDevice =
        R"({"email":"a@x.com","usage":{"sort":1,"draft":0},"limits":{"sort":2,"draft":3},
            "devices":[{"id":"d","name":"Desk","platform":"mac","lastSeenAt":"2025-03-04T09:15:30Z","current":true}]})";
    // Dates of the account have to be text, unlike a session's expiresAt, which is a number.
    const QByteArray numericReset =
        R"({"email":"a@x.com","usage":{"sort":1,"draft":0},"limits":{"sort":2,"draft":3},"resetsAt":1741079730})";
    const QByteArray zoneless =
        R"({"email":"a@x.com","usage":{"sort":1,"draft":0},"limits":{"sort":2,"draft":3},"resetsAt":"2025-03-05T00:00:00"})";
    const QByteArray noLimits = R"({"email":"a@x.com","usage":{"sort":1,"draft":0}})";

    ServiceFake fake;
    // The handler holds body and status by reference, so read() can change the answer before each
    // call without registering it again.
    QByteArray body;
    int status = 200;
    fake.on("GET", QStringLiteral("api/me"), [&](const FakeHttpServer::Request&) {
        return FakeHttpServer::Reply::json(status, body);
    });
    auto read = [&](const QByteArray& b, int s = 200) {
        body = b;
        status = s;
        return test::finish(fake.client.account(fake.http, QStringLiteral("TOKEN")));
    };

    auto a = read(minimal);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->usageLine(), "12 of 200 sorts · 3 of 50 drafts today");
    // These test whether the optional fields are present, not their values: a serverReads of false
    // would count as present and fail here.
    EXPECT_FALSE(a->id || a->resetsAt || a->devices || a->signIns || a->serverReads);
    auto b = read(full);
    ASSERT_TRUE(b.has_value());
    EXPECT_FALSE(b->serverReads); // null is absent, not false
    ASSERT_TRUE(b->devices && b->devices->size() == 1);
    // Midnight UTC of 2025-03-04 is 1741046400, and 09:15:30.5 adds 33330.5 seconds, giving
    // 1741079730.5.
    EXPECT_DOUBLE_EQ((*b->devices)[0].lastSeenAt.at.unixSeconds(), 1741079730.5);
    for (const QByteArray& bad : {badDevice, numericReset, zoneless, noLimits}) {
        auto failed = read(bad);
        ASSERT_FALSE(failed.has_value()) << bad.toStdString();
        // The status was 200, so the failure has to be of the badResponse kind and not an HTTP
        // error.
        EXPECT_EQ(test::apiError(failed.error())->kind, APIError::Kind::badResponse);
    }
    EXPECT_TRUE(describe(read(zoneless).error()).contains(u"Not a date: 2025-03-05T00:00:00"));
    auto expired = read(R"({"error":"invalid_token"})", 401);
    ASSERT_FALSE(expired.has_value());
    EXPECT_TRUE(isHttpError(expired.error(), QStringLiteral("Brenvix"), 401));
    // Two good reads, four bad ones, the zoneless one again for its sentence, and the 401 make 8,
    // so no read was repeated behind the caller's back.
    EXPECT_EQ(fake.count(QStringLiteral("api/me")), 8);
    EXPECT_EQ(fake.last().header("Authorization"), "Bearer TOKEN");
}

TEST(AccountCalls, ARefusedDeletionIsNeverTakenForDone) {
    struct Row {
        const char* name;
        int status;
        QByteArray body;
        bool deleted;
    };
    // Status 200 alone is not enough: the empty answer counts as not deleted, and only the row
    // with a JSON object does.
    const Row rows[] = {
        {"done", 200, "{}", true},
        {"empty answer", 200, "", false},
        // The token is refused, but the account is still there.
        {"401", 401, R"({"error":"invalid_token"})", false},
        {"Gmail kept", 502, R"({"error":"google_revoke_failed","message":"Remove Brenvix in Google first."})", false},
        {"Gmail kept, no message", 502, R"({"error":"google_revoke_failed"})", false},
    };
    for (const Row& row : rows) {
        ServiceFake fake;
        fake.on("DELETE", QStringLiteral("api/me"), FakeHttpServer::Reply::json(row.status, row.body));
        auto deleted = test::finish(fake.client.deleteAccount(fake.http, QStringLiteral("TOKEN")));
        EXPECT_EQ(deleted.has_value(), row.deleted) << row.name;
        EXPECT_EQ(fake.count(QStringLiteral("api/me")), 1);
        // The empty answer fails with status 200, so it has no HTTP error to compare and is left
        // out here.
        if (!deleted && row.status != 200) {
            EXPECT_TRUE(isHttpError(deleted.error(), QStringLiteral("Brenvix"), row.status)) << row.name;
            // The body is kept unchanged, with its "message" if there is one, so the caller can
            // still show the service's own words.
            EXPECT_EQ(test::apiError(deleted.error())->body, QString::fromUtf8(row.body));
        }
    }
}

TEST(SessionRecords, TheRenewalRecordCountsFrom2001) {
    BrenvixSession::Renewal r;
    r.refreshToken = QStringLiteral("r");
    r.expiresAt = Timestamp{760000000.5};
    r.accountID = QStringLiteral("acc");
    r.signInEmails = {QStringLiteral("a@x.com")};
    const QByteArray text = *encodeJson(r);
    // The stored number is the one the Timestamp was built from, fraction included, whereas the
    // service's answers are compared through unixSeconds().
    EXPECT_TRUE(text.contains("\"expiresAt\":760000000.5")) << text.toStdString();
    EXPECT_EQ(BrenvixSession::Renewal::fromStoredText(text), r);
    // A record without signInEmails gives none, as does text that is not JSON; neither yields a
    // half-filled record.
    EXPECT_FALSE(BrenvixSession::Renewal::fromStoredText(R"({"refreshToken":"r","expiresAt":1,"accountID":"a"})"));
    EXPECT_FALSE(BrenvixSession::Renewal::fromStoredText("not json"));
}

TEST(SessionRecords, TheDeviceDescribesThisComputer) {
    // The name is trimmed before it is tested for emptiness, so blanks alone also fall back to
    // "computer".
    EXPECT_EQ(BrenvixDevice::make("i", "   ", std::nullopt, "15.3.1").name, "computer");
    EXPECT_EQ(BrenvixDevice::make("i", "", std::nullopt, "15.3.1").name, "computer");
    EXPECT_EQ(BrenvixDevice::make("i", "Mac", std::nullopt, "15.3.1").name, "Mac"); // the user's own name stays
    EXPECT_EQ(BrenvixDevice::make("i", "  Desk \n", std::nullopt, "15.3.1").name, "Desk");
    EXPECT_EQ(BrenvixDevice::make("i", QString(150, QLatin1Char('x')), std::nullopt, "1").name.size(), 100);
    // Whole user-perceived characters only: an accent stays with its letter.
    const QString accented = QString(99, QLatin1Char('x')) + QStringLiteral("e\u0301e\u0301");
    // The text has 101 characters as a reader sees them but 103 UTF-16 units. Keeping 100
    // characters leaves 101 units; a cut at 100 units would strip the accent from the first "e".
    EXPECT_EQ(BrenvixDevice::make("i", accented, std::nullopt, "1").name, QString(99, QLatin1Char('x')) + "e\u0301");
    // The system version is brought to two parts: "15.3.1" loses its last one, and "12" gains
    // ".0".
    EXPECT_EQ(BrenvixDevice::make("i", "n", std::nullopt, "15.3.1").osVersion, "15.3");
    EXPECT_EQ(BrenvixDevice::make("i", "n", std::nullopt, "12").osVersion, "12.0");
    const JSONValue bare = BrenvixDevice::make("i", "n", std::nullopt, "12.8").jsonObject();
    // Without an app version the key is left out altogether, not sent as null.
    EXPECT_FALSE(bare.find(QStringLiteral("appVersion")));
    EXPECT_EQ(bare.member(QStringLiteral("platform"))->asString(), QStringLiteral("mac"));
    EXPECT_EQ(BrenvixDevice::thisMac("i").id, "i");
}

} // namespace
} // namespace brx
