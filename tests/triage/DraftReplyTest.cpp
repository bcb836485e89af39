/*
 * Drives sending::draftReply from a card to its result, with Gmail and Slack answered by a fake
 * server and the text model replaced by one that records what it is asked. Each case starts from a
 * plain card, changes the card or the world around it, drafts, and then compares three things: the
 * outcome, the recorded question and the number of reads the server saw. A draft ends in one of
 * three ways, and the tests keep them apart: a request error, success with nothing drafted, or a
 * draft. The last test covers triage::endDrafting on its own and needs neither server nor text
 * model.
 */
#include "triage/DraftReply.h"

#include "ai/Drafter.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "google/PromiseAccount.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/DraftResult.h"
#include "tests/support/Async.h"
#include "tests/support/GmailJson.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/RecordingTextModel.h"
#include "tests/support/ServedModel.h"

#include <QJsonArray>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace brx {
namespace {

using test::FakeHttpServer;

// Ends in the thread id that mailReplyCard puts on its card. The two must agree, or the draft
// would ask for a thread the server was given no reply for.
const QString kDraftThreadPath = QStringLiteral("/gmail/v1/users/me/threads/t1");
const QString kSlackUserPath = QStringLiteral("/slack/api/users.info");

FakeHttpServer::Reply threadReply(const QJsonArray& messages) {
    return FakeHttpServer::Reply::json(200, test::gmailThreadJson(messages));
}

// The texts are read as Latin-1, so keep them plain. Each message gets the same date, so only the
// id and the place in the array tell the messages of a thread apart in order.
QJsonObject threadMessage(const char* id, const char* from, const char* to, const char* body) {
    return test::gmailMessageJson(QString::fromLatin1(id), QString::fromLatin1(from), QString::fromLatin1(to),
                                  QString::fromLatin1(body), QStringLiteral("Wed, 12 Jun 2024 09:00:00 -0400"));
}

// The base card answers message m1 of thread t1. Its account and its counterpart match the account
// and the sender that DraftReplyWorld sets up, so a case only has to state what differs.
Loop mailReplyCard() {
    Loop l = test::requiredOnlyLoop();
    l.id = QStringLiteral("gmail:m1");
    l.counterpart = QStringLiteral("Ana Lima");
    l.counterpartEmail = QStringLiteral("ana@acme.com");
    // The reference is optional and has to hold a value before the lines below write through it.
    l.gmail = GmailRef{};
    l.gmail->threadId = "t1";
    l.gmail->messageId = "m1";
    l.gmail->replyTo = "ana@acme.com";
    l.gmail->account = QStringLiteral("me@example.com");
    return l;
}

struct DraftReplyWorld : test::ServedModel {
    // Shared with the drafter, so the questions stay readable here after a draft. The canned
    // answer carries a gist line even where none is wanted, which lets the follow-up cases show
    // that the gist is left out by the kind of card and not for lack of one.
    std::shared_ptr<test::RecordingTextModel> spy =
        std::make_shared<test::RecordingTextModel>(QStringLiteral("Friday works.\nGist: Ana asks for a slot."));
    Drafter drafter;
    DraftReplyWorld() {
        drafter.model = spy;
        sourcesState(*model).setGoogleAccounts(
            {test::googleAccount(*model, QStringLiteral("me@example.com"), true)});
        // The default thread holds a single message from Ana and none from the user. Cases
        // register the same path again and count on the later reply being served.
        server.on("GET", kDraftThreadPath,
                  threadReply({threadMessage("m1", "Ana Lima <ana@acme.com>", "me@example.com", "Lunch on Friday?")}));
    }
    // The outer value is missing when a request failed; the inner one is missing when there was
    // nothing to draft. Check them in that order.
    std::expected<std::optional<DraftResult>, RequestError> draft(const Loop& card) {
        return test::finish(sending::draftReply(*model, card, drafter));
    }
    // Needs at least one recorded question, so call it only after a draft is known to have reached
    // the text model.
    const test::RecordingTextModel::Asked& last() const { return spy->asked->back(); }
};

TEST(DraftReply, WhatAMailReplyIsDraftedWith) {
    // Both phrases are looked for in the text sent to the model, so a change of their wording in
    // the prompt has to be repeated here.
    const QString neverWritten = QStringLiteral("The user has never written with this person.");
    const QString introduction = QStringLiteral("(moving you to Bcc)");
    struct Case {
        const char* name;
        std::function<void(Loop&, DraftReplyWorld&)> set;
        AIFeature feature;
        bool firstContact;
        bool introduced;
        bool gist;
    };
    const Case cases[] = {
        {"a reply", [](Loop&, DraftReplyWorld&) {}, AIFeature::reply, false, false, true},
        {"a follow-up is a nudge without gist", [](Loop& l, DraftReplyWorld&) { l.kind = LoopKind::followUp; },
         AIFeature::nudge, false, false, false},
        {"a first mail from someone new", [](Loop& l, DraftReplyWorld&) { l.newToYou = true; }, AIFeature::reply,
         true, false, true},
        {"someone new the user answered in the thread",
         [](Loop& l, DraftReplyWorld& w) {
             l.newToYou = true;
             w.server.on("GET", kDraftThreadPath,
                         threadReply({threadMessage("m0", "Ana <ana@acme.com>", "me@example.com", "Hi"),
                                      threadMessage("m0b", "Me <ME@example.com>", "ana@acme.com", "Hello"),
                                      threadMessage("m1", "Ana <ana@acme.com>", "me@example.com", "Lunch?")}));
         },
         AIFeature::reply, false, false, true},
        {"someone new the user wrote to before",
         [](Loop& l, DraftReplyWorld& w) {
             l.newToYou = true;
             // The key joins the user's account and the other person's address with a bar. A
             // sample under that pair counts as having written before, even though the thread
             // shows no answer.
             sourcesState(*w.model).voiceSamples[QStringLiteral("me@example.com|ana@acme.com")] = {
                 QStringLiteral("Hi Ana, thanks!")};
         },
         AIFeature::reply, false, false, true},
        {"an introduction is never a first contact",
         [](Loop& l, DraftReplyWorld&) {
             // Marked as new just like the first-contact case. Moving the sender to Bcc and having
             // Bo to write to turns it into an introduction, and that wins over the first contact.
             l.newToYou = true;
             l.bccSender = true;
             l.gmail->alsoTo = EmailAddressList{EmailAddress{QStringLiteral("Bo Stone"), QStringLiteral("bo@stone.io")}};
         },
         AIFeature::reply, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case starts the question list and the read counts from zero, which
        // the exact counts below rely on.
        DraftReplyWorld w;
        Loop card = mailReplyCard();
        c.set(card, w);
        const auto result = w.draft(card);
        // Error first, then empty: the lines below dereference both layers. A failed assert ends
        // the whole test, so later cases do not run.
        ASSERT_TRUE(result.has_value());
        ASSERT_TRUE(result->has_value());
        EXPECT_TRUE((*result)->text.startsWith("Friday works."));
        EXPECT_EQ((*result)->gist.has_value(), c.gist);
        EXPECT_TRUE((*result)->offered.empty());
        ASSERT_EQ(w.spy->asked->size(), 1u);
        EXPECT_EQ(w.last().feature, c.feature);
        // The thread comes fresh from Gmail.
        EXPECT_TRUE(w.last().input.contains(QStringLiteral("Lunch"))) << w.last().input.toStdString();
        // Comparing with the flag checks both directions: the phrase must be there when expected
        // and absent when not.
        EXPECT_EQ(w.last().input.contains(neverWritten), c.firstContact);
        EXPECT_EQ(w.last().input.contains(introduction), c.introduced);
        EXPECT_EQ(w.server.count(kDraftThreadPath), 1);
    }
}

// Three cases end in success without a draft and one in an error; none of them may reach the text
// model.
TEST(DraftReply, NoDraftWithoutSomeoneToAnswerFromAndTheThreadReadFailsThrough) {
    struct Case {
        const char* name;
        std::function<void(Loop&, DraftReplyWorld&)> set;
        bool fails;
    };
    const Case cases[] = {
        {"to a no-reply address", [](Loop& l, DraftReplyWorld&) { l.gmail->replyTo = "noreply@acme.com"; },
         false},
        {"neither Gmail nor Slack", [](Loop& l, DraftReplyWorld&) { l.gmail.reset(); }, false},
        {"an account without address",
         [](Loop&, DraftReplyWorld& w) { sourcesState(*w.model).setGoogleAccounts({GoogleAccount{}}); },
         false},
        {"the thread read fails",
         [](Loop&, DraftReplyWorld& w) {
             // Replaces the thread reply from the constructor, so the card itself is still one
             // that could be answered.
             w.server.on("GET", kDraftThreadPath, FakeHttpServer::Reply::json(500, "{}"));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DraftReplyWorld w;
        Loop card = mailReplyCard();
        c.set(card, w);
        const auto result = w.draft(card);
        EXPECT_EQ(!result.has_value(), c.fails);
        if (result) {
            EXPECT_FALSE(result->has_value());
        }
        // Holds for the failed read too, so the thread has to be read before the model is asked.
        EXPECT_TRUE(w.spy->asked->empty());
    }
}

// Drafts twice from one world, first as a reply and then as a follow-up, so the read count and the
// stored zone carry over from the first draft to the second.
TEST(DraftReply, SlackCardsAreDraftedFromTheMessageAndTheSenderZoneIsReadOnce) {
    DraftReplyWorld w;
    sourcesState(*w.model).setSecrets({{QStringLiteral("slack_user_token"), QStringLiteral("xoxp-d")}});
    w.server.on("GET", kSlackUserPath,
                FakeHttpServer::Reply::json(200, R"({"ok":true,"user":{"id":"U1","name":"ana","tz":"America/New_York"}})"));
    Loop card = test::requiredOnlyLoop();
    card.id = QStringLiteral("slack:C1:1.5");
    card.source = LoopSource::slack;
    card.counterpart = QStringLiteral("Ana");
    // Title and preview differ, so finding the preview's words in the question shows that the
    // message text was passed on.
    card.title = QStringLiteral("Title line");
    card.preview = QStringLiteral("Can we meet Friday?");
    card.slack = SlackRef{};
    card.slack->channel = "C1";
    card.slack->ts = "1.5";
    card.slack->place = QStringLiteral("#design");
    // The same id as in the served user, and the key under which the zone is stored afterwards.
    card.slack->sender = QStringLiteral("U1");

    auto result = w.draft(card);
    ASSERT_TRUE(result && *result);
    EXPECT_EQ(w.last().feature, AIFeature::replySlack);
    EXPECT_TRUE(w.last().input.contains(QStringLiteral("Can we meet Friday?")));
    // No open times were found: the zone is read once, for a proposed time.
    EXPECT_EQ(w.server.count(kSlackUserPath), 1);
    EXPECT_EQ(sourcesState(*w.model).slackZones.at(QStringLiteral("U1")), "America/New_York");

    // A follow-up is a nudge in a direct message, with no gist and no read.
    card.kind = LoopKind::followUp;
    // The server's count runs over both drafts, so a count that is still 1 below means this one
    // added no read.
    result = w.draft(card);
    ASSERT_TRUE(result && *result);
    EXPECT_FALSE((*result)->gist.has_value());
    EXPECT_EQ(w.last().feature, AIFeature::nudgeSlack);
    EXPECT_TRUE(w.last().input.contains(QStringLiteral("Can we meet Friday?")));
    EXPECT_EQ(w.server.count(kSlackUserPath), 1);
}

TEST(DraftReply, FinishingRemovesTheDraftingMark) {
    test::ServedModel w;
    // Two marks are set so that the check can tell removing one id from clearing the whole set.
    listState(*w.model).mutateDraftingLoopIDs([](TextSet& ids) {
        ids = {QStringLiteral("a"), QStringLiteral("b")};
    });
    triage::endDrafting(*w.model, QStringLiteral("a"));
    EXPECT_EQ(listState(*w.model).draftingLoopIDs(), TextSet{QStringLiteral("b")});
}

} // namespace
} // namespace brx
