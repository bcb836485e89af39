/*
 * Exercises Gmail sends whose answer may be lost: sendCheckingSent posts the message, and after a
 * doubtful failure a search of Sent by Message-ID decides whether it counts as sent. The model
 * talks to a local fake HTTP server and runs on a clock that tests move by hand, so a time-out
 * takes no real time. What can't be settled stays as a MayHaveGone entry in the loaded send
 * reports, and the next attempt for the same card and key reads it before posting. Some tests
 * build a second model over the same folder to see what a restart finds. The closing test checks
 * which stored renewal records are accepted, the record from which an entry gets its account.
 */
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Endpoints.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AppModel.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/Problems.h"
#include "model/records/MayHaveGone.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"

#include "foundation/HttpClient.h"
#include "foundation/LocalCipher.h"
#include "google/GmailClient.h"
#include "google/GoogleConnect.h"
#include "card/CardDetail.h"
#include "sending/SentCheck.h"
#include "sending/SendOutcome.h"
#include "model/records/BrenvixSession.h"
#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QUrl>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>
#include <vector>

namespace brx {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;
using Result = std::expected<sending::GuardedSent, sending::SendCheckError>;

using test::kGmailSendPath;
using test::kGmailListPath;
// Holds angle brackets and a plus sign, so tests that read the search back ask for the fully
// decoded query before comparing.
const QString kMessageId = QStringLiteral("<m1+x@brenvix.local>");
// The key that tells sends of one card apart. An entry matches when card and key agree, and two
// absent keys agree as well.
const QString kWhat = QStringLiteral("reply");
// signedInAs swaps the account by replacing the text acct-1 in this record, so that text has to
// stay in it.
const QByteArray kRenewal =
    R"({"refreshToken":"r","expiresAt":800000000,"accountID":"acct-1","signInEmails":["me@example.com"]})";
// Both makeModel's exactNow and the ages given to entry() count from this value. They have to
// share it, or the seven-day limits tested below would shift.
constexpr double kSentCheckNow = 800000000;

// The thread id is built from the message id, found-1 giving t-found-1, so a test can tell that
// both values came from the search and not from the send's answer.
Reply listed(const QByteArray& id) {
    return Reply::json(200, R"({"messages":[{"id":")" + id + R"(","threadId":"t-)" + id + R"("}]})");
}
// A readable Sent without a match: status 200 and no "messages" key. That differs from a 502,
// which leaves open whether the message is there.
Reply nothingListed() { return Reply::json(200, R"({"resultSizeEstimate":0})"); }

// `age` is in seconds before kSentCheckNow: 604799 gives a `since` of 799395201. Leaving out
// `what` means kWhat; an entry without a key needs an explicit std::nullopt. The card id has to
// equal that of the fixture's card, since lookups go by it.
MayHaveGone entry(std::optional<QString> account, double age, std::optional<QString> what = kWhat) {
    MayHaveGone e;
    e.card = QStringLiteral("gmail:required");
    e.account = std::move(account);
    e.rfcMessageId = kMessageId;
    e.since = Timestamp{kSentCheckNow - age};
    e.what = std::move(what);
    return e;
}

// The model is declared after the store, server, world and client that its environment points to,
// so it is destroyed before them even if TearDown did not run.
class SentCheck : public test::TempHome {
protected:
    // Order matters here: the home folder has to exist before the data folder is made in it, and
    // the renewal has to be in the store before makeModel, because a model reads its secrets at
    // the start. Clearing the cipher's key cache keeps a key from an earlier test away from this
    // test's own store.
    void SetUp() override {
        TempHome::SetUp();
        LocalCipher::resetKeyCacheForTesting();
        secrets.install();
        secrets.put(QStringLiteral("brenvix_renewal"), kRenewal);
        folder = dataHome() + QStringLiteral("/Brenvix");
        QDir().mkpath(folder);
        world = std::make_unique<test::ModelWorld>(folder);
        client = std::make_unique<HttpClient>(world->clock);
        model = makeModel();
        card = test::requiredOnlyLoop();
        // The state a card is in while its send runs. sendFailureMessage later moves it back to
        // open, which a card already open could not show.
        card.status = LoopStatus::sending;
        addLoop(*model, card);
        account.auth = google::makeGoogleAuth(*model);
        account.auth->paced = false;
        // An access token without a refresh token or an expiry, so no renewal comes before the
        // send. The token cases further down replace it with one about to expire.
        account.auth->setTokens(GoogleAuth::Tokens{QStringLiteral("ya29-secret")});
    }
    // The model goes while its folder still exists, and the cached key goes before the next test
    // installs another store.
    void TearDown() override {
        model.reset();
        LocalCipher::resetKeyCacheForTesting();
        TempHome::TearDown();
    }

    // Usable more than once: a second call gives a fresh model over the same folder, store and
    // server, which is how tests play a restart. It adds no card, so a restarted model has just
    // what was saved.
    ModelHolder makeModel() {
        AppModelEnv env = world->env();
        env.endpoints = Endpoints::under(server.baseUrl());
        env.http = client.get();
        env.secrets = &secrets;
        // The qualified name is needed because this member function hides the free function of the
        // same name.
        auto m = brx::makeModel(env);
        coreState(*m).exactNow = Timestamp{kSentCheckNow};
        return m;
    }

    // Returns the task unfinished so that a test can act while the request is out. A QCoro task
    // runs at the call up to its first wait; the caller still has to pass it to test::finish.
    QCoro::Task<Result> startSend() {
        return sending::sendCheckingSent(*model, card, QStringLiteral("cmF3"), QStringLiteral("thread-9"),
                                         kMessageId, account, kWhat);
    }
    // A send whose request hangs: Gmail's 30-second time-out ends it.
    Result sendTimingOut() {
        server.on("POST", kGmailSendPath, Reply::hang());
        auto pending = startSend();
        // The clock moves after the server has the request, so the thirty seconds count against
        // the send itself. EXPECT is used because ASSERT can't return from a function that gives
        // back a value.
        EXPECT_TRUE(test::spinUntil([&] { return server.count(kGmailSendPath) == 1; }));
        world->clock.advance(30);
        return test::finish(std::move(pending));
    }
    // For replies that come by themselves. With a hanging reply nothing would move the clock, and
    // sendTimingOut is the one to use.
    Result send() { return test::finish(startSend()); }
    // Signed in to the service or out, as the model holds it.
    void signedIn(bool in) { signedInAs(in ? std::optional<QString>(QStringLiteral("acct-1")) : std::nullopt); }
    // Signed in to the service account `account`, or out without one.
    void signedInAs(const std::optional<QString>& account) {
        // Works on the secrets the running model holds, so sign-in can change between two presses
        // without a restart. The account is swapped as text, acct-1 becoming acct-2 for instance,
        // while the rest of the record stays the same. Signed out is expressed by erasing the
        // item.
        sourcesState(*model).mutateSecrets([&](TextMap<QString>& all) {
            if (account)
                all[QStringLiteral("brenvix_renewal")] =
                    QString::fromUtf8(kRenewal).replace(QStringLiteral("acct-1"), *account);
            else
                all.erase(QStringLiteral("brenvix_renewal"));
        });
    }
    // Refers into whichever model is current. After `model = makeModel()` a reference kept from
    // before would point into the destroyed model, so call this again.
    const std::vector<MayHaveGone>& entries() { return sending::loadedSendReports(*model).mayHaveGone; }

    // Kept by the fixture and not by a model, so a second model finds the same stored items.
    test::FakeSecretStore secrets;
    QString folder;
    FakeHttpServer server;
    std::unique_ptr<test::ModelWorld> world;
    std::unique_ptr<HttpClient> client;
    ModelHolder model;
    Loop card;
    // Its auth is made from the first model, and makeModel doesn't renew it. The test that sends
    // after a restart therefore keeps the first model alive until its end.
    GoogleAccount account;
};

// The POST hangs, the clock ends it, and the search finds the message. A hit turns the time-out
// into a success that carries the ids from the search, and no entry stays behind.
TEST_F(SentCheck, ATimedOutSendFoundInSentIsTheSentMessage) {
    server.on("GET", kGmailListPath, listed("found-1"));
    const Result result = sendTimingOut();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, (GmailClient::Sent{QStringLiteral("found-1"), QStringLiteral("t-found-1")}));
    EXPECT_TRUE(entries().empty());
    // The search looked for this message in Sent, once.
    ASSERT_EQ(server.count(kGmailListPath), 1);
    // The search follows the POST, so it is the last request logged.
    const FakeHttpServer::Request& search = server.requests().back();
    EXPECT_EQ(search.query.queryItemValue("q", QUrl::FullyDecoded), "in:sent rfc822msgid:" + kMessageId);
    EXPECT_EQ(search.query.queryItemValue("maxResults"), "1");
    EXPECT_EQ(search.header("Authorization"), "Bearer ya29-secret");
}

// An empty Sent right after a lost answer isn't taken as proof that nothing went. The result is
// SendUnconfirmed and the entry stays; when the user presses again, an empty Sent does let the
// message go.
TEST_F(SentCheck, AnUnconfirmedSendIsRecordedKeptAcrossRunsAndTold) {
    server.on("GET", kGmailListPath, nothingListed());
    const Result result = sendTimingOut();
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(std::holds_alternative<GmailClient::SendUnconfirmed>(result.error()));
    // Age 0, because the entry carries the exactNow that makeModel set, although thirty seconds
    // have passed on the world's clock.
    MayHaveGone expected = entry(QStringLiteral("acct-1"), 0);
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0], expected);

    // Sets more than the sentence: it also finds the card by its id and reopens it, which the
    // checks below rely on.
    sending::sendFailureMessage(*model, card.id, QStringLiteral("Ana"), result.error());
    EXPECT_EQ(
        listState(*model).lastError(),
        "Didn't send to Ana. It may have gone already. Check Sent, then press Send again to send it anyway.");
    EXPECT_EQ(listState(*model).lastErrorSource, (ErrorSource{ErrorSource::Kind::sending, QString()}));
    const Loop* back = findLoop(*model, card.id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->status, LoopStatus::open);
    // Nobody can tell whether it went: the card is marked unsure, not failed.
    EXPECT_EQ(back->sendInterrupted, true);
    EXPECT_FALSE(back->sendFailedAt);

    // The next run reads the entry from the sealed file.
    model = makeModel();
    // Comparing whole entries shows that account, Message-ID, time and key come back unchanged.
    EXPECT_EQ(sending::mayHaveGone(*model, card.id, kWhat), expected);
}

// The app ends while the message is out. After the restart the card is open
// with its draft, marked interrupted, and the user is told it may have gone;
// its next send looks in Sent first and, the message being there, nothing
// goes a second time.
TEST_F(SentCheck, ASendCutOffByTheAppsEndIsLookedForBeforeItGoesAgain) {
    // Puts on the card what a running send has there, a draft and a start time, so the restart has
    // something to restore.
    changeLoop(*model, card.id, [](Loop& l) {
        l.draft = QStringLiteral("Friday works.");
        l.sendStartedAt = Timestamp{kSentCheckNow};
    });
    server.on("POST", kGmailSendPath, Reply::hang());
    server.on("GET", kGmailListPath, listed("found-1"));
    // Sends without a key, so the lookups below pass std::nullopt too; asking with kWhat would
    // miss the entry. The lambda captures by reference and reads `model` at the call, so its
    // second use goes through the restarted model.
    const auto sendReply = [&] {
        return sending::sendCheckingSent(*model, card, QStringLiteral("cmF3"), QStringLiteral("thread-9"), kMessageId,
                                         account, std::nullopt);
    };
    auto cutOff = sendReply();
    ASSERT_TRUE(test::spinUntil([&] { return server.count(kGmailSendPath) == 1; }));
    // Saves while the POST is still out, so the disk holds a card in the middle of sending, as it
    // would when the app ends at that moment.
    scheduleSave(*model);
    saveNow(*model);

    // The restart reads what the ended run left (that run's send is ended
    // only at the close of this test).
    ModelHolder ended = std::exchange(model, makeModel());
    // The first model stays alive in `ended` because the pending task still refers to it.
    const Loop* back = findLoop(*model, card.id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->status, LoopStatus::open);
    EXPECT_EQ(back->draft, QStringLiteral("Friday works."));
    EXPECT_EQ(back->sendInterrupted, true);
    const QString note =
        QStringLiteral("Didn't send to Ana. It may have gone already. Check Sent, then press Send again to send it anyway.");
    EXPECT_EQ(listState(*model).lastError(), note);
    // The same sentence has to reach the card's detail as well as the list's error, so it can be
    // read where Send is pressed again.
    const std::vector<list::DetailEntry> shown = list::detailContent(*back, *model, CardLayout::card, false);
    EXPECT_TRUE(std::ranges::any_of(shown, [&](const list::DetailEntry& e) { return e.text == note; }));
    // The first run got neither an answer nor a search result, so this entry does not depend on
    // the send having finished.
    const std::optional<MayHaveGone> kept = sending::mayHaveGone(*model, card.id, std::nullopt);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->account, QStringLiteral("acct-1"));
    EXPECT_EQ(kept->rfcMessageId, kMessageId);

    const Result again = test::finish(sendReply());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->id, QStringLiteral("found-1"));
    // Still the one POST of the ended run: the request log isn't cleared in this test.
    EXPECT_EQ(server.count(kGmailSendPath), 1);
    EXPECT_FALSE(sending::mayHaveGone(*model, card.id, std::nullopt));

    // Lets the hanging POST time out and finishes its task now. Locals are destroyed in reverse
    // order, so `ended` goes before `cutOff`, and an unfinished task would outlive the model it
    // uses.
    world->clock.advance(30);
    (void)test::finish(std::move(cutOff));
}

// Every failure after which the message may have gone ends in a search.
// One that surely did not send (a refusal, or an access token that couldn't
// be renewed, so nothing left) keeps no record: the next send goes at once.
TEST_F(SentCheck, TransientFailuresAreCheckedInSentAndDefiniteOnesPassedOn) {
    struct Case {
        const char* name;
        Reply send;
        Reply search;
        bool unconfirmed; // else the send's own error comes back
        int searches;
        // The token endpoint's answer to a renewal that comes first.
        std::optional<Reply> token = std::nullopt;
    };
    const Reply sent = Reply::json(200, R"({"id":"s1","threadId":"thread-9"})");
    // In the token cases the send's own reply would be a success, so a failure there has to come
    // from the renewal. The search has a reply in those rows too, which makes the expected count
    // of zero mean that nobody asked.
    const Case cases[] = {
        {"server error, nothing in Sent", Reply::json(503, "{}"), nothingListed(), true, 1},
        {"connection lost, Sent unreadable", Reply::close(), Reply::json(502, "{}"), true, 1},
        {"refused message", Reply::json(400, R"({"error":{"message":"Invalid To header"}})"), nothingListed(), false,
         0},
        {"token renewal answers 500", sent, nothingListed(), false, 0, Reply::json(500, "{}")},
        {"token renewal's answer lost", sent, nothingListed(), false, 0, Reply::close()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        // An entry left by one row would make the next one look in Sent before posting and upset
        // its counts: row one leaves an entry under the same key that row two uses.
        sending::loadedSendReports(*model).mayHaveGone.clear();
        if (c.token) {
            // Thirty seconds of life left and a refresh token at hand make the auth renew before
            // it sends, which puts the token endpoint's failure ahead of the POST.
            account.auth->setTokens(GoogleAuth::Tokens{QStringLiteral("ya29-secret"), QStringLiteral("1//r"),
                                                       world->clock.now() + 30, std::nullopt});
            server.on("POST", test::kGoogleTokenPath, *c.token);
        }
        server.on("POST", kGmailSendPath, c.send);
        server.on("GET", kGmailListPath, c.search);
        const Result result = send();
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(server.count(kGmailListPath), c.searches);
        EXPECT_EQ(entries().size(), c.unconfirmed ? 1u : 0u);
        if (c.unconfirmed) {
            EXPECT_TRUE(std::holds_alternative<GmailClient::SendUnconfirmed>(result.error()));
            continue;
        }
        const auto* request = std::get_if<RequestError>(&result.error());
        ASSERT_TRUE(request);
        // The property that keeps these failures out of the records: when the error proves nothing
        // was sent, there is nothing to look for later.
        EXPECT_TRUE(errorMeansNotSent(*request));
        if (c.token) {
            EXPECT_EQ(server.count(kGmailSendPath), 0);
            // The short-lived token is still in place, so the second press renews again and this
            // time needs a good answer.
            server.on("POST", test::kGoogleTokenPath,
                      Reply::json(200, R"({"access_token":"ya29-new","expires_in":3599})"));
        } else {
            EXPECT_TRUE(isHttpError(*request, QStringLiteral("Google"), 400));
        }
        // Pressed again, the message goes without a look in Sent.
        server.clearRequests();
        server.on("POST", kGmailSendPath, sent);
        EXPECT_TRUE(send().has_value());
        EXPECT_EQ(server.count(kGmailListPath), 0);
        EXPECT_EQ(server.count(kGmailSendPath), 1);
    }
}

// The stored entry has the key "other" and the send the key "reply", so that entry neither causes
// a search nor is removed. A final count of one also shows that the successful send left no entry
// of its own.
TEST_F(SentCheck, ASuccessfulSendClearsTheEntryOfItsCard) {
    sending::recordMayHaveGone(*model, entry(QStringLiteral("acct-1"), 10, QStringLiteral("other")));
    server.on("POST", kGmailSendPath,
              Reply::json(200, R"({"id":"s1","threadId":"thread-9","labelIds":["SENT"]})"));
    server.on("GET", kGmailListPath, nothingListed());
    const Result result = send();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, (GmailClient::Sent{QStringLiteral("s1"), QStringLiteral("thread-9")}));
    EXPECT_EQ(server.count(kGmailListPath), 0); // no earlier send of this `what`
    EXPECT_EQ(entries().size(), 1u);   // the other key's entry stays
    const FakeHttpServer::Request& sent = server.requests().back();
    EXPECT_EQ(sent.json().value("raw").toString(), "cmF3");
    EXPECT_EQ(sent.json().value("threadId").toString(), "thread-9");
    EXPECT_EQ(sent.header("Authorization"), "Bearer ya29-secret");
}

// With an entry on record the search comes before the POST and decides: a hit returns the first
// copy, no hit lets the message go, and an unreadable Sent stops with CantCheckSent and keeps the
// entry.
TEST_F(SentCheck, ARetryLooksInSentFirst) {
    struct Case {
        const char* name;
        Reply search;
        bool sends;
        bool entryStays;
        std::optional<QString> result; // the message id; none for CantCheckSent
    };
    const Case cases[] = {
        {"the first copy went", listed("first"), false, false, QStringLiteral("first")},
        {"the first copy did not go", nothingListed(), true, false, QStringLiteral("s2")},
        {"Sent can't be read", Reply::json(502, "{}"), false, true, std::nullopt},
    };
    // Set once for the whole table: clearRequests empties the log but keeps the replies, as the
    // second row shows by posting.
    server.on("POST", kGmailSendPath, Reply::json(200, R"({"id":"s2"})"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        // Recorded anew for each row, because a hit and a completed send both use the entry up.
        sending::recordMayHaveGone(*model, entry(QStringLiteral("acct-1"), 3600));
        server.on("GET", kGmailListPath, c.search);
        const Result result = send();
        EXPECT_EQ(server.count(kGmailSendPath), c.sends ? 1 : 0);
        ASSERT_EQ(server.count(kGmailListPath), 1);
        // First in the log, so the search went out before a POST could.
        EXPECT_EQ(server.requests().front().query.queryItemValue("q", QUrl::FullyDecoded),
                  "in:sent rfc822msgid:" + kMessageId);
        EXPECT_EQ(entries().size(), c.entryStays ? 1u : 0u);
        if (c.result) {
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(result->id, *c.result);
            if (!c.sends) {
                // The listing names the thread t-first, yet a hit found before posting returns the
                // message id alone. A hit after a time-out, as in the first test, brings the
                // thread id along.
                EXPECT_FALSE(result->threadId);
            }
        } else {
            ASSERT_FALSE(result.has_value());
            EXPECT_TRUE(std::holds_alternative<CantCheckSent>(result.error()));
            sending::sendFailureMessage(*model, card.id, QStringLiteral("Ana"), result.error());
            EXPECT_EQ(listState(*model).lastError(),
                      "Didn't send to Ana. It may have gone already, and Gmail's Sent couldn't "
                      "be read to check. Try again.");
            sending::clearGuardedMayHaveGone(*model, card.id, kWhat);
        }
    }
}

// An unconfirmed send is kept with the service account of the time (none
// while signed out), and the next attempt checks it rather than sending
// again, whatever sign-in came or went between the two presses.
TEST_F(SentCheck, AChangeOfSignInBetweenTwoPressesStillGuardsTheRetry) {
    const std::optional<QString> out;
    struct Case {
        const char* name;
        std::optional<QString> first; // the service account at each press
        std::optional<QString> second;
    };
    const Case cases[] = {
        {"signed out at both", out, out},
        {"signed in, then out", QStringLiteral("acct-1"), out},
        {"signed out, then in", out, QStringLiteral("acct-1")},
        {"signed in, then in to another account", QStringLiteral("acct-1"), QStringLiteral("acct-2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sending::loadedSendReports(*model).mayHaveGone.clear();
        server.clearRequests();
        signedInAs(c.first);
        // A 502 leaves open whether the message went, so the first press searches, finds nothing
        // and records an entry.
        server.on("POST", kGmailSendPath, Reply::json(502, "{}"));
        server.on("GET", kGmailListPath, nothingListed());
        ASSERT_FALSE(send().has_value());
        ASSERT_EQ(entries().size(), 1u);
        EXPECT_EQ(entries()[0].account, c.first);

        signedInAs(c.second);
        // Empties the log so that the zero sends below speak of the second press alone. The 502
        // reply is still set, so a wrong POST would be counted and would fail the retry.
        server.clearRequests();
        server.on("GET", kGmailListPath, listed("first"));
        const Result retry = send();
        ASSERT_TRUE(retry.has_value());
        EXPECT_EQ(retry->id, "first");
        EXPECT_EQ(server.count(kGmailSendPath), 0) << "no second copy";
        EXPECT_TRUE(entries().empty());
    }
}

// Who is signed in to the service now, or was when the entry was made,
// plays no part: a sign-in, a sign-out or a renewal gone between two presses
// hides no send that may have gone.
TEST_F(SentCheck, AFreshEntryOfTheSameKeyMatchesWhoeverIsSignedIn) {
    struct Case {
        const char* name;
        bool signedIn;
        MayHaveGone stored;
        std::optional<QString> asked;
        bool matches;
    };
    // Seven days are 604800 seconds, and the limit is exclusive: an entry aged 604799 still
    // matches, one aged 604800 doesn't. Account and sign-in vary between rows without changing a
    // result; age and key do change it.
    const Case cases[] = {
        {"same account", true, entry(QStringLiteral("acct-1"), 0), kWhat, true},
        {"a second under seven days", true, entry(QStringLiteral("acct-1"), 604799), kWhat, true},
        {"seven days old", true, entry(QStringLiteral("acct-1"), 604800), kWhat, false},
        {"another account", true, entry(QStringLiteral("acct-2"), 0), kWhat, true},
        {"no account while signed in", true, entry(std::nullopt, 0), kWhat, true},
        {"another key", true, entry(QStringLiteral("acct-1"), 0), QStringLiteral("other"), false},
        {"both keys absent", true, entry(QStringLiteral("acct-1"), 0, std::nullopt), std::nullopt, true},
        {"one key absent", true, entry(QStringLiteral("acct-1"), 0, std::nullopt), kWhat, false},
        {"signed out, no account", false, entry(std::nullopt, 0), kWhat, true},
        {"signed out, an account", false, entry(QStringLiteral("acct-1"), 0), kWhat, true},
        {"signed out, another key", false, entry(QStringLiteral("acct-1"), 0), QStringLiteral("other"), false},
        {"signed out, seven days old", false, entry(std::nullopt, 604800), kWhat, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        signedIn(c.signedIn);
        // Assigned directly, because recordMayHaveGone drops old entries itself and the lookup's
        // own age check would go untested.
        sending::loadedSendReports(*model).mayHaveGone = {c.stored};
        EXPECT_EQ(sending::mayHaveGone(*model, card.id, c.asked).has_value(), c.matches);
    }
}

// Of four entries two go: the one with the new entry's card and key, though its account is acct-2,
// and the one that is seven days old. The new entry joins at the end, so three remain.
TEST_F(SentCheck, RecordingReplacesTheCardsEntryForThatKeyAndDropsOldOnes) {
    sending::loadedSendReports(*model).mayHaveGone = {
        entry(QStringLiteral("acct-1"), 100, QStringLiteral("older send")),
        entry(QStringLiteral("acct-2"), 100),
        entry(QStringLiteral("acct-1"), 604800),
        entry(QStringLiteral("acct-1"), 604799, std::nullopt),
    };
    // Moved to another card, so that only its age can be the reason it goes. Old entries are
    // dropped for other cards too.
    sending::loadedSendReports(*model).mayHaveGone[2].card = QStringLiteral("another card");
    sending::recordMayHaveGone(*model, entry(QStringLiteral("acct-1"), 0));
    ASSERT_EQ(entries().size(), 3u);
    EXPECT_EQ(entries()[0].what, "older send");
    EXPECT_FALSE(entries()[1].what);
    EXPECT_EQ(entries()[2], entry(QStringLiteral("acct-1"), 0));
    // The next run reads the same from the sealed file.
    model = makeModel();
    // No save is asked for before the restart: recording an entry is enough to get the list into
    // the file.
    EXPECT_EQ(entries().size(), 3u);

    // A later entry that says less (one written at a start before the
    // keyring said who is signed in, say) keeps what the earlier one knew:
    // the claim with its account, the Message-ID with its recipients, the
    // post with its time.
    MayHaveGone knew = entry(QStringLiteral("acct-1"), 100);
    knew.op = QStringLiteral("op-1");
    knew.name = ClaimName{QStringLiteral("s1"), QStringLiteral("a1"), 90, QStringLiteral("op-1")};
    knew.to = std::vector<EmailAddress>{{QStringLiteral("Ann"), QStringLiteral("ann@x.com")}};
    knew.post = MayHaveGone::Post{QStringLiteral("C1"), QStringLiteral("1.0001"), QStringLiteral("On it.")};
    sending::loadedSendReports(*model).mayHaveGone = {knew};
    // Same card and key as `knew`, but without account, Message-ID, op, claim name, recipients or
    // post. Plain replacement would lose what a later look in Sent or a claim needs.
    MayHaveGone less = entry(std::nullopt, 0);
    less.rfcMessageId.reset();
    sending::recordMayHaveGone(*model, less);
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0], knew);
    // One that carries its own keeps them.
    MayHaveGone own = entry(QStringLiteral("acct-2"), 0);
    // Recipients and claim name are left unset, and equality with `own` demands that they aren't
    // taken over from `knew`. The post's missing middle value likewise must not become 1.0001,
    // which belongs to another post.
    own.rfcMessageId = QStringLiteral("<m2@brenvix.local>");
    own.op = QStringLiteral("op-2");
    own.post = MayHaveGone::Post{QStringLiteral("C1"), std::nullopt, QStringLiteral("On it, Friday.")};
    sending::recordMayHaveGone(*model, own);
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0], own);
}

TEST_F(SentCheck, ASecondSendOfTheSameCardIsRefusedWhileTheFirstRuns) {
    server.on("POST", kGmailSendPath, Reply::hang());
    server.on("GET", kGmailListPath, listed("found-1"));
    auto first = startSend();
    ASSERT_TRUE(test::spinUntil([&] { return server.count(kGmailSendPath) == 1; }));
    auto second = startSend();
    EXPECT_TRUE(second.isReady()); // refused at once
    // Gives a wrongly started second POST the chance to reach the server before the count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(server.count(kGmailSendPath), 1);

    // Ends the first send by time-out. Its search then finds found-1, so it counts as a success
    // and the card is free again.
    world->clock.advance(30);
    EXPECT_TRUE(test::finish(std::move(first)).has_value());
    const Result refused = test::finish(std::move(second));
    ASSERT_FALSE(refused.has_value());
    EXPECT_TRUE(std::holds_alternative<sending::SendUnderWay>(refused.error()));
    // Once the first is over, the card can be sent again.
    server.on("POST", kGmailSendPath, Reply::json(200, R"({"id":"s3"})"));
    EXPECT_TRUE(send().has_value());
    // The hanging POST and the new one; the refused attempt added none.
    EXPECT_EQ(server.count(kGmailSendPath), 2);
}

TEST_F(SentCheck, FailureSentences) {
    struct Case {
        const char* firstName;
        sending::SendCheckError error;
        const char* sentence;
    };
    // An empty first name drops the "to" part and leaves "Didn't send." as a whole sentence.
    const Case cases[] = {
        {"", GmailClient::SendUnconfirmed{},
         "Didn't send. It may have gone already. Check Sent, then press Send again to send it anyway."},
        {"", CantCheckSent{},
         "Didn't send. It may have gone already, and Gmail's Sent couldn't be read to check. Try again."},
        {"Bo", GmailClient::SendUnconfirmed{},
         "Didn't send to Bo. It may have gone already. Check Sent, then press Send again to send it anyway."},
    };
    for (const Case& c : cases) {
        sending::sendFailureMessage(*model, card.id, QString::fromUtf8(c.firstName), c.error);
        EXPECT_EQ(listState(*model).lastError(), QString::fromUtf8(c.sentence));
    }
    // Without a third argument's value the sentence asks the user to check Sent and offers no
    // sending anyway.
    sending::sendUnconfirmed(*model, card.id, std::nullopt);
    EXPECT_EQ(listState(*model).lastError(), "Gmail didn't confirm this went · Check Sent");
}

// The record as the model's secrets hold it, read once from the keyring at
// the start: none while the item is missing or could not be read.
TEST(BrenvixRenewal, OnlyAWholeStoredRecordCounts) {
    OwnedModel owned(test::modelEnv());
    AppModel& m = *owned;
    // An absent text erases the item, while an empty one stores an item that can't be read as a
    // record. Both have to give no renewal, by different paths.
    const auto hold = [&](std::optional<QByteArray> text) {
        sourcesState(m).mutateSecrets([&](TextMap<QString>& all) {
            if (text)
                all[QStringLiteral("brenvix_renewal")] = QString::fromUtf8(*text);
            else
                all.erase(QStringLiteral("brenvix_renewal"));
        });
    };
    hold(std::nullopt);
    EXPECT_FALSE(BrenvixSession::Renewal::loadStored(m)); // missing
    // A record counts when its parts are there with the right types: leaving out accountID, or
    // giving expiresAt as text, rejects the whole record and not just that field.
    const std::pair<QByteArray, bool> cases[] = {
        {kRenewal, true},
        {"", false},
        {"not json", false},
        {R"({"refreshToken":"r","expiresAt":800000000,"signInEmails":[]})", false}, // no accountID
        {R"({"refreshToken":"r","expiresAt":"2026-01-01","accountID":"a","signInEmails":[]})", false},
    };
    for (const auto& [text, found] : cases) {
        hold(text);
        const std::optional<BrenvixSession::Renewal> renewal = BrenvixSession::Renewal::loadStored(m);
        EXPECT_EQ(renewal.has_value(), found) << text.toStdString();
        if (renewal) {
            EXPECT_EQ(renewal->accountID, "acct-1");
            EXPECT_EQ(renewal->expiresAt, Timestamp{800000000});
            EXPECT_EQ(renewal->signInEmails, TextList{QStringLiteral("me@example.com")});
        }
    }
    // Unreadable at the start: not held, so none.
    hold(std::nullopt);
    // Marks the item as one the keyring couldn't give. The result is the same as for a missing
    // item, so loadStored alone doesn't tell the two apart.
    unavailableSecrets(m).insert(QStringLiteral("brenvix_renewal"));
    EXPECT_FALSE(BrenvixSession::Renewal::loadStored(m));
}

} // namespace
} // namespace brx
