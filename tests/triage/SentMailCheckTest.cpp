// The follow-up check of the user's sent mail against a fake mailbox: how
// much is listed, which threads are read, the waits, the follow-up cards with
// their drafts, and the bare follow-up items a mail fulfilled.

#include "triage/SentMailCheck.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "google/FollowUpCard.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/PromiseRef.h"
#include "model/SyncState.h"
#include "model/records/FollowUpWait.h"
#include "model/records/Interaction.h"
#include "tests/support/Async.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/MailboxModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::FakeHttpServer;
using test::FakeMail;
using test::MailboxModel;

// A mail the user sent in thread `thread` to `to`, `hours` before now.
FakeMail sentMail(const QString& id, const QString& thread, const QString& to, double hours,
                  const QString& body = QStringLiteral("Could you send me the Q3 numbers?")) {
    // The sender's display name matters: the first test expects the drafted nudge to be built with
    // "Mo". Mails start out with the SENT label, and tests that need a mail from someone else, or
    // one outside the sent listing, replace the sender or the labels afterwards.
    FakeMail mail;
    mail.id = id;
    mail.threadId = thread;
    mail.from = QStringLiteral("Mo <me@firm.example>");
    mail.to = to;
    mail.subject = QStringLiteral("Q3 numbers");
    mail.body = body;
    mail.unixSeconds = MailboxModel::hoursAgo(hours);
    mail.labels = {QStringLiteral("SENT")};
    return mail;
}

// Gives a display name along with the address, unlike the bare address in the first test, so that
// a first name can be taken from it. At the default of 72 hours the tests expect an unanswered
// question to get a card.
FakeMail toAna(const QString& id, const QString& thread, double hours = 72) {
    return sentMail(id, thread, QStringLiteral("Ana Lima <ana@acme.example>"), hours);
}

// Blocks until the check has finished, so a test can look at the model right after the call. The
// defaults stand for an ordinary run; the look-back in the draft test passes 50 and no
// draftWithin, and with none no AI draft is written.
void checkSent(MailboxModel& w, qint64 sentMax = 20, std::optional<double> draftWithin = 86400) {
    test::finish(google::checkSentMail(*w.model, w.gmail(), w.owner, sentMax, draftWithin));
}

// The sizes the sent-mail listings asked for, in order.
std::vector<int> sentListings(const MailboxModel& w) {
    // The server logs other requests too, so a listing is picked out by its path and its query
    // text. The query is decoded in full first, because its encoded form in the URL need not equal
    // the constant.
    std::vector<int> sizes;
    for (const auto& r : w.server.requests())
        if (r.path == test::kGmailListPath &&
            r.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded) == QLatin1String(google::kSentMailQuery))
            sizes.push_back(r.query.queryItemValue(QStringLiteral("maxResults")).toInt());
    return sizes;
}

// A count of 0 is how the tests tell a thread that was skipped from one that was read and found
// settled, since neither leaves a card.
int threadReads(const MailboxModel& w, const QString& thread) {
    return w.server.count(QStringLiteral("/gmail/v1/users/me/threads/") + thread);
}

TEST(SentMailCheck, AFollowUpCardStandsOnTheUnansweredThread) {
    MailboxModel w;
    w.mailbox.add(sentMail(QStringLiteral("s1"), QStringLiteral("t1"), QStringLiteral("ana@acme.example"), 72));

    checkSent(w, 50, std::nullopt);

    const Loop* card = findLoop(*w.model, QStringLiteral("followup:t1"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->kind, Loop::Kind::followUp);
    EXPECT_EQ(card->status, Loop::Status::open);
    EXPECT_EQ(card->title, QStringLiteral("Q3 numbers"));
    EXPECT_EQ(card->counterpart, QStringLiteral("ana@acme.example"));
    // The mail is 72 hours old, and 72 / 24 gives the 3 days in the text.
    EXPECT_EQ(card->why, QStringLiteral("You asked 3 days ago · no reply yet"));
    // This run has no draftWithin, so the card must hold the fixed text of bumpDraft, built here
    // from the same address and the sender's name.
    EXPECT_EQ(card->draft, FollowUps::bumpDraft(QString(), QStringLiteral("ana@acme.example"), QStringLiteral("Mo")));
    EXPECT_EQ(card->receivedAt, Timestamp::fromUnixSeconds(double(MailboxModel::hoursAgo(72))));
    ASSERT_TRUE(card->gmail);
    EXPECT_EQ(card->gmail->messageId, QStringLiteral("s1"));
    EXPECT_EQ(card->gmail->replyTo, QStringLiteral("ana@acme.example"));
    EXPECT_EQ(card->gmail->account, w.owner);
    // Processed IDs go by message, as "sent:" plus the message ID, while the card goes by thread,
    // as "followup:" plus the thread ID. The waits in the later tests use the same "sent:" keys.
    EXPECT_TRUE(sourcesState(*w.model).processedIDs.contains(QStringLiteral("sent:s1")));

    // Settled: the next run reads no thread.
    w.server.clearRequests();
    checkSent(w);
    EXPECT_EQ(threadReads(w, QStringLiteral("t1")), 0);
}

// Both runs ask for 20, but the listing is expected to ask for 100 until one run has read all its
// threads. With a working thread the sizes are 100 and then 20; with t1 answering 500 they are 100
// and 100.
TEST(SentMailCheck, TheFirstRunOfALaunchListsAHundredUntilARunReadsEveryThread) {
    for (const bool threadFails : {false, true}) {
        SCOPED_TRACE(threadFails);
        MailboxModel w;
        w.mailbox.add(toAna(QStringLiteral("s1"), QStringLiteral("t1")));
        if (threadFails)
            w.server.on("GET", QStringLiteral("/gmail/v1/users/me/threads/t1"),
                        FakeHttpServer::Reply::json(500, R"({"error":{"code":500}})"));

        checkSent(w, 20, std::nullopt);
        // Checked in both directions: a failed thread read must show as a problem, and a run
        // without a failure must leave none.
        EXPECT_EQ(currentProblem(*w.model).has_value(), threadFails);
        std::vector<int> listed = sentListings(w);
        // The first run's sizes are taken before the log is cleared, so the listing and the thread
        // count read below belong to the second run alone.
        w.server.clearRequests();
        checkSent(w, 20, std::nullopt);
        listed.push_back(sentListings(w).at(0));

        EXPECT_EQ(listed, threadFails ? (std::vector<int>{100, 100}) : (std::vector<int>{100, 20}));
        // A failed thread is not settled: the next run reads it again.
        EXPECT_EQ(threadReads(w, QStringLiteral("t1")) > 0, threadFails);
    }
}

TEST(SentMailCheck, WaitsKeepThreadsUnreadUntilDueAndOneThreadIsReadOncePerRun) {
    MailboxModel w;
    // The waits below are set from the model's own clock, so which of them are due does not depend
    // on how long the test takes.
    const Timestamp now = coreState(*w.model).exactNow;
    // Two sent messages of one thread: only the newer one's thread is read,
    // the older one's wait goes.
    w.mailbox.add(toAna(QStringLiteral("new"), QStringLiteral("pair"), 72));
    w.mailbox.add(toAna(QStringLiteral("old"), QStringLiteral("pair"), 96));
    syncState(*w.model).followUpWaits[QStringLiteral("sent:old")] =
        FollowUpWait{QStringLiteral("pair"), w.owner, now + 3600};
    // A wait still ahead: skipped without a read.
    w.mailbox.add(toAna(QStringLiteral("ahead"), QStringLiteral("later")));
    // Only 60 s short of being due, and still enough to leave the thread alone: the mail is
    // listed, but being listed does not override its wait.
    syncState(*w.model).followUpWaits[QStringLiteral("sent:ahead")] =
        FollowUpWait{QStringLiteral("later"), w.owner, now + 60};
    // A due wait whose message the listing no longer has.
    FakeMail gone = toAna(QStringLiteral("gone"), QStringLiteral("due"), 24 * 20);
    // Without the SENT label the mail drops out of the sent listing but can still be fetched as
    // part of its thread, so the wait alone leads the run to it.
    gone.labels = {QStringLiteral("IMPORTANT")};
    w.mailbox.add(gone);
    syncState(*w.model).followUpWaits[QStringLiteral("sent:gone")] =
        FollowUpWait{QStringLiteral("due"), w.owner, now - 1};

    checkSent(w);

    EXPECT_EQ(threadReads(w, QStringLiteral("pair")), 1);
    // This wait was still an hour ahead, yet it goes, because the newer message now stands for the
    // thread. Left behind, it would bring the same thread up a second time.
    EXPECT_FALSE(syncState(*w.model).followUpWaits.contains(QStringLiteral("sent:old")));
    EXPECT_TRUE(findLoop(*w.model, QStringLiteral("followup:pair")));
    EXPECT_EQ(threadReads(w, QStringLiteral("later")), 0);
    EXPECT_TRUE(syncState(*w.model).followUpWaits.contains(QStringLiteral("sent:ahead")));
    EXPECT_EQ(threadReads(w, QStringLiteral("due")), 1);
    // A due wait is used up by the run that reads its thread, and the message is then marked as
    // processed, so neither record asks for another look.
    EXPECT_FALSE(syncState(*w.model).followUpWaits.contains(QStringLiteral("sent:gone")));
    EXPECT_TRUE(sourcesState(*w.model).processedIDs.contains(QStringLiteral("sent:gone")));
}

TEST(SentMailCheck, DueWaitsOfOneThreadAreTakenLatestDueFirst) {
    MailboxModel w;
    const Timestamp now = coreState(*w.model).exactNow;
    // Two due waits of one thread that the listing no longer has: the wait
    // due last is the one its thread is read for; the other one goes.
    for (const char* id : {"first", "second"}) {
        // Both mails get the same age and the same thread, so the due times of their waits are
        // what sets them apart.
        FakeMail mail = toAna(QString::fromLatin1(id), QStringLiteral("due"), 24 * 20);
        mail.labels = {QStringLiteral("IMPORTANT")};
        w.mailbox.add(mail);
    }
    // Due 600 s ago, against 1 s ago for "second", which makes "second" the one due last.
    syncState(*w.model).followUpWaits[QStringLiteral("sent:first")] =
        FollowUpWait{QStringLiteral("due"), w.owner, now - 600};
    syncState(*w.model).followUpWaits[QStringLiteral("sent:second")] =
        FollowUpWait{QStringLiteral("due"), w.owner, now - 1};

    checkSent(w);

    EXPECT_EQ(threadReads(w, QStringLiteral("due")), 1);
    EXPECT_TRUE(sourcesState(*w.model).processedIDs.contains(QStringLiteral("sent:second")));
    // The dropped wait leaves no processed mark. This tells the message the thread was read for
    // from the one whose wait was merely removed.
    EXPECT_FALSE(sourcesState(*w.model).processedIDs.contains(QStringLiteral("sent:first")));
    EXPECT_TRUE(syncState(*w.model).followUpWaits.empty());
}

TEST(SentMailCheck, SettledThreadsGetNoCardAndAnUnsureAnswerIsLookedAtAgainIn15Minutes) {
    MailboxModel w;
    FakeMail binned = toAna(QStringLiteral("bin"), QStringLiteral("bin"));
    // The mail keeps SENT, so it is still listed and its thread is still looked at; TRASH is what
    // settles it without a card.
    binned.labels = {QStringLiteral("SENT"), QStringLiteral("TRASH")};
    w.mailbox.add(binned);
    w.mailbox.add(toAna(QStringLiteral("asked"), QStringLiteral("answered")));
    // At 60 hours old this comes 12 hours after the question, which is 72 hours old, so it is the
    // last word in the thread. The helper makes mails from the user, hence the new sender and
    // label below.
    FakeMail answer = sentMail(QStringLiteral("answer"), QStringLiteral("answered"), QStringLiteral("me@firm.example"),
                               60, QStringLiteral("Let me check."));
    answer.from = QStringLiteral("Ana Lima <ana@acme.example>");
    answer.labels = {QStringLiteral("INBOX")};
    w.mailbox.add(answer);

    checkSent(w);

    EXPECT_TRUE(coreState(*w.model).loops().empty());
    EXPECT_TRUE(sourcesState(*w.model).processedIDs.contains(QStringLiteral("sent:bin")));
    // Ana's short answer goes to the model, which gives no answers: whether
    // it answered is not known, so it is back in 900 s, unsettled.
    EXPECT_FALSE(sourcesState(*w.model).processedIDs.contains(QStringLiteral("sent:asked")));
    const auto wait = syncState(*w.model).followUpWaits.find(QStringLiteral("sent:asked"));
    // This has to be an ASSERT: the iterator is dereferenced right after, and end() points to no
    // element.
    ASSERT_NE(wait, syncState(*w.model).followUpWaits.end());
    EXPECT_EQ(wait->second.until, coreState(*w.model).exactNow + 900);
    EXPECT_EQ(wait->second.threadId, QStringLiteral("answered"));

    // Due and still listed, still unsure: the thread is read once and the
    // wait is set anew.
    w.later(900);
    w.server.clearRequests();
    checkSent(w);
    // The listing and the due wait both lead to this thread, so a count of 1 shows that the two
    // routes are joined before anything is read.
    EXPECT_EQ(threadReads(w, QStringLiteral("answered")), 1);
    const auto again = syncState(*w.model).followUpWaits.find(QStringLiteral("sent:asked"));
    ASSERT_NE(again, syncState(*w.model).followUpWaits.end());
    // Counted from the new time, so the next look comes 900 s after this run and not after the
    // first one.
    EXPECT_EQ(again->second.until, coreState(*w.model).exactNow + 900);
}

// The user's thanks is the last message and asks nothing, so no card is due, but the question and
// answer before it still show how long Ana takes to reply. The three mails are 72, 60 and 50 hours
// old.
TEST(SentMailCheck, AnAnswerInAThreadThatNeedsNoFollowUpTeachesTheirReplyTime) {
    MailboxModel w;
    w.mailbox.add(toAna(QStringLiteral("asked"), QStringLiteral("numbers")));
    FakeMail answer = sentMail(QStringLiteral("answer"), QStringLiteral("numbers"), QStringLiteral("me@firm.example"),
                               60, QStringLiteral("Here they are."));
    answer.from = QStringLiteral("Ana Lima <ana@acme.example>");
    answer.labels = {QStringLiteral("INBOX")};
    w.mailbox.add(answer);
    w.mailbox.add(sentMail(QStringLiteral("thanks"), QStringLiteral("numbers"), QStringLiteral("Ana Lima <ana@acme.example>"),
                           50, QStringLiteral("Thanks, got them.")));

    checkSent(w);

    EXPECT_TRUE(coreState(*w.model).loops().empty());
    const std::vector<Interaction>& noted = listState(*w.model).interactions();
    // The thread holds two sent mails but one answer, so exactly one entry is expected. The ASSERT
    // also guards the uses of noted[0] below.
    ASSERT_EQ(noted.size(), 1u);
    EXPECT_EQ(noted[0].person, QStringLiteral("ana@acme.example"));
    EXPECT_EQ(noted[0].outcome, Interaction::Outcome::theyAnswered);
    // From question to answer is 72 - 60 = 12 hours, or 43,200 s. The later thanks must not
    // stretch it.
    EXPECT_EQ(noted[0].closedAt - noted[0].receivedAt, 12 * 3600.0);
}

// The fake AI gives the same text each time, so a card whose draft equals that text was written by
// the AI. In an ordinary run five of the six are; the sixth still gets its card, just not with
// that text.
TEST(SentMailCheck, AtMostFiveAIDraftsARunAndNoneForTheLookBack) {
    for (const bool lookBack : {false, true}) {
        SCOPED_TRACE(lookBack);
        MailboxModel w;
        w.server.on("POST", QStringLiteral("/openai/v1/responses"),
                    FakeHttpServer::Reply::json(
                        200, R"({"output":[{"type":"message","content":[{"type":"output_text","text":"Any news?"}]}]})"));
        // Six different people in six different threads, so nothing but the limit can lower the
        // number of drafts, and six is one more than it allows.
        for (int i = 0; i < 6; ++i)
            w.mailbox.add(sentMail(QStringLiteral("s%1").arg(i), QStringLiteral("t%1").arg(i),
                                   QStringLiteral("P%1 <p%1@acme.example>").arg(i), 72 + i));

        checkSent(w, lookBack ? 50 : 20, lookBack ? std::nullopt : std::optional<double>(86400));

        int written = 0;
        for (const Loop& l : coreState(*w.model).loops())
            written += l.draft == QStringLiteral("Any news?");
        EXPECT_EQ(coreState(*w.model).loops().size(), 6u);
        EXPECT_EQ(written, lookBack ? 0 : 5);
    }
}

// s1 is the newer mail and its thread is read first. The account goes away during that read, so
// the run must drop the result and must not go on to t2.
TEST(SentMailCheck, RemovingTheAccountEndsTheRunWithTheThreadInHandUnsettled) {
    MailboxModel w;
    w.mailbox.add(toAna(QStringLiteral("s1"), QStringLiteral("t1"), 72));
    w.mailbox.add(toAna(QStringLiteral("s2"), QStringLiteral("t2"), 96));
    const std::vector<FakeMail> thread{toAna(QStringLiteral("s1"), QStringLiteral("t1"), 72)};
    // The account is removed before the reply is built, but the reply itself is a complete thread
    // with the unanswered question in it. So the missing card comes from the removal and not from
    // a failed read.
    w.server.on("GET", QStringLiteral("/gmail/v1/users/me/threads/t1"), [&](const FakeHttpServer::Request&) {
        sourcesState(*w.model).setGoogleAccounts({});
        QJsonArray messages;
        for (const FakeMail& m : thread)
            messages.append(test::FakeMailbox::resource(m));
        return FakeHttpServer::Reply::json(
            200, QJsonDocument(QJsonObject{{"id", "t1"}, {"messages", messages}}).toJson(QJsonDocument::Compact));
    });

    checkSent(w, 20, std::nullopt);

    EXPECT_TRUE(coreState(*w.model).loops().empty());
    // Without a processed mark the mail stays open to a later run, although its thread was
    // fetched.
    EXPECT_FALSE(sourcesState(*w.model).processedIDs.contains(QStringLiteral("sent:s1")));
    EXPECT_EQ(threadReads(w, QStringLiteral("t2")), 0);
}

TEST(SentMailCheck, AMailToThePersonClosesTheBareFollowUpItemItFulfilled) {
    for (const auto& [afterSend, closed] : {std::pair{60.0, true}, std::pair{61.0, false}}) {
        SCOPED_TRACE(afterSend);
        MailboxModel w;
        w.mailbox.add(toAna(QStringLiteral("s1"), QStringLiteral("t1")));
        Loop item;
        item.id = QStringLiteral("promise:ana");
        item.source = Loop::Source::added;
        item.kind = Loop::Kind::followUp;
        item.status = Loop::Status::open;
        item.counterpart = QStringLiteral("Ana Lima");
        // The item has no Gmail thread, so it can be tied to the mail only through the person. The
        // address differs from the mail's in the case of its first letter, which must not matter.
        item.counterpartEmail = QStringLiteral("Ana@acme.example");
        PromiseRef promise;
        // The item's start is set after the mail went out. At 60 s the mail still counts as
        // fulfilling it, at 61 s it no longer does, so the check allows one minute of slack with
        // the bound included.
        promise.writingSince = Timestamp::fromUnixSeconds(double(MailboxModel::hoursAgo(72))) + afterSend;
        item.promise = promise;
        addLoop(*w.model, item);

        checkSent(w, 20, std::nullopt);

        const Loop* found = findLoop(*w.model, item.id);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->status == Loop::Status::done, closed);
        if (closed) {
            // The text uses the first name only: "Ana Lima" becomes "Ana".
            EXPECT_EQ(found->resolution, QStringLiteral("Asked Ana by email"));
        }
    }
}

} // namespace
} // namespace brx
