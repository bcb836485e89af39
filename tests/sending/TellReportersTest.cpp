// Telling a fix card's reporters against a fake Gmail and a fake Slack that
// drop the connection after reading each request that sends: every note
// reaches its reporter once, also when Send is pressed twice and when a
// Slack post's answer never came and Send is pressed again.

#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/PromiseRef.h"
#include "sending/FixNoteSend.h"
#include "sending/PerformSend.h"

#include "foundation/Keychain.h"
#include "model/AgentsState.h"
#include "model/Toast.h"
#include "slack/SlackClient.h"
#include "tests/sending/SendingWorld.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace tellreporters {

using test::q;
using Reply = test::FakeHttpServer::Reply;
using Request = test::FakeHttpServer::Request;

// Runs sending::tellReporters and sending::sendFixNote against a local HTTP server and checks the
// requests made, the card left behind and the words shown to the user. DroppingServices keeps the
// mails and posts it receives, and its Sent search and Slack thread answer from those same lists,
// so a send whose answer was lost can be confirmed by reading back. Joined reporters are told in
// list order and the card's own person last, so a failed note holds back those after it. A test
// that sends again after a stopped run first puts the card's status back to sending.
const QString kCard = QStringLiteral("fix:t-ann");
const QString kPostPath = QStringLiteral("/slack/api/chat.postMessage");
const QString kRepliesPath = QStringLiteral("/slack/api/conversations.replies");

FixThread thread(const QString& id, const char* subject = "Export crash") {
    return FixThread{q("me@acme.com"), id, q(subject), q("<") + id + q("@x.com>"), std::nullopt};
}

// Leaves toldAt unset, so a test can see whether a run stamps it. The address is kept exactly as
// given, because mailsTo later looks for the same spelling in the To header.
FixReporter mailReporter(const char* name, const char* address, const QString& threadId, const char* note) {
    FixReporter r;
    r.name = q(name);
    r.email = q(address);
    r.words = q("It crashes on export.");
    r.gmail = thread(threadId);
    r.draft = q(note);
    r.modelDraft = r.draft;
    return r;
}

// Has neither an address nor a Gmail thread, so Slack is the one way to reach Cy. ts and
// replyThread differ on purpose for the checks: a post with thread_ts 5.0000 went to the thread,
// while 5.0001 would be the message itself.
FixReporter slackReporter(const char* note) {
    FixReporter r;
    r.name = q("Cy Park");
    r.words = q("export is broken");
    SlackRef slack;
    slack.channel = q("C9");
    slack.ts = q("5.0001");
    slack.replyThread = q("5.0000");
    slack.mention = q("U9");
    r.slack = slack;
    r.draft = q(note);
    return r;
}

// Ann's report by mail, joined by Bob by mail and Cy on Slack, each with a
// note ready.
Loop fixCard() {
    // Ann is the card's counterpart and is not in the reporters list: her note is card.draft and
    // her thread sits in the promise's own fields. That is why the expected texts name her and
    // count the list separately, as in "Ann and 2 others".
    Loop card = test::fixCard(kCard, q("Fix \u201CExport crash\u201D"));
    card.counterpart = q("Ann Lee");
    card.counterpartEmail = q("ann@x.com");
    card.draft = q("Thanks Ann, we're on it.");
    card.promise->threadId = q("t-ann");
    card.promise->account = q("me@acme.com");
    card.promise->subject = q("Export crash");
    card.promise->inReplyTo = q("<t-ann@x.com>");
    // The order matters to the tests: Bob comes before Cy, so a refused mail to Bob must leave
    // Slack without a post.
    card.promise->reporters = FixReporterList{mailReporter("Bob Ray", "Bob@Y.com", q("t-bob"), "Thanks Bob."),
                                              slackReporter("Thanks Cy.")};
    return card;
}

// The same card once its fix merged.
Loop mergedFixCard() {
    // That mergedAt is set is what counts for these tests. With it a finished run closes the card
    // and stamps toldAt on the reporters; without it the card stays open and toldAt stays empty.
    Loop card = fixCard();
    card.promise->mergedAt = Timestamp{1};
    return card;
}

// Gmail and Slack that carry out what they are asked and then drop the
// connection; Sent and the Slack thread show what was carried out.
struct DroppingServices {
    // The handlers capture this, so the object has to stay in scope for as long as requests can
    // arrive. The token is needed before a Slack note can go at all, and the identity U1 is the
    // same user that the thread read gives as the author of the posts.
    explicit DroppingServices(test::SendingWorld& s) : s(s) {
        saveSecret(s.model, q("xoxp-1"), Keychain::slackUserToken);
        sourcesState(s.model).slackIdentity = SlackClient::Identity{q("U1"), q("T1"), {}};
        s.w.server.on("POST", test::kGmailSendPath, [this](const Request& r) {
            // The mail is stored before the connection closes, so it counts as sent although the
            // sender gets no answer. Gmail's raw field uses the URL-safe alphabet; with Qt's
            // default one the characters - and _ would be skipped and the decoded mail garbled.
            mails.push_back(QByteArray::fromBase64(r.json().value("raw").toString().toLatin1(),
                                                   QByteArray::Base64UrlEncoding));
            return Reply::close();
        });
        s.w.server.on("GET", test::kGmailListPath, [this](const Request& r) {
            const QString query = r.query.queryItemValue(q("q"), QUrl::FullyDecoded);
            // Takes what follows the second colon and strips the angle brackets: in:sent
            // rfc822msgid:<m1@x> becomes m1@x. A query with fewer than two colons gives an empty
            // id.
            const QString id = query.section(u':', 2).remove(u'<').remove(u'>');
            // Finds the first stored mail that contains the id and answers with its index, so the
            // second mail becomes g-1. The check for an empty id is needed because contains() is
            // true for an empty string, which would make a query without an id match the first
            // mail.
            for (qsizetype i = 0; i < qsizetype(mails.size()); ++i)
                if (!id.isEmpty() && mails[i].contains(id.toUtf8()))
                    return Reply::json(200, QStringLiteral(R"({"messages":[{"id":"g-%1","threadId":"t"}]})")
                                                .arg(i)
                                                .toUtf8());
            return Reply::json(200, R"({"resultSizeEstimate":0})");
        });
        s.w.server.on("POST", kPostPath, [this](const Request& r) {
            posts.push_back(r.json().value("text").toString());
            return Reply::close();
        });
        s.w.server.on("GET", kRepliesPath, [this](const Request&) {
            // Makes the next reads of the thread fail, one for each count, and then lets reads
            // work again. With 1, the check right after a lost post learns nothing, while the next
            // Send can see the post.
            if (unreadableReads > 0) {
                --unreadableReads;
                return Reply::json(500, "{}");
            }
            // Rebuilds the thread from the posts received, in order. Adding 10 keeps the fraction
            // at four digits, so the first two posts get 4102444800.0010 and 4102444800.0011, both
            // later than the thread's root at 5.0000.
            QJsonArray messages;
            for (qsizetype i = 0; i < qsizetype(posts.size()); ++i)
                messages.append(QJsonObject{{"ts", QStringLiteral("4102444800.00%1").arg(i + 10)},
                                            {"user", "U1"},
                                            {"text", posts[i]}});
            return Reply::json(200, QJsonDocument(QJsonObject{{"ok", true}, {"messages", messages}}).toJson());
        });
    }
    // The mails sent to `address`.
    int mailsTo(const char* address) const {
        int n = 0;
        for (const QByteArray& m : mails)
            n += m.contains(QByteArray("To: ") + address);
        return n;
    }
    test::SendingWorld& s;
    // Filled by the send handler and searched by the list handler. Tests that install their own
    // send handler push into it too, otherwise the Sent search would not find those mails.
    std::vector<QByteArray> mails;
    QStringList posts;
    int unreadableReads = 0;
};

// Gives a null string when no toast is up, so a missing toast fails the comparison instead of
// reading an empty value.
QString toast(const test::SendingWorld& s) {
    return coreState(s.model).toast() ? coreState(s.model).toast()->text : QString();
}

// No send here gets an answer, so the run can finish only by finding each note in Sent or in the
// Slack thread. A retry without that look would show up as a count of 2.
TEST(TellReporters, EachReporterGetsOneNoteWhenEveryAnswerIsLost) {
    test::SendingWorld s;
    DroppingServices fake(s);
    s.addSending(fixCard());
    test::finish(sending::tellReporters(s.model, s.card(kCard)));

    EXPECT_EQ(fake.mailsTo("ann@x.com"), 1);
    EXPECT_EQ(fake.mailsTo("Bob@Y.com"), 1);
    EXPECT_EQ(s.requestsTo(kPostPath).size(), 1u);
    EXPECT_EQ(fake.posts, QStringList{q("<@U9> Thanks Cy.")});
    // This is the reporter's replyThread, not the ts of the message with the report, which is
    // 5.0001.
    EXPECT_EQ(s.requestsTo(kPostPath).front().json().value("thread_ts").toString(), q("5.0000"));
    // What the note's post sends, and nothing more: Slack shows the link's
    // preview to the reporter.
    EXPECT_EQ(s.requestsTo(kPostPath).front().json().keys(), (QStringList{"channel", "text", "thread_ts"}));
    // Before the merge the card stays, its notes spent.
    const Loop& card = s.card(kCard);
    EXPECT_EQ(card.status, Loop::Status::open);
    EXPECT_FALSE(card.draft);
    // The drafts are gone, so another Send has no note to repeat. toldAt stays empty because
    // hearing that a fix is in hand is not yet hearing that it is done, and the reporters are
    // still owed that.
    for (const FixReporter& r : *card.promise->reporters) {
        EXPECT_FALSE(r.draft);
        EXPECT_FALSE(r.toldAt);
    }
    EXPECT_EQ(toast(s), q("Told Ann and 2 others it's in hand. This stays until the fix merges."));
    // Both records have to be clear at the end: a leftover entry in mayHaveGone would mean a send
    // still in doubt, and a leftover card id would mark the run as still going.
    EXPECT_TRUE(s.mayHaveGone().empty());
    EXPECT_TRUE(agentsState(s.model).tellingReporters().empty());
}

TEST(TellReporters, ASecondSendWhileTheFirstRunsSendsNothing) {
    test::SendingWorld s;
    DroppingServices fake(s);
    s.addSending(fixCard());
    // A QCoro task starts running when it is called and goes on to its first wait, so the first
    // run is already under way here without an event loop. The task is kept in a variable so it
    // can be finished after the second call.
    QCoro::Task<> first = sending::tellReporters(s.model, s.card(kCard));
    // Without this mark on the card the second call would not meet a running one, and the counts
    // below would prove nothing about pressing Send twice.
    ASSERT_TRUE(agentsState(s.model).tellingReporters().contains(kCard));
    test::finish(sending::tellReporters(s.model, s.card(kCard)));
    test::finish(std::move(first));

    EXPECT_EQ(fake.mailsTo("ann@x.com"), 1);
    EXPECT_EQ(fake.mailsTo("Bob@Y.com"), 1);
    EXPECT_EQ(s.requestsTo(kPostPath).size(), 1u);
}

TEST(TellReporters, ASlackPostThatMayHaveGoneIsLookedForBeforeTheNextSend) {
    test::SendingWorld s;
    DroppingServices fake(s);
    // The read-back right after the lost post can't read the thread.
    fake.unreadableReads = 1;
    s.addSending(fixCard());
    test::finish(sending::tellReporters(s.model, s.card(kCard)));

    // The post was carried out, but both its answer and the read of the thread failed, so the run
    // can't tell and stops. Posting again at this point would give Cy two notes.
    EXPECT_EQ(s.requestsTo(kPostPath).size(), 1u);
    EXPECT_EQ(fake.mailsTo("ann@x.com"), 0) << "the first reporter's note waits for the others";
    EXPECT_TRUE(s.card(kCard).sendInterrupted.value_or(false));
    EXPECT_TRUE(s.problem().startsWith(q("Didn't send to Cy. It may have been posted already."))) << test::str(s.problem());
    ASSERT_EQ(s.mayHaveGone().size(), 1u);

    // Send again: the thread shows Cy's note, so it is not posted again.
    changeLoop(s.model, kCard, [](Loop& l) { l.status = Loop::Status::sending; });
    // unreadableReads is back at 0, so this run can read the thread and match Cy's text. Only then
    // does it go on to Ann, whose mail had been waiting.
    test::finish(sending::tellReporters(s.model, s.card(kCard)));
    EXPECT_EQ(s.requestsTo(kPostPath).size(), 1u);
    EXPECT_EQ(fake.mailsTo("Bob@Y.com"), 1);
    EXPECT_EQ(fake.mailsTo("ann@x.com"), 1);
    // One other, not two: before a merge no toldAt is stamped, so this text does not count a
    // reporter told by the earlier run. After a merge the count spans both runs, as in the test
    // with Dee.
    EXPECT_EQ(toast(s), q("Told Ann and 1 other it's in hand. This stays until the fix merges."));
    EXPECT_TRUE(s.mayHaveGone().empty());
}

// Each row changes a merged card and names the resolution expected. The words depend on what was
// promised (fixed for a bug, live for a feature), on how many joined, and, when nobody did, on the
// way Ann was reached.
TEST(TellReporters, AfterTheMergeTheCardClosesSayingWhoWasTold) {
    struct Case {
        const char* what;
        std::function<void(Loop&)> change;
        const char* resolution;
    };
    const std::vector<Case> cases = {
        {"two joined told, a bug", [](Loop&) {}, "Told Ann and 2 others it's fixed"},
        {"one joined told, a feature",
         [](Loop& l) {
             l.promise->fixes = CustomerReport::feature;
             // Removes Cy, the last in the list, which leaves Bob as the one other.
             l.promise->reporters->pop_back();
         },
         "Told Ann and 1 other it's live"},
        {"nobody joined, by mail", [](Loop& l) { l.promise->reporters.reset(); }, "Emailed Ann"},
        {"nobody joined, on Slack",
         [](Loop& l) {
             l.promise->reporters.reset();
             // Only the Slack reference is borrowed; the note "x" is dropped and Ann still gets
             // card.draft. Her mail thread stays on the promise, so the row also shows that a
             // Slack reference on the card is preferred to mail.
             l.slack = slackReporter("x").slack;
         },
         "Told Ann on Slack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each row, so mails, posts and cards from one row can't count in the
        // next.
        test::SendingWorld s;
        DroppingServices fake(s);
        Loop card = mergedFixCard();
        c.change(card);
        s.addSending(card);
        test::finish(sending::tellReporters(s.model, s.card(kCard)));
        const Loop& after = s.card(kCard);
        EXPECT_EQ(after.status, Loop::Status::done);
        EXPECT_EQ(after.resolution, q(c.resolution));
        // The last two rows have no list at all, so the optional has to be checked before it is
        // read.
        if (after.promise->reporters) {
            for (const FixReporter& r : *after.promise->reporters)
                EXPECT_TRUE(r.toldAt);
        }
    }
}

TEST(TellReporters, TheSecondOfThreeFailingStopsItAndASecondSendSendsOnlyWhatIsLeft) {
    test::SendingWorld s;
    DroppingServices fake(s);
    Loop card = mergedFixCard();
    // Dee goes in front, which makes the order Dee, Bob, Cy and then Ann. Bob's refusal therefore
    // has one note before it and two after it.
    card.promise->reporters->insert(card.promise->reporters->begin(),
                                    mailReporter("Dee Fox", "dee@z.com", q("t-dee"), "Thanks Dee."));
    s.addSending(card);
    // Bob's mail is refused outright.
    s.w.server.on("POST", test::kGmailSendPath, [&](const Request& r) {
        const QByteArray raw =
            QByteArray::fromBase64(r.json().value("raw").toString().toLatin1(), QByteArray::Base64UrlEncoding);
        // A 400 is a clear refusal: nothing went out, so Bob's mail is not stored and may be sent
        // again later.
        if (raw.contains("To: Bob@Y.com"))
            return Reply::json(400, R"({"error":{"message":"Invalid To header"}})");
        fake.mails.push_back(raw);
        return Reply::json(200, R"({"id":"g-1","threadId":"t"})");
    });
    test::finish(sending::tellReporters(s.model, s.card(kCard)));
    EXPECT_EQ(fake.mailsTo("dee@z.com"), 1);
    EXPECT_TRUE(fake.posts.isEmpty());
    EXPECT_EQ(fake.mailsTo("ann@x.com"), 0);
    EXPECT_EQ(s.card(kCard).status, Loop::Status::open);
    EXPECT_TRUE(s.problem().startsWith(q("Didn't send to Bob."))) << test::str(s.problem());
    // Dee's stamp is kept although the run failed after her. It is what lets the next Send pass
    // her by.
    EXPECT_TRUE(s.card(kCard).promise->reporters->front().toldAt);

    // Bob's mail goes now; Dee is not written to again.
    s.w.server.on("POST", test::kGmailSendPath, [&](const Request& r) {
        fake.mails.push_back(
            QByteArray::fromBase64(r.json().value("raw").toString().toLatin1(), QByteArray::Base64UrlEncoding));
        return Reply::json(200, R"({"id":"g-2","threadId":"t"})");
    });
    changeLoop(s.model, kCard, [](Loop& l) { l.status = Loop::Status::sending; });
    test::finish(sending::tellReporters(s.model, s.card(kCard)));
    EXPECT_EQ(fake.mailsTo("dee@z.com"), 1);
    EXPECT_EQ(fake.mailsTo("Bob@Y.com"), 1);
    // Slack still drops the connection in this test, so Cy's single post was settled by reading
    // the thread.
    EXPECT_EQ(fake.posts.size(), 1);
    EXPECT_EQ(fake.mailsTo("ann@x.com"), 1);
    // Dee, Bob and Cy make three. Dee was told in the first run, so the count comes from the whole
    // list and not from the second run alone.
    EXPECT_EQ(s.card(kCard).resolution, q("Told Ann and 3 others it's fixed"));
}

// Bob's mail note answered by a 200 that is not JSON (it went) or a 408 (it
// may have), not yet in Sent: the user is told it may have gone, never
// "Didn't send" with a try again; the next Send finds it in Sent and mails
// Bob no second note.
TEST(TellReporters, AMailNoteWhoseAnswerSaysNothingSureGoesOnce) {
    for (const Reply& unsure : {Reply::json(200, "<html>Sent</html>"), Reply::json(408, "{}")}) {
        SCOPED_TRACE(unsure.status);
        test::SendingWorld s;
        DroppingServices fake(s);
        s.addSending(mergedFixCard());
        int toBob = 0;
        // Holds Bob's mail back from fake.mails, so the Sent search finds nothing and the first
        // run can't settle whether it went.
        std::vector<QByteArray> notInSentYet;
        s.w.server.on("POST", test::kGmailSendPath, [&](const Request& r) {
            const QByteArray raw =
                QByteArray::fromBase64(r.json().value("raw").toString().toLatin1(), QByteArray::Base64UrlEncoding);
            if (raw.contains("To: Bob@Y.com")) {
                ++toBob;
                notInSentYet.push_back(raw);
                return unsure;
            }
            fake.mails.push_back(raw);
            return Reply::json(200, R"({"id":"g-1","threadId":"t"})");
        });
        test::finish(sending::tellReporters(s.model, s.card(kCard)));
        EXPECT_EQ(s.card(kCard).status, Loop::Status::open);
        EXPECT_TRUE(s.problem().startsWith(q("Didn't send to Bob. It may have gone already.")))
            << test::str(s.problem());
        EXPECT_EQ(s.mayHaveGone().size(), 1u);

        // The held mail now turns up in Sent, where the next run's search can find it by its
        // message id.
        fake.mails.insert(fake.mails.end(), notInSentYet.begin(), notInSentYet.end());
        changeLoop(s.model, kCard, [](Loop& l) { l.status = Loop::Status::sending; });
        test::finish(sending::tellReporters(s.model, s.card(kCard)));
        // The same handler is still in place, so a second mail to Bob would have made this 2.
        EXPECT_EQ(toBob, 1);
        EXPECT_EQ(s.card(kCard).resolution, q("Told Ann and 2 others it's fixed"));
    }
}

// Calls sendFixNote directly with the thread's account varied. A Gmail thread id means something
// only in its own mailbox, so threadId is sent when the account matches or is not named, and left
// out when the thread belongs to an account that isn't connected.
TEST(FixNoteSend, TheWayAMailNoteGoes) {
    struct Case {
        const char* what;
        std::optional<QString> threadAccount;
        const char* subject;
        bool inThread;
        // "Re: " is put in front unless the subject already starts with it in some letter case:
        // Export crash becomes Re: Export crash, while RE: Export crash stays as it is.
        const char* subjectSent;
    };
    const std::vector<Case> cases = {
        {"the thread's account", q("me@acme.com"), "Export crash", true, "Subject: Re: Export crash"},
        {"a thread of no named account", std::nullopt, "RE: Export crash", true, "Subject: RE: Export crash"},
        {"an account not connected here", q("other@acme.com"), "Export crash", false, "Subject: Re: Export crash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SendingWorld s;
        s.w.server.on("POST", test::kGmailSendPath, Reply::json(200, R"({"id":"g-1","threadId":"t"})"));
        FixReporter r = mailReporter("Bob Ray", "Bob@Y.com", q("t-bob"), "Thanks Bob.");
        r.gmail->account = c.threadAccount;
        r.gmail->subject = q(c.subject);
        s.addSending(fixCard());
        auto sent = test::finish(sending::sendFixNote(s.model, s.card(kCard), q("Thanks Bob."), r));
        ASSERT_TRUE(sent);
        ASSERT_EQ(s.requestsTo(test::kGmailSendPath).size(), 1u);
        const QJsonObject body = s.requestsTo(test::kGmailSendPath).front().json();
        EXPECT_EQ(body.contains("threadId"), c.inThread);
        const QByteArray raw = s.sentMime();
        EXPECT_TRUE(raw.contains(c.subjectSent)) << raw.toStdString();
        EXPECT_TRUE(raw.contains("From: me@acme.com") || raw.contains("<me@acme.com>")) << raw.toStdString();
        EXPECT_TRUE(syncState(s.model).sentByBrenvix.contains(q("g-1")));
    }
    // The key is lower-cased, so two spellings of one address share it.
    EXPECT_EQ(sending::fixNoteMailKey(q("Bob@Y.com")), q("fix:bob@y.com"));
}

// Each row takes away something the note needs and expects a problem the user can read. The card
// keeps a mail thread of its own, so the rows also show that the way is chosen from the reporter
// passed in.
TEST(FixNoteSend, ANoteWithNoWayToGo) {
    struct Case {
        const char* what;
        std::function<void(test::SendingWorld&, FixReporter&)> change;
        const char* problem;
    };
    // The last row still has Bob's address: an address without a thread is not a way to send. The
    // Slack row fails because no DroppingServices is made here, so no token was saved.
    const std::vector<Case> cases = {
        {"a thread but no address", [](test::SendingWorld&, FixReporter& r) { r.email.reset(); },
         "Connect a Google account to send this email"},
        {"no Google account",
         [](test::SendingWorld& s, FixReporter&) { sourcesState(s.model).setGoogleAccounts({}); },
         "Connect a Google account to send this email"},
        {"Slack without a token", [](test::SendingWorld&, FixReporter& r) { r = slackReporter("Thanks."); },
         "Connect Slack to send this"},
        {"neither", [](test::SendingWorld&, FixReporter& r) { r.gmail.reset(); },
         "There's nowhere to send it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SendingWorld s;
        FixReporter r = mailReporter("Bob Ray", "Bob@Y.com", q("t-bob"), "Thanks Bob.");
        c.change(s, r);
        s.addSending(fixCard());
        auto sent = test::finish(sending::sendFixNote(s.model, s.card(kCard), q("Thanks."), r));
        ASSERT_FALSE(sent);
        // The error can hold more than one type, so the test first makes sure it is a
        // FixNoteProblem before describing it.
        const auto* problem = std::get_if<trackers::FixNoteProblem>(&sent.error());
        ASSERT_TRUE(problem);
        EXPECT_EQ(trackers::describe(*problem), q(c.problem));
        // The problem has to be found before anything goes over the network.
        EXPECT_TRUE(s.w.server.requests().empty());
    }
}

} // namespace tellreporters
} // namespace brx
