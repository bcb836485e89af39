// Send claims: what each refusal means, the claim and send calls, and the
// step reports.

#include "service/BrenvixServer.h"

#include "model/records/SendReport.h"

#include "tests/service/ServiceFake.h"
#include "tests/support/LogCapture.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::FakeHttpServer;
using test::ServiceFake;
using Claim = BrenvixServer::SendClaim;
using Send = BrenvixServer::ServerSend;

const QString kToken = QStringLiteral("SESSION-TOKEN");

// A message id that is not given stays unset, and the claim's JSON then has no such key at all.
BrenvixServer::ClaimRequest attempt(const QString& id, std::optional<QString> messageId = std::nullopt) {
    BrenvixServer::ClaimRequest r;
    r.attempt = id;
    r.messageId = std::move(messageId);
    return r;
}

BrenvixServer::ServerSendRequest draft(const QString& text) {
    BrenvixServer::ServerSendRequest r;
    r.draft = text;
    return r;
}

// One refusal as both calls read it. A claim turns every row into some answer, with Unsure for
// what it cannot place, while a send answers only the refusals it knows. The same reply can
// therefore mean different things: 409 device_sends leaves a claim Unsure but tells a send that
// MacSends.
struct Refusal {
    const char* name;
    int status;
    QByteArray body;
    // Status and reason count together: in_flight means InFlight with a 409 but only Unsure with a
    // 500. Reasons are matched exactly, so ALREADY_SENT in capitals is Unsure too.
    Claim claim;
    // Without a value the refusal is no answer to a send, and the call returns the HTTP error
    // instead. For a 404 this turns on the body: not_found gives MacSends, an empty body gives
    // nothing.
    std::optional<Send> send;
};

// Canned case 5: the claim and send refusal tables.
const Refusal kRefusals[] = {
    {"404 empty", 404, "", {Claim::NotTheServers{}}, std::nullopt},
    {"404 not JSON", 404, "<html>", {Claim::NotTheServers{}}, std::nullopt},
    {"404 not_found", 404, R"({"error":"not_found"})", {Claim::NotTheServers{}}, Send{Send::MacSends{}}},
    {"403 needs_send", 403, R"({"error":"needs_send"})", {Claim::Unsure{}}, Send{Send::MacSends{}}},
    {"403 other", 403, R"({"error":"nope"})", {Claim::Unsure{}}, std::nullopt},
    {"502 unconfirmed", 502,
     R"({"error":"unconfirmed","rfcMessageId":"<m@x>","by":"mac","op":"op-1","freesIn":40})",
     {Claim::Unconfirmed{QStringLiteral("<m@x>"), true, QStringLiteral("op-1"), 40.0}},
     Send{Send::Unconfirmed{QStringLiteral("op-1")}}},
    {"502 unconfirmed, by Mac in capitals, freesIn a string", 502,
     R"({"error":"unconfirmed","by":"Mac","freesIn":"40","op":3})", {Claim::Unconfirmed{std::nullopt, false, std::nullopt, std::nullopt}},
     Send{Send::Unconfirmed{std::nullopt}}},
    {"502 other", 502, R"({"error":"bad_gateway"})", {Claim::Unsure{}}, std::nullopt},
    {"409 already_sent", 409, R"({"error":"already_sent"})", {Claim::AlreadySent{}}, Send{Send::AlreadySent{}}},
    {"409 in_flight", 409, R"({"error":"in_flight"})", {Claim::InFlight{}}, Send{Send::InFlight{}}},
    {"409 queued", 409, R"({"error":"queued"})", {Claim::InFlight{}}, Send{Send::InFlight{}}},
    {"409 card_changed", 409, R"({"error":"card_changed","from":"Ann"})", {Claim::CardChanged{QStringLiteral("Ann")}},
     Send{Send::CardChanged{QStringLiteral("Ann")}}},
    {"409 card_changed, from a number", 409, R"({"error":"card_changed","from":5})", {Claim::CardChanged{std::nullopt}},
     Send{Send::CardChanged{std::nullopt}}},
    {"409 device_sends", 409, R"({"error":"device_sends"})", {Claim::Unsure{}}, Send{Send::MacSends{}}},
    {"409 in capitals", 409, R"({"error":"ALREADY_SENT"})", {Claim::Unsure{}}, std::nullopt},
    {"409 no reason", 409, R"({"message":"x"})", {Claim::Unsure{}}, std::nullopt},
    {"503 not_set_up", 503, R"({"error":"not_set_up"})", {Claim::HoldsNone{}}, std::nullopt},
    {"503 containing not_set_up", 503, R"({"error":"was_not_set_up_yet"})", {Claim::Unsure{}}, std::nullopt},
    {"401", 401, R"({"error":"invalid_token"})", {Claim::SignedOut{}}, std::nullopt},
    {"401 empty", 401, "", {Claim::SignedOut{}}, std::nullopt},
    {"500", 500, R"({"error":"in_flight"})", {Claim::Unsure{}}, std::nullopt},
};

// Checks the two mappings on their own, with no server involved. Fields of the wrong type are
// dropped rather than converted: freesIn as the string "40" leaves no time, and "Mac" in place of
// "mac" makes the flag false.
TEST(SendClaims, EachRefusalGivesItsAnswer) {
    for (const Refusal& r : kRefusals) {
        EXPECT_EQ(BrenvixServer::claimAnswer(r.status, QString::fromUtf8(r.body)), r.claim) << r.name;
        EXPECT_EQ(BrenvixServer::serverSendAnswer(r.status, QString::fromUtf8(r.body)), r.send) << r.name;
    }
}

// Sends the same table through real calls, so that a mapping which is right by itself also has to
// survive the client's handling of errors.
TEST(SendClaims, ARefusedClaimGivesItsAnswerAgainstTheService) {
    for (const Refusal& r : kRefusals) {
        // A new fake for each row starts the request count at zero, which the count below relies
        // on.
        ServiceFake fake;
        fake.on("POST", QStringLiteral("api/cards/gmail:m1/claim"), FakeHttpServer::Reply::json(r.status, r.body));
        auto claim = test::finish(fake.client.claim(fake.http, QStringLiteral("gmail:m1"),
                                                    attempt(QStringLiteral("att-1"), QStringLiteral("m1")), kToken));
        ASSERT_TRUE(claim.has_value()) << r.name;
        EXPECT_EQ(*claim, r.claim) << r.name;
        // Exactly one request: no refusal in the table, not even a 500 or a 503, makes the client
        // repeat the claim by itself.
        EXPECT_EQ(fake.count(QStringLiteral("api/cards/gmail:m1/claim")), 1);

        fake.on("POST", QStringLiteral("api/cards/gmail:m1/send"), FakeHttpServer::Reply::json(r.status, r.body));
        auto send = test::finish(fake.client.serverSend(fake.http, QStringLiteral("gmail:m1"), draft(QStringLiteral("Hi")),
                                                        kToken));
        // A known refusal is a value and not an error, so callers have to look inside the result
        // even when the call succeeded.
        if (r.send) {
            ASSERT_TRUE(send.has_value()) << r.name;
            EXPECT_EQ(*send, *r.send) << r.name;
        } else {
            // A refusal the client does not know comes back as it came.
            ASSERT_FALSE(send.has_value()) << r.name;
            EXPECT_TRUE(isHttpError(send.error(), QStringLiteral("Brenvix"), r.status)) << r.name;
            // The body has to be kept unchanged in the error, since it is all that is left of the
            // service's reason.
            EXPECT_EQ(test::apiError(send.error())->body, QString::fromUtf8(r.body));
        }
    }
}

TEST(SendClaims, AGrantedClaimIsNamedFromTheAnswer) {
    ServiceFake fake;
    // The card id holds a slash and a space, which must not split the route or cut it short.
    const QString path = QStringLiteral("api/cards/gmail:a/b c/claim");
    struct Row {
        QByteArray body;
        std::optional<BrenvixServer::ClaimName> name;
    };
    // The attempt in the name comes from the request, as no answer here contains one. In the
    // second row "90" is a string and is not converted, so the duration falls back to 120, and the
    // numeric op is left out. The third row has no "send" and so no name, yet the card still
    // counts as claimed.
    const Row rows[] = {
        {R"({"send":"s1","expiresIn":90,"op":"op-1"})",
         BrenvixServer::ClaimName{QStringLiteral("s1"), QStringLiteral("att"), 90, QStringLiteral("op-1")}},
        {R"({"send":"s1","expiresIn":"90","op":4})",
         BrenvixServer::ClaimName{QStringLiteral("s1"), QStringLiteral("att"), 120, std::nullopt}},
        {R"({"ok":true})", std::nullopt},
    };
    for (const Row& row : rows) {
        fake.on("POST", path, FakeHttpServer::Reply::json(200, row.body));
        BrenvixServer::ClaimRequest request = attempt(QStringLiteral("att"));
        request.rfcMessageId = QStringLiteral("<r@x>");
        request.looked = QStringLiteral("op-0");
        auto claim = test::finish(fake.client.claim(fake.http, QStringLiteral("gmail:a/b c"), request, kToken));
        ASSERT_TRUE(claim.has_value());
        // Asserted before the dereference on the next line, because get() is used there without a
        // check.
        ASSERT_TRUE(claim->is<Claim::Claimed>());
        EXPECT_EQ(claim->get<Claim::Claimed>()->name, row.name);
    }
    // This is the body of the last round; the three rounds differ only in the answer, not in the
    // request.
    const QJsonObject sent = fake.last().json();
    EXPECT_EQ(sent.value("step").toString(), "claim");
    EXPECT_EQ(sent.value("attempt").toString(), "att");
    EXPECT_EQ(sent.value("rfcMessageId").toString(), "<r@x>");
    EXPECT_EQ(sent.value("looked").toString(), "op-0");
    // Fields that were not set are missing altogether, not sent as null or false.
    EXPECT_FALSE(sent.contains("messageId") || sent.contains("sendAnyway"));
    // The name without an "op" is stored without one.
    EXPECT_EQ(*encodeJson(BrenvixServer::ClaimName{QStringLiteral("s"), QStringLiteral("a"), 120, std::nullopt}),
              R"({"send":"s","attempt":"a","expiresIn":120})");
    // An id that would name another resource is never sent.
    auto dots = test::finish(fake.client.claim(fake.http, QStringLiteral(".."), attempt(QStringLiteral("att")), kToken));
    ASSERT_FALSE(dots.has_value());
    // The three requests are those of the loop, so the refused id added none.
    EXPECT_EQ(fake.server.requests().size(), 3u);
}

TEST(SendClaims, TwoSendsOfOneCardNeverBothGetAClaim) {
    ServiceFake fake;
    // The service gives the card once; the second claim meets the first.
    int claims = 0;
    // The handler counts arrivals: the first gets the claim and each later one a 409, whichever
    // attempt it belongs to.
    fake.on("POST", QStringLiteral("api/cards/gmail:m1/claim"), [&](const FakeHttpServer::Request&) {
        return ++claims == 1 ? FakeHttpServer::Reply::json(200, R"({"send":"s1"})")
                             : FakeHttpServer::Reply::json(409, R"({"error":"in_flight"})");
    });
    // Both claims are started before either is awaited, so that they are under way together.
    auto first = fake.client.claim(fake.http, QStringLiteral("gmail:m1"), attempt(QStringLiteral("a1")), kToken);
    auto second = fake.client.claim(fake.http, QStringLiteral("gmail:m1"), attempt(QStringLiteral("a2")), kToken);
    const auto a = test::finish(std::move(first));
    const auto b = test::finish(std::move(second));
    ASSERT_TRUE(a && b);
    // The two requests may arrive in either order, so the checks ask for one winner and one
    // InFlight without saying which is which.
    EXPECT_EQ(int(a->is<Claim::Claimed>()) + int(b->is<Claim::Claimed>()), 1);
    EXPECT_TRUE(a->is<Claim::InFlight>() || b->is<Claim::InFlight>());
}

// A hanging reply leaves open whether the service acted. The error must therefore not read as "not
// sent", or a caller could send the same mail a second time.
TEST(SendClaims, ATimeOutAfterTheRequestMayHaveSent) {
    ServiceFake fake;
    fake.on("POST", QStringLiteral("api/cards/gmail:m1/send"), FakeHttpServer::Reply::hang());
    fake.on("POST", QStringLiteral("api/cards/gmail:m1/claim"), FakeHttpServer::Reply::hang());
    auto send = fake.client.serverSend(fake.http, QStringLiteral("gmail:m1"), draft(QStringLiteral("Hi")), kToken);
    auto claim = fake.client.claim(fake.http, QStringLiteral("gmail:m1"), attempt(QStringLiteral("a")), kToken);
    // Both requests have to be at the server before the clock moves. Otherwise the time-out could
    // strike before anything was sent, which is a different case from the one meant here.
    ASSERT_TRUE(test::spinUntil([&] { return fake.server.requests().size() == 2; }));
    fake.clock.advance(30);
    const auto sent = test::finish(std::move(send));
    const auto claimed = test::finish(std::move(claim));
    for (const auto* error : {&sent.error(), &claimed.error()}) {
        ASSERT_TRUE(std::holds_alternative<HttpError>(*error));
        EXPECT_EQ(std::get<HttpError>(*error).kind, HttpError::Kind::timedOut);
        // Not "not sent": the reply may have gone.
        EXPECT_FALSE(errorMeansNotSent(*error));
    }
    // A send without "sent" or "resolution" is no send.
    fake.on("POST", QStringLiteral("api/cards/gmail:m1/send"), FakeHttpServer::Reply::json(200, R"({"sent":"id"})"));
    // The route now answers 200 with "sent" but no "resolution". A success status alone is not
    // taken as proof of a send, so the call returns an error.
    const auto half = test::finish(
        fake.client.serverSend(fake.http, QStringLiteral("gmail:m1"), draft(QStringLiteral("Hi")), kToken));
    ASSERT_FALSE(half.has_value());
    EXPECT_EQ(describe(half.error()), "Unexpected response: no send from Brenvix");
    fake.on("POST", QStringLiteral("api/cards/gmail:m1/send"),
            FakeHttpServer::Reply::json(200, R"({"sent":"id","resolution":"sent"})"));
    // The optional fields are set on the request that succeeds, and the body received by the fake
    // is then checked for them.
    BrenvixServer::ServerSendRequest request = draft(QStringLiteral("Hi"));
    request.dropped = {QStringLiteral("x@y.com")};
    request.bccSender = true;
    const auto done = test::finish(fake.client.serverSend(fake.http, QStringLiteral("gmail:m1"), request, kToken));
    ASSERT_TRUE(done.has_value());
    EXPECT_EQ(*done, (Send{Send::Sent{QStringLiteral("id"), QStringLiteral("sent")}}));
    EXPECT_EQ(fake.last().json().value("dropped").toArray().first().toString(), "x@y.com");
    EXPECT_TRUE(fake.last().json().value("bccSender").toBool());
}

// The result tells the caller what to do with a stored report: true means it can be dropped, false
// or an error means it has to be kept for another try.
TEST(SendClaims, StepReportsAreKeptUntilTheServiceHasThem) {
    struct Row {
        const char* name;
        int status;
        QByteArray body;
        std::optional<bool> drop; // none: an error
    };
    // A 400 or a 404 drops the report just as a success does, while 409, 500 and 502 keep it. The
    // 503 rows differ from the claim table: "was_not_set_up_yet" is enough to drop a report
    // because it contains not_set_up, whereas a claim reads the same text as Unsure.
    const Row rows[] = {
        {"taken", 200, "{}", true},
        {"400", 400, "{}", true},
        {"404", 404, "{}", true},
        {"503 not set up", 503, R"({"error":"was_not_set_up_yet"})", true},
        {"503 other", 503, R"({"error":"busy"})", false},
        {"409", 409, "{}", false},
        {"500", 500, "{}", false},
        {"502", 502, "{}", false},
        {"not JSON", 200, "ok", true}, // the body of a taken report is not read
    };
    // One report serves all rows, so differences in the result come from the reply alone.
    SendReport report;
    report.card = QStringLiteral("gmail:m1");
    report.step = SendReport::Step::sent;
    report.name = BrenvixServer::ClaimName{QStringLiteral("s1"), QStringLiteral("att"), 120, std::nullopt};
    report.sentId = QStringLiteral("g-1");
    for (const Row& row : rows) {
        ServiceFake fake;
        fake.on("POST", QStringLiteral("api/cards/gmail:m1/claim"), FakeHttpServer::Reply::json(row.status, row.body));
        const auto kept = test::finish(fake.client.reportSendStep(fake.http, report, kToken));
        EXPECT_EQ(kept.has_value(), row.drop.has_value()) << row.name;
        // The value is compared only if both sides have one; a mismatch in that respect was
        // already recorded by the line before.
        if (kept && row.drop) {
            EXPECT_EQ(*kept, *row.drop) << row.name;
        }
        const QJsonObject sent = fake.last().json();
        EXPECT_EQ(sent.value("step").toString(), "sent");
        EXPECT_EQ(sent.value("send").toString(), "s1");
        EXPECT_EQ(sent.value("attempt").toString(), "att");
        EXPECT_EQ(sent.value("sentId").toString(), "g-1");
        // Step, send, attempt and sentId make four. The count shows that the claim's expiresIn of
        // 120 stays out of the body, and the card too, which is named in the path.
        EXPECT_EQ(sent.size(), 4);
    }
    // Without a claim name: only the step and what the report has.
    ServiceFake fake;
    fake.on("POST", QStringLiteral("api/cards/gmail:m1/claim"), FakeHttpServer::Reply::json(200, "{}"));
    SendReport bare;
    bare.card = QStringLiteral("gmail:m1");
    bare.step = SendReport::Step::release;
    // With no token the call is still made, only without an Authorization header, as the check
    // below confirms.
    EXPECT_TRUE(*test::finish(fake.client.reportSendStep(fake.http, bare, std::nullopt)));
    // The whole object is compared, so an empty or null field for the missing name or sentId would
    // fail here.
    EXPECT_EQ(fake.last().json(), (QJsonObject{{"step", "release"}}));
    EXPECT_TRUE(fake.last().header("Authorization").isEmpty());
    // A stalled report is an error: it stays for later.
    fake.on("POST", QStringLiteral("api/cards/gmail:m1/claim"), FakeHttpServer::Reply::hang());
    auto stalled = fake.client.reportSendStep(fake.http, bare, kToken);
    // The bare report before was request one, so the stalled one is the second. Waiting for it
    // makes sure the time-out hits a request that has already gone out.
    ASSERT_TRUE(test::spinUntil([&] { return fake.server.requests().size() == 2; }));
    fake.clock.advance(30);
    // The error holds neither true nor false, so a caller must test for a value before reading it.
    EXPECT_FALSE(test::finish(std::move(stalled)).has_value());
}

} // namespace
} // namespace brx
