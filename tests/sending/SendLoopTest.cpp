/*
 * Checks sending a card, from the press of Send to the hand-over. sendLoop sends nothing itself:
 * it marks the card as sending with a time eight seconds ahead, and startHeldSends passes it to
 * performSend once that time has come. Until then undoSend opens the card again. The tests move
 * the clock by setting exactNow, so no real time passes. The others cover what stops a send, in
 * silence or with a notice, and when sending starts the day's plan.
 */
#include "sending/SendLoop.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FieldIds.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/ModelServices.h"
#include "model/PromiseRef.h"
#include "model/Toast.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/TimeProposal.h"
#include "shell/TickSteps.h"
#include "tests/support/ActingModel.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/Text.h"

#include <QDateTime>

#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {
namespace {

using test::q;

using test::t0;

// loop() needs the id to be in the model. The tests ask for the card again after each action
// rather than rely on an earlier reference.
struct World : test::ActingModel {
    const Loop& loop(const QString& id) const { return *findLoop(*model, id); }
};

// An open Gmail reply from Ann to the connected account, with a draft.
Loop reply(const char* id = "gmail:1", const char* draft = "Thanks Ann, see you then.") {
    return test::gmailReply(q(id), q(draft));
}

// A recap of a meeting to Ann whose mail went, with a Slack post.
Loop recap(const char* postText) {
    Loop loop;
    loop.id = q("recap:m1");
    loop.source = Loop::Source::calendar;
    loop.kind = Loop::Kind::recap;
    loop.title = q("Recap: planning");
    loop.draft = q("Notes from planning");
    RecapRef ref;
    ref.meeting = q("Planning");
    ref.to = {RecapRef::Recipient{q("Ann Smith"), q("ann@acme.com")}};
    ref.account = q("me@acme.com");
    // With the mail gone, the Slack post is all that is left to send, so its text decides whether
    // the recap can go.
    ref.emailSent = true;
    RecapPost post;
    post.text = q(postText);
    post.channel = q("C1");
    ref.slack = post;
    loop.recap = ref;
    return loop;
}

TEST(SendLoop, QueuesWithTheUndoWindowAndUndoTakesItBack) {
    World w;
    // The second card is there for the focus to move on to when the first one is sent.
    const Loop ann = reply("gmail:1");
    const Loop ben = reply("gmail:2");
    coreState(*w.model).setLoops({ann, ben});
    HandOffNote note;
    note.person.name = q("Cy Lee");
    note.text = q("Can you take this?");
    // A hand-off in progress is kept in three places: the notes, the sends and the card being
    // handed off. Sending the card itself must clear all three.
    dayState(*w.model).setHandOffNotes({{ann.id, note}});
    dayState(*w.model).setHandOffSends({{ann.id, note}});
    dayState(*w.model).setHandingOff(ann.id);
    coreState(*w.model).setFocusedLoopID(ann.id);

    sending::sendLoop(*w.model, ann.id);
    const Loop& queued = w.loop(ann.id);
    EXPECT_EQ(queued.status, Loop::Status::sending);
    // The window is eight seconds from the press of Send.
    EXPECT_EQ(queued.sendAt, t0 + 8.0);
    // Marks of an earlier attempt must not be set on a card that has just been queued.
    EXPECT_FALSE(queued.sendFailedAt || queued.sendInterrupted || queued.sendStartedAt);
    EXPECT_EQ(queued.draft, ann.draft);
    EXPECT_TRUE(dayState(*w.model).handOffNotes().empty());
    EXPECT_TRUE(dayState(*w.model).handOffSends().empty());
    EXPECT_FALSE(dayState(*w.model).handingOff());
    EXPECT_EQ(coreState(*w.model).focusedLoopID(), std::optional(ben.id));
    EXPECT_FALSE(coreState(*w.model).toast());

    // Pressing Send again while it waits changes nothing.
    coreState(*w.model).exactNow = t0 + 3;
    // Three seconds in, a second press must not start a new window; the time stays t0 + 8 and does
    // not become t0 + 11.
    sending::sendLoop(*w.model, ann.id);
    EXPECT_EQ(w.loop(ann.id).sendAt, t0 + 8.0);

    // Undo within the window: open again, draft kept, and nothing goes when
    // the window would have ended.
    QStringList sent;
    // Replaces the real send with one that notes the id. It is a coroutine that refers to the
    // list, so the list is declared outside and outlives it.
    tickHandOffs(*w.model).performSend = [&](AppModel&, QString id) -> QCoro::Task<> {
        sent.push_back(id);
        co_return;
    };
    sending::undoSend(*w.model, ann.id);
    const Loop& back = w.loop(ann.id);
    EXPECT_EQ(back.status, Loop::Status::open);
    EXPECT_FALSE(back.sendAt);
    EXPECT_EQ(back.draft, ann.draft);
    // One second after the old window would have ended: a send that the undo had not really taken
    // back would go now.
    coreState(*w.model).exactNow = t0 + 9;
    shell::startHeldSends(*w.model);
    EXPECT_TRUE(sent.isEmpty());

    // Not undone, it goes once its window has passed, and is then no longer
    // taken back.
    sending::sendLoop(*w.model, ann.id);
    // This send was queued at t0 + 9, so it is due at t0 + 17. At t0 + 16.9 nothing may go, and at
    // exactly t0 + 17 it does.
    coreState(*w.model).exactNow = t0 + 9 + 7.9;
    shell::startHeldSends(*w.model);
    EXPECT_TRUE(sent.isEmpty());
    coreState(*w.model).exactNow = t0 + 9 + 8;
    shell::startHeldSends(*w.model);
    EXPECT_EQ(sent, QStringList{ann.id});
    // The send has been handed over, so the undo comes too late and leaves the status alone.
    sending::undoSend(*w.model, ann.id);
    EXPECT_EQ(w.loop(ann.id).status, Loop::Status::sending);
}

TEST(SendLoop, WhatCanBeSentFromThisMac) {
    Loop blank = reply("gmail:1", " \n\t ");
    Loop noReply = reply("gmail:2");
    // An address that takes no replies stops the send, even though the draft itself is fine.
    noReply.gmail->replyTo = q("no-reply@service.com");
    Loop slack = reply("slack:1");
    slack.source = Loop::Source::slack;
    // The Gmail reference is removed, so the Slack channel and timestamp are all that says where
    // the reply goes.
    slack.gmail = std::nullopt;
    SlackRef ref;
    ref.channel = q("C1");
    ref.ts = q("1.1");
    slack.slack = ref;
    Loop promise = reply("promise:1");
    promise.source = Loop::Source::gmail;
    promise.kind = Loop::Kind::promise;
    promise.gmail = std::nullopt;
    // Without a Gmail reference the account to send from comes from the promise. The copy below
    // differs in its account, which is not connected.
    PromiseRef kept;
    kept.account = q("me@acme.com");
    promise.promise = kept;
    Loop promiseElsewhere = promise;
    promiseElsewhere.id = q("promise:2");
    promiseElsewhere.promise->account = q("other@acme.com");
    // An invitation's time proposal goes from the account the invitation
    // came to.
    Loop proposal = reply("invite:me@acme.com:e1");
    proposal.source = Loop::Source::calendar;
    proposal.kind = Loop::Kind::review;
    proposal.gmail = std::nullopt;
    proposal.proposal = TimeProposal{};
    Loop proposalElsewhere = proposal;
    proposalElsewhere.id = q("invite:other@acme.com:e1");
    Loop done = reply("gmail:3");
    done.status = Loop::Status::done;

    struct Case {
        const char* name;
        Loop loop;
        bool queued;
    };
    const Case cases[] = {
        {"a mail reply", reply(), true},
        {"a draft of spaces and line breaks", blank, false},
        {"a reply to a no-reply address", noReply, false},
        {"a Slack reply", slack, true},
        {"a time proposal", proposal, true},
        {"a time proposal whose account is not connected", proposalElsewhere, false},
        {"a promise kept by e-mail", promise, true},
        {"a promise whose account is not connected", promiseElsewhere, false},
        {"a recap already e-mailed, blank post", recap(" \n"), false},
        {"a recap already e-mailed, with a post", recap("Notes: we ship Friday"), true},
        {"a closed item", done, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        coreState(*w.model).setLoops({c.loop});
        sending::sendLoop(*w.model, c.loop.id);
        // A card that is not queued keeps the status it came with, so the closed one stays done
        // and is not opened again.
        EXPECT_EQ(w.loop(c.loop.id).status, c.queued ? Loop::Status::sending : c.loop.status);
        // These cards are turned away without a notice, unlike those in the next test, where the
        // user can put something right.
        EXPECT_FALSE(coreState(*w.model).toast());
    }

    // An item being rewritten, and an id that no item has: nothing.
    World w;
    coreState(*w.model).setLoops({reply()});
    // While a rewrite is running the draft may still be replaced, so the card must not be queued
    // with the old text.
    listState(*w.model).setRewritingLoopID(q("gmail:1"));
    sending::sendLoop(*w.model, q("gmail:1"));
    EXPECT_EQ(w.loop(q("gmail:1")).status, Loop::Status::open);
    // An unknown id must be passed over quietly, without a notice.
    sending::sendLoop(*w.model, q("gmail:404"));
    EXPECT_FALSE(coreState(*w.model).toast());
}

TEST(SendLoop, RefusalsSayWhatToFix) {
    struct Case {
        const char* name;
        Loop loop;
        QString notice;
        bool editing;
    };
    // The mail came to an account that is not connected, and the notice has to name that account
    // so the user knows which one to connect.
    Loop otherAccount = reply("gmail:1");
    otherAccount.gmail->account = q("old@acme.com");
    Loop placeholder = reply("gmail:2", "Dear [Name],\nthe deck is attached.");
    // A bracketed phrase the user typed over the model's draft is theirs.
    Loop typed = reply("gmail:3", "See [Ann's note] below");
    typed.draftEditedAt = t0 - 60;
    // The original has no brackets, which shows that the user added them. In the placeholder card
    // above no such edit is on record, so [Name] counts as a gap to fill.
    typed.originalDraft = q("See below");
    // A fix merged with a reporter to tell who has no note yet.
    Loop fix = reply("promise:fix:1");
    fix.kind = Loop::Kind::promise;
    fix.gmail = std::nullopt;
    SlackRef support;
    support.channel = q("C1");
    support.ts = q("1.1");
    support.place = q("#support");
    fix.slack = support;
    PromiseRef fixes;
    fixes.fixes = CustomerReport::bug;
    fixes.mergedAt = t0 - 3600;
    // The reporter has a name and a report but no note written to them, and that is what holds the
    // send back.
    FixReporter reporter;
    reporter.name = q("Dana Ross");
    reporter.words = q("It crashes");
    fixes.reporters = FixReporterList{reporter};
    fix.promise = fixes;

    const Case cases[] = {
        {"the account is not connected here", otherAccount,
         q("Didn't send to Ann. old@acme.com isn't connected on this computer. Connect it in Settings \u2192 Accounts, or "
           "send this from a device that has it."),
         false},
        {"a placeholder left", placeholder, q("Fill in [Name] before sending"), true},
        {"a fix note not written", fix, q("Nothing's written to Dana yet. Write to them, or leave them out."), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        coreState(*w.model).setLoops({c.loop});
        sending::sendLoop(*w.model, c.loop.id);
        EXPECT_EQ(w.loop(c.loop.id).status, Loop::Status::open);
        EXPECT_EQ(w.loop(c.loop.id).draft, c.loop.draft);
        ASSERT_TRUE(coreState(*w.model).toast());
        EXPECT_EQ(coreState(*w.model).toast()->text, c.notice);
        EXPECT_TRUE(coreState(*w.model).toast()->needsAttention);
        EXPECT_EQ(coreState(*w.model).focusedLoopID(), std::optional(c.loop.id));
        // Each refusal puts the focus on the card, but just the placeholder opens the editor,
        // because that is the one put right in the draft.
        EXPECT_EQ(coreState(*w.model).editingLoopID(), c.editing ? std::optional(c.loop.id) : std::nullopt);
    }

    // The user's own brackets go through: the same kind of text that stops a model's draft is
    // queued here.
    World w;
    coreState(*w.model).setLoops({typed});
    sending::sendLoop(*w.model, typed.id);
    EXPECT_EQ(w.loop(typed.id).status, Loop::Status::sending);
}

// The three cases fix the order of the steps: the account is checked first, then the plan is
// marked as started, and the placeholder check follows. A card stopped by its placeholder has
// therefore started the plan already.
TEST(SendLoop, ASendThatPassesTheAccountCheckStartsTheDaysPlan) {
    const Timestamp morning = test::local(QDate(2024, 3, 5), 10, 0);
    Loop otherAccount = reply("gmail:1");
    otherAccount.gmail->account = q("old@acme.com");
    struct Case {
        const char* name;
        Loop loop;
        bool started;
    };
    const Case cases[] = {
        {"refused for the account: not started", otherAccount, false},
        {"stopped by a placeholder: started", reply("gmail:2", "Hi [Name]"), true},
        {"sent: started", reply("gmail:3"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        coreState(*w.model).exactNow = morning;
        // Cleared so that the day has not started yet; a day set beforehand would make every case
        // look started.
        dayState(*w.model).setPlanStartedDay(std::nullopt);
        coreState(*w.model).setLoops({c.loop});
        // Without a plan that is due, the first case would show no start for the wrong reason.
        ASSERT_TRUE(isPlanDue(*w.model));
        sending::sendLoop(*w.model, c.loop.id);
        EXPECT_EQ(dayState(*w.model).planStartedDay().has_value(), c.started);
    }
}

TEST(SendLoop, AnInvestorUpdateWithoutItsRecordSaysWhereToSendIt) {
    World w;
    Loop update = reply("update:1");
    // Neither a Gmail reference nor a promise record is set, so nothing on the card says who the
    // update goes to.
    update.gmail = std::nullopt;
    update.kind = Loop::Kind::promise;
    coreState(*w.model).setLoops({update});
    sending::sendLoop(*w.model, update.id);
    EXPECT_EQ(w.loop(update.id).status, Loop::Status::open);
    // The send must not open anything outside the app either; the notice is the whole response.
    EXPECT_TRUE(w.opened.isEmpty());
    ASSERT_TRUE(coreState(*w.model).toast());
    EXPECT_EQ(coreState(*w.model).toast()->text,
              q("Open it on the computer that found it: who it goes to stays there."));
    // Unlike the refusals above, this notice is not marked as needing attention: there is nothing
    // to correct on this computer.
    EXPECT_FALSE(coreState(*w.model).toast()->needsAttention);
}

} // namespace
} // namespace brx
