// The recheck of open mail cards against a fake mailbox: what the user did in
// Gmail (answered, deleted, archived) closes reply cards, a vanished thread
// closes a card only when its own mailbox (or every mailbox, for a card that
// names none) lacks it, and within half an hour of a full recheck only the
// threads Gmail's history names are read.

#include "triage/Recheck.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "google/MailReads.h"
#include "google/PassThreads.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SyncState.h"
#include "model/records/ArchivedAsk.h"
#include "shell/GoogleSync.h"
#include "tests/support/Async.h"
#include "tests/support/MailboxModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::FakeHttpServer;
using test::FakeMail;
using test::MailboxModel;

const QString kAna = QStringLiteral("ana@acme.example");
// Used both to replace a thread's answer and to count how often it was read, so the two always
// mean the same request.
const QString kThreadsPath = QStringLiteral("/gmail/v1/users/me/threads/");

// A mail in thread `thread`, `hours` before now.
FakeMail threadMail(const QString& id, const QString& thread, const QString& from, const QString& to, double hours,
                    QStringList labels) {
    FakeMail mail;
    mail.id = id;
    mail.threadId = thread;
    mail.from = from;
    mail.to = to;
    mail.subject = QStringLiteral("Deck");
    mail.body = QStringLiteral("About the deck.");
    mail.unixSeconds = MailboxModel::hoursAgo(hours);
    mail.labels = std::move(labels);
    return mail;
}

// Ana's question, five hours ago, with these labels.
FakeMail anasQuestion(const QString& thread, QStringList labels = {QStringLiteral("INBOX")}) {
    // The id "q-" plus the thread is the one reply cards point to as their message.
    return threadMail(QStringLiteral("q-") + thread, thread, QStringLiteral("Ana Lima <ana@acme.example>"),
                      QStringLiteral("me@firm.example"), 5, std::move(labels));
}

// The user's message in the thread an hour ago, to `to`.
FakeMail myReply(const QString& thread, const QString& to = QStringLiteral("Ana Lima <ana@acme.example>"),
                 double hours = 1) {
    // The id "r-" plus the thread is what the tests look for among the messages the app sent. At
    // one hour old it comes after Ana's question by default, so it can count as an answer to it.
    return threadMail(QStringLiteral("r-") + thread, thread, QStringLiteral("Mo <me@firm.example>"), to, hours,
                      {QStringLiteral("SENT")});
}

// The open card of a thread, on the message `messageId`, received five hours
// ago, of the account `account`.
Loop mailCard(const QString& thread, Loop::Kind kind, const QString& messageId, std::optional<QString> account,
              const QString& replyTo = kAna) {
    Loop card;
    // The prefix depends on the kind, and the tests find cards by the resulting id, such as
    // "gmail:t" or "followup:t".
    card.id = (kind == Loop::Kind::followUp ? QStringLiteral("followup:") : QStringLiteral("gmail:")) + thread;
    card.source = Loop::Source::gmail;
    card.kind = kind;
    card.status = Loop::Status::open;
    card.title = QStringLiteral("Deck");
    card.counterpart = QStringLiteral("Ana Lima");
    card.counterpartEmail = kAna;
    // The same age as Ana's question, so a mail from one or two hours ago is later than the card.
    card.receivedAt = Timestamp::fromUnixSeconds(double(MailboxModel::hoursAgo(5)));
    GmailRef ref;
    ref.threadId = thread;
    ref.messageId = messageId;
    ref.subject = QStringLiteral("Deck");
    ref.replyTo = replyTo;
    // Left empty, the card names no mailbox, and the recheck then has to consider every connected
    // one.
    ref.account = std::move(account);
    card.gmail = ref;
    return card;
}

// The usual starting point: an open card on Ana's question in the firm mailbox. It closes only if
// the recheck finds a reason in the thread.
Loop replyCard(const QString& thread) {
    return mailCard(thread, Loop::Kind::reply, QStringLiteral("q-") + thread, QStringLiteral("me@firm.example"));
}

// Waits until the whole run is done, so a test can look at the cards right after it. No threads
// read earlier are handed over, so what the run needs comes from the fake server.
void recheck(MailboxModel& w) { test::finish(google::recheckOpenMailCards(*w.model, w.gmail(), w.owner)); }

// Gives a text only for a card that exists and is done. An expected empty value therefore stands
// for a card that was left open.
std::optional<QString> resolutionOf(const MailboxModel& w, const QString& id) {
    const Loop* card = findLoop(*w.model, id);
    return card && card->status == Loop::Status::done ? card->resolution : std::nullopt;
}

// Builds the answer to a thread request, an id with its messages, for tests that replace the
// mailbox's own answer to control its status or timing.
QByteArray threadJson(const QString& id, const std::vector<FakeMail>& mails) {
    QJsonArray messages;
    for (const FakeMail& m : mails)
        messages.append(test::FakeMailbox::resource(m));
    return QJsonDocument(QJsonObject{{"id", id}, {"messages", messages}}).toJson(QJsonDocument::Compact);
}

struct ReplyCase {
    const char* name;
    // Where Ana's mail now stands in Gmail. This is how a case says inbox, archived, snoozed, spam
    // or trash.
    QStringList cardLabels; // of Ana's question
    // Runs once the question and the card are in place and before the recheck, so it can add
    // mails, change preferences or make requests fail.
    std::function<void(MailboxModel&)> setup;
    std::optional<QString> resolution;
    std::function<void(const MailboxModel&)> check = nullptr;
};

// Each case is one state of the thread and the closing text it must give, or none if the card
// stays open. Deletion outranks an answer: a thread in spam closes as "Deleted in Gmail" even
// though the user replied. A reply counts if it went to the card's person or names no recipient at
// all.
TEST(Recheck, ReplyCardsFollowWhatTheUserDidInGmail) {
    const QStringList inbox{QStringLiteral("INBOX")};
    // Archived means that the INBOX label is missing; the other label only keeps the list from
    // being empty.
    const QStringList archived{QStringLiteral("IMPORTANT")};
    const auto reply = [](QString to) {
        // The address is captured by value because the setup runs later, after this helper has
        // returned.
        return [to](MailboxModel& w) { w.mailbox.add(myReply(QStringLiteral("t"), to)); };
    };
    // The preference has three states: true closes archived cards, false never does, and an empty
    // value makes the app ask the user first.
    const auto archive = [](std::optional<bool> closes) {
        return [closes](MailboxModel& w) {
            coreState(*w.model).mutatePrefs([&](Preferences& p) { p.archiveClosesCards = closes; });
        };
    };
    const std::vector<ReplyCase> cases{
        {"answered to the counterpart", inbox, reply(QStringLiteral("Ana Lima <ana@acme.example>")),
         QStringLiteral("Replied in Gmail")},
        {"answered to someone else only", inbox, reply(QStringLiteral("Bo <bo@acme.example>")), std::nullopt},
        {"own message with no recipient", inbox, reply(QString()), QStringLiteral("Replied in Gmail")},
        {"only an out-of-office of the user", inbox,
         [](MailboxModel& w) {
             FakeMail away = myReply(QStringLiteral("t"));
             // This header marks a mail sent by a machine. The user's own out-of-office is in the
             // thread but answers nothing, so the card must stay open.
             away.headers = {{QStringLiteral("Auto-Submitted"), QStringLiteral("auto-replied")}};
             w.mailbox.add(away);
         },
         std::nullopt},
        {"a reply the app sent itself", inbox,
         [](MailboxModel& w) {
             w.mailbox.add(myReply(QStringLiteral("t")));
             // The message is recorded as the app's own, so it must not be taken for a reply the
             // user wrote in Gmail.
             syncState(*w.model).sentByBrenvix.insert(QStringLiteral("r-t"));
         },
         std::nullopt},
        {"moved to spam though answered",
         {QStringLiteral("SPAM")},
         reply(QStringLiteral("ana@acme.example")),
         QStringLiteral("Deleted in Gmail")},
        {"in the trash", {QStringLiteral("TRASH")}, [](MailboxModel&) {}, QStringLiteral("Deleted in Gmail")},
        {"archived, archiving closes cards", archived, archive(true), QStringLiteral("Archived in Gmail")},
        {"archived, archiving never closes cards", archived, archive(false), std::nullopt},
        {"archived, not chosen yet: the user is asked", archived, archive(std::nullopt), std::nullopt,
         [](const MailboxModel& w) {
             // Exactly one question, tied to the card and to the message it was about.
             ASSERT_EQ(sourcesState(*w.model).archivedAsking().size(), 1u);
             EXPECT_EQ(sourcesState(*w.model).archivedAsking().front(),
                       (ArchivedAsk{QStringLiteral("gmail:t"), QStringLiteral("q-t")}));
         }},
        {"snoozed in Gmail", {QStringLiteral("SNOOZED")}, archive(true), std::nullopt},
        {"archived while the snoozed mail cannot be read", archived,
         [](MailboxModel& w) {
             // Archiving is set to close cards, so only the failed listing of messages can keep
             // this one open. As long as the app cannot tell whether the mail is snoozed, it must
             // not treat it as archived.
             coreState(*w.model).mutatePrefs([&](Preferences& p) { p.archiveClosesCards = true; });
             w.server.on("GET", QStringLiteral("/gmail/v1/users/me/messages"),
                         FakeHttpServer::Reply::json(500, R"({"error":{"code":500}})"));
         },
         std::nullopt},
        {"back in the inbox: the archive question goes", inbox,
         [](MailboxModel& w) {
             // A question left from an earlier run. Finding the mail in the inbox again must
             // remove it without closing the card.
             sourcesState(*w.model).setArchivedAsking(
                 {ArchivedAsk{QStringLiteral("gmail:t"), QStringLiteral("q-t")}});
         },
         std::nullopt,
         [](const MailboxModel& w) { EXPECT_TRUE(sourcesState(*w.model).archivedAsking().empty()); }},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model and mailbox for each case, so preferences, replaced answers and pending
        // questions do not reach the next one.
        MailboxModel w;
        w.mailbox.add(anasQuestion(QStringLiteral("t"), c.cardLabels));
        addLoop(*w.model, replyCard(QStringLiteral("t")));
        c.setup(w);

        recheck(w);

        EXPECT_EQ(resolutionOf(w, QStringLiteral("gmail:t")), c.resolution);
        if (c.check)
            c.check(w);
    }
}

// A thread the pass has read in full is judged on that read, not asked for
// again; a thread it has not read is.
TEST(Recheck, AThreadThePassReadIsRecheckedOnThatRead) {
    // Both threads hold an answer and both cards close; only the number of requests shows where
    // each thread came from.
    MailboxModel w;
    for (const char* thread : {"t", "u"}) {
        w.mailbox.add(anasQuestion(QString::fromLatin1(thread)));
        w.mailbox.add(myReply(QString::fromLatin1(thread)));
        addLoop(*w.model, replyCard(QString::fromLatin1(thread)));
    }
    auto threads = std::make_shared<google::PassThreads>();
    const auto read = test::finish(w.gmail().thread(QStringLiteral("t")));
    ASSERT_TRUE(read.has_value());
    // Only "t" is handed over as read in full. "u" has no entry, so the recheck must fetch it.
    threads->full[QStringLiteral("t")] = *read;
    // Forgets the request just made to prepare "t"; otherwise the count of zero below could not
    // hold.
    w.server.clearRequests();

    test::finish(google::recheckOpenMailCards(*w.model, w.gmail(), w.owner, threads));

    for (const char* thread : {"t", "u"})
        EXPECT_EQ(resolutionOf(w, QStringLiteral("gmail:") + QString::fromLatin1(thread)),
                  QStringLiteral("Replied in Gmail"))
            << thread;
    EXPECT_EQ(w.server.count(kThreadsPath + QStringLiteral("t")), 0);
    EXPECT_EQ(w.server.count(kThreadsPath + QStringLiteral("u")), 1);
}

TEST(Recheck, AnInterruptedSendFoundInTheThreadClosesTheCardOnlyWithinTwoMinutes) {
    // The limit is strict: a mail 119 s after the send began is taken as that send, one 120 s
    // after it is not.
    for (const auto& [gap, closed] : {std::pair{119.0, true}, std::pair{120.0, false}}) {
        SCOPED_TRACE(gap);
        MailboxModel w;
        w.mailbox.add(anasQuestion(QStringLiteral("t")));
        w.mailbox.add(myReply(QStringLiteral("t")));
        Loop card = replyCard(QStringLiteral("t"));
        // The time of the reply in the mailbox. The start of the send is counted back from it, so
        // the gap is exactly the one under test.
        const Timestamp replied = Timestamp::fromUnixSeconds(double(MailboxModel::hoursAgo(1)));
        // The app began to send and does not know whether the mail went out, so a matching mail in
        // the thread is what settles it.
        card.sendInterrupted = true;
        card.sendStartedAt = replied - gap;
        // Brought back after the reply: evidence of the reply alone does not
        // close it.
        card.broughtBackAt = coreState(*w.model).exactNow;
        addLoop(*w.model, card);

        recheck(w);

        EXPECT_EQ(resolutionOf(w, card.id),
                  closed ? std::optional<QString>(QStringLiteral("Replied in Gmail")) : std::nullopt);
        // A match also records the mail as sent by the app, so that later runs do not take it for
        // one the user wrote in Gmail. Without a match nothing is recorded.
        EXPECT_EQ(syncState(*w.model).sentByBrenvix.contains(QStringLiteral("r-t")), closed);
    }
}

// One row: how long ago the last full recheck was, what Gmail's history answers, and which cards
// and positions must result.
struct HistoryCase {
    const char* name;
    double sinceFull;
    // Thread ids left over from earlier for this account, to be read even if the history does not
    // name them.
    TextSet queued;
    bool historyKnown;
    TextSet closed;
    // The history position stored afterwards. "60" is the one in the history answer; "100" shows
    // that a full recheck took a fresh position instead.
    QString position;
    bool fullRecheck;
};

// Both threads hold an answer, so a card closes exactly when its thread was read, and the closed
// set shows which ones were. At 1799 s only named and queued threads are read; at 1800 s, or when
// Gmail no longer knows the position, every card is.
TEST(Recheck, WithinHalfAnHourOnlyChangedAndQueuedThreadsAreRead) {
    const TextSet both{QStringLiteral("gmail:a"), QStringLiteral("gmail:b")};
    const std::vector<HistoryCase> cases{
        {"1799 s: the changed thread", 1799, {}, true, {QStringLiteral("gmail:b")}, QStringLiteral("60"), false},
        {"1799 s: changed and queued", 1799, {QStringLiteral("a")}, true, both, QStringLiteral("60"), false},
        {"1800 s: every card", 1800, {}, true, both, QStringLiteral("100"), true},
        {"position unknown to Gmail", 1799, {}, false, both, QStringLiteral("100"), true},
    };
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        MailboxModel w;
        for (const QString& t : {QStringLiteral("a"), QStringLiteral("b")}) {
            w.mailbox.add(anasQuestion(t));
            w.mailbox.add(myReply(t));
            addLoop(*w.model, replyCard(t));
        }
        const Timestamp fullAt = coreState(*w.model).exactNow - c.sinceFull;
        sourcesState(*w.model).fullReplyCheckAt[w.owner] = fullAt;
        // The position to ask from. The handler below accepts only this value.
        sourcesState(*w.model).gmailHistory[w.owner] = QStringLiteral("50");
        if (!c.queued.empty()) sourcesState(*w.model).recheckThreads[w.owner] = c.queued;
        const bool known = c.historyKnown;
        // Any start other than the stored "50" gets the same 404 as an unknown position. A partial
        // recheck can therefore succeed only if it really asked from where the last one stopped.
        w.server.on("GET", QStringLiteral("/gmail/v1/users/me/history"), [known](const FakeHttpServer::Request& r) {
            if (!known || r.query.queryItemValue(QStringLiteral("startHistoryId")) != QStringLiteral("50"))
                return FakeHttpServer::Reply::json(404, R"({"error":{"code":404}})");
            // Names only thread "b". Card "a" can close in a partial recheck only through the
            // queue.
            return FakeHttpServer::Reply::json(
                200, R"({"history":[{"messagesAdded":[{"message":{"id":"r-b","threadId":"b"}}]}],"historyId":"60"})");
        });

        recheck(w);

        TextSet closed;
        for (const Loop& l : coreState(*w.model).loops())
            if (l.status == Loop::Status::done)
                closed.insert(l.id);
        EXPECT_EQ(closed, c.closed);
        EXPECT_EQ(sourcesState(*w.model).gmailHistory.at(w.owner), c.position);
        // Only a full recheck moves this time. If partial ones moved it too, frequent runs would
        // push the next full recheck ahead of them for ever.
        EXPECT_EQ(sourcesState(*w.model).fullReplyCheckAt.at(w.owner),
                  c.fullRecheck ? coreState(*w.model).exactNow : fullAt);
        // The queue is used up whether the threads were read on their own or as part of a full
        // recheck.
        EXPECT_TRUE(sourcesState(*w.model).recheckThreads[w.owner].empty());
    }
}

// One row: what the card says of its mailbox and how the connected mailboxes answer for its
// thread.
struct GoneCase {
    const char* name;
    bool namesAccount;
    bool broughtBack;
    // How the other connected mailbox answers for the thread (0: no other).
    int otherStatus;
    int ownStatus;
    // A thread that is gone closes the card unless the user brought the card back. If the card
    // names no account, one mailbox that still has the thread, or one that fails to answer, is
    // enough to keep it open.
    bool closed;
};

TEST(Recheck, AVanishedThreadClosesACardOnlyWhenNoMailboxOfItsOwnHasIt) {
    const std::vector<GoneCase> cases{
        {"gone from its own mailbox", true, false, 0, 404, true},
        {"gone, but the user brought the card back", true, true, 0, 404, false},
        {"gone from the first mailbox, other mailbox not asked", true, false, 200, 404, true},
        {"no account named, the other mailbox has it", false, false, 200, 404, false},
        {"no account named, no mailbox has it", false, false, 404, 404, true},
        {"no account named, the other mailbox fails", false, false, 500, 404, false},
        {"a server error", true, false, 0, 500, false},
    };
    for (const GoneCase& c : cases) {
        SCOPED_TRACE(c.name);
        MailboxModel w;
        if (c.otherStatus)
            w.connect(QStringLiteral("two@firm.example"));
        // For a card that names its account, the second mailbox's answer does not count, even if
        // it is 200.
        Loop card = mailCard(QStringLiteral("t"), Loop::Kind::reply, QStringLiteral("q-t"),
                             c.namesAccount ? std::optional<QString>(w.owner) : std::nullopt);
        if (c.broughtBack) card.broughtBackAt = coreState(*w.model).exactNow;
        addLoop(*w.model, card);
        const std::vector<FakeMail> thread{anasQuestion(QStringLiteral("t"))};
        const int own = c.ownStatus;
        const int other = c.otherStatus;
        // Both mailboxes ask for the same path, so the handler tells them apart by the access
        // token and gives each its own status.
        w.server.on("GET", kThreadsPath + QStringLiteral("t"), [&, own, other](const FakeHttpServer::Request& r) {
            const bool fromOther = r.header("Authorization") == "Bearer access:two@firm.example";
            const int status = fromOther ? other : own;
            return FakeHttpServer::Reply::json(status, status == 200 ? threadJson(QStringLiteral("t"), thread)
                                                                     : QByteArray(R"({"error":{"code":1}})"));
        });

        recheck(w);

        EXPECT_EQ(resolutionOf(w, card.id),
                  c.closed ? std::optional<QString>(QStringLiteral("No longer in Gmail")) : std::nullopt);
        // Only an error from the card's own mailbox queues the thread for another try and shows a
        // problem. An error from the other mailbox just leaves the card open.
        const bool failed = c.ownStatus == 500;
        EXPECT_EQ(sourcesState(*w.model).recheckThreads[w.owner].contains(QStringLiteral("t")), failed);
        EXPECT_EQ(currentProblem(*w.model).has_value(), failed);
    }
}

// One row: the addressees of the user's mail, what arrived after it, and what the card must note.
struct WaitCase {
    const char* name;
    // One address, or several separated by commas.
    QString replyTo;
    std::vector<FakeMail> later;
    std::optional<QString> bouncedFrom;
    bool autoReply;
};

// A follow-up card waits for an answer, and neither a bounce nor an automatic reply is one. The
// card takes note of them and stays open.
TEST(Recheck, AFollowUpCardNotesBouncesAndAutomaticRepliesOfItsAddressees) {
    const QString both = QStringLiteral("ana@acme.example, bo@acme.example");
    // The body decides the result: an address in it names who could not be reached. Without one, a
    // single addressee can be meant, but between two the card must not guess.
    const auto bounce = [](const QString& body) {
        FakeMail m = threadMail(QStringLiteral("bounce"), QStringLiteral("t"),
                                QStringLiteral("Mail Delivery Subsystem <mailer-daemon@googlemail.com>"),
                                QStringLiteral("me@firm.example"), 2, {QStringLiteral("INBOX")});
        m.subject = QStringLiteral("Delivery Status Notification (Failure)");
        m.body = body;
        return m;
    };
    FakeMail away = threadMail(QStringLiteral("away"), QStringLiteral("t"), QStringLiteral("Ana Lima <ana@acme.example>"),
                               QStringLiteral("me@firm.example"), 2, {QStringLiteral("INBOX")});
    // Both the subject and the header mark this as automatic, though it comes from the very person
    // the card waits for.
    away.subject = QStringLiteral("Out of office: Deck");
    away.headers = {{QStringLiteral("Auto-Submitted"), QStringLiteral("auto-replied")}};
    const std::vector<WaitCase> cases{
        {"the user wrote last", kAna, {}, std::nullopt, false},
        {"an out-of-office of the addressee", kAna, {away}, std::nullopt, true},
        {"a bounce naming no address, one addressee", kAna, {bounce(QStringLiteral("It failed."))}, kAna, false},
        {"a bounce naming no address, two addressees", both, {bounce(QStringLiteral("It failed."))}, std::nullopt,
         false},
        {"a bounce naming an addressee", both,
         {bounce(QStringLiteral("Your message to bo@acme.example couldn't be delivered."))},
         QStringLiteral("bo@acme.example"), false},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        MailboxModel w;
        // The message the card points to, sent by the user five hours ago; the mails of each row
        // are three hours newer. It goes to Ana alone, so in the rows with two addressees Bo is
        // known only from the card.
        FakeMail asked = threadMail(QStringLiteral("s-t"), QStringLiteral("t"), QStringLiteral("Mo <me@firm.example>"),
                                    QStringLiteral("Ana Lima <ana@acme.example>"), 5, {QStringLiteral("SENT")});
        w.mailbox.add(asked);
        for (const FakeMail& m : c.later)
            w.mailbox.add(m);
        addLoop(*w.model, mailCard(QStringLiteral("t"), Loop::Kind::followUp, QStringLiteral("s-t"), w.owner,
                                   c.replyTo));

        recheck(w);

        const Loop* card = findLoop(*w.model, QStringLiteral("followup:t"));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->status, Loop::Status::open);
        // Holds the bare address, without a display name, even where the bounce gives it in the
        // middle of a sentence.
        EXPECT_EQ(card->bouncedFrom, c.bouncedFrom);
        EXPECT_EQ(card->autoReplyAt.has_value(), c.autoReply);
    }
}

// The accounts can change while a request is under way, so the run has to look again before it
// goes on to the next card.
TEST(Recheck, RemovingTheAccountStopsTheRunBeforeTheNextCard) {
    MailboxModel w;
    for (const QString& t : {QStringLiteral("a"), QStringLiteral("b")}) {
        w.mailbox.add(anasQuestion(t));
        addLoop(*w.model, replyCard(t));
    }
    const std::vector<FakeMail> thread{anasQuestion(QStringLiteral("a"))};
    w.server.on("GET", kThreadsPath + QStringLiteral("a"), [&](const FakeHttpServer::Request&) {
        // Removes the account in the middle of the first read. The read itself still succeeds, so
        // only the missing account can stop the run.
        sourcesState(*w.model).setGoogleAccounts({});
        return FakeHttpServer::Reply::json(200, threadJson(QStringLiteral("a"), thread));
    });

    recheck(w);

    // One read of "a" shows that the run had begun, which gives the zero for "b" its meaning.
    EXPECT_EQ(w.server.count(kThreadsPath + QStringLiteral("a")), 1);
    EXPECT_EQ(w.server.count(kThreadsPath + QStringLiteral("b")), 0);
}

TEST(Recheck, CardsSharingAThreadReadItOnce) {
    MailboxModel w;
    w.mailbox.add(anasQuestion(QStringLiteral("t")));
    // A second question in the same thread from another person, which gives the thread two cards.
    w.mailbox.add(threadMail(QStringLiteral("q2-t"), QStringLiteral("t"), QStringLiteral("Bo <bo@acme.example>"),
                             QStringLiteral("me@firm.example"), 4, {QStringLiteral("INBOX")}));
    // Addressed to both, so this one message answers both cards.
    w.mailbox.add(myReply(QStringLiteral("t"), QStringLiteral("Ana Lima <ana@acme.example>, Bo <bo@acme.example>")));
    addLoop(*w.model, replyCard(QStringLiteral("t")));
    Loop bos = mailCard(QStringLiteral("t"), Loop::Kind::reply, QStringLiteral("q2-t"), w.owner,
                        QStringLiteral("bo@acme.example"));
    // Without its own id this card would be "gmail:t", the same as Ana's, and the two could not be
    // told apart.
    bos.id = QStringLiteral("gmail:t~bo@acme.example");
    bos.counterpart = QStringLiteral("Bo");
    bos.counterpartEmail = QStringLiteral("bo@acme.example");
    addLoop(*w.model, bos);

    recheck(w);

    // The second card is judged on the thread already read for the first, so two cards cost one
    // request.
    EXPECT_EQ(w.server.count(kThreadsPath + QStringLiteral("t")), 1);
    EXPECT_EQ(resolutionOf(w, QStringLiteral("gmail:t")), QStringLiteral("Replied in Gmail"));
    EXPECT_EQ(resolutionOf(w, bos.id), QStringLiteral("Replied in Gmail"));
}

// Goes through the whole sync instead of calling the recheck directly: the first sync makes the
// card from the mail, the second must find the user's answer and close it.
TEST(Recheck, AReplyInGmailClosesTheCardTheSyncMade) {
    MailboxModel w;
    // Answers the sync's requests for decisions from the fake server, so the first run can make a
    // card.
    test::serveDecisions(w.server, QStringLiteral("/openai/v1/decisions"));
    FakeMail question = threadMail(QStringLiteral("q"), QStringLiteral("t"), QStringLiteral("Ana Lima <ana@acme.example>"),
                                   QStringLiteral("me@firm.example"), 30, {QStringLiteral("INBOX")});
    question.body = QStringLiteral("Can you send the deck by Friday?");
    w.mailbox.add(question);
    const std::shared_ptr<GoogleAuth> auth = sourcesState(*w.model).googleAccounts().front().auth;

    test::finish(google::syncGoogleAccount(*w.model, auth));
    const Loop* card = findLoop(*w.model, QStringLiteral("gmail:t"));
    ASSERT_TRUE(card);
    // Must be open at this point, or the final check could pass without the reply having closed
    // anything.
    ASSERT_EQ(card->status, Loop::Status::open);

    // Added only after the first sync, so the card is made from a thread that has no answer yet.
    w.mailbox.add(myReply(QStringLiteral("t")));
    w.later(60);
    test::finish(google::syncGoogleAccount(*w.model, auth));

    EXPECT_EQ(resolutionOf(w, QStringLiteral("gmail:t")), QStringLiteral("Replied in Gmail"));
}

} // namespace
} // namespace brx
