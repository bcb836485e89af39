// The account's credential vault against the fake service.

#include "service/BrenvixServer.h"
#include "model/records/ConnectionCredential.h"

#include "tests/service/ServiceFake.h"
#include "tests/support/LogCapture.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::FakeHttpServer;
using test::ServiceFake;
using Entry = BrenvixServer::VaultEntry;

// Canned case 6: versions as a string and with a fraction; a null credential.
TEST(Vault, EntriesAreReadElementByElement) {
    ServiceFake fake;
    fake.on("GET", QStringLiteral("api/vault"),
            FakeHttpServer::Reply::json(200, R"({"entries":[
                {"provider":"google","externalId":"a@x.com","version":"3"},
                {"provider":"google","externalId":"a@x.com","version":3.9},
                {"provider":"slack","externalId":"T1:U1","label":"Acme","deleted":true,"version":1},
                {"provider":"github","version":2},
                7]})"));
    auto entries = test::finish(fake.client.vaultEntries(fake.http, QStringLiteral("TOKEN")));
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(*entries, (std::vector<Entry>{{"google", "a@x.com", "a@x.com", false, 3}, {"slack", "T1:U1", "Acme", true, 1}}));
    // Setting the same route again replaces its reply. An object without an entries list reads as
    // an empty vault, not as an error.
    fake.on("GET", QStringLiteral("api/vault"), FakeHttpServer::Reply::json(200, "{}"));
    EXPECT_TRUE(test::finish(fake.client.vaultEntries(fake.http, QStringLiteral("TOKEN")))->empty());
    EXPECT_EQ(fake.count(QStringLiteral("api/vault")), 2);
}

TEST(Vault, StoringFetchingAndDeletingACredential) {
    ServiceFake fake;
    // The capture has to exist before the first call, since the checks at the end cover whatever
    // the whole test logged.
    test::LogCapture log;
    // The plus and the at sign in the id put the query escaping to work. The credential is itself
    // JSON text, which travels as one string.
    const ConnectionCredential secret{"google", "a+b@x.com", "Work", R"({"refresh":"GOOGLE-SECRET"})"};
    // A row without a version is a reply that must be refused.
    struct Row {
        QByteArray body;
        std::optional<qint64> version;
    };
    // A fraction is cut off, so 3.9 is stored as 3, while the string "3" is not converted and
    // counts the same as a missing version.
    for (const Row& row : {Row{R"({"version":3.9})", 3}, Row{R"({"version":"3"})", std::nullopt}, Row{"{}", std::nullopt}}) {
        fake.on("PUT", QStringLiteral("api/vault"), FakeHttpServer::Reply::json(200, row.body));
        auto stored = test::finish(fake.client.storeCredential(fake.http, secret, QStringLiteral("TOKEN")));
        // The request is checked before the result, so the refused rows also prove that the
        // credential went out unchanged.
        EXPECT_EQ(fake.last().json().value("credential").toString(), secret.credential);
        if (row.version) {
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(*stored, *row.version);
        } else {
            ASSERT_FALSE(stored.has_value());
            EXPECT_EQ(describe(stored.error()), "Unexpected response: no version from Brenvix");
        }
    }

    // The credential reply holds no provider, id or label, so the fetched record can equal the
    // stored one only if those three come from this entry.
    const Entry entry{"google", "a+b@x.com", "Work", false, 3};
    // The escaped quotes make the credential a string inside the reply. Decoding once gives back
    // the exact text that was stored.
    fake.on("GET", QStringLiteral("api/vault/credential"),
            FakeHttpServer::Reply::json(200, R"({"credential":"{\"refresh\":\"GOOGLE-SECRET\"}"})"));
    auto fetched = test::finish(fake.client.credential(fake.http, entry, QStringLiteral("TOKEN")));
    ASSERT_TRUE(fetched.has_value());
    EXPECT_EQ(*fetched, secret);
    // The query is compared undecoded: a bare plus could be read as a space, so it must go out as
    // %2B, and the at sign as %40.
    EXPECT_EQ(fake.last().rawQuery, "externalId=a%2Bb%40x.com&provider=google");
    // A null credential is an error, never an empty sign-in handed to the caller.
    fake.on("GET", QStringLiteral("api/vault/credential"), FakeHttpServer::Reply::json(200, R"({"credential":null})"));
    auto none = test::finish(fake.client.credential(fake.http, entry, QStringLiteral("TOKEN")));
    ASSERT_FALSE(none.has_value());
    EXPECT_EQ(describe(none.error()), "Unexpected response: no sign-in from Brenvix");

    fake.on("DELETE", QStringLiteral("api/vault"), FakeHttpServer::Reply::json(200, "{}"));
    ASSERT_TRUE(test::finish(fake.client.deleteCredential(fake.http, "google", "a+b@x.com", QStringLiteral("TOKEN"))));
    EXPECT_EQ(fake.last().rawQuery, "externalId=a%2Bb%40x.com&provider=google");
    EXPECT_TRUE(fake.last().body.isEmpty());
    // One request per call; the secret is never logged.
    EXPECT_EQ(fake.server.requests().size(), 6u);
    EXPECT_FALSE(log.all().contains(u"GOOGLE-SECRET"));
    EXPECT_FALSE(log.all().contains(u"TOKEN"));
}

TEST(ServerGmail, ConnectPageStopReadingAndTheMailboxesRead) {
    ServiceFake fake;
    test::LogCapture log;
    struct Row {
        const char* what;
        QByteArray body;
        std::optional<QString> page; // none: refused
    };
    // Only the https page is accepted, and the four refusals share one error text. The script row
    // needs the x delimiter because its body contains a closing parenthesis followed by a quote,
    // which would end a plain raw string early.
    for (const Row& row : {Row{"https page", R"({"url":"https://brenvix.example/connect?x=1"})",
                               QStringLiteral("https://brenvix.example/connect?x=1")},
                           Row{"a number", R"({"url":7})", std::nullopt},
                           Row{"no url", "{}", std::nullopt},
                           Row{"plain http elsewhere", R"({"url":"http://evil.example/"})", std::nullopt},
                           Row{"a script", R"x({"url":"javascript:alert(1)"})x", std::nullopt}}) {
        SCOPED_TRACE(row.what);
        fake.on("POST", QStringLiteral("api/google/connect"), FakeHttpServer::Reply::json(200, row.body));
        auto page = test::finish(fake.client.googleConnectPage(fake.http, QStringLiteral("TOKEN")));
        // The token belongs in the Authorization header alone; the posted object stays empty.
        EXPECT_EQ(fake.last().json(), QJsonObject());
        EXPECT_EQ(fake.last().header("Authorization"), "Bearer TOKEN");
        if (row.page) {
            ASSERT_TRUE(page.has_value());
            EXPECT_EQ(*page, QUrl(*row.page));
        } else {
            ASSERT_FALSE(page.has_value());
            EXPECT_EQ(describe(page.error()), "Unexpected response: no sign-in page from Brenvix");
        }
    }

    fake.on("DELETE", QStringLiteral("api/google/connect"), FakeHttpServer::Reply::json(200, "{}"));
    ASSERT_TRUE(test::finish(fake.client.stopReading(fake.http, QStringLiteral("a+b@x.com"), QStringLiteral("TOKEN"))));
    EXPECT_EQ(fake.last().rawQuery, "address=a%2Bb%40x.com");
    EXPECT_TRUE(fake.last().body.isEmpty());
    // This error body repeats the token on purpose, so the check on the described error shows that
    // server text cannot carry it through to a message.
    fake.on("DELETE", QStringLiteral("api/google/connect"),
            FakeHttpServer::Reply::json(500, R"({"error":"boom TOKEN"})"));
    auto failed = test::finish(fake.client.stopReading(fake.http, QStringLiteral("a@x.com"), QStringLiteral("TOKEN")));
    ASSERT_FALSE(failed.has_value());
    ASSERT_TRUE(test::apiError(failed.error()));
    EXPECT_EQ(test::apiError(failed.error())->kind, APIError::Kind::http);
    EXPECT_FALSE(describe(failed.error()).contains(u"TOKEN"));

    // The number and the null are skipped, and the addresses around them keep their order.
    fake.on("POST", QStringLiteral("api/server-gmail"),
            FakeHttpServer::Reply::json(200, R"({"serverGmail":["a@x.com",3,null,"b@x.com"]})"));
    auto read = test::finish(fake.client.serverGmail(fake.http, QStringLiteral("TOKEN")));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, (TextList{QStringLiteral("a@x.com"), QStringLiteral("b@x.com")}));
    EXPECT_EQ(fake.last().json(), QJsonObject());
    // A lone string where the list should be gives no addresses, rather than a list of one.
    fake.on("POST", QStringLiteral("api/server-gmail"), FakeHttpServer::Reply::json(200, R"({"serverGmail":"a@x.com"})"));
    EXPECT_TRUE(test::finish(fake.client.serverGmail(fake.http, QStringLiteral("TOKEN")))->empty());
    EXPECT_FALSE(log.all().contains(u"TOKEN"));
}

} // namespace
} // namespace brx
