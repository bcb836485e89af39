// The service client's conventions: the base address, URLs of API paths,
// headers, the status rule, dates, and the bundle values and URL encoding.

#include "model/records/BrenvixAccount.h"
#include "model/records/BrenvixSession.h"
#include "service/BrenvixServer.h"
#include "service/BundleValues.h"

#include "tests/service/ServiceFake.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::FakeHttpServer;
using test::ServiceFake;

// Sets out the rules by which the client talks to the service: which base address it accepts, how
// a path and query become a URL, which headers a call carries, and how an answer turns into a
// value or an error. Where something is sent, a ServiceFake supplies the client and its HTTP side
// and records each request, so the checks are made on what arrived. The BundleValues tests cover
// the helpers for reading information texts and for encoding queries and path segments. Encoded
// text has to pass through endpoint() without being encoded a second time.
TEST(ServiceClient, TheBaseAddressIsHttpsOrThisMachine) {
    const QString builtIn = BrenvixServer::builtInAddress();
    EXPECT_TRUE(builtIn.startsWith(u"https://"));
    struct Row {
        std::optional<QString> setting;
        QString base;
    };
    const Row rows[] = {
        {std::nullopt, builtIn},
        {QStringLiteral("https://example.com/v2"), QStringLiteral("https://example.com/v2")},
        {QStringLiteral("http://127.0.0.1:8080"), QStringLiteral("http://127.0.0.1:8080")},
        {QStringLiteral("http://localhost:9"), QStringLiteral("http://localhost:9")},
        // A session in clear over the network, or no address at all.
        {QStringLiteral("http://example.com"), builtIn},
        {QStringLiteral("ftp://example.com"), builtIn},
        {QStringLiteral("not a url"), builtIn},
    };
    test::LogCapture log;
    for (const Row& row : rows)
        EXPECT_EQ(BrenvixServer::configured(row.setting).base.text, row.base) << row.setting.value_or("none").toStdString();
    // Whatever address is chosen without an argument has to pass the address check as well.
    EXPECT_TRUE(isSafeServiceAddress(QUrl(BrenvixServer::configured().base.text)));
}

TEST(ServiceClient, PathsResolveBelowTheBase) {
    const BrenvixServer bare(Url(QStringLiteral("https://api.example.com")));
    // By the usual rules for relative URLs, "api/me" would replace the last segment of a base
    // without a closing slash and lose "service". This base and the slashed one must give the same
    // result.
    const BrenvixServer withPath(Url(QStringLiteral("https://example.com/service")));
    const BrenvixServer slashed(Url(QStringLiteral("https://example.com/service/")));
    EXPECT_EQ(bare.endpoint(QStringLiteral("api/me")).toString(), "https://api.example.com/api/me");
    EXPECT_EQ(withPath.endpoint(QStringLiteral("api/me")).toString(), "https://example.com/service/api/me");
    EXPECT_EQ(slashed.endpoint(QStringLiteral("api/me")).toString(), "https://example.com/service/api/me");
    EXPECT_EQ(withPath.endpoint(QStringLiteral("api/session?scope=others")).toString(QUrl::FullyEncoded),
              "https://example.com/service/api/session?scope=others");
    // A query built by our own code keeps its encoding.
    EXPECT_EQ(bare.endpoint(QStringLiteral("api/identities?") +
                            queryString({{QStringLiteral("email"), QStringLiteral("a+b@x.com")}}))
                  .toString(QUrl::FullyEncoded),
              "https://api.example.com/api/identities?email=a%2Bb%40x.com");
    // A card id is one segment, whatever it holds.
    EXPECT_EQ(bare.endpoint(*BrenvixServer::cardPath(QStringLiteral("gmail:a/b c?#%"), QStringLiteral("claim")))
                  .toString(QUrl::FullyEncoded),
              "https://api.example.com/api/cards/gmail:a%2Fb%20c%3F%23%25/claim");
    // These can't stand as a segment: "." and ".." are removed when a URL path is resolved, so
    // "cards/../claim" would end as "claim", and an empty id would leave two slashes in a row. No
    // path is given for them.
    for (const char* id : {"", ".", ".."})
        EXPECT_FALSE(BrenvixServer::cardPath(QString::fromLatin1(id), QStringLiteral("claim"))) << id;
}

TEST(ServiceClient, HeadersFollowTheTokenAndTheBody) {
    ServiceFake fake;
    fake.on("POST", QStringLiteral("api/x"), FakeHttpServer::Reply::json(200, "{}"));
    fake.on("GET", QStringLiteral("api/x"), FakeHttpServer::Reply::json(200, "{}"));
    struct Row {
        const char* name;
        QByteArray method;
        std::optional<JSONValue> body;
        std::optional<QString> token;
        QByteArray authorization;
        QByteArray contentType;
    };
    // Authorization depends on whether a token is given, even an empty one, and Content-Type on
    // whether there is a body. The method decides neither.
    const Row rows[] = {
        {"no token, no body", "GET", std::nullopt, std::nullopt, "", ""},
        // The blank after "Bearer" is white space to HTTP: the header is there.
        {"an empty token", "GET", std::nullopt, QString(), "Bearer", ""},
        {"token and body", "POST", JSONValue::object({{"a", JSONValue::number(1)}}), QStringLiteral("T0K"),
         "Bearer T0K", "application/json"},
    };
    for (const Row& row : rows) {
        auto answer = test::finish(fake.client.call(fake.http, QStringLiteral("api/x"), row.method, row.body, row.token));
        ASSERT_TRUE(answer.has_value()) << row.name;
        const FakeHttpServer::Request& sent = fake.last();
        EXPECT_EQ(sent.header("Authorization"), row.authorization) << row.name;
        EXPECT_EQ(sent.header("Content-Type"), row.contentType) << row.name;
        if (row.body) {
            EXPECT_EQ(sent.json().value("a").toInt(), 1);
        }
    }
    // One request for each row: nothing was repeated or left unsent.
    EXPECT_EQ(fake.server.requests().size(), 3u);
}

TEST(ServiceClient, StatusesOutsideTwoHundredAreTheServicesRefusals) {
    ServiceFake fake;
    // 204 with nothing: the request is fine, the JSON call is not.
    FakeHttpServer::Reply empty;
    empty.status = 204;
    fake.on("DELETE", QStringLiteral("api/empty"), empty);
    // request() gives back the raw answer and accepts an empty body, while call() below expects
    // JSON in it.
    auto raw = test::finish(fake.client.request(fake.http, fake.client.endpoint(QStringLiteral("api/empty")), "DELETE",
                                                std::nullopt, QStringLiteral("t")));
    ASSERT_TRUE(raw.has_value());
    EXPECT_TRUE(raw->body.isEmpty());
    auto call = test::finish(
        fake.client.call(fake.http, QStringLiteral("api/empty"), "DELETE", std::nullopt, QStringLiteral("t")));
    ASSERT_FALSE(call.has_value());
    ASSERT_TRUE(test::apiError(call.error()));
    // The status itself was a success, so this is a bad response and not an HTTP refusal.
    EXPECT_EQ(test::apiError(call.error())->kind, APIError::Kind::badResponse);

    // A page, and bytes that are not UTF-8: the body as text, in full.
    FakeHttpServer::Reply page;
    page.status = 500;
    page.body = "<html>down</html>";
    fake.on("GET", QStringLiteral("api/page"), page);
    auto down = test::finish(fake.client.call(fake.http, QStringLiteral("api/page"), "GET", std::nullopt, std::nullopt));
    ASSERT_FALSE(down.has_value());
    EXPECT_TRUE(isHttpError(down.error(), QStringLiteral("Brenvix"), 500));
    EXPECT_EQ(test::apiError(down.error())->body, "<html>down</html>");
    FakeHttpServer::Reply bytes;
    bytes.status = 400;
    // The bytes ff and fe never occur in UTF-8, so they must turn into U+FFFD while the text on
    // both sides stays. The blank after \xfe also ends the escape; without it the "e" of "end"
    // would be read as another hex digit.
    bytes.body = QByteArray("bad \xff\xfe end");
    fake.on("GET", QStringLiteral("api/bytes"), bytes);
    auto bad = test::finish(fake.client.call(fake.http, QStringLiteral("api/bytes"), "GET", std::nullopt, std::nullopt));
    ASSERT_FALSE(bad.has_value());
    EXPECT_TRUE(test::apiError(bad.error())->body.startsWith(u"bad "));
    EXPECT_TRUE(test::apiError(bad.error())->body.contains(QChar(0xFFFD)));
    EXPECT_TRUE(test::apiError(bad.error())->body.endsWith(u" end"));

    // A token the service echoes back never reaches the error's text.
    fake.on("GET", QStringLiteral("api/echo"), FakeHttpServer::Reply::json(401, R"({"got":"SECRET-TOKEN"})"));
    // The token sent is the very text the reply repeats. Error bodies are otherwise kept in full,
    // as above, so it has to be taken out on purpose.
    auto echoed = test::finish(
        fake.client.call(fake.http, QStringLiteral("api/echo"), "GET", std::nullopt, QStringLiteral("SECRET-TOKEN")));
    ASSERT_FALSE(echoed.has_value());
    EXPECT_FALSE(test::apiError(echoed.error())->body.contains(u"SECRET-TOKEN"));
}

// Canned case 10: the service sends a redirect to another origin.
TEST(ServiceClient, ARedirectToAnotherOriginCarriesNothingThere) {
    ServiceFake fake;
    FakeHttpServer elsewhere;
    // The other server would answer both requests with 200, so a followed redirect would show up
    // as a success below.
    elsewhere.on("GET", QStringLiteral("/api/me"), FakeHttpServer::Reply::json(200, "{}"));
    elsewhere.on("POST", QStringLiteral("/api/session/refresh"), FakeHttpServer::Reply::json(200, "{}"));
    const QByteArray target = elsewhere.baseUrl().toString().replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost")).toUtf8();
    fake.on("GET", QStringLiteral("api/me"), FakeHttpServer::Reply::redirect(302, target + "/api/me"));
    // A client that follows a 307 repeats the same method and body, unlike many clients after a
    // 302, so a followed redirect would send the whole refresh request again.
    fake.on("POST", QStringLiteral("api/session/refresh"),
            FakeHttpServer::Reply::redirect(307, target + "/api/session/refresh"));
    test::LogCapture log;
    auto me = test::finish(fake.client.account(fake.http, QStringLiteral("SECRET-TOKEN")));
    ASSERT_FALSE(me.has_value());
    auto refresh =
        test::finish(fake.client.refresh(fake.http, QStringLiteral("SECRET-REFRESH"), QStringLiteral("device")));
    ASSERT_FALSE(refresh.has_value());
    // Not even a request without the token may arrive there.
    EXPECT_TRUE(elsewhere.requests().empty());
    EXPECT_EQ(fake.server.requests().size(), 2u);
    // Both tokens begin with "SECRET", so one search covers the two of them.
    EXPECT_FALSE(log.all().contains(u"SECRET"));
    EXPECT_FALSE(describe(me.error()).contains(u"SECRET"));
}

TEST(ServiceClient, ServiceDatesAreInternetDateTimes) {
    struct Row {
        const char* text;
        std::optional<double> unix;
    };
    // The first and third rows are the same moment: 10:15:30 at +01:00 is 09:15:30 UTC. A fraction
    // of a second is kept. A date alone, a time without a zone and a bare number of seconds are
    // refused, not guessed at.
    const Row rows[] = {
        {"2025-03-04T09:15:30Z", 1741079730},
        {"2025-03-04T09:15:30.250Z", 1741079730.25},
        {"2025-03-04T10:15:30+01:00", 1741079730},
        {"2025-03-04", std::nullopt},
        {"2025-03-04T09:15:30", std::nullopt},
        {"1741079730", std::nullopt},
    };
    for (const Row& row : rows) {
        const auto at = decodeServiceDate(QString::fromLatin1(row.text));
        if (row.unix) {
            ASSERT_TRUE(at.has_value()) << row.text;
            EXPECT_DOUBLE_EQ(at->unixSeconds(), *row.unix) << row.text;
        } else {
            ASSERT_FALSE(at.has_value()) << row.text;
            // The message repeats the refused text unchanged.
            EXPECT_EQ(at.error().message(), QStringLiteral("Not a date: ") + QString::fromLatin1(row.text));
        }
    }
}

TEST(BundleValues, InformationTextsAreTrimmedTexts) {
    const std::map<QString, QVariant> info = {
        {QStringLiteral("blank"), QStringLiteral("   ")},
        {QStringLiteral("newline"), QStringLiteral("https://x.example\n")},
        {QStringLiteral("number"), 42},
        {QStringLiteral("flag"), true},
    };
    // Trimming leaves nothing here, and that counts as no value, the same as a missing key.
    EXPECT_FALSE(infoString(info, QStringLiteral("blank")));
    EXPECT_EQ(infoString(info, QStringLiteral("newline")), QStringLiteral("https://x.example"));
    // QVariant could turn 42 or true into text, but only values that are texts already are
    // accepted.
    EXPECT_FALSE(infoString(info, QStringLiteral("number")));
    EXPECT_FALSE(infoString(info, QStringLiteral("flag")));
    EXPECT_FALSE(infoString(info, QStringLiteral("missing")));
    // No map is passed here, so this key has to be present wherever the tests run.
    EXPECT_TRUE(infoString(QStringLiteral("BrenvixServer")));
}

TEST(BundleValues, QueriesAreSortedAndEncodedByOurOwnCode) {
    EXPECT_EQ(queryString({}), QString());
    // provider is given first but externalId comes out first: the order of the result doesn't
    // follow the order of writing.
    EXPECT_EQ(queryString({{QStringLiteral("provider"), QStringLiteral("google")},
                           {QStringLiteral("externalId"), QStringLiteral("a+b@x.com")}}),
              "externalId=a%2Bb%40x.com&provider=google");
    // A blank becomes %20 and not a plus, and é becomes the two bytes of its UTF-8 form, %C3%A9.
    EXPECT_EQ(queryString({{QStringLiteral("q"), QStringLiteral("a&b=c d é#%")}}), "q=a%26b%3Dc%20d%20%C3%A9%23%25");

    // End to end: "a+b@x.com" reaches the service as "a+b@x.com".
    ServiceFake fake;
    fake.on("DELETE", QStringLiteral("api/identities"), FakeHttpServer::Reply::json(200, "{}"));
    auto answer = test::finish(fake.client.call(
        fake.http, QStringLiteral("api/identities?") + queryString({{QStringLiteral("email"), QStringLiteral("a+b@x.com")}}),
        "DELETE", std::nullopt, QStringLiteral("t")));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(fake.last().rawQuery, "email=a%2Bb%40x.com");
    // Decoding on the receiving side gives the plus back; an unencoded one could have arrived as a
    // blank.
    EXPECT_EQ(fake.last().query.queryItemValue(QStringLiteral("email"), QUrl::FullyDecoded), "a+b@x.com");
}

TEST(BundleValues, PathSegmentsKeepLettersOfEveryScript) {
    struct Row {
        QString in;
        QString out;
    };
    // Letters, marks and digits of other scripts stay as they are, and everything else outside a
    // small set of signs is encoded byte by byte in UTF-8: the no-break space gives two bytes, the
    // emoji four. The "e" with its separate mark must stay two characters, since joining them into
    // one "é" would change the id.
    const Row rows[] = {
        {QStringLiteral("gmail:AbC-12_x.y~z"), QStringLiteral("gmail:AbC-12_x.y~z")},
        {QStringLiteral("a/b c"), QStringLiteral("a%2Fb%20c")},
        {QStringLiteral("?#%+"), QStringLiteral("%3F%23%25%2B")},
        {QStringLiteral("café"), QStringLiteral("café")},
        {QStringLiteral("e\u0301"), QStringLiteral("e\u0301")},  // a mark stays
        {QStringLiteral("日本٣"), QStringLiteral("日本٣")},       // letters and digits of other scripts
        {QStringLiteral("a\u00A0b"), QStringLiteral("a%C2%A0b")}, // a no-break space is not a letter
        {QStringLiteral("😀"), QStringLiteral("%F0%9F%98%80")},
    };
    for (const Row& row : rows)
        EXPECT_EQ(pathSegment(row.in), row.out) << row.in.toStdString();
}

} // namespace
} // namespace brx
