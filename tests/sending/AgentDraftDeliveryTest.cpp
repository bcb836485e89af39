// A coding agent's draft delivered after its undo window, against the fake
// Gmail and Slack: once per press, with Sent or the conversation read before
// any second copy, and the card settled after a confirmed send.

#include "sending/AgentDraftDelivery.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentRefs.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/records/AgentDraft.h"
#include "model/records/PeopleBook.h"
#include "sending/AgentDraftActions.h"
#include "sending/PerformSend.h"

#include "foundation/Keychain.h"
#include "foundation/LocalCipher.h"
#include "slack/SlackClient.h"
#include "model/Toast.h"
#include "tests/sending/SendingWorld.h"
#include "tests/service/StoredSession.h"
#include "tests/support/Async.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/FakeSlack.h"
#include "tests/support/Text.h"

#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {
namespace agentdraftdelivery {

using test::q;
using Reply = test::FakeHttpServer::Reply;

// draftCard gives its cards this id, and deliver and the lookups find them by it. Tests that need
// another kind of card overwrite the id before adding it.
const QString kCard = QStringLiteral("agent-draft:claudeCode:fix-is-live");
const QString kPostPath = QStringLiteral("/slack/api/chat.postMessage");
const QString kHistoryPath = QStringLiteral("/slack/api/conversations.history");
// Answers to a look for an earlier try: the mail found in Sent, Slack's
// conversation without the post, and Sent without the mail.
const Reply kInSent = Reply::json(200, R"({"messages":[{"id":"g-9","threadId":"t9"}],"resultSizeEstimate":1})");
// A successful read that holds no messages. That differs from a read that fails: the restart test
// uses a 500 for that case, and there the card must stay open instead of being sent again.
const Reply kEmptyHistory = Reply::json(200, R"({"ok":true,"messages":[]})");
// The reply has no messages field at all, so the reader has to take its absence as nothing found.
const Reply kNoneInSent = Reply::json(200, R"({"resultSizeEstimate":0})");

// Builds the card the tests start from. Its text and Slack user match historyWithOurPost, so
// changing either side alone makes the look for an earlier post miss. Callers adjust the returned
// copy before adding it.
Loop draftCard(AgentDraft::Via via) {
    Loop card;
    card.id = kCard;
    card.source = LoopSource::claudeCode;
    card.kind = LoopKind::handoff;
    card.title = q("Fix is live");
    card.counterpart = q("Claude Code");
    AgentDraft d;
    d.via = via;
    d.agent = LoopSource::claudeCode;
    d.project = q("api");
    d.text = q("The fix is live.");
    d.writtenAt = Timestamp{1};
    // The route decides which address the draft carries: a mail has a recipient, subject and
    // sending account, a Slack draft only a conversation. The expected messages follow from this,
    // naming "Ann Lee" for mail and "#eng" for Slack.
    if (via == AgentDraft::Via::email) {
        d.to = {AgentDraft::Recipient{q("Ann Lee"), q("ann@lee.io"), std::nullopt, std::nullopt}};
        d.subject = q("Fix is live");
        d.account = q("me@acme.com");
    } else {
        d.slack = SlackRef{q("C1"), QString(), std::nullopt, q("#eng")};
    }
    card.agentDraft = d;
    return card;
}

// Stores both the user token and the identity. The identity's U1 is the author in
// historyWithOurPost, which is how a post in the conversation can be recognised as the user's own.
void slackSignedIn(test::SendingWorld& s) {
    saveSecret(s.model, q("xoxp-1"), Keychain::slackUserToken);
    sourcesState(s.model).slackIdentity = SlackClient::Identity{q("U1"), q("T1"), {}};
}

// A conversation holding one post by U1 with exactly draftCard's text. Its ts is in seconds since
// 1970 and falls at the start of 2100, so it counts as recent against any present-day clock.
QByteArray historyWithOurPost() {
    return R"({"ok":true,"messages":[{"ts":"4102444800.000100","user":"U1","text":"The fix is live."}]})";
}

// The window passed: the card is handed to the delivery as the send tick
// hands it.
void deliver(test::SendingWorld& s) { test::finish(sending::deliverAgentDraft(s.model, s.card(kCard))); }

// Each row pairs the answer to the send with what a read afterwards shows. A clear yes or no
// settles the card directly; a dropped connection or a 503 leaves the outcome open, and the read
// decides between done and unsure.
TEST(AgentDraftDelivery, OnePressReachesTheServerOnceWhateverTheAnswer) {
    struct Row {
        const char* what;
        AgentDraft::Via via;
        Reply answer;
        Reply readBack; // Sent, or the conversation
        Loop::Status status;
        // Expected sendInterrupted. It is false for a confirmed send and also for Gmail's 400,
        // since a refusal leaves no doubt that nothing went.
        bool unsure;
        // The start of the message the user should see, or an empty string when no problem may be
        // shown.
        const char* problem;
    };
    const Row rows[] = {
        {"Gmail sends", AgentDraft::Via::email, Reply::json(200, R"({"id":"g-1","threadId":"t1"})"),
         kNoneInSent, Loop::Status::done, false, ""},
        {"Gmail refuses", AgentDraft::Via::email, Reply::json(400, R"({"error":{"message":"Invalid To header"}})"),
         kNoneInSent, Loop::Status::open, false, "Didn't send to Ann Lee."},
        {"Gmail drops the connection after reading, not in Sent", AgentDraft::Via::email, Reply::close(),
         kNoneInSent, Loop::Status::open, true, "Didn't send to Ann Lee."},
        {"Gmail 503, found in Sent", AgentDraft::Via::email, Reply::json(503, "{}"), kInSent,
         Loop::Status::done, false, ""},
        {"Slack posts", AgentDraft::Via::slack, Reply::json(200, R"({"ok":true,"ts":"1.0002"})"),
         kEmptyHistory, Loop::Status::done, false, ""},
        {"Slack drops the connection, not in the channel", AgentDraft::Via::slack, Reply::close(),
         kEmptyHistory, Loop::Status::open, true,
         "Didn't send to #eng. It may have been posted already. Check #eng in Slack"},
        {"Slack drops the connection, found in the channel", AgentDraft::Via::slack, Reply::close(),
         Reply::json(200, historyWithOurPost()), Loop::Status::done, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new world per row, so requests, problems and activity from one row can't count towards
        // the next.
        test::SendingWorld s;
        slackSignedIn(s);
        const QString path = row.via == AgentDraft::Via::email ? test::kGmailSendPath : kPostPath;
        s.w.server.on("POST", path, row.answer);
        // The read is answered in every row, also where the send's own answer is clear, so a row
        // never depends on an unregistered route.
        s.w.server.on("GET", row.via == AgentDraft::Via::email ? test::kGmailListPath : kHistoryPath, row.readBack);
        s.addSending(draftCard(row.via));
        deliver(s);
        // Exactly one, also after the 503 and the dropped connections: an unclear answer must lead
        // to a read and not to an automatic retry, which could deliver a second copy.
        EXPECT_EQ(s.requestsTo(path).size(), 1u);
        const Loop& card = s.card(kCard);
        EXPECT_EQ(card.status, row.status);
        // An unset flag counts as false here, so the check doesn't tell "never set" from "set to
        // false".
        EXPECT_EQ(card.sendInterrupted.value_or(false), row.unsure);
        // Tests the first character, so an empty string selects the branch that demands no
        // problem. Otherwise only the beginning is compared, which leaves the rest of the wording
        // free to change.
        if (*row.problem) {
            EXPECT_TRUE(s.problem().startsWith(q(row.problem))) << test::str(s.problem());
        } else {
            EXPECT_TRUE(s.problem().isEmpty()) << test::str(s.problem());
        }
        // A send found by the read must look the same as one confirmed directly: the 503 row with
        // the mail in Sent gets the same resolution and activity entry as the row where Gmail
        // answers 200.
        if (row.status == Loop::Status::done) {
            EXPECT_EQ(card.resolution, row.via == AgentDraft::Via::email ? q("Sent to Ann Lee") : q("Sent to #eng"));
            ASSERT_FALSE(listState(s.model).activity().empty());
            EXPECT_EQ(listState(s.model).activity().front().kind, Activity::Kind::sent);
        } else {
            ASSERT_TRUE(card.agentDraft) << "the draft stays for another press";
        }
    }
}

// The sign-in to the service between the two presses: none, signed in
// before the first and out before the next, the other way round, or the
// session's renewal gone meanwhile.
enum class SignIn { none, signsOut, signsIn, renewalGone };

// Called before each of the two presses. For signsOut the first call stores a session and the
// second clears it; for signsIn the first does nothing and the second stores one; for none neither
// call does anything.
void signInBefore(test::SendingWorld& s, SignIn change, bool first) {
    const bool signedIn = first ? change == SignIn::signsOut || change == SignIn::renewalGone
                                : change == SignIn::signsIn;
    if (signedIn)
        test::storeServiceSession(s.w, q("acc"));
    // Only a change that started signed in gets here, so there is a stored session to take away.
    // signsIn is kept out on both calls, first by the order and then by signedIn.
    if (!first && change != SignIn::none && !signedIn) {
        saveSecret(s.model, QString(), Keychain::brenvixRenewal);
        // renewalGone stops at the renewal and leaves the session secret in place, which is the
        // whole difference between the two cases.
        if (change == SignIn::signsOut)
            saveSecret(s.model, QString(), Keychain::brenvixSession);
    }
}

// The first press ends unsure because the 503 is followed by a read that finds nothing. The same
// read then turns up the message at the second press, which must settle the card without another
// POST.
TEST(AgentDraftDelivery, TheNextPressLooksForAnUnsureSendBeforeSendingAgain) {
    struct Row {
        const char* what;
        AgentDraft::Via via;
        QString path;
        QString readPath;
        Reply notFound;
        Reply found;
        bool edited; // the text changes before the next press
        // Defaults to none so that the rows that aren't about the service sign-in can leave it
        // out.
        SignIn signIn = SignIn::none;
    };
    const Row rows[] = {
        {"Gmail", AgentDraft::Via::email, test::kGmailSendPath, test::kGmailListPath,
         kNoneInSent, kInSent, false},
        {"Slack", AgentDraft::Via::slack, kPostPath, kHistoryPath, kEmptyHistory,
         Reply::json(200, historyWithOurPost()), false},
        // The look reads for the text that went, not the edit.
        {"Slack, edited", AgentDraft::Via::slack, kPostPath, kHistoryPath, kEmptyHistory,
         Reply::json(200, historyWithOurPost()), true},
        // Whoever is signed in to the service at the next press.
        {"Gmail, signed out of the service between", AgentDraft::Via::email, test::kGmailSendPath,
         test::kGmailListPath, kNoneInSent, kInSent, false, SignIn::signsOut},
        {"Slack, signed in to the service between", AgentDraft::Via::slack, kPostPath, kHistoryPath, kEmptyHistory,
         Reply::json(200, historyWithOurPost()), false, SignIn::signsIn},
        {"Slack, the service's renewal gone between", AgentDraft::Via::slack, kPostPath, kHistoryPath,
         kEmptyHistory, Reply::json(200, historyWithOurPost()), false, SignIn::renewalGone},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        test::SendingWorld s;
        slackSignedIn(s);
        signInBefore(s, row.signIn, true);
        s.w.server.on("POST", row.path, Reply::json(503, R"({"ok":false})"));
        s.w.server.on("GET", row.readPath, row.notFound);
        s.addSending(draftCard(row.via));
        deliver(s);
        // These two checks are asserted because the rest means nothing unless the first press left
        // an open card marked as interrupted.
        ASSERT_EQ(s.card(kCard).status, Loop::Status::open);
        ASSERT_TRUE(s.card(kCard).sendInterrupted.value_or(false));
        if (row.via == AgentDraft::Via::email) {
            // The record of the unconfirmed mail, which the next press works from. It must be gone
            // again once the mail is found, as checked at the end of the row.
            EXPECT_EQ(s.mayHaveGone().size(), 1u);
        }

        // Send again: it is there after all, so nothing more goes.
        signInBefore(s, row.signIn, false);
        // The edit comes after the first send and before the second press, so the card's text and
        // the text that went differ: "The fix is live now." against "The fix is live."
        if (row.edited)
            sending::saveAgentDraftEdit(s.model, kCard, q("The fix is live now."));
        s.w.server.on("GET", row.readPath, row.found);
        sending::sendAgentDraft(s.model, kCard);
        // Pressing Send only moves the card to sending. The request itself waits for the delivery,
        // which the next line runs by hand.
        ASSERT_EQ(s.card(kCard).status, Loop::Status::sending);
        deliver(s);
        // Counts both presses together, so the one request is the first press's and the second
        // made none.
        EXPECT_EQ(s.requestsTo(row.path).size(), 1u) << "no second copy";
        EXPECT_EQ(s.card(kCard).status, Loop::Status::done);
        if (row.via == AgentDraft::Via::slack) {
            ASSERT_FALSE(listState(s.model).activity().empty());
            // In the edited row this tells the two texts apart: the activity must quote the post
            // found in the channel and not the later edit on the card.
            EXPECT_EQ(listState(s.model).activity().front().text, q("The fix is live.")) << "what went";
        }
        if (row.via == AgentDraft::Via::email) {
            EXPECT_TRUE(s.mayHaveGone().empty());
        }
    }
}

// The post of a link whose answer was lost, not readable back at once, is
// found at the next press though Slack keeps it as "<https://…>" and a busy
// channel has buried it pages deep since: nothing goes a second time.
TEST(AgentDraftDelivery, ALostPostOfALinkIsFoundAtTheNextPressPagesBack) {
    test::SendingWorld s;
    slackSignedIn(s);
    // Stands in for the fixed replies of the other tests: it keeps posted messages and serves them
    // back, so the test can count what really arrived in the conversation. It posts as U1, the
    // identity slackSignedIn stores.
    test::FakeSlack slack(s.w.server, q("/slack/api"), q("U1"), s.w.world.clock);
    Loop card = draftCard(AgentDraft::Via::slack);
    card.agentDraft->text = q("Fix is live: https://github.com/acme/app/pull/12");
    s.addSending(card);
    // The connection closes without an answer although the message is kept, as the count below
    // confirms. With the read after it failing too, the first press can't learn that the post
    // arrived.
    slack.postEnds = Reply::Behaviour::close;
    slack.failingReads = {1};
    deliver(s);
    ASSERT_EQ(s.card(kCard).status, Loop::Status::open);
    ASSERT_TRUE(s.card(kCard).sendInterrupted.value_or(false));
    ASSERT_EQ(slack.messagesBy(q("C1"), q("U1")).size(), 1u);
    // The stored text has angle brackets that the draft lacks, so a plain comparison of the two
    // would miss the post and send it again.
    EXPECT_EQ(slack.messagesBy(q("C1"), q("U1")).front().text,
              q("Fix is live: <https://github.com/acme/app/pull/12>"));

    slack.addOthers(q("C1"), 450);
    // Posting works again from here on. A mistaken second send would therefore succeed and show up
    // as a second message by U1.
    slack.postEnds = Reply::Behaviour::answer;
    // Drops the first press's requests, so the counts below are the second press's alone. That is
    // why the expected number of posts is 0 here and not 1.
    s.w.server.clearRequests();
    sending::sendAgentDraft(s.model, kCard);
    ASSERT_EQ(s.card(kCard).status, Loop::Status::sending);
    deliver(s);
    EXPECT_EQ(slack.messagesBy(q("C1"), q("U1")).size(), 1u) << "no second copy";
    EXPECT_EQ(s.requestsTo(kPostPath).size(), 0u);
    // The 450 newer messages push the post onto the third page. A look that stopped at the first
    // page would report it missing and post a second copy.
    EXPECT_EQ(s.requestsTo(kHistoryPath).size(), 3u) << "every page back to the post";
    EXPECT_EQ(s.card(kCard).status, Loop::Status::done);
}

// The program ends while the send is out (killed mid-request: the state
// saved then is what the next start reads), or quits after a send nobody
// confirmed. After the restart the user is told whom it was for and where
// to look; the next press looks there first: found, nothing more goes; not
// found, it goes once; unreadable, nothing goes. Signed in to the service,
// a keyring that gives the session only after the start (or not even by
// the press) leaves the record of what went (its text, its Message-ID) as
// it was.
TEST(AgentDraftDelivery, ASendTheAppsEndCutOffIsLookedForAfterTheRestart) {
    // killed saves the state while the request still hangs, so the delivery never saw an outcome.
    // quit lets the delivery finish unsure first and saves after that.
    enum class End { killed, quit };
    // Signed in to the service or not; when signed in, the keyring after the
    // restart answers at the start, only at the press, or not by then.
    enum class Keyring { signedOut, answers, late, silent };
    struct Row {
        const char* what;
        AgentDraft::Via via;
        End end;
        Reply lookAfter; // the conversation, or Sent, after the restart
        // Sends before and after the restart together: 1 when the message is found or the look
        // fails, 2 when the look shows that it isn't there.
        int sendsInAll;
        Loop::Status status;
        const char* told; // after the restart (killed) or before it (quit)
        bool edited;      // the text changes after the restart
        Keyring keyring = Keyring::signedOut;
    };
    // Its accountID "acc" is what the record of the unconfirmed send is expected to carry after
    // the restart.
    const QString renewal =
        q(R"({"refreshToken":"R","expiresAt":4102444800,"accountID":"acc","signInEmails":["a@x.com"]})");
    // Compared in full, unlike the prefixes in the first test, so a change of wording in the
    // program must be made here too.
    const char* slackTold = "Didn't send to #eng. It may have been posted already. Check #eng in Slack, then press "
                            "Send again: Brenvix looks for it first.";
    const char* mailTold =
        "Didn't send to Ann Lee. It may have gone already. Check Sent, then press Send again to send it anyway.";
    const Row rows[] = {
        {"Slack killed mid-post, there after all", AgentDraft::Via::slack, End::killed,
         Reply::json(200, historyWithOurPost()), 1, Loop::Status::done, slackTold, false},
        {"Slack killed mid-post, edited after the restart, there after all", AgentDraft::Via::slack, End::killed,
         Reply::json(200, historyWithOurPost()), 1, Loop::Status::done, slackTold, true},
        {"Slack killed mid-post, not there", AgentDraft::Via::slack, End::killed, kEmptyHistory, 2,
         Loop::Status::done, slackTold, false},
        {"Slack killed mid-post, conversation unreadable", AgentDraft::Via::slack, End::killed,
         Reply::json(500, "{}"), 1, Loop::Status::open, slackTold, false},
        {"Slack quit after an unconfirmed post, there after all", AgentDraft::Via::slack, End::quit,
         Reply::json(200, historyWithOurPost()), 1, Loop::Status::done, slackTold, false},
        {"Slack quit after an unconfirmed post, not there", AgentDraft::Via::slack, End::quit, kEmptyHistory, 2,
         Loop::Status::done, slackTold, false},
        {"mail killed mid-send, in Sent", AgentDraft::Via::email, End::killed, kInSent, 1, Loop::Status::done,
         mailTold, false},
        {"Slack killed mid-post, signed in, the keyring late at the restart, there after all",
         AgentDraft::Via::slack, End::killed, Reply::json(200, historyWithOurPost()), 1, Loop::Status::done,
         slackTold, false, Keyring::late},
        {"mail killed mid-send, signed in, the keyring silent until after the press, in Sent",
         AgentDraft::Via::email, End::killed, kInSent, 1, Loop::Status::done, mailTold, false, Keyring::silent},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Both worlds use this folder, and it is the only way the card and the record of the send
        // get from one to the other.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        // The key that seals the saved files, the same after the restart.
        LocalCipher::resetKeyCacheForTesting();
        test::FakeSecretStore keyring;
        keyring.install();
        const bool slack = row.via == AgentDraft::Via::slack;
        const QString sendPath = slack ? kPostPath : test::kGmailSendPath;
        const QString lookPath = slack ? kHistoryPath : test::kGmailListPath;
        // Each world has its own server, so this one counter, raised by both handlers, gives the
        // total over the restart.
        int sends = 0;

        // Held by pointer because it has to outlive the start of the second world: the hanging
        // delivery still uses its model. It is destroyed by hand at the end of the row.
        auto before = std::make_unique<test::SendingWorld>(folder.path());
        slackSignedIn(*before);
        const bool signedIn = row.keyring != Keyring::signedOut;
        if (signedIn)
            saveSecret(before->model, renewal, Keychain::brenvixRenewal);
        before->w.server.on("POST", sendPath, [&](const test::FakeHttpServer::Request&) {
            ++sends;
            return row.end == End::killed ? Reply::hang() : Reply::close();
        });
        before->w.server.on("GET", lookPath,
                            slack ? kEmptyHistory : kNoneInSent);
        before->addSending(draftCard(row.via));
        // A QCoro task starts running when it is called, so the send is under way before anything
        // waits for it. Keeping the task lets a killed row leave it unfinished.
        QCoro::Task<> cutOff = sending::deliverAgentDraft(before->model, before->card(kCard));
        if (row.end == End::killed) {
            // Waits until the server has the request. Saving any earlier could catch the card
            // before its send went out, which is a different case.
            ASSERT_TRUE(test::spinUntil([&] { return sends == 1; }));
        } else {
            test::finish(std::move(cutOff));
            EXPECT_EQ(before->problem(), q(row.told));
            EXPECT_TRUE(before->card(kCard).sendInterrupted.value_or(false));
        }
        // For a killed row this writes the state with the send still unanswered, and that is all
        // the second world learns about it.
        scheduleSave(before->model);
        saveNow(before->model);

        // Started again from what was saved, with the keyring as it is then.
        const bool lateKeyring = row.keyring == Keyring::late || row.keyring == Keyring::silent;
        // Prepares the second world's secret store. The renewal is put in even when the store is
        // unavailable, so a late keyring has something to give once it answers.
        test::SendingWorld after(folder.path(), [&](test::FakeSecretStore& keyring) {
            if (signedIn)
                keyring.put(QString(Keychain::brenvixRenewal), renewal.toUtf8());
            keyring.setUnavailable(lateKeyring);
        });
        slackSignedIn(after);
        // Every send now succeeds, so an unwanted second one can't hide behind an error: it raises
        // sends to 2.
        after.w.server.on("POST", sendPath, [&](const test::FakeHttpServer::Request&) {
            ++sends;
            return slack ? Reply::json(200, R"({"ok":true,"ts":"1.0002"})")
                         : Reply::json(200, R"({"id":"g-2","threadId":"t2"})");
        });
        after.w.server.on("GET", lookPath, row.lookAfter);
        ASSERT_TRUE(findLoop(after.model, kCard));
        // The card must not come back as sending, or it could go out with no new press. It returns
        // open and marked as interrupted, waiting for the user.
        EXPECT_EQ(after.card(kCard).status, Loop::Status::open);
        EXPECT_TRUE(after.card(kCard).sendInterrupted.value_or(false));
        if (row.end == End::killed) {
            EXPECT_EQ(after.problem(), q(row.told));
        }

        if (lateKeyring) {
            ASSERT_TRUE(secretUnavailable(after.model, QString(Keychain::brenvixRenewal)));
            // What the killed send left is still there as it was.
            EXPECT_TRUE(std::ranges::any_of(after.mayHaveGone(), [&](const MayHaveGone& e) {
                return e.account == q("acc") && (slack ? e.post && e.post->text == q("The fix is live.")
                                                       : e.rfcMessageId.has_value());
            }));
        }
        // A late keyring answers from here, just before the press. A silent one stays unavailable
        // through the delivery, as checked after performSend.
        if (row.keyring == Keyring::late)
            after.w.store.setUnavailable(false);

        if (row.edited)
            sending::saveAgentDraftEdit(after.model, kCard, q("The fix is live now."));
        sending::sendAgentDraft(after.model, kCard);
        ASSERT_EQ(after.card(kCard).status, Loop::Status::sending);
        // As the send tick hands it over: the keyring is asked again first.
        test::finish(sending::performSend(after.model, kCard));
        EXPECT_EQ(secretUnavailable(after.model, QString(Keychain::brenvixRenewal)),
                  row.keyring == Keyring::silent);
        // One look in all rows, also where the read fails with a 500: a failed read is neither
        // repeated nor taken as "not there".
        EXPECT_EQ(after.requestsTo(lookPath).size(), 1u) << "looked before sending again";
        EXPECT_EQ(sends, row.sendsInAll) << "one send per press at most";
        EXPECT_EQ(after.card(kCard).status, row.status);
        // Reached by the row with the unreadable conversation. Nobody knows whether the post is
        // there, so nothing is sent and the record stays for the next press.
        if (row.status == Loop::Status::open) {
            EXPECT_TRUE(after.problem().contains(q("couldn't be read to check"))) << test::str(after.problem());
            EXPECT_FALSE(after.mayHaveGone().empty()) << "the next press looks again";
        } else {
            EXPECT_TRUE(after.mayHaveGone().empty()) << "settled, nothing is looked for again";
        }

        // The killed delivery is still suspended on the hanging request. Moving its world's clock
        // on by 60 lets it end, and it must end before the world it refers to is destroyed.
        if (row.end == End::killed) {
            before->w.world.clock.advance(60);
            test::finish(std::move(cutOff));
        }
        before.reset();
        LocalCipher::resetKeyCacheForTesting();
    }
}

// Calls the step after a confirmed send directly, without a server. The promise loses the agent's
// draft either way; the user's own draft goes only if the message reached the promise's person.
TEST(AgentDraftDelivery, AfterASendThePromiseKeepsOrLosesItsOwnDraft) {
    struct Row {
        const char* what;
        AgentDraft::Via via;
        std::optional<QString> counterpartEmail;
        std::optional<QString> slackPerson;
        bool ownDraftKept;
    };
    const Row rows[] = {
        {"mail to the promise's person", AgentDraft::Via::email, q("Ann@Lee.io"), std::nullopt, false},
        {"mail to someone else", AgentDraft::Via::email, q("bo@ray.io"), std::nullopt, true},
        // A promise with an address answered over Slack all the same.
        {"Slack to the promise's person", AgentDraft::Via::slack, q("Ann@Lee.io"), q("Ann Lee"), false},
        {"Slack to someone else", AgentDraft::Via::slack, q("Ann@Lee.io"), q("Bo Ray"), true},
        {"Slack to the person of a promise without an address", AgentDraft::Via::slack, std::nullopt, q("Ann Lee"),
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        test::SendingWorld s;
        Loop promise = draftCard(row.via);
        promise.id = q("promise:1");
        promise.kind = LoopKind::promise;
        promise.counterpart = q("Ann Lee");
        promise.counterpartEmail = row.counterpartEmail;
        promise.agentDraft->slackPerson = row.slackPerson;
        promise.draft = q("My own words");
        s.addSending(promise);
        // Passes the draft from the local promise and not from the stored card, because the call
        // removes the card's agentDraft and a reference into it wouldn't survive.
        sending::finishAgentDraftSend(s.model, s.card(q("promise:1")), *promise.agentDraft, q("Sent to Ann Lee"));
        const Loop& after = s.card(q("promise:1"));
        // Answering the person doesn't fulfil the promise, so it stays open even when the message
        // went to the right one.
        EXPECT_EQ(after.status, Loop::Status::open);
        EXPECT_FALSE(after.agentDraft);
        EXPECT_EQ(after.draft.has_value(), row.ownDraftKept);
        ASSERT_TRUE(coreState(s.model).toast());
        EXPECT_EQ(coreState(s.model).toast()->text, q("Sent to Ann Lee"));
    }
}

// A card an agent was started from closes only when the sent draft went to
// the card's own person or conversation; otherwise it stays open without
// the draft.
TEST(AgentDraftDelivery, AStartedCardClosesOnlyWhenTheDraftWentToItsPerson) {
    struct Row {
        const char* what;
        AgentDraft::Via via;
        std::optional<QString> counterpartEmail;
        // The channel the card came from. The draft itself goes to C1, so C1 here is the card's
        // own conversation and C2 is another one.
        std::optional<QString> cardChannel;
        bool closes;
        // With the card in C2, this name alone decides: "Ann Lee" equals the counterpart and
        // closes the card, "Bo Ray" doesn't.
        std::optional<QString> slackPerson = std::nullopt;
    };
    const Row rows[] = {
        {"mail to the card's person", AgentDraft::Via::email, q("Ann@Lee.io"), std::nullopt, true},
        {"mail to a third person", AgentDraft::Via::email, q("bo@ray.io"), std::nullopt, false},
        {"Slack in the card's channel", AgentDraft::Via::slack, std::nullopt, q("C1"), true},
        {"Slack in another channel", AgentDraft::Via::slack, std::nullopt, q("C2"), false},
        // The draft's direct message (C1) to the person of a card from a channel.
        {"Slack as a direct message to the card's person", AgentDraft::Via::slack, std::nullopt, q("C2"), true,
         q("Ann Lee")},
        {"Slack as a direct message to someone else", AgentDraft::Via::slack, std::nullopt, q("C2"), false,
         q("Bo Ray")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        test::SendingWorld s;
        Loop card = draftCard(row.via);
        card.id = q("gmail:1");
        card.kind = LoopKind::reply;
        card.counterpart = q("Ann Lee");
        card.counterpartEmail = row.counterpartEmail;
        card.agentDraft->slackPerson = row.slackPerson;
        if (row.cardChannel)
            card.slack = SlackRef{*row.cardChannel, q("1700.1"), std::nullopt, q("#eng")};
        // Marks the card as one an agent was started from; the rules on closing tested here are
        // for such cards.
        card.agentRun = AgentRun{q("claudeCode"), q("s-1"), q("/home/ann/api"), Timestamp{1}};
        s.addSending(card);
        sending::finishAgentDraftSend(s.model, s.card(card.id), *card.agentDraft, q("Sent to Ann Lee"));
        const Loop* after = findLoop(s.model, card.id);
        ASSERT_TRUE(after);
        // Compares two booleans, so a card that closes when it should stay open fails just as one
        // that stays open when it should close.
        EXPECT_EQ(after->status == Loop::Status::done, row.closes);
        if (!row.closes) {
            EXPECT_FALSE(after->agentDraft);
        }
    }
}

// Runs through the user's actions on a draft without delivering anything, so a card that was sent
// stays in sending with its window still running.
TEST(AgentDraftActions, EditSendAndDiscard) {
    test::SendingWorld s;
    Loop card = draftCard(AgentDraft::Via::email);
    // Three bracketed pieces, of which only [date] is something to fill in. The ticket number and
    // the link text must not hold up the send, and the message below names [date] alone.
    card.agentDraft->text = q("Live on [date]. Ticket [1] and [docs](https://x.io).");
    addLoop(s.model, card);

    sending::saveAgentDraftEdit(s.model, kCard, q("  \n "));
    EXPECT_FALSE(s.card(kCard).agentDraft->editedAt) << "a blank edit changes nothing";
    // The refused send leaves the card open and opens it for editing, so the user lands where the
    // gap can be filled.
    sending::sendAgentDraft(s.model, kCard);
    EXPECT_EQ(s.card(kCard).status, Loop::Status::open);
    EXPECT_EQ(coreState(s.model).editingLoopID(), kCard);
    EXPECT_EQ(coreState(s.model).toast()->text, q("Fill in [date] before sending"));

    sending::saveAgentDraftEdit(s.model, kCard, q("Live on [Friday]. "));
    // A second edit, to show that original keeps the agent's text from before the first one and
    // isn't overwritten with the text in between.
    sending::saveAgentDraftEdit(s.model, kCard, q("Live on [Friday]."));
    const AgentDraft& edited = *s.card(kCard).agentDraft;
    EXPECT_EQ(edited.original, q("Live on [date]. Ticket [1] and [docs](https://x.io)."));
    EXPECT_EQ(edited.text, q("Live on [Friday]."));
    EXPECT_TRUE(edited.editedAt);
    // An earlier failure set by hand, 60 seconds back, to show that a new press doesn't clear it.
    const Timestamp failedAt = coreState(s.model).exactNow - 60;
    changeLoop(s.model, kCard, [&](Loop& l) { l.sendFailedAt = failedAt; });
    sending::sendAgentDraft(s.model, kCard);
    EXPECT_EQ(s.card(kCard).status, Loop::Status::sending) << "a phrase the user typed is no placeholder";
    EXPECT_EQ(s.card(kCard).sendFailedAt, failedAt) << "an earlier failure stays marked while it counts down";
    const Timestamp window = *s.card(kCard).sendAt;
    // Pressing again while the card is already sending must not move sendAt, or repeated presses
    // would keep pushing the delivery back.
    sending::sendAgentDraft(s.model, kCard);
    EXPECT_EQ(*s.card(kCard).sendAt, window) << "a second Send keeps the one window";

    Loop promise = draftCard(AgentDraft::Via::email);
    promise.id = q("promise:2");
    promise.kind = LoopKind::promise;
    addLoop(s.model, promise);
    // A promise stands apart from its draft, so discarding removes the draft, leaves the promise
    // open and offers an undo.
    sending::discardAgentDraft(s.model, q("promise:2"));
    EXPECT_EQ(s.card(q("promise:2")).status, Loop::Status::open);
    EXPECT_FALSE(s.card(q("promise:2")).agentDraft);
    EXPECT_EQ(coreState(s.model).toast()->text, q("Draft discarded"));
    EXPECT_TRUE(coreState(s.model).toast()->undo);

    Loop own = draftCard(AgentDraft::Via::slack);
    own.id = q("agent-draft:codex:x");
    addLoop(s.model, own);
    // This card exists only for its draft, so discarding closes it, and the resolution records
    // that nothing was sent.
    sending::discardAgentDraft(s.model, own.id);
    EXPECT_EQ(s.card(own.id).status, Loop::Status::done);
    EXPECT_EQ(s.card(own.id).resolution, q("Not sent"));
}

} // namespace agentdraftdelivery
} // namespace brx
