// Sending through the service and claiming a card before this computer
// sends: the claim and send tables against the fake service, the look in
// Sent before anything goes again, and what a failed send means.

#include "sending/ServerSend.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/JSONValue.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/ModelToasts.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/MayHaveGone.h"
#include "model/records/PeopleBook.h"
#include "model/records/SendReport.h"

#include "foundation/Keychain.h"
#include "google/GmailClient.h"
#include "sending/SendInterrupted.h"
#include "sending/SendReports.h"
#include "sending/SentCheck.h"
#include "service/AccountKey.h"
#include "service/CrossMacSync.h"
#include "slack/SlackClient.h"
#include "tests/support/ActingModel.h"
#include "tests/support/Async.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"
#include "tests/service/StoredSession.h"

#include <QJsonArray>
#include <QUrl>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;
using Kind = sending::ClaimOutcome::Kind;
using Send = BrenvixServer::ServerSend;

// Part of both service paths below, and the source of the message id m-gmail:1 that the request
// bodies are checked for.
const QString kCard = QStringLiteral("gmail:1");
const QString kClaimPath = QStringLiteral("/brenvix/api/cards/gmail:1/claim");
const QString kSendPath = QStringLiteral("/brenvix/api/cards/gmail:1/send");
// The Message-ID of the send being made now. The service's "unconfirmed" answers name another one,
// <old@x>, which belongs to the earlier attempt.
const QString kRfc = QStringLiteral("<r1@brenvix.local>");

// The thread id is fixed because the outcomes compared here carry the message id alone.
Reply found(const QByteArray& id) {
    return Reply::json(200, R"({"messages":[{"id":")" + id + R"(","threadId":"t"}]})");
}
Reply noneFound() { return Reply::json(200, R"({"resultSizeEstimate":0})"); }

// Builds an expected outcome for whole comparison. In the rows below `sentId` goes with
// alreadyWent, `from` with cardChanged and `byMac` with unconfirmed; the rest stay at their
// defaults.
sending::ClaimOutcome claimOutcome(Kind kind, QString sentId = {}, std::optional<QString> from = std::nullopt,
                                   bool byMac = false) {
    return sending::ClaimOutcome{kind, std::move(sentId), std::move(from), byMac};
}

// A model whose list is shared with the fake service, signed in as "acc"
// with a fresh session, with one connected Google account and the card
// "gmail:1" of that account.
struct ServerSending : ::testing::Test {
    // Owns the model, the fake server and the clock. `model` is a reference into it, so this
    // member has to be declared first.
    test::ServedModelWithSecrets w;
    AppModel& model = *w.model;
    // Answers for claim calls, handed out in order. Step reports on the same path don't take from
    // this queue.
    std::deque<Reply> claimReplies;
    std::deque<Reply> sendReplies;

    ServerSending() {
        test::storeServiceSession(w, QStringLiteral("acc"), true, QStringLiteral("TOKEN"));
        // The list counts as shared with version 4 agreed to and demo mode off. Tests below lower
        // the version to 3 and then expect neither a claim nor a usable lease.
        coreState(model).mutatePrefs([](Preferences& p) {
            p.dataSharingAgreedAt = Timestamp{1};
            p.demoMode = false;
            p.dataSharingVersion = 4;
        });
        sourcesState(model).setGoogleAccounts(
            {test::googleAccount(model, QStringLiteral("me@acme.com"), true)});
        Loop card = test::gmailReply(kCard, QStringLiteral("See you then."));
        card.status = LoopStatus::sending;
        // Comes back as "dropped" in the body of a send through the service, so the service leaves
        // out the same people.
        card.droppedRecipients = TextList{QStringLiteral("bo@acme.com")};
        addLoop(model, card);
        // The same path takes the step reports of claimed sends.
        w.server.on("POST", kClaimPath, [this](const FakeHttpServer::Request& r) {
            return r.json().value("step").toString() == "claim" ? next(claimReplies) : Reply::json(200, "{}");
        });
        w.server.on("POST", kSendPath, [this](const FakeHttpServer::Request&) { return next(sendReplies); });
        w.server.on("GET", test::kGmailListPath, noneFound());
    }
    // An empty queue answers 500 and doesn't repeat the last reply. An extra claim call then ends
    // as unsure, or as a wrong call count, and can't pass as granted.
    static Reply next(std::deque<Reply>& replies) {
        if (replies.empty())
            return Reply::json(500, "{}");
        Reply r = replies.front();
        replies.pop_front();
        return r;
    }

    // Looks the card up at each call, so it shows the current state. The card has to be in the
    // list, because the result of findLoop is used without a check.
    const Loop& card() const { return *findLoop(model, kCard); }
    // Needs at least one connected account; front() on an empty list is undefined. Don't call it
    // while a row has taken the accounts away.
    std::optional<GoogleAccount> account() const { return sourcesState(model).googleAccounts().front(); }
    // Passes kRfc as this send's Message-ID. Handing in the account separately gives claimSend the
    // means to look in Gmail's Sent.
    sending::ClaimOutcome claim(std::optional<GoogleAccount> from) {
        return test::finish(sending::claimSend(model, card(), kRfc, std::move(from)));
    }
    sending::ClaimOutcome claim() { return claim(account()); }
    BrenvixServer::Result<Send> sendThroughService() {
        return test::finish(sending::sendThroughService(model, card(), QStringLiteral("See you then.")));
    }
    // The model's own list and not a copy, so tests can clear it between rows.
    std::vector<MayHaveGone>& records() { return sending::loadedSendReports(model).mayHaveGone; }
    std::vector<SendReport>& reports() { return sending::loadedSendReports(model).reports; }
    // A record made this moment, so the seven-day limit plays no part. Pass std::nullopt as
    // `account` for one made while signed out, and as `rfc` for one that can't be looked for in
    // Sent.
    MayHaveGone record(std::optional<QString> op, std::optional<QString> rfc,
                       std::optional<QString> account = QStringLiteral("acc")) {
        MayHaveGone e;
        e.card = kCard;
        e.op = std::move(op);
        e.account = std::move(account);
        e.rfcMessageId = std::move(rfc);
        e.since = coreState(model).exactNow;
        return e;
    }
    // The bodies sent to `path`; on the claim path, those of `step`.
    std::vector<QJsonObject> bodies(const QString& path, const QString& step = QStringLiteral("claim")) const {
        // Kept apart by step because claims and step reports share one path; counting requests on
        // that path would mix the two.
        std::vector<QJsonObject> out;
        for (const FakeHttpServer::Request& r : w.server.requests())
            if (r.path == path && (path != kClaimPath || r.json().value("step").toString() == step))
                out.push_back(r.json());
        return out;
    }
    int gmailLooks() const { return w.server.count(test::kGmailListPath); }
};

// One row per path through claiming a card.
TEST_F(ServerSending, EachClaimAnswerGivesItsOutcome) {
    // With seconds still to go in freesIn, the claim ends at once as unconfirmed: one call, no
    // look in Sent, and a record naming op-2 for the next press. "by":"mac" is what sets byMac.
    const QByteArray unconfirmed5 =
        R"({"error":"unconfirmed","rfcMessageId":"<old@x>","by":"mac","op":"op-2","freesIn":5})";
    // With freesIn at 0 the claim goes on to look in Sent for <old@x>. A hit ends as alreadyWent,
    // no hit claims a second time, and an unreadable Sent stays unconfirmed with op-2 on record.
    const QByteArray unconfirmed0 =
        R"({"error":"unconfirmed","rfcMessageId":"<old@x>","by":"phone","op":"op-2","freesIn":0})";
    struct Row {
        const char* name;
        std::optional<MayHaveGone> earlier; // a record before the claim
        // Replies in the order of the calls. A row with fewer replies than calls would get the 500
        // of an empty queue.
        std::vector<Reply> claims;
        // Rows that expect no look still set this, so the count of zero in `looks` tells that Sent
        // wasn't asked.
        Reply sent;                         // Gmail's answer to the look in Sent
        sending::ClaimOutcome outcome;
        int claimCalls;
        // One row has a Message-ID that contains search words. Put into the query it would widen
        // the search to other mail, and g-any would pass for the lost message. No look is made
        // there, and the card stays unconfirmed.
        int looks;
        // The service's expiresIn, with two corrections: 120 when it is missing or not a number,
        // as with the text "90", and at most a day, so 1e300 becomes 86400. Absent means that no
        // claim is held afterwards.
        std::optional<double> heldSeconds;  // a claim kept, for that long
        // Absent means no record stays. An unconfirmed answer without an op leaves none, and a
        // grant clears the earlier one. If the second claim is unconfirmed too and names op-3, the
        // record still names op-2.
        std::optional<QString> recordedOp;  // the record left afterwards
    };
    // A go doesn't imply a held claim: when the service answers 404 or not_set_up, this computer
    // may send with nothing to hold. Known words of a 409 have their own outcomes, while an
    // unknown one is unsure, like a 500. Rows with an earlier record look in Sent before the first
    // claim, so a hit or an unreadable Sent ends them with zero claim calls.
    const std::vector<Row> rows = {
        {"granted with a name", {}, {Reply::json(200, R"({"send":"s1","expiresIn":90,"op":"op-1"})")}, noneFound(),
         claimOutcome(Kind::go), 1, 0, 90.0, {}},
        {"granted without a name", {}, {Reply::json(200, "{}")}, noneFound(), claimOutcome(Kind::go), 1, 0, 120.0,
         {}},
        {"expiresIn as a string", {}, {Reply::json(200, R"({"send":"s1","expiresIn":"90"})")}, noneFound(),
         claimOutcome(Kind::go), 1, 0, 120.0, {}},
        {"expiresIn beyond a day", {}, {Reply::json(200, R"({"send":"s1","expiresIn":1e300})")}, noneFound(),
         claimOutcome(Kind::go), 1, 0, 86400.0, {}},
        {"not the service's card", {}, {Reply::json(404, "")}, noneFound(), claimOutcome(Kind::go), 1, 0, {}, {}},
        {"not set up", {}, {Reply::json(503, R"({"error":"not_set_up"})")}, noneFound(), claimOutcome(Kind::go), 1,
         0, {}, {}},
        {"already sent", {}, {Reply::json(409, R"({"error":"already_sent"})")}, noneFound(),
         claimOutcome(Kind::alreadySent), 1, 0, {}, {}},
        {"queued", {}, {Reply::json(409, R"({"error":"queued"})")}, noneFound(), claimOutcome(Kind::inFlight), 1, 0,
         {}, {}},
        {"card changed", {}, {Reply::json(409, R"({"error":"card_changed","from":"Ann Smith"})")}, noneFound(),
         claimOutcome(Kind::cardChanged, {}, QStringLiteral("Ann Smith")), 1, 0, {}, {}},
        {"409 with another word", {}, {Reply::json(409, R"({"error":"busy"})")}, noneFound(),
         claimOutcome(Kind::unsure), 1, 0, {}, {}},
        {"signed out", {}, {Reply::json(401, "")}, noneFound(), claimOutcome(Kind::signedOut), 1, 0, {}, {}},
        {"server error", {}, {Reply::json(500, "{}")}, noneFound(), claimOutcome(Kind::unsure), 1, 0, {}, {}},
        {"unconfirmed, frees in 5", {}, {Reply::json(502, unconfirmed5)}, noneFound(),
         claimOutcome(Kind::unconfirmed, {}, {}, true), 1, 0, {}, QStringLiteral("op-2")},
        {"unconfirmed without op", {}, {Reply::json(502, R"({"error":"unconfirmed","freesIn":0})")}, noneFound(),
         claimOutcome(Kind::unconfirmed), 1, 0, {}, {}},
        {"unconfirmed, freed, found in Sent", {}, {Reply::json(502, unconfirmed0)}, found("g-old"),
         claimOutcome(Kind::alreadyWent, QStringLiteral("g-old")), 1, 1, {}, {}},
        {"unconfirmed, freed, not in Sent, granted", {},
         {Reply::json(502, unconfirmed0), Reply::json(200, R"({"send":"s2","expiresIn":60})")}, noneFound(),
         claimOutcome(Kind::go), 2, 1, 60.0, {}},
        {"unconfirmed, freed, not in Sent, unconfirmed again", {},
         {Reply::json(502, unconfirmed0), Reply::json(502, R"({"error":"unconfirmed","by":"mac","op":"op-3"})")},
         noneFound(), claimOutcome(Kind::unconfirmed, {}, {}, true), 2, 1, {}, QStringLiteral("op-2")},
        {"unconfirmed, freed, not in Sent, then in flight", {},
         {Reply::json(502, unconfirmed0), Reply::json(409, R"({"error":"in_flight"})")}, noneFound(),
         claimOutcome(Kind::inFlight), 2, 1, {}, {}},
        {"unconfirmed, freed, Sent unreadable", {}, {Reply::json(502, unconfirmed0)}, Reply::json(502, "{}"),
         claimOutcome(Kind::unconfirmed), 1, 1, {}, QStringLiteral("op-2")},
        {"unconfirmed with a Message-ID no search can carry", {},
         {Reply::json(502, R"({"error":"unconfirmed","rfcMessageId":"x OR in:inbox","op":"op-2","freesIn":0})")},
         found("g-any"), claimOutcome(Kind::unconfirmed), 1, 0, {}, QStringLiteral("op-2")},
        {"earlier attempt found in Sent", record(QStringLiteral("op-0"), kRfc), {}, found("g-0"),
         claimOutcome(Kind::alreadyWent, QStringLiteral("g-0")), 0, 1, {}, {}},
        // Made while signed out, or under another account: it is looked for
        // all the same.
        {"earlier attempt while signed out, found in Sent", record(std::nullopt, kRfc, std::nullopt), {},
         found("g-0"), claimOutcome(Kind::alreadyWent, QStringLiteral("g-0")), 0, 1, {}, {}},
        {"earlier attempt under another account, not in Sent, granted",
         record(QStringLiteral("op-0"), kRfc, QStringLiteral("other")), {Reply::json(200, "{}")}, noneFound(),
         claimOutcome(Kind::go), 1, 1, 120.0, {}},
        {"earlier attempt, Sent unreadable", record(QStringLiteral("op-0"), kRfc), {}, Reply::json(502, "{}"),
         claimOutcome(Kind::cannotTell), 0, 1, {}, QStringLiteral("op-0")},
        {"earlier attempt not in Sent, granted", record(QStringLiteral("op-0"), kRfc), {Reply::json(200, "{}")},
         noneFound(), claimOutcome(Kind::go), 1, 1, 120.0, {}},
        {"unconfirmed with the op sent anyway", record(QStringLiteral("op-0"), std::nullopt),
         {Reply::json(502, R"({"error":"unconfirmed","op":"op-0","freesIn":0,"rfcMessageId":"<a@b>"})")},
         noneFound(), claimOutcome(Kind::unconfirmed), 1, 0, {}, QStringLiteral("op-0")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both the records and the held claims are model state that outlives a row. A claim kept
        // from the row before would otherwise show up in one that expects none.
        records().clear();
        syncState(model).ownClaims.clear();
        w.server.clearRequests();
        claimReplies.assign(row.claims.begin(), row.claims.end());
        if (row.earlier)
            sending::recordMayHaveGone(model, *row.earlier);
        w.server.on("GET", test::kGmailListPath, row.sent);
        // The clock isn't moved during the claim, so the start of a held claim can be compared
        // exactly.
        const double before = syncState(model).sendClock();

        EXPECT_EQ(claim(), row.outcome);
        // Counts what reaches the path, step reports included. The rows' earlier records carry no
        // claim name, so a hit in Sent has no claimed send to report here.
        EXPECT_EQ(w.server.count(kClaimPath), row.claimCalls);
        EXPECT_EQ(gmailLooks(), row.looks);
        const auto held = syncState(model).ownClaims.find(kCard);
        EXPECT_EQ(held != syncState(model).ownClaims.end(), row.heldSeconds.has_value());
        if (held != syncState(model).ownClaims.end() && row.heldSeconds) {
            EXPECT_EQ(held->second.seconds, *row.heldSeconds);
            EXPECT_EQ(held->second.since, before);
            EXPECT_EQ(held->second.account, QStringLiteral("acc"));
        }
        if (row.recordedOp) {
            ASSERT_EQ(records().size(), 1u);
            EXPECT_EQ(records()[0].op, row.recordedOp);
        } else {
            EXPECT_TRUE(records().empty());
        }
        // One attempt id for both calls; the service's own words back.
        const std::vector<QJsonObject> sent = bodies(kClaimPath);
        // The second call repeats the attempt id of the first, so both belong to one press. It
        // also keeps this send's own Message-ID, even after the service has named <old@x> for the
        // earlier attempt.
        for (const QJsonObject& body : sent) {
            EXPECT_EQ(body.value("step").toString(), "claim");
            EXPECT_EQ(body.value("attempt").toString(), sent.front().value("attempt").toString());
            EXPECT_EQ(body.value("messageId").toString(), "m-gmail:1");
            EXPECT_EQ(body.value("rfcMessageId").toString(), kRfc);
        }
        // "looked" tells the service that Sent was searched for op-2 within this press.
        // "sendAnyway" is for an op known from an earlier press, so it has to be absent.
        if (sent.size() == 2) {
            EXPECT_EQ(sent[1].value("looked").toString(), "op-2");
            EXPECT_FALSE(sent[1].contains("sendAnyway"));
        }
        // The op of the earlier record travels with the first claim. If the service still answers
        // unconfirmed with that same op, as in the last row, the claim stops there: no look and no
        // second call, which keeps it from going round in circles.
        if (row.earlier && !sent.empty()) {
            EXPECT_EQ(sent[0].value("sendAnyway").toString(), "op-0");
        }
    }
}

// Where the service has no part in the send there is nobody to ask, so the answer is go at once.
// This covers a demo card, a missing session and a list that isn't shared.
TEST_F(ServerSending, WithoutASharedListOrASessionNoClaimIsAsked) {
    Loop demo = card();
    demo.id = QStringLiteral("demo:1");
    demo.isDemo = true;
    addLoop(model, demo);
    EXPECT_EQ(test::finish(sending::claimSend(model, demo, kRfc, account())), claimOutcome(Kind::go));

    saveSecret(model, QString(), Keychain::brenvixSession);
    EXPECT_EQ(claim(), claimOutcome(Kind::go));
    coreState(model).mutatePrefs([](Preferences& p) { p.dataSharingVersion = 3; });
    EXPECT_EQ(claim(), claimOutcome(Kind::go));
    // Covers the three calls above together, since the log isn't cleared between them.
    EXPECT_EQ(w.server.count(kClaimPath), 0);
    // A go given without asking must not leave a claim, or later code would rely on one the
    // service doesn't know of.
    EXPECT_TRUE(syncState(model).ownClaims.empty());
}

// The check made by claimStillHeld turns false before the claim itself ends, which leaves room for
// a request that is already out. A claim of 30 seconds is shorter than that margin: it is granted
// and recorded, but the check is false from the start.
TEST_F(ServerSending, AClaimIsReliedOnUntil35SecondsBeforeItEnds) {
    // Without a claim there is no check at all, which is different from a check that answers
    // false. Callers have to tell the two apart.
    EXPECT_FALSE(sending::claimStillHeld(model, kCard));
    for (const double seconds : {30.0, 120.0}) {
        SCOPED_TRACE(seconds);
        claimReplies = {Reply::json(200, QByteArray(R"({"send":"s","expiresIn":)") +
                                             QByteArray::number(seconds) + "}")};
        ASSERT_EQ(claim(), claimOutcome(Kind::go));
        const std::optional<std::function<bool()>> held = sending::claimStillHeld(model, kCard);
        ASSERT_TRUE(held);
        EXPECT_EQ((*held)(), seconds > 35);
        // The check keeps its answer when the claim is gone, and ends on the
        // continuous clock.
        syncState(model).ownClaims.clear();
        if (seconds > 35) {
            // For 120 seconds this moves the clock by 85, the last moment that still counts. One
            // millisecond more ends it.
            w.world.clock.advance(seconds - 35);
            EXPECT_TRUE((*held)());
            w.world.clock.advance(0.001);
            EXPECT_FALSE((*held)());
        }
    }
}

// The core of "exactly once": a send under a claim stalls after the request
// went; it may have gone, so the next press looks in Sent first and sends
// nothing when the message is there.
TEST_F(ServerSending, AStalledSendMayHaveGoneAndTheNextPressLooksInSentFirst) {
    // Named with s1 and op-1, so both can be followed below into the record, the step report and
    // the next claim.
    claimReplies = {Reply::json(200, R"({"send":"s1","expiresIn":120,"op":"op-1"})")};
    ASSERT_EQ(claim(), claimOutcome(Kind::go));
    const std::optional<std::function<bool()>> held = sending::claimStillHeld(model, kCard);
    ASSERT_TRUE(held && (*held)());

    // The routine's send through Gmail: the request goes, no answer comes.
    w.server.on("POST", test::kGmailSendPath, Reply::hang());
    // Uses the Gmail client directly, so the test has to do by hand what follows a doubtful
    // failure: make the record and let go of the claim.
    const GmailClient gmail(account()->auth, envOf(model).endpoints.gmail);
    auto sending = gmail.send(QStringLiteral("cmF3"), QStringLiteral("t-gmail:1"));
    // Without this wait the clock could run on before the request is out, and the time-out would
    // say nothing about a message that may have gone.
    ASSERT_TRUE(test::spinUntil([&] { return w.server.count(test::kGmailSendPath) == 1; }));
    w.world.clock.advance(60);
    const auto stalled = test::finish(std::move(sending));
    ASSERT_FALSE(stalled.has_value());
    // The deciding question after a failure: as this error doesn't prove that nothing went, a
    // record is due.
    ASSERT_FALSE(errorMeansNotSent(stalled.error()));
    // Has to come before the claim is erased. op-1 and s1 aren't passed in; they are taken from
    // the claim still held for the card.
    sending::recordClaimMayHaveGone(model, kCard, kRfc, coreState(model).exactNow);
    syncState(model).ownClaims.erase(kCard);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].op, QStringLiteral("op-1"));
    EXPECT_EQ(records()[0].name->send, QStringLiteral("s1"));
    EXPECT_EQ(records()[0].rfcMessageId, kRfc);

    // The next press: found in Sent, nothing is claimed or sent again, and
    // the claimed send is reported sent.
    w.server.clearRequests();
    w.server.on("GET", test::kGmailListPath, found("g-1"));
    EXPECT_EQ(claim(), claimOutcome(Kind::alreadyWent, QStringLiteral("g-1")));
    // The path itself does get a request, the report of step "sent". What must be missing is a new
    // claim.
    EXPECT_TRUE(bodies(kClaimPath).empty());
    EXPECT_EQ(w.server.count(test::kGmailSendPath), 0);
    ASSERT_EQ(gmailLooks(), 1);
    // Looks for the Message-ID of the stalled send, which the record kept; this is why it is
    // stored with the op.
    EXPECT_EQ(w.server.requests().front().query.queryItemValue("q", QUrl::FullyDecoded),
              "in:sent rfc822msgid:" + kRfc);
    EXPECT_TRUE(records().empty());
    // The look settled what the service could not know, so it is told: the claim's name s1
    // together with the id that Gmail gave the message.
    const std::vector<QJsonObject> delivered = bodies(kClaimPath, QStringLiteral("sent"));
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].value("send").toString(), "s1");
    EXPECT_EQ(delivered[0].value("sentId").toString(), "g-1");
    // The report was delivered, so none is left waiting.
    EXPECT_TRUE(reports().empty());

    // Not found: the claim carries the earlier op, so the service can free it.
    sending::recordMayHaveGone(model, record(QStringLiteral("op-1"), kRfc));
    w.server.clearRequests();
    w.server.on("GET", test::kGmailListPath, noneFound());
    claimReplies = {Reply::json(200, "{}")};
    EXPECT_EQ(claim(), claimOutcome(Kind::go));
    EXPECT_EQ(bodies(kClaimPath).at(0).value("sendAnyway").toString(), "op-1");
}

// No answer within thirty seconds gives unreachable, not unsure, which is the outcome of an answer
// that can't be used, such as a 500.
TEST_F(ServerSending, AStalledClaimIsUnreachableAndHoldsNothing) {
    claimReplies = {Reply::hang()};
    auto pending = sending::claimSend(model, card(), kRfc, account());
    ASSERT_TRUE(test::spinUntil([&] { return w.server.count(kClaimPath) == 1; }));
    w.world.clock.advance(30);
    EXPECT_EQ(test::finish(std::move(pending)), claimOutcome(Kind::unreachable));
    // No service listening at all.
    sourcesState(model).brenvixServer =
        BrenvixServiceAddress{Url(QStringLiteral("http://127.0.0.1:1/brenvix"))};
    EXPECT_EQ(claim(), claimOutcome(Kind::unreachable));
    // Neither failure may leave a claim behind, because this computer can't know whether one was
    // granted.
    EXPECT_TRUE(syncState(model).ownClaims.empty());
}

TEST_F(ServerSending, ServiceSendAnswersAndTheLookInSentBeforeIt) {
    // `answer` and `outcome` are independent. Without an answer no request to the service is
    // expected, although there is a result; without an outcome the request goes and the call
    // fails.
    struct Row {
        const char* name;
        std::optional<MayHaveGone> earlier;
        bool withAccount;
        Reply sent; // Gmail's answer to the look in Sent
        std::optional<Reply> answer;
        std::optional<Send> outcome; // none: the call fails
        std::optional<QString> sendAnyway;
        std::size_t recordsAfter;
    };
    // A 200 without a resolution is a failure, as is a 409 with an unknown word. An earlier record
    // with a Message-ID is looked for first: a hit gives AlreadySent without a request, and
    // without an account to look with the result is Unconfirmed and the record stays. A record
    // without a Message-ID can't be looked for, so the send goes with its op as "sendAnyway". An
    // unconfirmed answer makes no record here; handleServerSend does that.
    const std::vector<Row> rows = {
        {"sent", {}, true, noneFound(), Reply::json(200, R"({"sent":"g-5","resolution":"Sent to Ann"})"),
         Send{Send::Sent{QStringLiteral("g-5"), QStringLiteral("Sent to Ann")}}, {}, 0},
        {"sent without resolution", {}, true, noneFound(), Reply::json(200, R"({"sent":"g-5"})"), {}, {}, 0},
        {"409 with another word", {}, true, noneFound(), Reply::json(409, R"({"error":"busy"})"), {}, {}, 0},
        {"unconfirmed", {}, true, noneFound(), Reply::json(502, R"({"error":"unconfirmed","op":"op-9"})"),
         Send{Send::Unconfirmed{QStringLiteral("op-9")}}, {}, 0},
        {"earlier attempt in Sent", record(QStringLiteral("op-0"), kRfc), true, found("g-0"), {},
         Send{Send::AlreadySent{}}, {}, 0},
        {"earlier attempt, no account to look", record(QStringLiteral("op-0"), kRfc), false, found("g-0"), {},
         Send{Send::Unconfirmed{QStringLiteral("op-0")}}, {}, 1},
        {"earlier attempt without a Message-ID", record(QStringLiteral("op-0"), std::nullopt), true, found("g-0"),
         Reply::json(200, R"({"sent":"g-6","resolution":"Sent"})"),
         Send{Send::Sent{QStringLiteral("g-6"), QStringLiteral("Sent")}}, QStringLiteral("op-0"), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        records().clear();
        w.server.clearRequests();
        if (row.earlier)
            sending::recordMayHaveGone(model, *row.earlier);
        // Takes away what the look in Sent needs, while the record still holds a Message-ID to
        // look for.
        if (!row.withAccount) sourcesState(model).setGoogleAccounts({});
        w.server.on("GET", test::kGmailListPath, row.sent);
        sendReplies.clear();
        if (row.answer)
            sendReplies.push_back(*row.answer);
        const BrenvixServer::Result<Send> answer = sendThroughService();
        if (row.outcome) {
            ASSERT_TRUE(answer.has_value()) << describe(answer.error()).toStdString();
            EXPECT_EQ(*answer, *row.outcome);
        } else {
            EXPECT_FALSE(answer.has_value());
        }
        // No request where an earlier attempt settles the matter, since asking the service could
        // send a second copy.
        EXPECT_EQ(w.server.count(kSendPath), row.answer ? 1 : 0);
        EXPECT_EQ(records().size(), row.recordsAfter);
        if (row.answer) {
            const QJsonObject body = bodies(kSendPath).at(0);
            EXPECT_EQ(body.value("draft").toString(), "See you then.");
            // The people the user took off the reply, set on the card by the fixture.
            EXPECT_EQ(body.value("dropped").toArray(), QJsonArray{"bo@acme.com"});
            EXPECT_EQ(body.value("messageId").toString(), "m-gmail:1");
            EXPECT_FALSE(body.contains("bccSender"));
            EXPECT_EQ(body.contains("sendAnyway"), row.sendAnyway.has_value());
            if (row.sendAnyway) {
                EXPECT_EQ(body.value("sendAnyway").toString(), *row.sendAnyway);
            }
            // The token of the service session, not of the Google account. The send is the last
            // request, after a possible look in Sent.
            EXPECT_EQ(w.server.requests().back().header("Authorization"), "Bearer TOKEN");
        }
        // The next row expects to be able to look in Sent again, so the account is put back.
        if (!row.withAccount)
            sourcesState(model).setGoogleAccounts(
                {test::googleAccount(model, QStringLiteral("me@acme.com"), true)});
    }
}

TEST_F(ServerSending, ServiceSendOutcomesShownOnTheCard) {
    struct Row {
        const char* name;
        Send outcome;
        QString problem;
        bool interrupted;
        std::size_t records;
    };
    // A writer's full name is shortened to the first, Ann Smith to Ann, and a missing one becomes
    // "Someone". An unconfirmed send with an op makes a record and offers to send anyway, since
    // the op can go with the next press. Without an op there is nothing to pass on, so the
    // sentence just points to Sent.
    const Row rows[] = {
        {"card changed", Send{Send::CardChanged{QStringLiteral("Ann Smith")}},
         QStringLiteral("Ann wrote since. Check the draft before it goes."), false, 0},
        {"card changed, no writer", Send{Send::CardChanged{std::nullopt}},
         QStringLiteral("Someone wrote since. Check the draft before it goes."), false, 0},
        {"in flight", Send{Send::InFlight{}}, QStringLiteral("This reply is already on its way from your iPhone."),
         false, 0},
        {"unconfirmed with op", Send{Send::Unconfirmed{QStringLiteral("op-7")}},
         QStringLiteral(
             "Didn't send to Ann. It may have gone already. Check Sent, then press Send again to send it anyway."),
         true, 1},
        {"unconfirmed without op", Send{Send::Unconfirmed{std::nullopt}},
         QStringLiteral("Gmail didn't confirm this went \u00b7 Check Sent"), true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        records().clear();
        // The row before has reopened the card and may have marked it interrupted. Without this
        // reset a leftover mark could hide a row that fails to set it, or fail one that expects
        // none.
        changeLoop(model, kCard, [](Loop& l) {
            l.status = LoopStatus::sending;
            l.sendInterrupted = std::nullopt;
            l.sendStartedAt = Timestamp{799999990};
        });
        sending::handleServerSend(model, kCard, row.outcome);
        EXPECT_EQ(listState(model).lastError(), row.problem);
        EXPECT_EQ(card().status, LoopStatus::open);
        EXPECT_EQ(card().sendInterrupted.value_or(false), row.interrupted);
        if (row.interrupted) {
            // The start time has to outlive the reopening, so an interrupted card still tells when
            // its send began.
            EXPECT_EQ(card().sendStartedAt, Timestamp{799999990});
        }
        ASSERT_EQ(records().size(), row.records);
        // The service made the message, so no Message-ID is known here. The next press can't look
        // in Sent for this record and has to rely on op-7.
        if (row.records) {
            EXPECT_EQ(records()[0].op, QStringLiteral("op-7"));
            EXPECT_EQ(records()[0].account, QStringLiteral("acc"));
            EXPECT_FALSE(records()[0].rfcMessageId);
        }
    }
    // With both flags set the sentence speaks of Slack and of another computer, and the empty name
    // drops the "to" part.
    EXPECT_EQ(sending::mayHaveGoneMessage(QString(), true, true),
              "Didn't send. It may have been posted from another computer already. Check Slack, then press Send again to post "
              "it anyway.");
}

TEST_F(ServerSending, LinearComments) {
    Loop linear = test::linearReply(QStringLiteral("Fixed in 1.2"));
    const QString path = QStringLiteral("/brenvix/api/cards/linear:c1/send");
    struct Row {
        const char* name;
        Reply answer;
        bool closed;
        QString text; // the closing text, or the problem
    };
    // A comment that was sent before closes the card just like a new one. The 409 carries no
    // resolution, so a general text takes its place. The two refusals reopen the card and leave
    // their reason in lastError.
    const Row rows[] = {
        {"sent", Reply::json(200, R"({"sent":"c-1","resolution":"Commented on ENG-1"})"), true,
         QStringLiteral("Commented on ENG-1")},
        {"already sent", Reply::json(409, R"({"error":"already_sent"})"), true, QStringLiteral("Commented in Linear")},
        {"the service doesn't read Linear", Reply::json(403, R"({"error":"needs_send"})"), false,
         QStringLiteral("Didn't comment in Linear. Brenvix's server isn't reading your Linear right now. Try again.")},
        {"in flight", Reply::json(409, R"({"error":"in_flight"})"), false,
         QStringLiteral("This reply is already on its way from your iPhone.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        linear.status = LoopStatus::sending;
        // Replaces the whole list, so each row starts with this card in the sending state,
        // whatever the row before made of it.
        coreState(model).setLoops({linear});
        w.server.on("POST", path, row.answer);
        // Sends and applies the answer in one go. The results are therefore read from the card and
        // from lastError.
        test::finish(sending::commentInLinear(model, linear, *linear.draft));
        const Loop* after = findLoop(model, linear.id);
        ASSERT_TRUE(after);
        EXPECT_EQ(after->status, row.closed ? LoopStatus::done : LoopStatus::open);
        if (row.closed) {
            EXPECT_EQ(after->resolution, row.text);
        } else {
            EXPECT_EQ(listState(model).lastError(), row.text);
        }
    }
    // A failure after the card was closed elsewhere shows nothing.
    listState(model).setLastError(std::nullopt);
    // The last row left its sentence in lastError, which is why that is cleared first. With the
    // card gone from the list, the 500 has nothing to reopen and must not raise an error for work
    // already done.
    coreState(model).setLoops({});
    w.server.on("POST", path, Reply::json(500, "{}"));
    test::finish(sending::commentInLinear(model, linear, *linear.draft));
    EXPECT_FALSE(listState(model).lastError());
}

TEST_F(ServerSending, TheServiceSendsOnlyUnderItsOwnLiveLease) {
    const Timestamp now = coreState(model).exactNow;
    // `ends` is in seconds from the model's exactNow. A lease that ends at this very moment, with
    // 0, already counts as ended.
    const auto lease = [&](bool mine, bool server, double ends) {
        return BrenvixServer::SourceLease{mine, QStringLiteral("Brenvix"), now + ends, server};
    };
    Loop gmail = card();
    gmail.gmail->account = QStringLiteral("Me@Acme.com");
    Loop slack;
    slack.id = QStringLiteral("slack:C1:1.2");
    slack.source = LoopSource::slack;
    // A Slack lease key contains the team id, which comes from the identity in the model and not
    // from the card.
    slack.slack = SlackRef{};
    Loop linear;
    linear.source = LoopSource::linear;
    linear.conversation = *JSONValue::parse(R"({"channel":"linear","issueId":"ENG-1"})");
    // The same card with a number for issueId. Only text counts as an issue, so the service could
    // not place the comment.
    Loop linearNoIssue = linear;
    linearNoIssue.conversation = *JSONValue::parse(R"({"channel":"linear","issueId":7})");
    struct Row {
        const char* name;
        QString key;
        BrenvixServer::SourceLease lease;
        const Loop* card;
        bool sends;
    };
    // Four things have to hold together: the lease matches the card's source and account, hasn't
    // ended, belongs to the service, and isn't this computer's own. The rows break them one at a
    // time. A Linear card must also name its issue.
    const Row rows[] = {
        {"gmail, lower-cased key", "google:me@acme.com", lease(false, true, 60), &gmail, true},
        {"ended", "google:me@acme.com", lease(false, true, 0), &gmail, false},
        {"this computer's", "google:me@acme.com", lease(true, true, 60), &gmail, false},
        {"not the service's", "google:me@acme.com", lease(false, false, 60), &gmail, false},
        {"slack before its identity", "slack:T1", lease(false, true, 60), &slack, false},
        {"linear", "linear", lease(false, true, 60), &linear, true},
        {"linear without an issue", "linear", lease(false, true, 60), &linearNoIssue, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Replaces the leases as a whole, so a row sees its own lease and not one from before.
        syncState(model).setSourceLeases({{row.key, row.lease}});
        EXPECT_EQ(sending::serviceSends(model, *row.card), row.sends);
    }
    // The same lease now matches, because with the team id known the key slack:T1 can be built.
    sourcesState(model).slackIdentity = SlackClient::Identity{};
    sourcesState(model).slackIdentity->teamId = QStringLiteral("T1");
    syncState(model).setSourceLeases({{QStringLiteral("slack:T1"), lease(false, true, 60)}});
    EXPECT_TRUE(sending::serviceSends(model, slack));
    // The Slack lease is the one in place here, and it says nothing about Gmail.
    EXPECT_FALSE(service::serviceReadsGmail(model));
    syncState(model).setSourceLeases({{QStringLiteral("google:me@acme.com"), lease(false, true, 60)}});
    EXPECT_TRUE(service::serviceReadsGmail(model));
    // Not shared: the computer sends itself.
    coreState(model).mutatePrefs([](Preferences& p) { p.dataSharingVersion = 3; });
    // The Gmail lease set above is still live and still the service's. What has changed is the
    // sharing, and that alone takes away its effect.
    EXPECT_FALSE(sending::serviceSends(model, gmail));
    EXPECT_FALSE(service::serviceHoldsLease(model, QStringLiteral("google:me@acme.com")));

    Loop calendar;
    calendar.source = LoopSource::calendar;
    calendar.id = QStringLiteral("cal::me@acme.com:ev1");
    EXPECT_EQ(service::accountKey(calendar), QStringLiteral("me@acme.com"));
    // Keeps the case as the card has it, so the lower-casing for lease keys happens elsewhere. For
    // Slack the key is the plain word and not the slack:T1 of the lease; the two kinds of key
    // can't be swapped.
    EXPECT_EQ(service::accountKey(gmail), QStringLiteral("Me@Acme.com"));
    EXPECT_EQ(service::accountKey(slack), QStringLiteral("slack"));
}

} // namespace
} // namespace brx
