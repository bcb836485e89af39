// Mailing proposed times to the inviter against the fake Gmail and Calendar:
// the mail itself, how each answer of Gmail and of the calendar ends the
// card, and that a send of unclear outcome is never mailed twice.

#include "day/SendOtherTimes.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/EmailMessage.h"
#include "model/records/TimeProposal.h"

#include "google/MessageDecoding.h"
#include "google/RawMessage.h"
#include "model/records/GoogleAccount.h"
#include "state/Preferences.h"
#include "tests/sending/SendingWorld.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"

#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::send_other_times_test {
namespace {

using test::q;
using Reply = test::FakeHttpServer::Reply;

const QString kCard = QStringLiteral("invite:me@acme.com:e1");
const QString kEventPath = test::kCalendarEventsPath + QStringLiteral("/e1");
const QString kMayHaveGone =
    QStringLiteral("Didn't send to Ana. It may have gone already. Check Sent, then press Send again to send it anyway.");
const QString kCantCheck = QStringLiteral("Didn't send to Ana. It may have gone already, and Gmail's Sent couldn't be "
                                          "read to check. Try again.");

Loop proposalCard(std::optional<RSVP> answer = std::nullopt) {
    Loop card = test::loop(kCard, Loop::Kind::review, Loop::Source::calendar);
    card.title = QStringLiteral("Roadmap review");
    card.counterpart = QStringLiteral("Ana Lima");
    card.counterpartEmail = QStringLiteral("ana@lima.example");
    card.draft = QStringLiteral("Hi Ana,\n\nCould we find another time?");
    card.proposal = TimeProposal{{DateInterval{Timestamp{760000000}, 1800}}, answer};
    return card;
}

EmailMessage decodedMail(const test::FakeHttpServer::Request& send) {
    const QByteArray raw = send.json().value("raw").toString().toLatin1();
    return emailMessage(rawMessageResource(QByteArray::fromBase64(raw, QByteArray::Base64UrlEncoding)));
}

struct OtherTimesWorld : test::SendingWorld {
    OtherTimesWorld() {
        w.server.on("GET", kEventPath,
                    Reply::json(200, R"({"attendees":[{"email":"me@acme.com","self":true,"responseStatus":"needsAction"}]})"));
        w.server.on("PATCH", kEventPath, Reply::json(200, R"({"id":"e1"})"));
    }
    void send(Loop card = proposalCard()) {
        if (!hasLoop(model, card.id))
            addSending(card);
        else
            changeLoop(model, card.id, [&](Loop& l) {
                l.status = Loop::Status::sending;
                l.proposal = card.proposal;
            });
        test::finish(day::sendOtherTimes(model, *findLoop(model, card.id)));
    }
    size_t sends() const { return requestsTo(test::kGmailSendPath).size(); }
    QString toastText() const {
        return coreState(model).toast() ? coreState(model).toast()->text : QString();
    }
};

TEST(SendOtherTimes, TheMailGoesFromTheInvitedAccountToTheInviterAlone) {
    OtherTimesWorld s;
    s.w.server.on("POST", test::kGmailSendPath, Reply::json(200, R"({"id":"m1"})"));
    Loop card = proposalCard();
    // Control characters in the title become blanks; the mail still goes.
    card.title = QStringLiteral("Roadmap\r\nreview");
    s.send(card);
    ASSERT_EQ(s.sends(), 1u);
    const test::FakeHttpServer::Request request = s.requestsTo(test::kGmailSendPath).front();
    EXPECT_FALSE(request.json().contains("threadId"));
    const EmailMessage mail = decodedMail(request);
    EXPECT_EQ(mail.from.email, QStringLiteral("me@acme.com"));
    ASSERT_EQ(mail.to.size(), 1u);
    EXPECT_EQ(mail.to.front().email, QStringLiteral("ana@lima.example"));
    EXPECT_TRUE(mail.cc.empty());
    EXPECT_EQ(mail.subject, QStringLiteral("Another time for Roadmap review?"));
    EXPECT_EQ(mail.body, *card.draft);
    EXPECT_TRUE(mail.header(QStringLiteral("message-id")).value_or(QString()).endsWith(QStringLiteral("@acme.com>")));
    EXPECT_TRUE(syncState(s.model).sentByBrenvix.contains(QStringLiteral("m1")));

    // With a signature kept for the account, it goes under the draft.
    OtherTimesWorld signedWorld;
    signedWorld.w.server.on("POST", test::kGmailSendPath, Reply::json(200, R"({"id":"m2"})"));
    std::vector<GoogleAccount> accounts = sourcesState(signedWorld.model).googleAccounts();
    accounts.front().signatures[QStringLiteral("me@acme.com")] = QStringLiteral("Sam\nAcme");
    sourcesState(signedWorld.model).setGoogleAccounts(accounts);
    signedWorld.send();
    EXPECT_EQ(decodedMail(signedWorld.requestsTo(test::kGmailSendPath).front()).body,
              bodyWithSignature(*proposalCard().draft, QStringLiteral("Sam\nAcme")));
}

TEST(SendOtherTimes, EachAnswerOfGmailAndTheCalendarEndsTheCard) {
    const Reply sent = Reply::json(200, R"({"id":"m1"})");
    const Reply found = Reply::json(200, R"({"messages":[{"id":"m9","threadId":"t9"}]})");
    const Reply none = Reply::json(200, R"({"resultSizeEstimate":0})");
    const struct {
        const char* name;
        std::optional<RSVP> answer;
        Reply send;
        Reply lookup;
        std::optional<Reply> patch;
        std::optional<QString> resolution; // none: the card stays open
        QString problem;                   // what the shown problem begins with
        bool mayHaveGone;
        size_t calendarRequests;
    } cases[] = {
        {"sent, no answer", std::nullopt, sent, none, std::nullopt, q("Sent Ana other times"), {}, false, 0},
        {"sent, and maybe", RSVP::tentative, sent, none, Reply::json(200, "{}"), q("Sent Ana other times, and said maybe"),
         {}, false, 2},
        {"sent, and declined", RSVP::declined, sent, none, Reply::json(200, "{}"),
         q("Sent Ana other times, and declined"), {}, false, 2},
        // The mail went; the answer's failure stays on show. A 5xx says
        // nothing sure of the answer: it is read back, and found not there.
        {"sent, the answer failed", RSVP::declined, sent, none, Reply::json(500, "{}"), q("Sent Ana other times"),
         q("Couldn't"), false, 3},
        // The answer goes once; read back without it, it surely failed.
        {"sent, the answer's connection lost", RSVP::declined, sent, none, Reply::close(), q("Sent Ana other times"),
         q("Couldn't answer the invitation: "), false, 3},
        {"refused", RSVP::declined, Reply::json(400, "{}"), none, std::nullopt, std::nullopt, q("Didn't send to Ana."), false, 0},
        {"a 500 whose mail is in Sent", std::nullopt, Reply::json(500, "{}"), found, std::nullopt, q("Sent Ana other times"), {},
         false, 0},
        {"a 500 whose mail is not in Sent", std::nullopt, Reply::json(500, "{}"), none, std::nullopt, std::nullopt, kMayHaveGone,
         true, 0},
        {"a 500 and Sent unreadable", RSVP::tentative, Reply::json(500, "{}"), Reply::json(500, "{}"), std::nullopt, std::nullopt,
         kMayHaveGone, true, 0},
        // Gmail took it and its answer can't be read: the mail went.
        {"a 200 that is not JSON, its mail in Sent", std::nullopt, Reply::json(200, "<html>Sent</html>"), found,
         std::nullopt, q("Sent Ana other times"), {}, false, 0},
        {"a 408 whose mail is not in Sent", std::nullopt, Reply::json(408, "{}"), none, std::nullopt, std::nullopt,
         kMayHaveGone, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OtherTimesWorld s;
        s.w.server.on("POST", test::kGmailSendPath, c.send);
        s.w.server.on("GET", test::kGmailListPath, c.lookup);
        if (c.patch)
            s.w.server.on("PATCH", kEventPath, *c.patch);
        s.send(proposalCard(c.answer));
        const Loop& after = s.card(kCard);
        EXPECT_EQ(s.sends(), 1u);
        EXPECT_EQ(after.status, c.resolution ? Loop::Status::done : Loop::Status::open);
        EXPECT_EQ(after.resolution, c.resolution);
        EXPECT_EQ(s.toastText(), c.resolution.value_or(QString()));
        EXPECT_TRUE(c.problem.isEmpty() ? s.problem().isEmpty() : s.problem().startsWith(c.problem))
            << test::str(s.problem());
        EXPECT_EQ(s.requestsTo(kEventPath).size(), c.calendarRequests);
        ASSERT_EQ(s.mayHaveGone().size(), c.mayHaveGone ? 1u : 0u);
        if (c.mayHaveGone) {
            EXPECT_EQ(s.mayHaveGone().front().what, QStringLiteral("otherTimes:ana@lima.example"));
        }
        if (!c.resolution) {
            EXPECT_EQ(after.proposal, proposalCard(c.answer).proposal);
        }
    }
}

TEST(SendOtherTimes, AnInviterWithoutANameGivesOneLineWithoutAGap) {
    OtherTimesWorld s;
    s.w.server.on("POST", test::kGmailSendPath, Reply::json(200, R"({"id":"m1"})"));
    Loop card = proposalCard();
    card.counterpart.clear();
    s.send(card);
    EXPECT_EQ(s.card(kCard).resolution, q("Sent other times"));
}

TEST(SendOtherTimes, WhatTheSendNeedsIsCheckedFirst) {
    const QString connect = QStringLiteral("Connect the Google account this invitation came to, to send this email.");
    const struct {
        const char* name;
        std::function<void(Loop&)> change;
        QString headline;
    } cases[] = {
        {"no proposal", [](Loop& l) { l.proposal.reset(); }, q("Didn't send to Ana.")},
        {"a blank draft", [](Loop& l) { l.draft = QStringLiteral(" \n"); }, q("Didn't send to Ana.")},
        {"no inviter's address", [](Loop& l) { l.counterpartEmail.reset(); }, q("Didn't send to Ana.")},
        {"another account's invitation", [](Loop& l) { l.id = QStringLiteral("invite:you@acme.com:e1"); },
         q("Didn't send to Ana.")},
        {"no name to greet", [](Loop& l) { l.proposal.reset(), l.counterpart.clear(); }, q("Didn't send.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OtherTimesWorld s;
        Loop card = proposalCard();
        c.change(card);
        s.send(card);
        EXPECT_EQ(s.sends(), 0u);
        EXPECT_EQ(s.card(card.id).status, Loop::Status::open);
        EXPECT_TRUE(s.problem().startsWith(c.headline)) << test::str(s.problem());
        EXPECT_TRUE(s.problem().contains(connect)) << test::str(s.problem());
    }
}

TEST(SendOtherTimes, AnEarlierSendFoundInSentIsNotMailedAgain) {
    // No service session is stored: the entry is looked for all the same.
    OtherTimesWorld s;
    s.w.server.on("POST", test::kGmailSendPath, Reply::json(503, "{}"));
    s.w.server.on("GET", test::kGmailListPath, Reply::json(200, R"({"resultSizeEstimate":0})"));
    s.send();
    ASSERT_EQ(s.sends(), 1u);
    ASSERT_EQ(s.mayHaveGone().size(), 1u);
    const QString messageId = *decodedMail(s.requestsTo(test::kGmailSendPath).front()).header(q("message-id"));
    EXPECT_EQ(s.mayHaveGone().front().rfcMessageId, messageId);
    EXPECT_FALSE(s.mayHaveGone().front().account);

    // Sent can't be read: nothing goes, the entry stays.
    s.w.server.on("GET", test::kGmailListPath, Reply::json(500, "{}"));
    s.send();
    EXPECT_EQ(s.sends(), 1u);
    EXPECT_EQ(s.card(kCard).status, Loop::Status::open);
    EXPECT_EQ(test::str(s.problem()), test::str(kCantCheck));
    EXPECT_EQ(s.mayHaveGone().size(), 1u);

    // Now Gmail has it: the card closes and nothing more is sent.
    s.w.server.on("GET", test::kGmailListPath, Reply::json(200, R"({"messages":[{"id":"m7","threadId":"t7"}]})"));
    s.w.server.on("POST", test::kGmailSendPath, Reply::json(200, R"({"id":"m8"})"));
    s.send(proposalCard(RSVP::tentative));
    EXPECT_EQ(s.sends(), 1u);
    EXPECT_EQ(s.card(kCard).resolution, q("Sent Ana other times, and said maybe"));
    EXPECT_TRUE(s.mayHaveGone().empty());
    EXPECT_TRUE(syncState(s.model).sentByBrenvix.contains(q("m7")));
    const auto lookups = s.requestsTo(test::kGmailListPath);
    ASSERT_FALSE(lookups.empty());
    EXPECT_EQ(lookups.back().query.queryItemValue(q("q"), QUrl::FullyDecoded), q("in:sent rfc822msgid:") + messageId);
}

TEST(SendOtherTimes, WithAServiceSessionTheEarlierSendIsLookedForToo) {
    OtherTimesWorld s;
    test::storeServiceSession(s.w, QStringLiteral("acc"));
    s.w.server.on("POST", test::kGmailSendPath, Reply::json(502, "{}"));
    s.w.server.on("GET", test::kGmailListPath, Reply::json(200, R"({"resultSizeEstimate":0})"));
    s.send();
    ASSERT_EQ(s.mayHaveGone().size(), 1u);
    EXPECT_EQ(s.mayHaveGone().front().account, q("acc"));
    s.w.server.on("GET", test::kGmailListPath, Reply::json(200, R"({"messages":[{"id":"m1","threadId":"t1"}]})"));
    s.send();
    EXPECT_EQ(s.sends(), 1u);
    EXPECT_EQ(s.card(kCard).status, Loop::Status::done);
}

TEST(SendOtherTimes, AConnectionDroppedAfterTheSendIsSentOnce) {
    OtherTimesWorld s;
    s.w.server.on("POST", test::kGmailSendPath, Reply::close());
    s.w.server.on("GET", test::kGmailListPath, Reply::json(200, R"({"resultSizeEstimate":0})"));
    s.send();
    EXPECT_EQ(s.sends(), 1u);
    EXPECT_EQ(s.card(kCard).status, Loop::Status::open);
    EXPECT_EQ(s.problem(), kMayHaveGone);
    ASSERT_EQ(s.mayHaveGone().size(), 1u);

    // Pressed again once Gmail lists it: found, not sent a second time.
    s.w.server.on("GET", test::kGmailListPath, Reply::json(200, R"({"messages":[{"id":"m1","threadId":"t1"}]})"));
    s.send();
    EXPECT_EQ(s.sends(), 1u);
    EXPECT_EQ(s.card(kCard).status, Loop::Status::done);
    EXPECT_EQ(s.toastText(), q("Sent Ana other times"));
}

TEST(SendOtherTimes, ATimedOutSendMayHaveGone) {
    OtherTimesWorld s;
    s.w.server.on("POST", test::kGmailSendPath, Reply::hang());
    s.w.server.on("GET", test::kGmailListPath, Reply::json(200, R"({"resultSizeEstimate":0})"));
    s.addSending(proposalCard(RSVP::declined));
    QCoro::Task<> sending = day::sendOtherTimes(s.model, s.card(kCard));
    ASSERT_TRUE(test::spinUntil([&] { return s.sends() == 1; }));
    s.w.world.clock.advance(30);
    test::finish(std::move(sending));
    EXPECT_EQ(s.card(kCard).status, Loop::Status::open);
    EXPECT_EQ(s.problem(), kMayHaveGone);
    EXPECT_EQ(s.mayHaveGone().size(), 1u);
    // Nothing is answered on the event while the mail's fate is open.
    EXPECT_TRUE(s.requestsTo(kEventPath).empty());
}

} // namespace
} // namespace brx::send_other_times_test
