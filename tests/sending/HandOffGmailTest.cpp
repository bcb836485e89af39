// A hand-off forwarded in the item's Gmail thread against the fake Gmail:
// what the forward carries, and that an unsure forward is never sent twice.

#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/EmailMessage.h"
#include "model/records/MayHaveGone.h"
#include "model/records/Person.h"
#include "sending/HandOffs.h"

#include "google/MessageDecoding.h"
#include "google/RawMessage.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/SourcesState.h"
#include "model/records/GoogleAccount.h"
#include "sending/PerformSend.h"
#include "sending/SendLoop.h"
#include "tests/sending/SendingWorld.h"
#include "tests/support/ActingModel.h"
#include "tests/support/Async.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace handoffgmail {

using test::q;
using Reply = test::FakeHttpServer::Reply;

// Each test drives a queued hand-off to its end against the fake Gmail server and checks four
// things: the requests that left, the card's status, whether the note is kept, and the record of a
// send that may have gone. A test builds a World, scripts the send and search replies, queues a
// card with its note, then calls deliver; the replies must be in place before that call. The last
// test starts from sendHandOff and performSend instead, to cover the undo window. One id is shared
// throughout and ties together the card, its note and its pending send.
const QString kId = QStringLiteral("gmail:1");
// Compared as a prefix of the shown problem, so text may follow it.
const QString kUnsure =
    QStringLiteral("Didn't send to Bob. It may have gone already. Check Sent, then press Send again to send it anyway.");

// The address is in mixed case while the tests expect the record key "handoff:" followed by the
// lower-case address, so they also hold that key to lower-casing. Messages and resolutions name
// him by first name only.
Person bob() { return Person{q("Bob Stone"), q("Bob@Acme.com"), std::nullopt}; }

// The message id and references set here come back in the In-Reply-To and References headers, and
// the message text comes back as the quoted mail. A test that needs another subject or alias
// changes its own copy before queueing it.
Loop mailCard() {
    Loop card = test::gmailReply(kId);
    card.gmail->rfcMessageId = q("<m1@acme.com>");
    card.gmail->references = q("<m0@acme.com>");
    card.message = q("Can we move the budget review to Friday?");
    return card;
}

struct World : test::SendingWorld {
    World() {
        // The signature is stored under the account's own address, so a forward from that address
        // ends its note with "-- " and "Mo". This relies on the base world having added at least
        // one account.
        sourcesState(model).mutateGoogleAccounts([](std::vector<GoogleAccount>& accounts) {
            accounts.front().signatures = {{q("me@acme.com"), q("Mo")}};
        });
    }
    // The card sending with its note, as the send window leaves it.
    void queued(Loop card = mailCard(), const QString& text = q("Hi Bob,\n\nCould you take this one?")) {
        // The note is stored under the shared id, so a card passed in must keep that id or the
        // send would find no note for it.
        addSending(std::move(card));
        dayState(model).setHandOffNotes({{kId, HandOffNote{bob(), text, std::nullopt}}});
    }
    void deliver() { test::finish(sending::sendQueuedHandOff(model, card(kId))); }
    int sends() const { return w.server.count(test::kGmailSendPath); }
    int searches() const { return w.server.count(test::kGmailListPath); }
    // By default the search of Sent finds nothing, so a send with an unclear outcome stays unsure
    // unless a test scripts a match. A later call changes the replies for the next delivery in the
    // same world.
    void gmailAnswers(Reply send, Reply search = Reply::json(200, R"({"resultSizeEstimate":0})")) {
        w.server.on("POST", test::kGmailSendPath, send);
        w.server.on("GET", test::kGmailListPath, search);
    }
    bool noteKept() const { return dayState(model).handOffNotes().contains(kId); }
};

// One hit in the card's own thread, which is enough for an unsure forward to count as sent.
const QByteArray kFound = R"({"messages":[{"id":"g-sent","threadId":"t-gmail:1"}]})";

TEST(HandOffGmail, ForwardGoesOnceInTheThreadWithTheNoteSignedAboveTheMail) {
    World s;
    s.gmailAnswers(Reply::json(200, R"({"id":"g-1","threadId":"t-gmail:1"})"));
    s.queued();
    s.deliver();

    // An ASSERT, because the next line takes the first send request and needs one to exist.
    ASSERT_EQ(s.sends(), 1);
    const QJsonObject sent = s.requestsTo(test::kGmailSendPath).front().json();
    EXPECT_EQ(sent.value("threadId").toString(), q("t-gmail:1"));
    const QByteArray raw = s.sentMime();
    // The raw message is decoded again, so subject and body are checked as a mail reader would get
    // them, while the threading headers are looked up in the raw bytes.
    const EmailMessage mail = emailMessage(rawMessageResource(raw));
    EXPECT_EQ(mail.subject, q("Fwd: Lunch next week"));
    EXPECT_TRUE(raw.contains("In-Reply-To: <m1@acme.com>"));
    EXPECT_TRUE(raw.contains("References: <m0@acme.com>"));
    // The order matters: the note, then its signature, then the forwarded block. The signature
    // belongs to the note and must not end up below the quoted mail.
    EXPECT_EQ(mail.body, q("Hi Bob,\n\nCould you take this one?\n\n-- \nMo\n\n"
                           "---------- Forwarded message ----------\nFrom: Ann Smith <ann@acme.com>\n"
                           "Subject: Lunch next week\n\nCan we move the budget review to Friday?"));

    // A confirmed send closes the card, remembers the id Gmail returned, and drops both the note
    // and the may-have-gone record, so nothing is left to send again.
    EXPECT_EQ(s.card(kId).status, Loop::Status::done);
    EXPECT_EQ(s.card(kId).resolution, std::optional(q("Handed to Bob")));
    EXPECT_TRUE(syncState(s.model).sentByBrenvix.contains(q("g-1")));
    EXPECT_FALSE(s.noteKept());
    EXPECT_TRUE(s.mayHaveGone().empty());
}

// Who the forward is from and how it is signed: a send-as address the
// account lists, with that address's signature; anything else the account's
// own address; no signature when signatures are off or the note has one.
TEST(HandOffGmail, TheForwardGoesFromAListedAliasWithThatAliasSignature) {
    struct Case {
        const char* what;
        std::optional<QString> writeAs;
        bool signs;
        QString note;
        QString from;
        QString noteAsSent;
    };
    // The first row writes the alias as "Team@" while its signature is stored under "team@", so
    // the lookup has to ignore case. The second row falls back to the account's address and takes
    // that address's signature, not the team's. The last row expects its note back unchanged, with
    // one signature.
    const std::vector<Case> cases = {
        {"a listed alias", q("Team@acme.com"), true, q("Hi Bob"), q("Team@acme.com"), q("Hi Bob\n\n-- \nThe team")},
        {"an alias the account does not list", q("other@acme.com"), true, q("Hi Bob"), q("me@acme.com"),
         q("Hi Bob\n\n-- \nMo")},
        {"signatures off", std::nullopt, false, q("Hi Bob"), q("me@acme.com"), q("Hi Bob")},
        {"a note already signed", std::nullopt, true, q("Hi Bob\n\n-- \nMo"), q("me@acme.com"), q("Hi Bob\n\n-- \nMo")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World s;
        sourcesState(s.model).mutateGoogleAccounts([](std::vector<GoogleAccount>& accounts) {
            accounts.front().aliases = {q("Team@acme.com")};
            accounts.front().signatures = {{q("me@acme.com"), q("Mo")}, {q("team@acme.com"), q("The team")}};
        });
        coreState(s.model).mutatePrefs([&](Preferences& p) { p.addsSignature = c.signs; });
        s.gmailAnswers(Reply::json(200, R"({"id":"g-1","threadId":"t-gmail:1"})"));
        Loop card = mailCard();
        card.gmail->writeAs = c.writeAs;
        s.queued(card, c.note);
        s.deliver();
        ASSERT_EQ(s.sends(), 1);
        const EmailMessage mail = emailMessage(rawMessageResource(s.sentMime()));
        EXPECT_EQ(mail.from.email, c.from);
        // Including the forwarded-message line in the prefix makes this exact: a second signature,
        // or one added with signatures off, would stand between the note and that line and fail
        // the check.
        EXPECT_TRUE(mail.body.startsWith(c.noteAsSent + q("\n\n---------- Forwarded message ----------\n")))
            << mail.body.toStdString();
    }
}

// How a send that failed ends: the requests it took and what the card shows.
struct Failing {
    const char* what;
    Reply send;
    Reply search;
    // Only zero or more than zero is compared, because the search may be repeated.
    int searches;
    // Decides both the card's status and the note: handed means done with the note gone, otherwise
    // open with the note kept.
    bool handed;
    bool recordKept;
    // Empty when the hand-off succeeds, which skips the check of the problem text.
    QString problemStart;
};

TEST(HandOffGmail, AFailedForwardEndsByWhatGmailSaid) {
    // A 400 is a clear refusal, so Sent is not searched even though the scripted search would have
    // found a message. A 503 or a dropped connection leaves the outcome open, so Sent decides: a
    // hit closes the card, while no hit or a failed search leaves it open with the record.
    const std::vector<Failing> cases = {
        {"refused: no search, no record", Reply::json(400, R"({"error":{"message":"Bad"}})"),
         Reply::json(200, kFound), 0, false, false, q("Didn't send to Bob.")},
        {"a 503 whose message is in Sent counts as sent", Reply::json(503, "{}"), Reply::json(200, kFound), 1, true,
         false, QString()},
        {"dropped after the send was read, nothing in Sent", Reply::close(),
         Reply::json(200, R"({"resultSizeEstimate":0})"), 1, false, true, kUnsure},
        {"a 503 and the search failing", Reply::json(503, "{}"), Reply::json(500, "{}"), 1, false, true, kUnsure},
    };
    for (const Failing& c : cases) {
        SCOPED_TRACE(c.what);
        World s;
        s.gmailAnswers(c.send, c.search);
        s.queued();
        s.deliver();
        EXPECT_EQ(s.sends(), 1);
        // A read of Sent may be asked again; the send never is.
        EXPECT_EQ(s.searches() > 0, c.searches > 0);
        EXPECT_EQ(s.card(kId).status, c.handed ? Loop::Status::done : Loop::Status::open);
        EXPECT_EQ(s.noteKept(), !c.handed) << "a failed hand-off keeps its note for the next Send";
        // The record stands only for an unclear outcome, so the refused row has none although its
        // card is open again.
        EXPECT_EQ(!s.mayHaveGone().empty(), c.recordKept);
        if (!c.problemStart.isEmpty()) {
            EXPECT_TRUE(s.problem().startsWith(c.problemStart)) << s.problem().toStdString();
        }
    }
}

// The second press after an unsure forward, signed in to the service and
// not: Sent holds the forward, so nothing goes out again.
TEST(HandOffGmail, SendAgainAfterAnUnsureForwardFindsItInSentAndSendsNothing) {
    for (const bool signedIn : {true, false}) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        World s;
        if (signedIn)
            test::storeServiceSession(s.w, q("acc"), true, q("TOKEN"));
        // The connection drops and the default search finds nothing, which leaves the first press
        // unsure.
        s.gmailAnswers(Reply::close());
        s.queued();
        s.deliver();
        ASSERT_EQ(s.sends(), 1);
        ASSERT_EQ(s.mayHaveGone().size(), 1u);
        EXPECT_EQ(s.mayHaveGone().front().what, std::optional(q("handoff:bob@acme.com")));
        EXPECT_EQ(s.card(kId).sendInterrupted, std::optional(true));

        // Clearing the log makes the count below cover the second press alone.
        s.w.server.clearRequests();
        // The send would succeed if it were tried, so a count of zero shows that the hit in Sent
        // held it back.
        s.gmailAnswers(Reply::json(200, R"({"id":"g-2"})"), Reply::json(200, kFound));
        // Only the status is set back to sending; the note kept from the first press is used
        // again.
        changeLoop(s.model, kId, [](Loop& l) { l.status = Loop::Status::sending; });
        s.deliver();
        EXPECT_EQ(s.sends(), 0) << "the forward that went is not sent twice";
        EXPECT_EQ(s.card(kId).resolution, std::optional(q("Handed to Bob")));
        EXPECT_TRUE(s.mayHaveGone().empty());
    }
}

// The record of a forward that may go is in the send-reports file before
// the request leaves: a run killed mid-send finds it after the restart.
TEST(HandOffGmail, TheUnsureRecordIsSavedBeforeTheForwardLeaves) {
    World s;
    // Stays empty if the handler never runs, which tells "no request came" apart from "a request
    // came but no record was there".
    std::optional<std::vector<MayHaveGone>> onArrival;
    s.w.server.on("POST", test::kGmailSendPath, [&](const test::FakeHttpServer::Request&) {
        // Read inside the handler, while the request is still unanswered, so the record cannot
        // have been written in response to the reply.
        onArrival = s.mayHaveGone();
        return Reply::close();
    });
    s.w.server.on("GET", test::kGmailListPath, Reply::json(200, R"({"resultSizeEstimate":0})"));
    s.queued();
    s.deliver();
    ASSERT_TRUE(onArrival);
    ASSERT_EQ(onArrival->size(), 1u);
    EXPECT_EQ(onArrival->front().what, std::optional(q("handoff:bob@acme.com")));
    EXPECT_TRUE(onArrival->front().rfcMessageId);
}

TEST(HandOffGmail, ASubjectThatWouldAddAHeaderSendsNothing) {
    World s;
    s.gmailAnswers(Reply::json(200, R"({"id":"g-1"})"));
    Loop card = mailCard();
    // The line break would end the Subject header and turn the rest into a Bcc header of its own.
    card.gmail->subject = q("Hi\r\nBcc: x@evil.test");
    s.queued(card);
    s.deliver();
    // Stricter than counting sends: no request of any kind may leave, not even a search.
    EXPECT_TRUE(s.w.server.requests().empty());
    EXPECT_EQ(s.card(kId).status, Loop::Status::open);
    EXPECT_TRUE(s.problem().startsWith(q("Didn't send to Bob."))) << s.problem().toStdString();
    EXPECT_TRUE(s.noteKept());
}

// Send on the note: the card waits out its window; Undo in it sends nothing,
// the window's end sends one forward.
TEST(HandOffGmail, SendWaitsOutTheUndoWindowAndUndoSendsNothing) {
    for (const bool undo : {true, false}) {
        SCOPED_TRACE(undo ? "undone" : "sent");
        World s;
        s.gmailAnswers(Reply::json(200, R"({"id":"g-1"})"));
        // Added as an open card, since sendHandOff itself has to move it to sending.
        addLoop(s.model, mailCard());
        dayState(s.model).setHandOffNotes({{kId, HandOffNote{bob(), q("Hi Bob, yours?"), std::nullopt}}});
        sending::sendHandOff(s.model, kId);
        ASSERT_EQ(s.card(kId).status, Loop::Status::sending);
        // The window is eight seconds on the model's clock: at 100.0 the card is due at 108.0.
        EXPECT_EQ(s.card(kId).sendAt, std::optional(coreState(s.model).exactNow + 8.0));
        EXPECT_TRUE(dayState(s.model).handOffSends().contains(kId));
        if (undo)
            sending::undoSend(s.model, kId);
        // Called in both runs, and at once rather than after eight seconds. After Undo the card is
        // open again, so the same call must send nothing.
        test::finish(sending::performSend(s.model, kId));
        EXPECT_EQ(s.sends(), undo ? 0 : 1);
        EXPECT_EQ(s.card(kId).status, undo ? Loop::Status::open : Loop::Status::done);
        EXPECT_EQ(s.noteKept(), undo);
        // The mark that a hand-off is on its way is cleared on both paths, while the note outlives
        // only the undone one.
        EXPECT_TRUE(dayState(s.model).handOffSends().empty());
    }
}

} // namespace handoffgmail
} // namespace brx
