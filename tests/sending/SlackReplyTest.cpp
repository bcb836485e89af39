// Posting a Slack card's reply against the fake Slack and service: what is
// posted where, and how each answer ends the card.

#include "sending/SlackReply.h"
#include "model/AgentDecision.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"

#include "foundation/Keychain.h"
#include "model/SourcesState.h"
#include "model/records/SourceLease.h"
#include "slack/SlackClient.h"
#include "tests/sending/SendingWorld.h"
#include "tests/support/ActingModel.h"
#include "tests/support/Async.h"
#include "tests/support/FakeSlack.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <vector>

namespace brx {
namespace {

using test::q;
using Reply = test::FakeHttpServer::Reply;

// This joins the channel C1 and the timestamp 1.0001 that slackCard() passes on. The tests share,
// look up and count steps by this id, so it has to agree with the card slackCard() builds.
const QString kSlackId = QStringLiteral("slack:C1:1.0001");
const QString kPostPath = QStringLiteral("/slack/api/chat.postMessage");

// Ann's message in #launch, answered in its thread.
Loop slackCard() {
    Loop card = test::slackReply(QStringLiteral("1.0001"), QStringLiteral("On it."));
    // The thread's root, 1.0000, differs from the message being answered, 1.0001, so the check on
    // thread_ts below can tell which of the two was sent.
    card.slack->replyThread = QStringLiteral("1.0000");
    card.slack->place = QStringLiteral("#launch");
    return card;
}

// One card is changed step by step, so the order matters: each expectation rests on the fields set
// before it.
TEST(SlackReply, TextAndBroadcastOfAPost) {
    Loop card = slackCard();
    EXPECT_FALSE(sending::slackReplyBroadcasts(card));
    card.slack->broadcast = true;
    EXPECT_TRUE(sending::slackReplyBroadcasts(card));
    // The broadcast flag is still true here, so the false that follows comes from the missing
    // thread alone.
    card.slack->replyThread.reset();
    EXPECT_FALSE(sending::slackReplyBroadcasts(card)); // no thread: never to the channel as well
    EXPECT_EQ(sending::slackReplyText(card, QStringLiteral("On it.")), QStringLiteral("On it."));
    // The draft passed in stays the same. With a mention set, the posted text gains "<@U7> " in
    // front, where without one it was the draft unchanged.
    card.slack->mention = QStringLiteral("U7");
    EXPECT_EQ(sending::slackReplyText(card, QStringLiteral("On it.")), QStringLiteral("<@U7> On it."));
}

// A thread holding the user's reply, as Slack stores it.
Reply threadWithReply() {
    return Reply::json(200, R"({"ok":true,"messages":[)"
                            R"({"ts":"1.0000","user":"U2","text":"Launch?"},)"
                            R"({"ts":"4102444800.000100","user":"U1","text":"<@U7> On it."}]})");
}

TEST(SlackReply, EachAnswerOfSlackEndsTheCard) {
    // Cases are filled in by position, so a new field belongs at the end with a default, as thread
    // has. A case that leaves thread out gets a readable thread with no messages in it.
    struct Case {
        const char* what;
        Reply answer;
        Loop::Status status;
        bool interrupted;
        QString problem; // how the shown problem begins; empty: none
        QStringList steps;
        // The thread as read back after a post whose answer never came.
        Reply thread = Reply::json(200, R"({"ok":true,"messages":[]})");
    };
    // The cases fall into three groups. A plain refusal, such as channel_not_found or a 403, means
    // nothing was posted: the claim is released and the card is open again. An answer that leaves
    // the outcome unknown, such as internal_error or a 500, reopens the card as interrupted and
    // reports "unconfirmed". A dropped connection is settled by the thread: found there, the card
    // is done; absent or unreadable, it counts as unknown.
    const std::vector<Case> cases = {
        {"posted", Reply::json(200, R"({"ok":true,"ts":"1.0002"})"), Loop::Status::done, false, {}, {"sent"}},
        {"refused by Slack", Reply::json(200, R"({"ok":false,"error":"channel_not_found"})"), Loop::Status::open,
         false, q("Didn't send to Ann."), {"release"}},
        {"refused with a status", Reply::json(403, R"({"ok":false,"error":"not_allowed"})"), Loop::Status::open,
         false, q("Didn't send to Ann."), {"release"}},
        {"Slack's own failure", Reply::json(200, R"({"ok":false,"error":"internal_error"})"), Loop::Status::open,
         true, q("Didn't send to Ann. It may have been posted already. Check Slack, then press Send again to post it "
                 "anyway."),
         {"unconfirmed"}},
        {"server error", Reply::json(500, R"({"ok":false})"), Loop::Status::open, true,
         q("Didn't send to Ann. It may have been posted already."), {"unconfirmed"}},
        {"dropped after it was read, and in its thread", Reply::close(), Loop::Status::done, false, {}, {"sent"},
         threadWithReply()},
        {"dropped after it was read, and not in its thread", Reply::close(), Loop::Status::open, true,
         q("Didn't send to Ann. It may have been posted already. Check Slack, then press Send again to post it "
           "anyway."),
         {"unconfirmed"}},
        {"dropped after it was read, and its thread unreadable", Reply::close(), Loop::Status::open, true,
         q("Didn't send to Ann. It may have been posted already."), {"unconfirmed"}, Reply::json(500, "{}")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each case keeps requests, reported steps and problems from carrying
        // over, which the exact counts below depend on.
        test::SendingWorld s;
        s.share(kSlackId);
        // The claim is granted in every case, so the different endings come from Slack's answers
        // and not from the service.
        s.claims.push_back(Reply::json(200, R"({"send":"s1","expiresIn":90,"op":"op-1"})"));
        saveSecret(s.model, QStringLiteral("xoxp-1"), Keychain::slackUserToken);
        // U1 must match the author in threadWithReply(), or the reply there would belong to
        // someone else.
        sourcesState(s.model).slackIdentity =
            SlackClient::Identity{QStringLiteral("U1"), QStringLiteral("T1"), {}};
        s.w.server.on("POST", kPostPath, c.answer);
        s.w.server.on("GET", QStringLiteral("/slack/api/conversations.replies"), c.thread);
        Loop card = slackCard();
        // With this mention the posted text becomes "<@U7> On it.", the same as the stored reply
        // in threadWithReply().
        card.slack->mention = QStringLiteral("U7");
        s.addSending(card);
        test::finish(sending::sendSlackReply(s.model, s.card(kSlackId)));

        const Loop& after = s.card(kSlackId);
        EXPECT_EQ(after.status, c.status);
        // An unset flag counts as not interrupted.
        EXPECT_EQ(after.sendInterrupted.value_or(false), c.interrupted);
        EXPECT_FALSE(after.sendFailedAt.has_value());
        // The draft keeps its plain text even after a post with a mention. Were the mention
        // written into it, sending again would put it there twice.
        EXPECT_EQ(after.draft, QStringLiteral("On it."));
        // Only the beginning is compared, so a case may give just the first sentences. The empty
        // case needs its own test because every string starts with an empty one.
        EXPECT_TRUE(c.problem.isEmpty() ? s.problem().isEmpty() : s.problem().startsWith(c.problem))
            << test::str(s.problem());
        // The steps can reach the service after the send itself has finished, so they are waited
        // for. The whole list is compared, so an extra step fails as well.
        EXPECT_TRUE(test::spinUntil([&] { return s.reportedSteps(kSlackId) == c.steps; }))
            << test::str(s.reportedSteps(kSlackId).join(u','));
        // Only a send whose outcome is unknown is kept here; a refused or confirmed one leaves
        // nothing behind.
        EXPECT_EQ(s.mayHaveGone().size(), c.interrupted ? 1u : 0u);
        // A post found in its thread is the app's own, as one answered is.
        EXPECT_EQ(syncState(s.model).sentByBrenvix.contains(QStringLiteral("4102444800.000100")),
                  c.status == Loop::Status::done && c.answer.behaviour == Reply::Behaviour::close);
        // Exactly one post, even after a dropped connection: the thread is read back instead of
        // posting again, which could put the reply there twice. The assertion also guards the
        // front() calls that follow.
        ASSERT_EQ(s.requestsTo(kPostPath).size(), 1u);
        const QJsonObject posted = s.requestsTo(kPostPath).front().json();
        EXPECT_EQ(posted.value("channel").toString(), QStringLiteral("C1"));
        EXPECT_EQ(posted.value("thread_ts").toString(), QStringLiteral("1.0000"));
        EXPECT_EQ(posted.value("text").toString(), QStringLiteral("<@U7> On it."));
        // Without a broadcast the field is left out altogether, not sent as "false".
        EXPECT_FALSE(posted.contains("reply_broadcast"));
        EXPECT_EQ(posted.value("unfurl_media").toString(), QStringLiteral("false"));
        EXPECT_EQ(s.requestsTo(kPostPath).front().header("Authorization"), QByteArray("Bearer xoxp-1"));
    }
}

// A reply whose answer was lost is read back from its thread as Slack keeps
// it: the mention before it, its link in angle brackets, "&" escaped.
TEST(SlackReply, ALostReplyIsFoundInItsThreadAsSlackKeepsIt) {
    test::SendingWorld s;
    s.share(kSlackId);
    s.claims.push_back(Reply::json(200, R"({"send":"s1","expiresIn":90,"op":"op-1"})"));
    saveSecret(s.model, QStringLiteral("xoxp-1"), Keychain::slackUserToken);
    sourcesState(s.model).slackIdentity = SlackClient::Identity{QStringLiteral("U1"), QStringLiteral("T1"), {}};
    test::FakeSlack slack(s.w.server, QStringLiteral("/slack/api"), QStringLiteral("U1"), s.w.world.clock);
    // The fake keeps the message but closes the connection without an answer, so the thread is the
    // only proof that the post arrived.
    slack.postEnds = Reply::Behaviour::close;
    Loop card = slackCard();
    card.slack->mention = QStringLiteral("U7");
    // Both the "&" and the link are stored differently from how they are typed, so comparing the
    // draft with the thread character by character would miss the reply.
    card.draft = QStringLiteral("Fixed & live: https://github.com/acme/app/pull/12");
    s.addSending(card);
    test::finish(sending::sendSlackReply(s.model, s.card(kSlackId)));

    const std::vector<test::FakeSlack::Message> posted = slack.messagesBy(QStringLiteral("C1"), QStringLiteral("U1"));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted.front().text, QStringLiteral("<@U7> Fixed &amp; live: <https://github.com/acme/app/pull/12>"));
    EXPECT_EQ(s.card(kSlackId).status, Loop::Status::done);
    EXPECT_TRUE(s.problem().isEmpty()) << test::str(s.problem());
    EXPECT_TRUE(s.mayHaveGone().empty());
    // The timestamp comes from the fake, since no answer ever carried it to the app.
    EXPECT_TRUE(syncState(s.model).sentByBrenvix.contains(posted.front().ts));
}

TEST(SlackReply, WhoPostsIt) {
    // The two counts tell which way the reply went: through the service, straight to Slack, or
    // nowhere.
    struct Case {
        const char* what;
        bool token;
        bool broadcast;
        bool serviceHolds;
        int servicePosts;
        int slackPosts;
        QString problem;
    };
    const std::vector<Case> cases = {
        {"the service holds Slack", true, false, true, 1, 0, {}},
        {"a broadcast never goes through the service", true, true, true, 0, 1, {}},
        {"no token", false, false, false, 0, 0, q("Didn't send to Ann. Slack isn't connected.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SendingWorld s;
        s.share(kSlackId);
        s.claims.push_back(Reply::json(200, R"({"send":"s1","expiresIn":90,"op":"op-1"})"));
        if (c.token) saveSecret(s.model, QStringLiteral("xoxp-1"), Keychain::slackUserToken);
        sourcesState(s.model).slackIdentity =
            SlackClient::Identity{QStringLiteral("U1"), QStringLiteral("T1"), {}};
        // The lease is named after the team T1 in the identity above and ends 600 seconds from the
        // model's present time, so it is still running when the reply is sent.
        if (c.serviceHolds)
            syncState(s.model).setSourceLeases(
                {{QStringLiteral("slack:T1"),
                  SourceLease{false, QStringLiteral("Brenvix"), coreState(s.model).exactNow + 600, true}}});
        const QString servicePath = QStringLiteral("/brenvix/api/cards/") + kSlackId + "/send";
        // Both ways would succeed if tried, so the request counts show the choice made and not a
        // fallback after a failure.
        s.w.server.on("POST", servicePath, Reply::json(200, R"({"sent":"1.0002","resolution":"Replied in #launch"})"));
        s.w.server.on("POST", kPostPath, Reply::json(200, R"({"ok":true,"ts":"1.0002"})"));
        Loop card = slackCard();
        card.slack->broadcast = c.broadcast;
        s.addSending(card);
        test::finish(sending::sendSlackReply(s.model, s.card(kSlackId)));
        EXPECT_EQ(s.w.server.count(servicePath), c.servicePosts);
        EXPECT_EQ(s.w.server.count(kPostPath), c.slackPosts);
        EXPECT_EQ(s.card(kSlackId).status, c.problem.isEmpty() ? Loop::Status::done : Loop::Status::open);
        EXPECT_EQ(s.problem(), c.problem);
        // The other cases post nothing to Slack, so front() would have no request to read there.
        if (c.broadcast) {
            EXPECT_EQ(s.requestsTo(kPostPath).front().json().value("reply_broadcast").toString(),
                      QStringLiteral("true"));
        }
    }
}

} // namespace
} // namespace brx
