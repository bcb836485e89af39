// The mails of promises and introductions: who each goes to, its subject,
// whether it answers inside the promise's thread, and, against the fake
// Gmail, how sending it ends the card.

#include "sending/PromiseMail.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/EmailMessage.h"
#include "model/records/EmailPromise.h"

#include "google/MessageDecoding.h"
#include "google/RawMessage.h"
#include "tests/sending/SendingWorld.h"
#include "tests/support/Async.h"
#include "tests/support/Text.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;
using MailKind = sending::PromiseMailKind;
using Reply = test::FakeHttpServer::Reply;

// Only its presence counts in these tests: a set answeredAt moves an introduction past the asking
// step.
const Timestamp kAsked{700000000};

// A promise to Ann Smith to write back, made in "Budget review".
Loop promiseCard() {
    // The promise has a meeting, an account and a thread but no subject, no message to answer and
    // no introduction. Unchanged, it therefore gives a plain promise mail titled by its meeting,
    // and each case adds or removes just what it is about.
    Loop card;
    card.id = QStringLiteral("promise:1");
    card.kind = Loop::Kind::promise;
    card.source = Loop::Source::gmail;
    card.title = QStringLiteral("Send Ann the deck");
    card.counterpart = QStringLiteral("Ann Smith");
    card.counterpartEmail = QStringLiteral("ann@acme.com");
    card.draft = QStringLiteral("Here it is.");
    PromiseRef promise;
    promise.meeting = QStringLiteral("Budget review");
    promise.account = QStringLiteral("me@acme.com");
    promise.threadId = QStringLiteral("t-9");
    card.promise = promise;
    return card;
}

// answeredAt and declined stay unset, so a card with this introduction is still at the step of
// asking Bo.
IntroAsk introToBo() {
    IntroAsk intro;
    intro.name = QStringLiteral("Bo Lind");
    intro.email = QStringLiteral("bo@lind.se");
    return intro;
}

// Undoes the base64url coding of the raw mail and parses the result as a message, so the tests
// compare decoded headers and body and do not depend on how the text was encoded or folded.
EmailMessage decodedPromise(const QString& raw) {
    return emailMessage(rawMessageResource(QByteArray::fromBase64(raw.toLatin1(), QByteArray::Base64UrlEncoding)));
}

// Each row changes a fresh promiseCard, builds its mail from the given account and reads it back.
// The kind follows from the introduction: none gives a promise, an unanswered one an ask, an
// answered one with declined true a refusal to the requester, and any other answered one the
// introduction itself.
TEST(PromiseMail, EachKindGoesToItsPeopleWithItsSubject) {
    struct Case {
        const char* what;
        std::function<void(Loop&)> change;
        QString from;
        MailKind kind;
        QStringList to;
        QString subject;
        bool inThread;
    };
    const auto withIntro = [](std::optional<Timestamp> answered, std::optional<bool> declined) {
        // Captures by copy, because the returned function is called after withIntro and its
        // parameters are gone.
        return [=](Loop& c) {
            IntroAsk intro = introToBo();
            intro.answeredAt = answered;
            intro.declined = declined;
            c.promise->introTo = intro;
        };
    };
    const std::vector<Case> cases = {
        {"promise with the thread's subject: a reply in the thread",
         [](Loop& c) {
             // With these three fields set and the sender equal to the promise's account, the mail
             // joins the thread and keeps its subject as it is. The next row sends from another
             // account, so it starts a new mail and "Re: Deck" gains a second prefix.
             c.promise->subject = QStringLiteral("Re: Deck");
             c.promise->inReplyTo = QStringLiteral("<d1@acme.com>");
             c.promise->references = QStringLiteral("<d0@acme.com>");
         },
         "me@acme.com", MailKind::promise, {"ann@acme.com"}, "Re: Deck", true},
        {"the same from another account: a new mail, prefixed again",
         [](Loop& c) { c.promise->subject = QStringLiteral("Re: Deck"); }, "other@acme.com", MailKind::promise,
         {"ann@acme.com"}, "Re: Re: Deck", false},
        {"promise without a subject: its meeting", [](Loop&) {}, "me@acme.com", MailKind::promise, {"ann@acme.com"},
         "Budget review", false},
        {"promise without subject or meeting: the card's title", [](Loop& c) { c.promise->meeting.reset(); },
         "me@acme.com", MailKind::promise, {"ann@acme.com"}, "Send Ann the deck", false},
        {"customer-fix promise", [](Loop& c) { c.promise->fixes = CustomerReport::bug; }, "me@acme.com",
         MailKind::promise, {"ann@acme.com"}, "Budget review", false},
        {"ask before the introduction", withIntro(std::nullopt, std::nullopt), "me@acme.com", MailKind::introAsk,
         {"bo@lind.se"}, "Intro to Ann Smith?", false},
        {"declined: to the requester, about the meeting", withIntro(kAsked, true), "me@acme.com", MailKind::declined,
         {"ann@acme.com"}, "Budget review", false},
        {"introduction of the two", withIntro(kAsked, false), "me@acme.com", MailKind::introduction,
         {"ann@acme.com", "bo@lind.se"}, q(u"Intro: Ann \u2194 Bo"), false},
        {"an introduction never answers in the thread",
         [&](Loop& c) {
             // declined is left unset here, and an answered introduction without it still counts
             // as accepted. The subject is set to show that it neither replaces the "Intro:" title
             // nor pulls the mail into the thread.
             withIntro(kAsked, std::nullopt)(c);
             c.promise->subject = QStringLiteral("Deck");
         },
         "me@acme.com", MailKind::introduction, {"ann@acme.com", "bo@lind.se"}, q(u"Intro: Ann \u2194 Bo"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loop card = promiseCard();
        c.change(card);
        const auto mail = sending::promiseMail(card, c.from, *card.draft);
        ASSERT_TRUE(mail);
        EXPECT_EQ(mail->kind, c.kind);
        EXPECT_EQ(mail->inThread, c.inThread);
        const EmailMessage read = decodedPromise(mail->raw);
        // Collected in header order, so an introduction must name the requester first and the
        // introduced person second.
        QStringList to;
        for (const EmailAddress& a : read.to)
            to << a.email;
        EXPECT_EQ(to, c.to);
        EXPECT_EQ(read.subject, c.subject);
        EXPECT_EQ(read.from.email, c.from);
        EXPECT_EQ(read.body, QStringLiteral("Here it is."));
        // Checked both ways: a mail outside the thread must not carry In-Reply-To at all.
        EXPECT_EQ(read.header(QStringLiteral("in-reply-to")).has_value(), c.inThread);
        if (c.inThread) {
            // The references are the promise's earlier chain followed by the message being
            // answered: d0 first, then d1.
            EXPECT_EQ(read.header(QStringLiteral("references")), QStringLiteral("<d0@acme.com> <d1@acme.com>"));
        }
    }
}

// For a customer-fix promise an existing prefix is recognised in lower case, so "re: login fails"
// stays as it is, while "Login fails" gains "Re: ". The candidate card differs from promiseCard
// only in its id, yet gets "Following up" in place of its meeting's title.
TEST(PromiseMail, SubjectRulesOfTheirOwn) {
    Loop fix = promiseCard();
    fix.promise->fixes = CustomerReport::bug;
    fix.promise->subject = QStringLiteral("re: login fails");
    EXPECT_EQ(followUpSubject(fix), QStringLiteral("re: login fails"));
    fix.promise->subject = QStringLiteral("Login fails");
    EXPECT_EQ(followUpSubject(fix), QStringLiteral("Re: Login fails"));
    Loop candidate = promiseCard();
    candidate.id = QStringLiteral("candidate:7");
    EXPECT_EQ(followUpSubject(candidate), QStringLiteral("Following up"));
    // The introduced person's first name falls back to their address.
    Loop intro = promiseCard();
    IntroAsk ask = introToBo();
    ask.name.clear();
    ask.answeredAt = kAsked;
    intro.promise->introTo = ask;
    EXPECT_EQ(sending::promiseMail(intro, QStringLiteral("me@acme.com"), QStringLiteral("x"))->subject,
              q(u"Intro: Ann \u2194 Bo"));
}

// The line break would end the To header and begin a Bcc header of its own. promiseMail returns an
// error that names the header in place of a mail, so a caller has to check the result before
// reading raw.
TEST(PromiseMail, AnUnsafeAddressIsRefused) {
    Loop card = promiseCard();
    card.counterpartEmail = QStringLiteral("ann@acme.com\r\nBcc: spy@evil.com");
    const auto mail = sending::promiseMail(card, QStringLiteral("me@acme.com"), QStringLiteral("x"));
    ASSERT_FALSE(mail);
    EXPECT_EQ(mail.error().header, QStringLiteral("To"));
}

// Each row plays one send against the fake Gmail: answer is the reply to the send itself, lookup
// the reply to the message list that is asked whether the mail is in Sent. The card then ends as
// done with a toast, open with a toast after an ask, or open with a problem.
TEST(PromiseMailSend, EachMailAndAnswerEndsTheCard) {
    struct Case {
        const char* what;
        std::function<void(Loop&)> change;
        Reply answer;
        Reply lookup;
        Loop::Status status;
        std::optional<QString> resolution;
        bool interrupted;
        bool writing; // the promise stays marked as being written
        QString problem;
        QString toast;
    };
    const auto ask = [](Loop& c) { c.promise->introTo = introToBo(); };
    const Reply sent = Reply::json(200, R"({"id":"g-1","threadId":"t-ask"})");
    const Reply none = Reply::json(200, R"({"resultSizeEstimate":0})");
    // A 400 is a clear refusal, so the card simply opens again. A 503, a closed connection or a
    // 200 without a message id leaves it unknown whether the mail went: the card is marked as
    // interrupted and the promise stays marked as being written. After a closed connection a hit
    // in Sent settles it, and the card ends as done.
    const std::vector<Case> cases = {
        {"promise", [](Loop&) {}, sent, none, Loop::Status::done, q("Emailed Ann"), false, false, {}, q("Emailed Ann")},
        {"introduction ask", ask, sent, none, Loop::Status::open, std::nullopt, false, false, {},
         q("Asked Bo. The card comes back when Bo answers.")},
        {"introduction",
         [](Loop& c) {
             // An answered introduction ends the card, unlike the ask in the row above, which
             // leaves it open for Bo's answer.
             c.promise->introTo = introToBo();
             c.promise->introTo->answeredAt = kAsked;
         },
         sent, none, Loop::Status::done, q("Introduced Ann and Bo"), false, false, {}, q("Introduced Ann and Bo")},
        {"declined",
         [](Loop& c) {
             c.promise->introTo = introToBo();
             c.promise->introTo->answeredAt = kAsked;
             c.promise->introTo->declined = true;
         },
         sent, none, Loop::Status::done, q("Told Ann it won't work out"), false, false, {},
         q("Told Ann it won't work out")},
        {"from a user-added connector",
         [](Loop& c) {
             // The connector does not change where the mail goes or how the card ends; it is here
             // for the check on its item after the send.
             ConnectorRef connector;
             connector.id = QStringLiteral("tasks");
             connector.item = QStringLiteral("42");
             c.connector = connector;
         },
         sent, none, Loop::Status::done, q("Emailed Ann"), false, false, {}, q("Emailed Ann")},
        {"refused", [](Loop&) {}, Reply::json(400, "{}"), none, Loop::Status::open, std::nullopt, false, false,
         q("Didn't send to Ann."), {}},
        {"refused ask names the introduced person", ask, Reply::json(400, "{}"), none, Loop::Status::open,
         std::nullopt, false, false, q("Didn't send to Bo."), {}},
        {"may have gone", [](Loop&) {}, Reply::json(503, "{}"), none, Loop::Status::open, std::nullopt, true, true,
         q("Didn't send to Ann. It may have gone already. Check Sent, then press Send again to send it anyway."), {}},
        {"no answer, and in Sent", [](Loop&) {}, Reply::close(),
         Reply::json(200, R"({"messages":[{"id":"g-1","threadId":"t-1"}]})"), Loop::Status::done,
         q("Emailed Ann"), false, false, {}, q("Emailed Ann")},
        {"no answer, and not in Sent", [](Loop&) {}, Reply::close(), none, Loop::Status::open, std::nullopt, true,
         true, q("Didn't send to Ann. It may have gone already. Check Sent"), {}},
        {"taken, its answer unreadable", [](Loop&) {}, Reply::json(200, "[]"), none, Loop::Status::open,
         std::nullopt, true, true, q("Didn't send to Ann. It may have gone already. Check Sent"), {}},
        {"no address to write to", [](Loop& c) { c.counterpartEmail.reset(); }, sent, none, Loop::Status::open,
         std::nullopt, false, false, q("Didn't send to Ann. Connect a Google account to send this email."), {}},
        {"account not connected", [](Loop& c) { c.promise->account = QStringLiteral("old@acme.com"); }, sent, none,
         Loop::Status::open, std::nullopt, false, false,
         q("Didn't send to Ann. Connect a Google account to send this email."), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each row keeps the request count, the toast and the problem of one send
        // out of the next.
        test::SendingWorld s;
        s.w.server.on("POST", test::kGmailSendPath, c.answer);
        s.w.server.on("GET", test::kGmailListPath, c.lookup);
        Loop card = promiseCard();
        c.change(card);
        // The card has to be in the model before the send, because sendPromiseMail is given the
        // model's card and its outcome is read back from there by id.
        s.addSending(card);
        test::finish(sending::sendPromiseMail(s.model, s.card(QStringLiteral("promise:1"))));
        // An upper bound and not an exact count, because the rows without a usable address or
        // account are about sends that cannot be made.
        EXPECT_LE(s.w.server.count(test::kGmailSendPath), 1); // never a second send by itself
        const Loop& after = s.card(QStringLiteral("promise:1"));
        EXPECT_EQ(after.status, c.status);
        EXPECT_EQ(after.resolution, c.resolution);
        // An unset flag counts as not interrupted. In the table this flag and the writing mark
        // agree in each row.
        EXPECT_EQ(after.sendInterrupted.value_or(false), c.interrupted);
        EXPECT_EQ(after.promise->writingSince.has_value(), c.writing);
        // A sent reply keeps the connector's item as done; only the
        // service's answer to the check-off confirms it.
        if (after.connector) {
            EXPECT_EQ(after.connector->keptBySend.value_or(false), after.status == Loop::Status::done);
            EXPECT_FALSE(after.connector->completed.has_value());
        }
        // The shown problem begins with the case's text (none: no problem).
        EXPECT_TRUE(c.problem.isEmpty() ? s.problem().isEmpty() : s.problem().startsWith(c.problem))
            << test::str(s.problem());
        // A missing toast is read as empty text, so the rows that expect a problem also check that
        // no toast claims success.
        EXPECT_EQ(coreState(s.model).toast() ? coreState(s.model).toast()->text : QString(), c.toast);
    }
}

// The ask must leave behind what is needed to recognise Bo's answer later: when it was sent and in
// which thread.
TEST(PromiseMailSend, AnAnsweredAskWaitsInItsThread) {
    test::SendingWorld s;
    s.w.server.on("POST", test::kGmailSendPath, Reply::json(200, R"({"id":"g-1","threadId":"t-ask"})"));
    Loop card = promiseCard();
    card.promise->introTo = introToBo();
    s.addSending(card);
    test::finish(sending::sendPromiseMail(s.model, s.card(QStringLiteral("promise:1"))));
    const Loop& asked = s.card(QStringLiteral("promise:1"));
    // The checks below read through introTo, so the test stops here if the send dropped it.
    ASSERT_TRUE(asked.promise->introTo);
    EXPECT_EQ(asked.promise->introTo->askedAt, coreState(s.model).exactNow);
    // The thread comes from Gmail's answer to the send. It is not t-9, the thread of the promise
    // to Ann, which stays a separate conversation.
    EXPECT_EQ(asked.promise->introTo->askThread, QStringLiteral("t-ask"));
    // The draft held the text of the ask, which has now gone; the card stays open without it, so
    // the same words are not left there for the next mail.
    EXPECT_EQ(asked.draft, std::nullopt);
    // A first ask starts a thread of its own.
    EXPECT_FALSE(s.requestsTo(test::kGmailSendPath).front().json().contains("threadId"));
}

} // namespace
} // namespace brx
