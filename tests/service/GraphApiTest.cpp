// The graph endpoint of the service: the push body, the lenient push answer,
// the strict pages, the forget call, and the codecs of the graph records.

#include "service/BrenvixServer.h"
#include "service/GraphFactBodies.h"

#include "foundation/CodecImpl.h"
#include "foundation/Iso8601.h"
#include "model/records/GraphSyncState.h"

#include "tests/service/ServiceFake.h"

#include <QJsonArray>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace brx {
namespace {

using test::FakeHttpServer;
using test::ServiceFake;

// Meant for literals known to be valid: the parse result is dereferenced without a check.
Timestamp at(const char* iso) { return *parseISO8601Date(QString::fromLatin1(iso)); }

// A fact with an empty object as its body and neither an account nor a "deleted" flag. The fixed
// date and device let expected texts be written out in full.
GraphFact fact(const char* kind, const char* id, JSONValue body = JSONValue::object({})) {
    return GraphFact{QString::fromLatin1(kind), QString::fromLatin1(id), std::nullopt, std::move(body),
                     std::nullopt, at("2026-03-05T14:03:22.120Z"), QStringLiteral("DEVICE-1")};
}

// The facts of a push: optional keys only when present (a false "deleted"
// written), the date in ISO 8601 with milliseconds, cut (not rounded) to
// the millisecond.
TEST(GraphApi, PushBodyWritesOptionalKeysOnlyWhenPresent) {
    GraphFact plain = fact("loop", "a");
    // A JSON null is a body of its own and is written as "body":null, unlike the optional keys,
    // which disappear when unset.
    GraphFact withBoth = fact("loop", "b", JSONValue::null());
    withBoth.account = QStringLiteral("me@x.com");
    withBoth.deleted = false;
    // The fraction .1209 is what tells cutting from rounding: cut it gives .120, rounded it would
    // give .121.
    withBoth.updatedAt = Timestamp{at("2026-03-05T14:03:22Z").seconds + 0.1209};
    const std::expected<QByteArray, EncodeError> body = BrenvixServer::graphPushBody({plain, withBoth});
    ASSERT_TRUE(body.has_value());
    // Comparing the whole text also fixes the order of the keys.
    EXPECT_EQ(*body, QByteArray(R"({"facts":[)"
                                R"({"kind":"loop","id":"a","body":{},"updatedAt":"2026-03-05T14:03:22.120Z","device":"DEVICE-1"},)"
                                R"({"kind":"loop","id":"b","account":"me@x.com","body":null,"deleted":false,)"
                                R"("updatedAt":"2026-03-05T14:03:22.120Z","device":"DEVICE-1"}]})"));
}

// Canned case 1: the push answers, read key by key.
TEST(GraphApi, PushAnswersAreReadKeyByKey) {
    using A = GraphPushAnswer;
    // An answer's body and what must be read from it. The values stand in the order rejected
    // count, service time, rejected facts, stale facts.
    struct Row {
        const char* name;
        QByteArray body;
        A answer;
    };
    const Timestamp whole = at("2026-03-05T14:03:22Z");
    // A key that can't be read falls back to its default without spoiling the others. The two
    // lists differ: a stale entry with a bad date is skipped, so two of three remain, while one
    // incomplete rejected entry empties its whole list and leaves the count of 2. The count need
    // not match the list, as 3 with 2 listed shows.
    const Row rows[] = {
        {"empty object", "{}", A{}},
        {"empty body", "", A{}},
        {"not JSON", "<html>ok</html>", A{}},
        {"an array", "[1]", A{}},
        {"rejected as text", R"({"rejected":"3","now":"2026-03-05T14:03:22Z"})", A{0, whole, {}, {}}},
        {"rejected 3, now with fraction", R"({"rejected":3,"now":"2026-03-05T14:03:22.500Z"})",
         A{3, Timestamp{whole.seconds + 0.5}, {}, {}}},
        {"now a word", R"({"rejected":1,"now":"soon"})", A{1, std::nullopt, {}, {}}},
        {"one stale entry with a bad date",
         R"({"staleFacts":[{"kind":"loop","id":"1","updatedAt":"2026-03-05T14:03:22Z"},)"
         R"({"kind":"loop","id":"2","updatedAt":"yesterday"},{"kind":"loop","id":"3","updatedAt":"2026-03-05T14:03:22Z"}]})",
         A{0, std::nullopt, {}, {{"loop", "1", whole}, {"loop", "3", whole}}}},
        {"a rejected entry without reason",
         R"({"rejected":2,"rejectedFacts":[{"kind":"loop","id":"1","reason":"clock"},{"kind":"loop","id":"2"}]})",
         A{2, std::nullopt, {}, {}}},
        {"rejected 3 with 2 listed",
         R"({"rejected":3,"rejectedFacts":[{"kind":"loop","id":"1","reason":"clock"},{"kind":"draft","id":"2","reason":"big"}]})",
         A{3, std::nullopt, {{"loop", "1", "clock"}, {"draft", "2", "big"}}, {}}},
        {"lists of the wrong type", R"({"rejectedFacts":{},"staleFacts":"x","rejected":null})", A{}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(BrenvixServer::readPushAnswer(row.body), row.answer) << row.name;
}

// Canned case 2: pages are strict, and a bad date names itself.
TEST(GraphApi, PagesAreReadStrictly) {
    // A page and the error it must give; a null error means that it reads.
    struct Row {
        const char* name;
        QByteArray body;
        const char* error; // none: the page reads
    };
    // A complete fact, used in the table and again at the end, where its values are checked.
    const QByteArray good = R"({"kind":"loop","id":"a","body":{"x":1},"updatedAt":"2026-03-05T14:03:22Z","device":"D"})";
    // Unlike the push answer, one bad field fails the whole page, and the message gives the path
    // to it, such as facts[0].updatedAt. An empty page that announces more is valid, and so is a
    // null body, but a body that is absent is an error.
    const Row rows[] = {
        {"one fact", R"({"facts":[)" + good + R"(],"next":7,"more":false})", nullptr},
        {"an empty page with more", R"({"facts":[],"next":5,"more":true})", nullptr},
        {"a deletion", R"({"facts":[{"kind":"loop","id":"a","body":null,"deleted":true,"updatedAt":"2026-03-05T14:03:22.1Z","device":"D"}],"next":1,"more":false})",
         nullptr},
        {"more missing", R"({"facts":[],"next":5})", "more: missing"},
        {"next missing", R"({"facts":[],"more":false})", "next: missing"},
        {"facts missing", R"({"next":1,"more":false})", "facts: missing"},
        {"next not whole", R"({"facts":[],"next":1.5,"more":false})", "next: not a whole number"},
        {"a bare date",
         R"({"facts":[{"kind":"loop","id":"a","body":1,"updatedAt":"2026-03-05","device":"D"}],"next":1,"more":false})",
         "facts[0].updatedAt: Not a date: 2026-03-05"},
        {"no device", R"({"facts":[{"kind":"loop","id":"a","body":1,"updatedAt":"2026-03-05T14:03:22Z"}],"next":1,"more":false})",
         "facts[0].device: missing"},
        {"no body", R"({"facts":[{"kind":"loop","id":"a","updatedAt":"2026-03-05T14:03:22Z","device":"D"}],"next":1,"more":false})",
         "facts[0].body: missing"},
    };
    for (const Row& row : rows) {
        const auto page = BrenvixServer::readGraphPage(row.body);
        if (!row.error) {
            // The message is built only from a page that failed, since a page that was read has no
            // error to ask for.
            EXPECT_TRUE(page.has_value()) << row.name << ": " << (page ? QString() : page.error().message()).toStdString();
            continue;
        }
        ASSERT_FALSE(page.has_value()) << row.name;
        EXPECT_EQ(page.error().message(), QString::fromLatin1(row.error)) << row.name;
    }
    // The rows above only show that a page reads; this one compares each value, with "more" true
    // this time.
    const auto page = BrenvixServer::readGraphPage(R"({"facts":[)" + good + R"(],"next":7,"more":true})");
    ASSERT_TRUE(page.has_value());
    // fact() fills in its own date and device, so both are replaced by those of the page.
    GraphFact expected = fact("loop", "a", JSONValue::object({{QStringLiteral("x"), JSONValue::number(1)}}));
    expected.updatedAt = at("2026-03-05T14:03:22Z");
    expected.device = QStringLiteral("D");
    EXPECT_EQ(*page, (BrenvixServer::GraphPage{{expected}, 7, true}));
}

TEST(GraphApi, CallsReachTheEndpointWithTheirQueries) {
    ServiceFake fake;
    // The date has no time, so the call reaches the service and fails only in reading the page.
    // One request thus tests both the query and the error text.
    fake.on("GET", QStringLiteral("api/graph"),
            FakeHttpServer::Reply::json(200, R"({"facts":[{"kind":"loop","id":"a","body":1,"updatedAt":"2026-03-05","device":"D"}],"next":1,"more":false})"));
    // A 204 without a body must count as a successful deletion.
    fake.on("DELETE", QStringLiteral("api/graph"), FakeHttpServer::Reply::json(204, ""));
    fake.on("POST", QStringLiteral("api/graph"), FakeHttpServer::Reply::json(200, R"({"rejected":0})"));

    auto page = test::finish(fake.client.graphPage(fake.http, 42, QStringLiteral("TOKEN")));
    EXPECT_EQ(fake.last().rawQuery, "since=42");
    EXPECT_EQ(fake.last().header("Authorization"), "Bearer TOKEN");
    ASSERT_FALSE(page.has_value());
    // The reader's message comes through with its path, behind a prefix that marks the answer as
    // the problem.
    EXPECT_EQ(describe(page.error()), "Unexpected response: facts[0].updatedAt: Not a date: 2026-03-05");

    // Canned case 4: a plus sign in the account reaches the service as one.
    ASSERT_TRUE(test::finish(fake.client.deleteGraph(fake.http, QStringLiteral("a+b@x.com"), QStringLiteral("T"))));
    EXPECT_EQ(fake.last().method, "DELETE");
    // Sent raw, a plus sign could be read as a space and name another account, so it goes out as
    // %2B.
    EXPECT_EQ(fake.last().rawQuery, "account=a%2Bb%40x.com");
    EXPECT_EQ(fake.last().query.queryItemValue("account", QUrl::FullyDecoded), "a+b@x.com");

    auto pushed = test::finish(fake.client.pushGraph(fake.http, {fact("loop", "a")}, QStringLiteral("T")));
    ASSERT_TRUE(pushed.has_value());
    EXPECT_EQ(fake.last().header("Content-Type"), "application/json");
    EXPECT_EQ(fake.last().json().value("facts").toArray().size(), 1);
}

// Canned case 3 is the gate's (GraphSyncGateTest); here: a status outside
// 2xx fails the call with the service's words.
TEST(GraphApi, RefusalsFailTheCall) {
    ServiceFake fake;
    fake.on("POST", QStringLiteral("api/graph"), FakeHttpServer::Reply::json(503, R"({"error":"not_set_up"})"));
    auto pushed = test::finish(fake.client.pushGraph(fake.http, {fact("loop", "a")}, QStringLiteral("T")));
    ASSERT_FALSE(pushed.has_value());
    // apiError gives null for other kinds of error; stopping here keeps the next two lines from
    // reading through a null pointer.
    ASSERT_NE(test::apiError(pushed.error()), nullptr);
    EXPECT_EQ(test::apiError(pushed.error())->status, 503);
    // The body is kept as it came, so the caller can look at the service's reason.
    EXPECT_EQ(test::apiError(pushed.error())->body, R"({"error":"not_set_up"})");
}

// A body holding a number that is not finite fails the push before anything
// leaves.
TEST(GraphApi, ANonFiniteNumberFailsThePushUnsent) {
    ServiceFake fake;
    // The server would accept the push, so a request sent by mistake would show up as a success
    // and in the count.
    fake.on("POST", QStringLiteral("api/graph"), FakeHttpServer::Reply::json(200, "{}"));
    // JSON has no way to write NaN, so encoding the body fails and the call ends there.
    auto pushed = test::finish(fake.client.pushGraph(
        fake.http, {fact("loop", "a", JSONValue::number(std::numeric_limits<double>::quiet_NaN()))}, QStringLiteral("T")));
    EXPECT_FALSE(pushed.has_value());
    EXPECT_EQ(fake.count(QStringLiteral("api/graph")), 0);
}

// A push whose connection drops after the service read it is not sent again
// by the HTTP layer: it fails as an answer that never came, once.
TEST(GraphApi, ADroppedPushIsNotSentTwiceByItself) {
    ServiceFake fake;
    fake.on("POST", QStringLiteral("api/graph"), FakeHttpServer::Reply::close());
    auto pushed = test::finish(fake.client.pushGraph(fake.http, {fact("loop", "a")}, QStringLiteral("T")));
    ASSERT_FALSE(pushed.has_value());
    // Separates this from a refusal: the service may have stored the facts although no answer
    // arrived.
    EXPECT_TRUE(answerNeverCame(pushed.error()));
    // A second request would mean that the HTTP layer repeated the push on its own.
    EXPECT_EQ(fake.count(QStringLiteral("api/graph")), 1);
}

} // namespace

// Records of the test's own, kept out of the unnamed namespace: their codec
// functions are not all used.
namespace graph_api_test {
// A small record with a date and a number, the two field types whose encoding the body tests look
// at.
struct GraphBodyDated {
#define BRX_TEST_DATED_FIELDS(F) F(Timestamp, at) F(double, size)
    BRX_FIELDS(BRX_TEST_DATED_FIELDS)
};
BRX_RECORD(GraphBodyDated)
BRX_RECORD_IMPL(GraphBodyDated, BRX_TEST_DATED_FIELDS)

struct GraphBodyDatedOther {
// The same names and types as in the record above but in the opposite order, so that equal digests
// show that neither order nor type matters.
#define BRX_TEST_DATED_OTHER_FIELDS(F) F(double, size) F(Timestamp, at)
    BRX_FIELDS(BRX_TEST_DATED_OTHER_FIELDS)
};
BRX_RECORD(GraphBodyDatedOther)
BRX_RECORD_IMPL(GraphBodyDatedOther, BRX_TEST_DATED_OTHER_FIELDS)
} // namespace graph_api_test
using graph_api_test::GraphBodyDated;
using graph_api_test::GraphBodyDatedOther;

namespace {

TEST(GraphBodies, RecordsBecomeCanonicalBodies) {
    // A date is a number of seconds since 2001; a non-finite number gives none.
    const std::optional<JSONValue> dated = service::jsonValueOf(GraphBodyDated{Timestamp{12.5}, 3});
    ASSERT_TRUE(dated.has_value());
    EXPECT_EQ(dated->find(QStringLiteral("at"))->asNumber(), 12.5);
    // The infinity is in the plain number here and the NaN below is in the date: either place
    // makes the whole record give no body.
    EXPECT_FALSE(service::jsonValueOf(GraphBodyDated{Timestamp{1}, std::numeric_limits<double>::infinity()}));
    EXPECT_FALSE(service::factBody(GraphBodyDated{Timestamp{std::numeric_limits<double>::quiet_NaN()}, 1}));

    // Field order and record type do not change the digest.
    const auto a = service::factBody(GraphBodyDated{Timestamp{7}, 2});
    // The same values as in a, given in this record's own field order.
    const auto b = service::factBody(GraphBodyDatedOther{2, Timestamp{7}});
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->digest, b->digest);
    // The canonical text has its keys sorted and writes whole numbers without a fraction.
    EXPECT_EQ(service::canonicalJson(a->value).value(), QByteArray(R"({"at":7,"size":2})"));

    EXPECT_EQ(service::bodyDigest(""), "e3b0c44298fc1c14");
}

TEST(GraphBodies, TheLimitIsTwelveThousandBytes) {
    // The two sizes on either side of the limit: 12000 bytes are still accepted, 12001 are not.
    for (const auto& [bytes, kept] : {std::pair{12000, true}, std::pair{12001, false}}) {
        // {"t":"…"} is 8 bytes around the text.
        const JSONValue v = JSONValue::object({{QStringLiteral("t"), JSONValue::string(QString(bytes - 8, u'x'))}});
        // Makes sure the test value has the size it claims: 11992 letters of one byte each and the
        // 8 bytes around them make 12000.
        ASSERT_EQ(service::canonicalJson(v)->size(), bytes);
        // A body over the limit is refused as a whole, not shortened.
        EXPECT_EQ(service::bodyOfValue(v).has_value(), kept) << bytes;
    }
}

// endingBody looks in the memos of the last push and of this one before it encodes, and counts in
// written how often it really had to.
TEST(GraphBodies, UnchangedEndingsAreNotEncodedAgain) {
    Interaction ending;
    ending.loopID = QStringLiteral("c1");
    ending.closedAt = Timestamp{100};
    GraphBodies::EndingBodies previous;
    GraphBodies::EndingBodies current;
    qint64 written = 0;
    // The number is the closing time in seconds since 1970: 2001 began at 978307200, and closedAt
    // adds 100.
    const QString key = QStringLiteral("interaction|c1@978307300");
    const auto first = service::endingBody(key, ending, previous, current, written);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(written, 1);
    // The next push carries the entry over from the previous memo uncounted.
    previous = std::move(current);
    // A moved-from container may still hold something, so it is emptied to start the next push
    // with no entries.
    current.clear();
    EXPECT_EQ(service::endingBody(key, ending, previous, current, written), first);
    EXPECT_EQ(written, 1);
    // The reused entry is copied into the current memo as well; otherwise the push after this one
    // would have to encode it again.
    EXPECT_TRUE(current.contains(key));
    // A changed ending is encoded again, once.
    ending.name = QStringLiteral("Ana");
    // The key is the same as before, so a matching key alone is not enough: the memo has to notice
    // that the ending itself changed.
    const auto changed = service::endingBody(key, ending, previous, current, written);
    EXPECT_EQ(written, 2);
    EXPECT_NE(changed->digest, first->digest);
    // The repeat is answered from the current memo, although the previous one still has the
    // outdated entry.
    EXPECT_EQ(service::endingBody(key, ending, previous, current, written), changed);
    EXPECT_EQ(written, 2);
}

TEST(GraphBodies, FirstValueAndLaterDateWin) {
    // "loop|a" comes twice and keeps "1111", its first digest, not "3333".
    const auto digests = service::digestsByKey({{QStringLiteral("loop|a"), QStringLiteral("1111")},
                                                {QStringLiteral("loop|b"), QStringLiteral("2222")},
                                                {QStringLiteral("loop|a"), QStringLiteral("3333")}});
    EXPECT_EQ(digests, (TextMap<QString>{{"loop|a", "1111"}, {"loop|b", "2222"}}));
    Loop first, second, third;
    first.id = QStringLiteral("x");
    second.id = QStringLiteral("y");
    third.id = QStringLiteral("x");
    // Lists each card with its index, repeated IDs included, so "x" appears at 0 and at 2.
    const auto positions = service::cardPositions({first, second, third});
    EXPECT_EQ(positions, (std::vector<std::pair<QString, qint64>>{{"x", 0}, {"y", 1}, {"x", 2}}));
    // Turned into a map, the first position wins: "x" is at 0.
    EXPECT_EQ(service::positionByID(positions), (TextMap<qint64>{{"x", 0}, {"y", 1}}));
    // Lowercasing does not merge entries that become equal, so both addresses remain.
    EXPECT_EQ(service::lowercasedAll({QStringLiteral("Me@X.com"), QStringLiteral("me@x.com")}),
              (TextList{"me@x.com", "me@x.com"}));

    TextMap<Timestamp> dates{{"a", Timestamp{5}}};
    // Merges into the dates already there. "a" starts at 5, ignores 3 and takes 9; "b" is new with
    // 1 and moves on to 4. The order of the entries does not decide, only the later date.
    service::laterDateWins({{QStringLiteral("a"), Timestamp{3}}, {QStringLiteral("b"), Timestamp{1}},
                            {QStringLiteral("b"), Timestamp{4}}, {QStringLiteral("a"), Timestamp{9}}},
                           dates);
    EXPECT_EQ(dates, (TextMap<Timestamp>{{"a", Timestamp{9}}, {"b", Timestamp{4}}}));
}

TEST(GraphSyncStateCodec, PushedAndForgetsAreRequiredAndAlwaysWritten) {
    // Both collections are written even when empty, because the decoder insists on them, while the
    // optional first member is left out when unset.
    EXPECT_EQ(encodeJson(GraphSyncState{}).value(), QByteArray(R"({"pushed":{},"forgets":[]})"));
    // A missing collection fails the decoding instead of being taken as empty.
    EXPECT_FALSE(decodeJson<GraphSyncState>(R"({"forgets":[]})").has_value());
    EXPECT_FALSE(decodeJson<GraphSyncState>(R"({"pushed":{}})").has_value());
    // An unknown key is ignored, and the optional member may be absent.
    const auto bare = decodeJson<GraphSyncState>(R"({"pushed":{"loop|a":"0123456789abcdef"},"forgets":["x"],"extra":1})");
    ASSERT_TRUE(bare.has_value());
    EXPECT_EQ(*bare, (GraphSyncState{std::nullopt, {{"loop|a", "0123456789abcdef"}}, {"x"}}));
}

} // namespace
} // namespace brx
