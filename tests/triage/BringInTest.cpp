// Bringing a left-out message back: what it undoes in the settings, what it
// learns and says, how a Slack message is handed back to the Slack handling
// and when that counts as brought in, and a brought-back mail read again by
// the inbox read (or gone from Gmail).

#include "triage/BringIn.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/records/LeftOut.h"
#include "model/records/SyncSteps.h"
#include "shell/GoogleSync.h"
#include "state/Preferences.h"
#include "tests/support/Async.h"
#include "tests/support/FakeMailbox.h"
#include "tests/support/LeftOutIds.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/MailboxModel.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"
#include "triage/LeftOutStore.h"
#include "ui/Notifier.h"

#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::bringintest {
namespace {

// Follows a left-out entry from the press that brings it back to its end. bringIn changes the
// preferences, keeps the entry in broughtIn, and either starts a sync pass for mail or hands a
// Slack message to a take-in function. While in broughtIn the entry stays in leftOut but is not
// shown. It leaves both once it has come in or its mail turns out to be gone; a Slack message that
// did not come in shows again. BringInWorld only counts passes, while MailWorld runs the Google
// sync over a fake mailbox.
constexpr Timestamp kNow{800000000};
const QString kAccount = QStringLiteral("me@firm.example");

// Gives message m1 in thread t1, ten minutes old; the checks that look for m1 rely on that id.
LeftOut mailItem(LeftOut::Reason reason, const QString& from = QStringLiteral("Ann Lee"),
                 const QString& email = QStringLiteral("ann@vendor.example"),
                 const QString& subject = QStringLiteral("Your invoice")) {
    LeftOut e;
    e.id = QStringLiteral("m1");
    e.threadId = QStringLiteral("t1");
    e.account = kAccount;
    e.from = from;
    e.email = email;
    e.subject = subject;
    e.at = kNow - 600;
    e.reason = reason;
    return e;
}

// replyThread is the thread the message sits in; given the message's own ts, 1700000000.000100, it
// means a message that starts a thread. The subject is only the first line of the text, so a test
// can tell which was used: the toasts quote the subject, the Slack handling gets the full text.
LeftOut slackItem(const char* channelType, const char* channel, std::optional<QString> replyThread) {
    LeftOut e;
    e.id = QStringLiteral("slack:%1:1700000000.000100").arg(QLatin1String(channel));
    e.threadId = e.id;
    e.account = QStringLiteral("slack");
    e.from = QStringLiteral("Priya");
    e.email = QStringLiteral("priya@firm.example");
    e.subject = QStringLiteral("Can you look at the deploy?");
    e.text = QStringLiteral("Can you look at the deploy?\nIt failed twice.");
    e.at = kNow - 600;
    e.reason = LeftOut::Reason::noReply;
    SlackRef ref;
    ref.channel = QString::fromLatin1(channel);
    ref.ts = QStringLiteral("1700000000.000100");
    ref.replyThread = std::move(replyThread);
    ref.place = QStringLiteral("in #ops");
    ref.sender = QStringLiteral("U7");
    ref.outside = true;
    e.slack = ref;
    e.slackChannelType = QString::fromLatin1(channelType);
    return e;
}

// A model whose sync pass is one step that counts its runs.
struct BringInWorld {
    // The body runs after all members are set up, so the model reference is ready although it is
    // declared last.
    BringInWorld() {
        test::setNow(model, kNow);
        coreState(model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.shutdownHour = 18;
            p.slackWorkspace = QStringLiteral("T1");
        });
        sourcesState(model).setGoogleAccounts({test::googleAccount(kAccount)});
        // Replaces the whole list of steps, so no real sync runs. The step holds a pointer to this
        // world to count in it, so a world must not be copied or moved once built.
        syncSteps(model) = {
            shell::SyncStep{QLatin1StringView("count"), {}, [this](AppModel&, shell::SyncPass&) {
                                ++passes;
                                return noWork();
                            }}};
    }
    // A task with nothing to do, since a step has to hand back something to wait for.
    static QCoro::Task<void> noWork() { co_return; }
    const Preferences& prefs() const { return coreState(model).prefs(); }
    // An empty text stands for no toast, so a missing toast fails a comparison instead of reading
    // an empty optional.
    QString toast() const { return coreState(model).toast() ? coreState(model).toast()->text : QString(); }
    void leaveOut(const LeftOut& item) { triage::recordLeftOut(model, item); }
    int passes = 0;
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

TEST(BringIn, WhatBringingBackChangesAndSays) {
    struct Case {
        const char* what;
        LeftOut item;
        // The three sender lists before the press; the line below holds them after it. Their
        // entries come in three forms: a plain address, org: with a domain, or name: with a
        // sender's name in lower case.
        TextList neverFrom, broughtInFrom, fewerFrom;
        TextList neverFromAfter, broughtInFromAfter, fewerFromAfter;
        // None when the press teaches nothing: for automated mail, and for a sender already in
        // broughtInFrom.
        std::optional<Learned> lesson;
        QString toast;
    };
    // The name is the first word of Ann Lee and the time is the model's clock, so the comparison
    // below covers both.
    const Learned annCloser{QStringLiteral("ann@vendor.example"), QStringLiteral("Ann"), Learned::Kind::closer, kNow};
    // Across the rows, a rule for the sender's own address is lifted, a rule for the company
    // stays, and the sender is in broughtInFrom afterwards unless the mail was automated. The
    // toast says that mail shows again in the rows with a neverFrom rule: it names the address
    // when that very rule was lifted and the person when the company rule stays. Leaving fewerFrom
    // alone, as in the fifth row, adds no such sentence.
    const Case cases[] = {
        {"didn't need a reply: a closer look from now on",
         mailItem(LeftOut::Reason::noReply), {}, {}, {}, {}, {"ann@vendor.example"}, {}, annCloser,
         QStringLiteral("Bringing in “Your invoice”")},
        {"automated: the own rule and fewer-from go, nothing is learned",
         mailItem(LeftOut::Reason::automated), {"ann@vendor.example", "bo@x.example"}, {}, {"ann@vendor.example"},
         {"bo@x.example"}, {}, {}, std::nullopt,
         QStringLiteral("Bringing in “Your invoice”. Mail from ann@vendor.example shows again.")},
        {"muted by the sender's own address",
         mailItem(LeftOut::Reason::muted), {"ann@vendor.example"}, {}, {}, {}, {"ann@vendor.example"}, {}, annCloser,
         QStringLiteral("Bringing in “Your invoice”. Mail from ann@vendor.example shows again.")},
        {"muted by a company rule, which stays",
         mailItem(LeftOut::Reason::muted), {"org:vendor.example"}, {}, {}, {"org:vendor.example"},
         {"ann@vendor.example"}, {}, annCloser,
         QStringLiteral("Bringing in “Your invoice”. Mail from Ann Lee shows again.")},
        {"a sender brought in before learns nothing again",
         mailItem(LeftOut::Reason::bulk), {}, {"ann@vendor.example"}, {"ann@vendor.example"}, {},
         {"ann@vendor.example"}, {}, std::nullopt, QStringLiteral("Bringing in “Your invoice”")},
        {"a sender without an address, named by the sender for want of a subject",
         mailItem(LeftOut::Reason::bulk, QStringLiteral("Ann Lee"), QString(), QString()), {}, {},
         {"name:ann lee", "other@x.example"}, {}, {"name:ann lee"}, {"other@x.example"},
         Learned{QStringLiteral("name:ann lee"), QStringLiteral("Ann"), Learned::Kind::closer, kNow},
         QStringLiteral("Bringing in “Ann Lee”")},
    };
    for (const Case& c : cases) {
        // A fresh world per row, since the lists, the lesson and the pass count would carry over.
        BringInWorld w;
        coreState(w.model).mutatePrefs([&](Preferences& p) {
            p.neverFrom = c.neverFrom;
            p.broughtInFrom = c.broughtInFrom;
            p.fewerFromPeople = c.fewerFrom;
        });
        w.leaveOut(c.item);
        triage::bringIn(w.model, c.item);
        EXPECT_EQ(w.prefs().neverFrom, c.neverFromAfter) << c.what;
        EXPECT_EQ(w.prefs().broughtInFrom, c.broughtInFromAfter) << c.what;
        EXPECT_EQ(w.prefs().fewerFromPeople, c.fewerFromAfter) << c.what;
        if (c.lesson) {
            // Stops the test here if nothing was learned, because front() must not be called on an
            // empty list.
            ASSERT_EQ(w.prefs().learned.size(), 1u) << c.what;
            EXPECT_EQ(w.prefs().learned.front(), *c.lesson) << c.what;
        } else {
            EXPECT_TRUE(w.prefs().learned.empty()) << c.what;
        }
        EXPECT_EQ(w.toast(), c.toast) << c.what;
        // The mail waits for the pass started at once; the line no longer
        // shows it.
        EXPECT_EQ(w.passes, 1) << c.what;
        EXPECT_TRUE(sourcesState(w.model).broughtIn().contains(QStringLiteral("m1"))) << c.what;
        // Hidden, not deleted: the entry on its way in is skipped for display, while leftOut still
        // holds m1, as no pass has read the mail yet.
        EXPECT_TRUE(triage::shownLeftOut(w.model).empty()) << c.what;
        EXPECT_EQ(test::leftOutIds(sourcesState(w.model).leftOut()), QStringList{"m1"}) << c.what;
    }
}

TEST(BringIn, ASecondPressWhileOnItsWayDoesNothing) {
    BringInWorld w;
    const LeftOut item = mailItem(LeftOut::Reason::noReply);
    w.leaveOut(item);
    triage::bringIn(w.model, item);
    // Cleared so that a toast from the second press would be seen; otherwise the first one would
    // still be there.
    coreState(w.model).setToast(std::nullopt);
    triage::bringIn(w.model, item);
    EXPECT_EQ(w.passes, 1);
    EXPECT_FALSE(coreState(w.model).toast());
}

TEST(BringIn, TheSlackEventOfAnEntry) {
    struct Case {
        const char* what;
        LeftOut item;
        QString channelType;
        std::optional<QString> threadTs;
    };
    // An entry with no recorded channel type has to follow the channel rule for threads as well,
    // not only get the name.
    LeftOut noType = slackItem("channel", "C1", QStringLiteral("1700000000.000100"));
    noType.slackChannelType.reset();
    // A replyThread equal to ts is treated differently by type: in a channel it is the message's
    // own thread, so threadTs is left out, while the mpim row passes the same value on. A channel
    // reply in another thread, 1699999999.000001, keeps it.
    const Case cases[] = {
        {"a channel message starts its own thread", slackItem("channel", "C1", QStringLiteral("1700000000.000100")),
         QStringLiteral("channel"), std::nullopt},
        {"a reply in a channel thread", slackItem("channel", "C1", QStringLiteral("1699999999.000001")),
         QStringLiteral("channel"), QStringLiteral("1699999999.000001")},
        {"a direct message", slackItem("im", "D1", std::nullopt), QStringLiteral("im"), std::nullopt},
        {"a thread in a direct message keeps it", slackItem("mpim", "G1", QStringLiteral("1700000000.000100")),
         QStringLiteral("mpim"), QStringLiteral("1700000000.000100")},
        {"no channel type reads as a channel", noType, QStringLiteral("channel"), std::nullopt},
    };
    for (const Case& c : cases) {
        const SlackMessageEvent e = triage::broughtInEvent(c.item);
        EXPECT_EQ(e.channelType, c.channelType) << c.what;
        EXPECT_EQ(e.threadTs, c.threadTs) << c.what;
        EXPECT_EQ(e.channel, c.item.slack->channel) << c.what;
        EXPECT_EQ(e.ts, QStringLiteral("1700000000.000100")) << c.what;
        EXPECT_EQ(e.user, QStringLiteral("U7")) << c.what;
        EXPECT_EQ(e.text, QStringLiteral("Can you look at the deploy?\nIt failed twice.")) << c.what;
    }
}

TEST(BringIn, ASlackMessageComesInByACardOrAnAnswerElseShowsAgain) {
    // What the fake handling leaves in the model before it returns: a card, open or done, a last
    // reply after or before the message, or nothing.
    enum class Then { openCard, doneCard, nothing, repliedSince, repliedBefore };
    struct Case {
        const char* what;
        LeftOut item;
        SlackHandling handling;
        Then then;
        // True for an open card under the message's key, or for a reply later than the message
        // when the handling also ended as done.
        bool cameIn;
    };
    // Ending as done is not enough: the third and fourth rows do so with a finished card or with
    // nothing, and the message has to show again. The sixth row differs from the fifth only in
    // asking for a retry, and that alone turns the result.
    const Case cases[] = {
        {"a card for its channel thread", slackItem("channel", "C1", QStringLiteral("1700000000.000100")),
         SlackHandling::done(), Then::openCard, true},
        {"a card for its direct conversation", slackItem("im", "D1", std::nullopt), SlackHandling::done(),
         Then::openCard, true},
        {"the conversation's card is done", slackItem("im", "D1", std::nullopt), SlackHandling::done(),
         Then::doneCard, false},
        {"declined", slackItem("channel", "C1", QStringLiteral("1700000000.000100")), SlackHandling::done(),
         Then::nothing, false},
        {"answered since, and done", slackItem("channel", "C1", QStringLiteral("1700000000.000100")),
         SlackHandling::done(), Then::repliedSince, true},
        {"answered since, but to be tried again", slackItem("channel", "C1", QStringLiteral("1700000000.000100")),
         SlackHandling::retry(), Then::repliedSince, false},
        {"answered only before it", slackItem("channel", "C1", QStringLiteral("1700000000.000100")),
         SlackHandling::done(), Then::repliedBefore, false},
    };
    for (const Case& c : cases) {
        BringInWorld w;
        w.leaveOut(c.item);
        // The handling below writes to this by reference and reads the row the same way, so both
        // have to live until the wait has ended.
        std::vector<slack::SlackJudging> handed;
        const triage::SlackTakeIn takeIn = [&](AppModel& model, slack::SlackJudging message) -> QCoro::Task<SlackHandling> {
            handed.push_back(message);
            const SlackMessageEvent& event = message.event;
            // Cards and last replies have to be stored under the key that bringing in looks for. A
            // direct conversation has one key for all its messages, slack:D1: with nothing after
            // the last colon. A channel message without a thread falls back to its own ts, giving
            // slack:C1:1700000000.000100.
            const QString key = QStringLiteral("slack:") + event.channel + u':' +
                                (event.channelType == u"im" ? QString() : event.threadTs.value_or(event.ts));
            if (c.then == Then::openCard || c.then == Then::doneCard) {
                Loop card = test::loop(key, Loop::Kind::reply, Loop::Source::slack);
                if (c.then == Then::doneCard)
                    card.status = Loop::Status::done;
                coreState(model).setLoops({card});
            }
            // Measured against the message's 1700000000.000100, the first reply is about 100
            // seconds later and the second about 1000 seconds earlier, so only the first can be an
            // answer to it.
            if (c.then == Then::repliedSince || c.then == Then::repliedBefore)
                sourcesState(model).slackLastReply[key] = c.then == Then::repliedSince
                                                              ? QStringLiteral("1700000100.000000")
                                                              : QStringLiteral("1699999000.0");
            co_return c.handling;
        };
        triage::bringIn(w.model, c.item, takeIn);
        // An emptied broughtIn is the sign that the handling is over, whether the message came in
        // or not; the checks below tell which. Reading the results without this wait could be too
        // early.
        ASSERT_TRUE(test::spinUntil([&] { return sourcesState(w.model).broughtIn().empty(); }))
            << "the item was never brought in: " << c.what;

        ASSERT_EQ(handed.size(), 1u) << c.what;
        // The context is filled from the entry itself: name and email from its sender, place and
        // outside from its Slack reference.
        const slack::SlackJudging& context = handed.front();
        EXPECT_TRUE(context.broughtIn) << c.what;
        EXPECT_EQ(context.text, *c.item.text) << c.what;
        EXPECT_EQ(context.name, QStringLiteral("Priya")) << c.what;
        EXPECT_EQ(context.email, QStringLiteral("priya@firm.example")) << c.what;
        EXPECT_EQ(context.place, QStringLiteral("in #ops")) << c.what;
        EXPECT_TRUE(context.outside) << c.what;
        EXPECT_EQ(w.passes, 0) << c.what; // no mail pass for Slack

        EXPECT_TRUE(sourcesState(w.model).broughtIn().empty()) << c.what;
        // With nothing on its way any more, leftOut and the shown list agree again: both lose a
        // message that came in, and both have one that did not.
        EXPECT_EQ(sourcesState(w.model).leftOut().empty(), c.cameIn) << c.what;
        EXPECT_EQ(triage::shownLeftOut(w.model).size(), c.cameIn ? 0u : 1u) << c.what;
        // After a failure the notice has taken the place of the toast that announced the message.
        // Both quote the subject, not the two-line text.
        EXPECT_EQ(w.toast(), c.cameIn ? QStringLiteral("Bringing in “Can you look at the deploy?”")
                                      : QStringLiteral("Couldn't bring in “Can you look at the deploy?” just now. "
                                                       "Try again in a moment."))
            << c.what;
    }
}

TEST(BringIn, ASlackEntryWithoutItsReferenceEndsQuietly) {
    BringInWorld w;
    LeftOut item = slackItem("im", "D1", std::nullopt);
    // Without the reference there is no channel or ts to build an event from.
    item.slack.reset();
    // bringInSlack is called directly here, so the mark that bringIn would have set is put in by
    // hand, for the test to see it cleared.
    sourcesState(w.model).setBroughtIn({{item.id, item}});
    bool handed = false;
    test::finish(triage::bringInSlack(w.model, item,
                                      [&](AppModel&, slack::SlackJudging) -> QCoro::Task<SlackHandling> {
                                          handed = true;
                                          co_return SlackHandling::done();
                                      }));
    EXPECT_FALSE(handed);
    EXPECT_TRUE(sourcesState(w.model).broughtIn().empty());
    // No failure notice, unlike a message that was handed over and did not come in.
    EXPECT_FALSE(coreState(w.model).toast());
}

// A connected account on a fake mailbox, sorting by the fake decisions
// server, as a sync pass reads it.
struct MailWorld : test::MailboxModel {
    MailWorld() : test::MailboxModel(kAccount) {
        test::serveDecisions(server, QStringLiteral("/openai/v1/decisions"));
        // Swallows notifications, so a sync with something to announce delivers nothing on the
        // machine running the tests.
        listState(*model).notifier->deliver = [](const Notifier::Notification&) {};
        // The pass the bring-in starts is the test's to run.
        syncSteps(*model).clear();
    }
    // Runs the read of the first account to its end before returning, so checks can follow at
    // once.
    void sync() {
        test::finish(google::syncGoogleAccount(*model, sourcesState(*model).googleAccounts().front().auth));
    }
};

TEST(BringIn, ABroughtBackMailIsReadAgainAndBecomesACard) {
    MailWorld w;
    // Bulk mail that the sorting would keep off the list again.
    w.mailbox.add(test::FakeMail{QStringLiteral("b1"), QStringLiteral("tb1"), QStringLiteral("News <news@shop.example>"),
                                 kAccount, QStringLiteral("Spring sale"), QStringLiteral("Ten percent off."),
                                 MailWorld::kNowUnix - 7200,
                                 {QStringLiteral("INBOX")}, {}, QStringLiteral("text/plain")});
    // The first read has to leave the mail out, so that there is an entry to bring back and, as
    // checked below, no card yet.
    w.sync();
    ASSERT_EQ(test::leftOutIds(sourcesState(*w.model).leftOut()), QStringList{"b1"});
    EXPECT_FALSE(findLoop(*w.model, QStringLiteral("gmail:tb1")));

    // With the sync steps empty this starts no read; it only marks b1. The next sync then meets
    // the same mail in the mailbox, and the mark outweighs the sorting that left it out.
    triage::bringIn(*w.model, sourcesState(*w.model).leftOut().front());
    w.sync();
    EXPECT_TRUE(findLoop(*w.model, QStringLiteral("gmail:tb1")));
    // Once the card is there, the mark and the left-out entry both have to go, or the same mail
    // would stand in two places.
    EXPECT_TRUE(sourcesState(*w.model).broughtIn().empty());
    EXPECT_TRUE(sourcesState(*w.model).leftOut().empty());
}

TEST(BringIn, ABroughtBackMailGoneFromGmailEndsWithANoticeNotAFailedRead) {
    MailWorld w;
    LeftOut gone = mailItem(LeftOut::Reason::bulk, QStringLiteral("News"), QStringLiteral("news@shop.example"),
                            QStringLiteral("Spring sale"));
    // No mail with this id is in the mailbox, so the sync asks for a message that is not there.
    gone.id = QStringLiteral("deleted");
    gone.at = Timestamp::fromUnixSeconds(double(MailWorld::kNowUnix - 7200));
    triage::recordLeftOut(*w.model, gone);
    triage::bringIn(*w.model, gone);

    w.sync();
    EXPECT_TRUE(sourcesState(*w.model).broughtIn().empty());
    EXPECT_TRUE(sourcesState(*w.model).leftOut().empty());
    // The missing message is recorded as processed, just as if it had been dealt with.
    EXPECT_TRUE(sourcesState(*w.model).processedIDs.contains(QStringLiteral("deleted")));
    ASSERT_TRUE(coreState(*w.model).toast());
    EXPECT_EQ(coreState(*w.model).toast()->text,
              QStringLiteral("Couldn't bring in “Spring sale”: it's no longer in Gmail."));
    // The read is complete: no problem, and the mark moves on.
    EXPECT_EQ(listState(*w.model).lastError(), std::nullopt);
    EXPECT_TRUE(sourcesState(*w.model).googleAccounts().front().readThrough);

    // A 404 for a message nobody brought back stays an ordinary failure.
    EXPECT_FALSE(triage::broughtInMailGone(*w.model, QStringLiteral("other"), kAccount));
}

} // namespace
} // namespace brx::bringintest
