// The reply message of a mail card, read back with the mail decoder (who it
// is from and goes to, its subject, threading headers and body), and sending
// it against the fake Gmail and service: from this computer, alone and under
// the service's claim, and through the service, with every ending.

#include "sending/GmailReply.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "google/MessageDecoding.h"
#include "google/RawMessage.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/Toast.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/EmailMessage.h"
#include "model/records/PendingBooking.h"
#include "model/records/SlotStartText.h"
#include "model/records/SourceLease.h"
#include "triage/PickedSlot.h"
#include "tests/sending/SendingWorld.h"
#include "tests/support/ActingModel.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace {

using test::q;
using Reply = test::FakeHttpServer::Reply;

// Gmail carries the raw message in the URL-safe form of base64, so the plain alphabet would
// misread it. Going through the app's own mail decoder checks the headers as a reader would see
// them, not as the text that was written.
EmailMessage decodedReply(const QString& raw) {
    return emailMessage(rawMessageResource(QByteArray::fromBase64(raw.toLatin1(), QByteArray::Base64UrlEncoding)));
}

// Display names are dropped but the order is kept, so the comparisons below also fix the order of
// the recipients.
QStringList addressesOf(const EmailAddresses& people) {
    QStringList out;
    for (const EmailAddress& p : people)
        out << p.email;
    return out;
}

// Ann's mail "Lunch next week" to me@acme.com, with its threading headers.
Loop replyCard() {
    // The card answers m1, which itself followed m0. From these two the reply must build its
    // In-Reply-To and References headers.
    Loop card = test::gmailReply(QStringLiteral("gmail:1"), QStringLiteral("Tuesday works."));
    card.gmail->rfcMessageId = QStringLiteral("<m1@acme.com>");
    card.gmail->references = QStringLiteral("<m0@acme.com>");
    return card;
}

// The alias and the main address have different signatures, so a test can tell from the body which
// address the reply was signed for.
GoogleAccount replyAccount() {
    GoogleAccount a = test::googleAccount(QStringLiteral("me@acme.com"));
    a.aliases = {QStringLiteral("team@acme.com")};
    a.signatures = {{QStringLiteral("me@acme.com"), QStringLiteral("Mo")},
                    {QStringLiteral("team@acme.com"), QStringLiteral("The team")}};
    return a;
}

struct ReplyCase {
    const char* what;
    // Applied to a fresh reply card before the message is built, so each row states just what
    // differs from a plain reply to Ann.
    std::function<void(Loop&)> change;
    // Becomes the addsSignature preference. The account has signatures in every row, so the ones
    // with false show that the preference alone keeps them out.
    bool signs;
    QString from;
    QStringList to, cc, bcc;
    QString subject;
    QString body;
};

TEST(GmailReply, BuiltMessageReadsBackWithItsHeaders) {
    // Makes addresses without display names, which is all the recipient rows need.
    const auto people = [](std::initializer_list<const char*> addresses) {
        std::vector<EmailAddress> out;
        for (const char* a : addresses)
            out.push_back({QString(), QString::fromUtf8(a)});
        return out;
    };
    const std::vector<ReplyCase> cases = {
        {"plain reply, signed", [](Loop&) {}, true, "me@acme.com", {"ann@acme.com"}, {}, {},
         "Re: Lunch next week", "Tuesday works.\n\n-- \nMo"},
        {"no signature when the user adds none", [](Loop&) {}, false, "me@acme.com", {"ann@acme.com"}, {}, {},
         "Re: Lunch next week", "Tuesday works."},
        {"alias of the account", [](Loop& c) { c.gmail->writeAs = QStringLiteral("team@acme.com"); }, true,
         "team@acme.com", {"ann@acme.com"}, {}, {}, "Re: Lunch next week", "Tuesday works.\n\n-- \nThe team"},
        {"not an alias: the account's address",
         [](Loop& c) { c.gmail->writeAs = QStringLiteral("boss@acme.com"); }, false, "me@acme.com",
         {"ann@acme.com"}, {}, {}, "Re: Lunch next week", "Tuesday works."},
        {"subject with Re in another case", [](Loop& c) { c.gmail->subject = QStringLiteral("RE: budget"); },
         false, "me@acme.com", {"ann@acme.com"}, {}, {}, "RE: budget", "Tuesday works."},
        {"subject that only looks like Re", [](Loop& c) { c.gmail->subject = QStringLiteral("Rebooking"); },
         false, "me@acme.com", {"ann@acme.com"}, {}, {}, "Re: Rebooking", "Tuesday works."},
        {"encoded subject", [](Loop& c) { c.gmail->subject = q(u"Gr\u00fc\u00dfe aus K\u00f6ln \U0001F600"); },
         false, "me@acme.com", {"ann@acme.com"}, {}, {}, q(u"Re: Gr\u00fc\u00dfe aus K\u00f6ln \U0001F600"),
         "Tuesday works."},
        {"reply-all with copies and a blind copy",
         [&](Loop& c) {
             // The user's own address is left out of the copied recipients. Eve is named in the
             // reply-to but also in the copied list, so she moves from To to Cc, ahead of Dee.
             // This gives To Ann and Carl, Cc Eve and Dee, and Bcc Fay.
             c.gmail->alsoTo = people({"carl@x.com", "me@acme.com"});
             c.gmail->cc = people({"dee@y.com"});
             c.gmail->replyTo = QStringLiteral("ann@acme.com, eve@acme.com");
             c.gmail->copied = TextList{QStringLiteral("eve@acme.com")};
             c.gmail->blindCopied = people({"fay@z.com"});
         },
         false, "me@acme.com", {"ann@acme.com", "carl@x.com"}, {"eve@acme.com", "dee@y.com"}, {"fay@z.com"},
         "Re: Lunch next week", "Tuesday works."},
        {"people taken off stay off",
         [&](Loop& c) {
             c.gmail->alsoTo = people({"carl@x.com", "gus@x.com"});
             // Gus is still among the mail's recipients. The card's own list of dropped people
             // must win over that, or someone the user took off would get the reply.
             c.droppedRecipients = TextList{QStringLiteral("gus@x.com")};
         },
         false, "me@acme.com", {"ann@acme.com", "carl@x.com"}, {}, {}, "Re: Lunch next week", "Tuesday works."},
        {"introduction: the sender on Bcc, Cc moved to To",
         [&](Loop& c) {
             // Ann moves to Bcc, which would leave To empty, so Bo moves up from Cc and Cc ends
             // empty.
             c.bccSender = true;
             c.gmail->cc = people({"bo@y.com"});
         },
         false, "me@acme.com", {"bo@y.com"}, {}, {"ann@acme.com"}, "Re: Lunch next week", "Tuesday works."},
        {"a follow-up to the user's own address still goes",
         [](Loop& c) {
             // As a plain reply this would be refused for going only to the user. A follow-up is
             // the exception, because there the user's own address can be the right target.
             c.kind = Loop::Kind::followUp;
             c.gmail->replyTo = QStringLiteral("me@acme.com");
         },
         false, "me@acme.com", {"me@acme.com"}, {}, {}, "Re: Lunch next week", "Tuesday works."},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::ActingModel w;
        AppModel& model = *w.model;
        // These are the addresses that count as the user's own when recipients are chosen. The
        // alias is included, as it is in the refusal test below.
        connectedAddresses(model) = {QStringLiteral("me@acme.com"), QStringLiteral("team@acme.com")};
        coreState(model).mutatePrefs([&](Preferences& p) { p.addsSignature = c.signs; });
        Loop card = replyCard();
        c.change(card);
        const auto mail = sending::gmailReplyMail(model, card, replyAccount(), *card.draft);
        // Building can end in a refusal instead of a message, and the lines below read the
        // message, so the row stops here if there is none.
        ASSERT_TRUE(mail);
        const EmailMessage read = decodedReply(mail->raw);
        EXPECT_EQ(read.from.email, c.from);
        EXPECT_EQ(addressesOf(read.to), c.to);
        EXPECT_EQ(addressesOf(read.cc), c.cc);
        // Bcc is read from the raw header, as one line joined with commas. A missing header reads
        // as an empty string, which equals the join of an empty list.
        EXPECT_EQ(read.header(QStringLiteral("bcc")).value_or(QString()), c.bcc.join(QStringLiteral(", ")));
        EXPECT_EQ(read.subject, c.subject);
        // The caller is told the id that is really in the message. Sending relies on this later,
        // when it records which message may have gone.
        EXPECT_EQ(read.rfcMessageId, mail->rfcMessageId);
        EXPECT_TRUE(mail->rfcMessageId.endsWith(QLatin1Char('@') + c.from.section(u'@', 1) + u'>'));
        EXPECT_EQ(read.header(QStringLiteral("in-reply-to")), QStringLiteral("<m1@acme.com>"));
        // The answered mail's id goes after the ids it already referred to, with a space between,
        // so the chain stays in order from oldest to newest.
        EXPECT_EQ(read.header(QStringLiteral("references")), QStringLiteral("<m0@acme.com> <m1@acme.com>"));
        EXPECT_EQ(read.body, c.body);
    }
}

TEST(GmailReply, RefusesWhatWouldGoWrong) {
    struct Case {
        const char* what;
        std::function<void(Loop&)> change;
        QString text;
    };
    // The first row writes the user's address with capitals, so the comparison has to ignore case.
    // The last two put a line break in a value that becomes a header; written as it stands, the
    // rest of the value would turn into a Bcc header of its own. The refusal names the header
    // concerned.
    const std::vector<Case> cases = {
        {"a reply only to the user", [](Loop& c) { c.gmail->replyTo = QStringLiteral("Me@Acme.com"); },
         q("A reply would only go to you, so nothing was sent.")},
        {"a reply to the user's alias", [](Loop& c) { c.gmail->replyTo = QStringLiteral("team@acme.com"); },
         q("A reply would only go to you, so nothing was sent.")},
        {"a reply-to that smuggles a header",
         [](Loop& c) { c.gmail->replyTo = QStringLiteral("ann@acme.com\nBcc: spy@evil.com"); },
         q("The email's To isn't one plain address, which could send it to someone you didn't choose. Nothing "
           "was sent.")},
        {"threading header with a line break",
         [](Loop& c) { c.gmail->rfcMessageId = QStringLiteral("<m1@acme.com>\nBcc: spy@evil.com"); },
         q("The email's In-Reply-To has a line break or a hidden character in it, which could send it to someone "
           "you didn't choose. Nothing was sent.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ActingModel w;
        connectedAddresses(*w.model) = {QStringLiteral("me@acme.com"), QStringLiteral("team@acme.com")};
        Loop card = replyCard();
        c.change(card);
        const auto mail = sending::gmailReplyMail(*w.model, card, replyAccount(), *card.draft);
        // The row ends here if a message was built after all, because the error read below exists
        // only in a refusal.
        ASSERT_FALSE(mail);
        EXPECT_EQ(sending::refusalText(mail.error()), c.text);
    }
}

// Must equal the id that replyCard gives its card, since the sending tests look the card up by it.
const QString kReplyId = QStringLiteral("gmail:1");

Reply gmailSent() { return Reply::json(200, R"({"id":"g-1","threadId":"t-gmail:1"})"); }
// The message found has another id than the one a send would return, but the same thread.
Reply inSent() { return Reply::json(200, R"({"messages":[{"id":"g-2","threadId":"t-gmail:1"}]})"); }
// An empty result has no messages field at all, just the estimate of zero.
Reply notInSent() { return Reply::json(200, R"({"resultSizeEstimate":0})"); }

// How a send ended for the card.
struct Ending {
    Loop::Status status;
    std::optional<QString> resolution;
    // Set when it is known that the mail did not go. This is kept apart from the next field, which
    // means that nobody can tell.
    bool failed;      // sendFailedAt set
    bool interrupted; // marked unsure
    QString problem;  // empty: none shown
};

// Checks the card and the shown problem together. The draft must survive every ending, a
// successful one included, so text is not lost when the card comes back.
void expectEnding(const test::SendingWorld& s, const Ending& e) {
    const Loop& card = s.card(kReplyId);
    EXPECT_EQ(card.status, e.status);
    EXPECT_EQ(card.resolution, e.resolution);
    EXPECT_EQ(card.sendFailedAt.has_value(), e.failed);
    EXPECT_EQ(card.sendInterrupted.value_or(false), e.interrupted);
    EXPECT_EQ(card.draft, QStringLiteral("Tuesday works."));
    // The shown problem begins with the expected text (none: no problem).
    EXPECT_TRUE(e.problem.isEmpty() ? s.problem().isEmpty() : s.problem().startsWith(e.problem))
        << test::str(s.problem());
}

// The resolution carries the full name, while the problem texts below use the first name.
const Ending kSent{Loop::Status::done, QStringLiteral("Sent to Ann Smith"), false, false, {}};
// An unsure ending leaves sendFailedAt unset. Calling it failed would invite a second send of a
// mail that may have arrived.
const Ending kUnsure{Loop::Status::open, std::nullopt, false, true, q("Gmail didn't confirm this went")};
const Ending kRefused{Loop::Status::open, std::nullopt, true, false, q("Didn't send to Ann.")};

struct SendCase {
    const char* what;
    // The answers are used up in order, one for each request.
    std::vector<Reply> sends; // Gmail's answers to the send, in turn
    Reply lookup;             // its answer to the look in Sent
    Ending ending;
    bool recorded; // a send that may have gone is kept for the next try
};

// The order of the rows matters: other tests take the first row as a plain success and pick rows
// by index, so a new row belongs at the end. The last two rows get the same 503 from the send, and
// just the look in Sent decides whether the card is done or unsure.
const std::vector<SendCase>& sendCases() {
    static const std::vector<SendCase> cases = {
        {"sent", {gmailSent()}, notInSent(), kSent, false},
        {"refused", {Reply::json(400, R"({"error":{"message":"Invalid To header"}})")}, notInSent(), kRefused, false},
        {"failed, then found in Sent", {Reply::json(503, "{}")}, inSent(), kSent, false},
        {"failed and not in Sent", {Reply::json(503, "{}")}, notInSent(), kUnsure, true},
    };
    return cases;
}

void answerGmail(test::SendingWorld& s, const SendCase& c) {
    // The handler goes on being called after this function has returned, so it shares ownership of
    // the list. Each answer taken must also stay taken for the next request.
    auto sends = std::make_shared<std::vector<Reply>>(c.sends);
    s.w.server.on("POST", test::kGmailSendPath, [sends](const test::FakeHttpServer::Request&) {
        // A request beyond the planned answers gets a 500, so an unexpected extra send does not
        // look like a success.
        if (sends->empty())
            return Reply::json(500, "{}");
        Reply r = sends->front();
        sends->erase(sends->begin());
        return r;
    });
    s.w.server.on("GET", test::kGmailListPath, c.lookup);
}

TEST(GmailReplySend, FromThisComputerEachGmailAnswerEndsTheCard) {
    for (const SendCase& c : sendCases()) {
        SCOPED_TRACE(c.what);
        test::SendingWorld s;
        answerGmail(s, c);
        s.addSending(replyCard());
        // The send is run to its end before anything is checked, because the card and the requests
        // are settled along the way.
        test::finish(sending::sendGmailReply(s.model, s.card(kReplyId)));
        expectEnding(s, c.ending);
        // One request in every row, also after the 503: the code looks in Sent instead of sending
        // again, which could deliver the mail twice.
        ASSERT_EQ(s.requestsTo(test::kGmailSendPath).size(), 1u);
        const QJsonObject body = s.requestsTo(test::kGmailSendPath).front().json();
        // The thread id keeps the reply in the conversation on Gmail's side, next to the headers
        // that do so for other mail programs.
        EXPECT_EQ(body.value("threadId").toString(), QStringLiteral("t-gmail:1"));
        const EmailMessage sent = decodedReply(body.value("raw").toString());
        EXPECT_EQ(sent.header(QStringLiteral("in-reply-to")), QStringLiteral("<m1@acme.com>"));
        EXPECT_EQ(sent.to.front().email, QStringLiteral("ann@acme.com"));
        // Only the unsure row leaves a record. A send that was refused, or found in Sent, has a
        // known result.
        EXPECT_EQ(s.mayHaveGone().size(), c.recorded ? 1u : 0u);
        // A mail found in Sent after an error counts as sent by this app just as a directly
        // confirmed one does, so rows one and three both expect 1.
        EXPECT_EQ(syncState(s.model).sentByBrenvix.count(), c.ending.status == Loop::Status::done ? 1 : 0);
    }
}

// A reply that was to carry an invitation: Gmail refusing it cancels the
// booking, and the toast that offered to cancel the invitation goes with it
// (a sent reply leaves both for the booking to go ahead).
TEST(GmailReplySend, ARefusedReplyTakesItsInvitationAndItsToastDown) {
    // Just the two certain endings, sent and refused.
    for (const SendCase& c : {sendCases()[0], sendCases()[1]}) {
        SCOPED_TRACE(c.what);
        test::SendingWorld s;
        answerGmail(s, c);
        s.addSending(replyCard());
        const Timestamp now = coreState(s.model).exactNow;
        // The slot begins a day ahead (86400 seconds) and lasts half an hour.
        const DateInterval slot{now + 86400, 1800};
        dayState(s.model).mutateBookingAt([&](TextMap<PendingBooking>& pending) {
            // The booking is stored under the card's id, and the toast's offer names the same id.
            // That shared id is what lets the refusal find both.
            pending[kReplyId] = PendingBooking{now + 8, slot, std::nullopt, true};
        });
        Toast inviting = Toast::plain(q("Inviting Ann to ") + slotStartText(slot), now);
        inviting.offer = ToastOffer::cancelInvite(kReplyId);
        coreState(s.model).setToast(inviting);
        test::finish(sending::sendGmailReply(s.model, s.card(kReplyId)));
        const bool refused = c.ending.failed;
        // A refusal takes the waiting booking out, and a sent reply leaves it where it is.
        EXPECT_EQ(dayState(s.model).bookingAt().contains(kReplyId), !refused);
        const std::optional<Toast>& toast = coreState(s.model).toast();
        if (refused) {
            // Another toast may be up by now, such as the one about the refusal, so the check is
            // for this offer and not for an empty toast. The message reads the toast's text only
            // when the check fails, and then there is a toast.
            EXPECT_FALSE(toast && toast->offer == ToastOffer::cancelInvite(kReplyId)) << test::str(toast->text);
        }
    }
}

// A sent reply that agrees to the time the mail proposed offers, in its
// notice, to send the invitation: only for a reply whose draft names the
// slot's day, whose slot is still ahead and whose booking doesn't already wait.
TEST(GmailReplySend, ASentReplyThatNamesTheProposedDayOffersTheInvitation) {
    struct Case {
        const char* what;
        const char* draft;
        // The base is the next Tuesday, one to seven days ahead. Taking 14 days off gives a
        // Tuesday seven to thirteen days ago, so the draft still names the right weekday and just
        // the passed date can stop the offer.
        int daysAhead; // the slot's start from now, in days (negative: past)
        Loop::Kind kind;
        bool bookingWaits;
        bool offered;
    };
    // One row offers the invitation, and each of the others changes a single condition from it. A
    // failing row therefore points to the condition that was missed.
    const std::vector<Case> cases = {
        {"names the day", "Tuesday works.", 0, Loop::Kind::reply, false, true},
        {"names another day", "Wednesday works.", 0, Loop::Kind::reply, false, false},
        {"the slot has passed", "Tuesday works.", -14, Loop::Kind::reply, false, false},
        {"a follow-up", "Tuesday works.", 0, Loop::Kind::followUp, false, false},
        {"its booking already waits", "Tuesday works.", 0, Loop::Kind::reply, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SendingWorld s;
        answerGmail(s, sendCases().front());
        Loop card = replyCard();
        card.kind = c.kind;
        card.draft = QString::fromUtf8(c.draft);
        s.addSending(card);
        // The next Tuesday at 15:00 here, moved by the case's days.
        const QTimeZone zone = Calendar::current().timeZone;
        const Timestamp now = coreState(s.model).exactNow;
        // The search begins tomorrow. If today is a Tuesday it lands a week ahead, so the slot
        // cannot already have passed at 15:00 today.
        QDate day = QDateTime::fromSecsSinceEpoch(qint64(now.unixSeconds()), zone).date().addDays(1);
        while (day.dayOfWeek() != Qt::Tuesday)
            day = day.addDays(1);
        // Built from a date and a clock time in the local zone, so it stays at 15:00 on a Tuesday
        // even if the clocks change in between.
        const QDateTime start(day.addDays(c.daysAhead), QTime(15, 0), zone);
        const DateInterval slot{Timestamp::fromUnixSeconds(double(start.toSecsSinceEpoch())), 1800};
        // Stands in for reading the time out of the mail, so the test decides the slot. The reader
        // is set outside the model and would outlast this row.
        day::setPickedSlotReader([slot](const AppModel&, const Loop&) { return std::optional(slot); });
        if (c.bookingWaits)
            dayState(s.model).mutateBookingAt([&](TextMap<PendingBooking>& pending) {
                pending[kReplyId] = PendingBooking{now + 8, slot, std::nullopt, true};
            });
        test::finish(sending::sendGmailReply(s.model, s.card(kReplyId)));
        // Put back before the checks, because a failed assertion leaves the test early and would
        // pass this slot on to later tests.
        day::setPickedSlotReader({});
        EXPECT_EQ(s.card(kReplyId).status, Loop::Status::done);
        const std::optional<Toast>& toast = coreState(s.model).toast();
        ASSERT_TRUE(toast);
        // The offer has to match in both card and slot. An offer for another time would count as
        // none here.
        EXPECT_EQ(toast->offer == ToastOffer::sendInvite(kReplyId, slot), c.offered) << test::str(toast->text);
    }
}

TEST(GmailReplySend, UnderTheClaimEveryEndingIsReported) {
    // The numbers are positions in sendCases. A refusal gives the claim back, a mail found in Sent
    // is reported as sent despite the 503, and the send that stays open is reported as
    // unconfirmed.
    const std::vector<std::pair<std::size_t, QStringList>> expected = {
        {0, {"sent"}}, {1, {"release"}}, {2, {"sent"}}, {3, {"unconfirmed"}}};
    for (const auto& [index, steps] : expected) {
        const SendCase& c = sendCases()[index];
        SCOPED_TRACE(c.what);
        test::SendingWorld s;
        // Sharing the card is what brings the service in: the same send now asks for a claim
        // first, and the answer queued below grants it.
        s.share(kReplyId);
        s.claims.push_back(Reply::json(200, R"({"send":"s1","expiresIn":90,"op":"op-1"})"));
        answerGmail(s, c);
        s.addSending(replyCard());
        test::finish(sending::sendGmailReply(s.model, s.card(kReplyId)));
        expectEnding(s, c.ending);
        // The reports reach the service in the background.
        EXPECT_TRUE(test::spinUntil([&] { return s.reportedSteps(kReplyId) == steps; }))
            << test::str(s.reportedSteps(kReplyId).join(u','));
        // Whatever the ending, this computer must not go on holding the claim.
        EXPECT_TRUE(syncState(s.model).ownClaims.empty());
        if (c.recorded) {
            ASSERT_EQ(s.mayHaveGone().size(), 1u);
            // Under a claim the record needs both fields: the claim's name and the id of the
            // message that may have gone.
            EXPECT_TRUE(s.mayHaveGone().front().name.has_value());
            EXPECT_TRUE(s.mayHaveGone().front().rfcMessageId.has_value());
        }
        // An open outcome tells the service which message may have gone.
        for (const FakeHttpServer::Request& r : s.requestsTo(test::SendingWorld::claimPath(kReplyId)))
            if (r.json().value("step").toString() == QLatin1String("unconfirmed")) {
                ASSERT_EQ(s.mayHaveGone().size(), 1u);
                // The reported id must be that of the recorded message, so that the service and
                // this computer look for the same mail.
                EXPECT_EQ(r.json().value("rfcMessageId").toString(), *s.mayHaveGone().front().rfcMessageId);
            }
    }
}

TEST(GmailReplySend, AClaimAboutToRunOutSendsNothing) {
    test::SendingWorld s;
    s.share(kReplyId);
    // The claim is granted, but with 30 seconds left instead of the 90 used elsewhere. That is too
    // little to begin a send on.
    s.claims.push_back(Reply::json(200, R"({"send":"s1","expiresIn":30,"op":"op-1"})"));
    answerGmail(s, sendCases().front());
    s.addSending(replyCard());
    test::finish(sending::sendGmailReply(s.model, s.card(kReplyId)));
    // Gmail would have accepted the mail, so a count of zero shows that the send was held back
    // here. It then ends like a refusal and the claim is released.
    EXPECT_EQ(s.w.server.count(test::kGmailSendPath), 0);
    expectEnding(s, kRefused);
    EXPECT_TRUE(test::spinUntil([&] { return s.reportedSteps(kReplyId) == QStringList{"release"}; }));
}

// Gmail asks for a pause before the send may go again; meanwhile the claim
// is no longer one to rely on: the retry does not go, the claim is released
// and the card comes back with its draft.
TEST(GmailReplySend, AClaimThatLapsesWhileARetryWaitsSendsNothingMore) {
    test::SendingWorld s;
    s.share(kReplyId);
    double claimClock = 0;
    // The time by which the claim is judged comes from this variable. It stands at 0 when the
    // claim is asked for and jumps to 26 when the first send arrives, so no real waiting is
    // needed.
    syncState(s.model).sendClock = [&] { return claimClock; };
    s.claims.push_back(Reply::json(200, R"({"send":"s1","expiresIn":60,"op":"op-1"})"));
    Reply slowDown = Reply::json(429, R"({"error":{"message":"Rate Limit Exceeded"}})");
    // A pause of zero seconds lets the retry come up at once, so the age of the claim is the one
    // thing that can stop it.
    slowDown.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray("0")));
    int posts = 0;
    s.w.server.on("POST", test::kGmailSendPath, [&](const test::FakeHttpServer::Request&) {
        // Relied on until 25 s after it was asked for.
        claimClock = 26;
        // A second request would succeed. A retry that ignored the claim would therefore show up
        // as two posts and a finished card.
        return ++posts == 1 ? slowDown : gmailSent();
    });
    s.w.server.on("GET", test::kGmailListPath, notInSent());
    s.addSending(replyCard());
    // The retry's wait of no time ends on the fake clock.
    QCoro::Task<> running = sending::sendGmailReply(s.model, s.card(kReplyId));
    // The loop takes the place of test::finish, since the retry waits on the fake clock. Events
    // are processed so the network moves on, and the clock is advanced by nothing so that a wait
    // already due can end.
    while (!running.isReady()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        s.w.world.clock.advance(0);
    }
    EXPECT_EQ(posts, 1);
    expectEnding(s, kRefused);
    // Compared in full, because expectEnding looks just at how the problem begins and would accept
    // any reason after the name.
    EXPECT_EQ(s.problem(), q("Didn't send to Ann. This computer paused before it began, so nothing went. Try again."));
    EXPECT_TRUE(test::spinUntil([&] { return s.reportedSteps(kReplyId) == QStringList{"release"}; }));
    // Gmail answered 429, so it is certain that the first request sent nothing, and there is no
    // message to keep in mind for the next try.
    EXPECT_TRUE(s.mayHaveGone().empty());
}

TEST(GmailReplySend, NothingLeavesWhenTheReplyCannotBeBuilt) {
    struct Case {
        const char* what;
        std::function<void(Loop&)> change;
        QString problem;
    };
    // The first two rows fail while the message is being built, and the third because its account
    // is not among those connected here.
    const std::vector<Case> cases = {
        {"only to the user", [](Loop& c) { c.gmail->replyTo = QStringLiteral("me@acme.com"); },
         q("Didn't send to Ann. A reply would only go to you, so nothing was sent.")},
        {"unsafe reply-to", [](Loop& c) { c.gmail->replyTo = QStringLiteral("ann@acme.com\nBcc: x@y.z"); },
         q("Didn't send to Ann. The email's To isn't one plain address")},
        {"account not connected here", [](Loop& c) { c.gmail->account = QStringLiteral("old@acme.com"); },
         q("Didn't send to Ann. old@acme.com isn't connected on this computer.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SendingWorld s;
        Loop card = replyCard();
        c.change(card);
        s.addSending(card);
        test::finish(sending::sendGmailReply(s.model, s.card(kReplyId)));
        // The card comes back as failed and not as unsure, because it is known that nothing went.
        expectEnding(s, Ending{Loop::Status::open, std::nullopt, true, false, c.problem});
        // No request of any kind goes out, not even the look in Sent, so the reply has to be
        // checked before the first contact with Gmail.
        EXPECT_EQ(s.w.server.requests().size(), 0u);
    }
}

TEST(GmailReplySend, ThroughTheServiceEachAnswerEndsTheCard) {
    struct Case {
        const char* what;
        Reply answer;
        Ending ending;
        // How often this computer itself posts to Gmail. Just the 404 row expects one: that answer
        // hands the send back to this computer.
        int gmailSends;
    };
    // A plain success takes its resolution from the service's answer, "Sent to Ann", while
    // already_sent brings none and the card gets the local wording with the full name. The 400 row
    // leaves sendFailedAt unset, unlike a refusal by Gmail. A 500 does not say whether the mail
    // went, so the card is marked unsure and nothing is sent from here.
    const std::vector<Case> cases = {
        {"sent", Reply::json(200, R"({"sent":"g-5","resolution":"Sent to Ann"})"),
         {Loop::Status::done, QStringLiteral("Sent to Ann"), false, false, {}}, 0},
        {"already sent", Reply::json(409, R"({"error":"already_sent"})"),
         {Loop::Status::done, QStringLiteral("Sent to Ann Smith"), false, false, {}}, 0},
        {"this computer sends", Reply::json(404, R"({"error":"not_found"})"), kSent, 1},
        {"refused", Reply::json(400, R"({"error":"bad"})"),
         {Loop::Status::open, std::nullopt, false, false, q("Didn't send to Ann.")}, 0},
        {"may have gone", Reply::json(500, "{}"),
         {Loop::Status::open, std::nullopt, false, true,
          q("Didn't send to Ann. It may have gone already. Check Sent, then press Send again to send it anyway.")},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SendingWorld s;
        s.share(kReplyId);
        // Needed by the row where this computer sends after all, since it then asks for a claim
        // like any other send of a shared card.
        s.claims.push_back(Reply::json(200, R"({"send":"s1","expiresIn":90,"op":"op-1"})"));
        // The lease is for the mail account the card belongs to, and its time lies ten minutes
        // ahead, so it does not run out during the test.
        syncState(s.model).setSourceLeases(
            {{QStringLiteral("google:me@acme.com"),
              SourceLease{false, QStringLiteral("Brenvix"), coreState(s.model).exactNow + 600, true}}});
        s.w.server.on("POST", QStringLiteral("/brenvix/api/cards/gmail:1/send"), c.answer);
        // Gmail would take the mail in every row. A count of zero therefore means that the code
        // chose not to send, not that Gmail turned it down.
        s.w.server.on("POST", test::kGmailSendPath, gmailSent());
        s.w.server.on("GET", test::kGmailListPath, notInSent());
        s.addSending(replyCard());
        test::finish(sending::sendGmailReplyThroughService(s.model, s.card(kReplyId)));
        expectEnding(s, c.ending);
        EXPECT_EQ(s.w.server.count(test::kGmailSendPath), c.gmailSends);
    }
}

} // namespace
} // namespace brx
