/*
 * Checks what a press of the main key or an arrow key does to the model, and what a change of
 * focus clears. A test puts items into a fresh test::ActingModel through the state setters, calls
 * list::focusLoop, list::moveFocus or list::actOnFocused, and reads back the focus, the item being
 * edited, the toast and the item's status. Items have to be in the model first, because the
 * results are looked up there by id. The item's kind, its draft and the state of the day together
 * decide whether a press sends, closes, edits, opens the source, asks or does nothing.
 */
#include "data/Focus.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "list/ActOnFocused.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/ModelServices.h"
#include "model/PromiseRef.h"
#include "model/records/AgentDraft.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Interaction.h"
#include "model/records/TrackedUsage.h"
#include "tests/support/ActingModel.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/Text.h"

#include <QDateTime>

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

using test::t0;

// 10:00 local time on a working morning.
Timestamp morning() { return test::local(QDate(2024, 3, 5), 10, 0); }
// The Command and Return signs. The text is handed to actOnFocused, and the toast that asks for a
// look repeats it as given.
const QString kKey = QStringLiteral("\u2318\u21A9");

using World = test::ActingModel;

// An open item of `kind` from Ann; replies and follow-ups come by Gmail.
Loop item(const char* id, Loop::Kind kind = Loop::Kind::reply, std::optional<QString> draft = std::nullopt) {
    // The fixture makes a Gmail reply; the kind is put over it afterwards, so a follow-up keeps
    // the same Gmail reference.
    Loop loop = test::gmailReply(q(id), std::move(draft));
    loop.kind = kind;
    // Other kinds go back to the source of a new Loop and lose the Gmail reference, so that they
    // aren't handled as mail. A test that needs another source sets it on the result, as the
    // approval and the review do.
    if (kind != Loop::Kind::reply && kind != Loop::Kind::followUp) {
        loop.source = Loop().source;
        loop.gmail.reset();
    }
    return loop;
}

// Focusing an item drops the edit and the shown item that belong to another one, and changes the
// filters only as far as needed for the item to be on view.
TEST(FocusLoop, FocusesTheItemAndKeepsItVisible) {
    World w;
    Loop team = item("gmail:team");
    team.gmail->teamInbox = q("support@acme.com");
    coreState(*w.model).setLoops({item("gmail:1"), item("gmail:2"), team});

    // Editing and showing start on gmail:2, not on the item about to be focused, so that the two
    // checks below can tell clearing from never having been set.
    coreState(*w.model).setEditingLoopID(q("gmail:2"));
    listState(*w.model).setShownLoopID(q("gmail:2"));
    listState(*w.model).setListSource(ListSource::email);
    list::focusLoop(*w.model, q("gmail:1"));
    EXPECT_EQ(coreState(*w.model).focusedLoopID(), std::optional(q("gmail:1")));
    EXPECT_FALSE(coreState(*w.model).editingLoopID());
    EXPECT_FALSE(listState(*w.model).shownLoopID());
    // The e-mail filter already lets a Gmail item through, so it stays, and an item without a team
    // inbox leaves the team inboxes closed.
    EXPECT_EQ(listState(*w.model).listSource(), std::optional(ListSource::email));
    EXPECT_FALSE(listState(*w.model).teamInboxOpen());

    // Editing the item focused goes on; a filter that hides it goes.
    coreState(*w.model).setEditingLoopID(q("gmail:2"));
    listState(*w.model).setListSource(ListSource::slack);
    list::focusLoop(*w.model, q("gmail:2"));
    EXPECT_EQ(coreState(*w.model).editingLoopID(), std::optional(q("gmail:2")));
    EXPECT_FALSE(listState(*w.model).listSource());

    // A card that came through a team inbox opens the team inboxes.
    list::focusLoop(*w.model, team.id);
    EXPECT_TRUE(listState(*w.model).teamInboxOpen());
}

// The step is added to the place of the focused item and held within the list: from gmail:a at 0 a
// step of 5 ends at 2, gmail:c. With nothing focused, a step on enters at the first item and a
// step back at the last.
TEST(MoveFocus, StepsWithinTheListWithoutWrapping) {
    struct Case {
        const char* name;
        std::optional<QString> focused;
        qint64 step;
        QString expected;
    };
    const Case cases[] = {
        {"next", q("gmail:a"), 1, q("gmail:b")},
        {"previous", q("gmail:b"), -1, q("gmail:a")},
        {"held at the end", q("gmail:c"), 1, q("gmail:c")},
        {"held at the start", q("gmail:a"), -1, q("gmail:a")},
        {"a long step", q("gmail:a"), 5, q("gmail:c")},
        {"nothing focused, back", std::nullopt, -1, q("gmail:c")},
        {"nothing focused, on", std::nullopt, 1, q("gmail:a")},
        {"focused item not in the shown list", q("gmail:done"), 1, q("gmail:a")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Loop done = item("gmail:done");
        done.status = Loop::Status::done;
        const std::vector<Loop> list{item("gmail:a"), item("gmail:b"), item("gmail:c")};
        // The model holds four items and the shown list three, so that the focus can stand on an
        // item that exists but isn't listed.
        std::vector<Loop> loops = list;
        loops.push_back(done);
        coreState(*w.model).setLoops(loops);
        coreState(*w.model).setFocusedLoopID(c.focused);
        // Moving drops the edit even where the focus lands on the item being edited: in "held at
        // the start" both are gmail:a. focusLoop differs, as it keeps an edit on the item it
        // focuses.
        coreState(*w.model).setEditingLoopID(q("gmail:a"));
        listState(*w.model).setShownLoopID(q("gmail:a"));
        // The closed item is in the list handed over, not in the shown list.
        std::vector<Loop> given = list;
        given.push_back(done);
        // With the closed item at the end of the list handed over, a plain search would find it at
        // 3 and hold there. The expected gmail:a shows that it counts as nothing focused.
        if (c.focused == q("gmail:done"))
            list::moveFocus(*w.model, c.step, given);
        else
            list::moveFocus(*w.model, c.step, list);
        EXPECT_EQ(coreState(*w.model).focusedLoopID(), std::optional(c.expected));
        EXPECT_FALSE(coreState(*w.model).editingLoopID());
        EXPECT_FALSE(listState(*w.model).shownLoopID());
    }

    // An empty list moves nothing; without a list the shown list is used.
    World w;
    coreState(*w.model).setLoops({item("gmail:a")});
    // A list that is empty is not the same as no list: the model has an item here, and still the
    // focus stays unset.
    list::moveFocus(*w.model, 1, std::vector<Loop>{});
    EXPECT_FALSE(coreState(*w.model).focusedLoopID());
    // Stepping back from nothing takes the last item, which is also the only one.
    list::moveFocus(*w.model, -1);
    EXPECT_EQ(coreState(*w.model).focusedLoopID(), std::optional(q("gmail:a")));
}

// The first press only sets the focus and leaves the item open; acting on it takes another press.
TEST(MainKey, WithNothingFocusedFocusesTheFirstItemThatIsNoFollowUp) {
    World w;
    Loop followUp = item("gmail:f", Loop::Kind::followUp);
    // The follow-up is stored ahead of the reply, so taking the first stored item would give
    // gmail:f instead of gmail:r.
    followUp.rank = 5;
    coreState(*w.model).setLoops({followUp, item("gmail:r")});
    list::actOnFocused(*w.model, false, std::nullopt, kKey);
    EXPECT_EQ(coreState(*w.model).focusedLoopID(), std::optional(q("gmail:r")));
    EXPECT_EQ(w.status("gmail:r"), Loop::Status::open);

    // Only follow-ups: the focus (on an item no longer listed) is cleared.
    coreState(*w.model).setLoops({followUp});
    // gmail:r has just been taken out of the model, so this focus points at nothing. It has to be
    // cleared, not left dangling or moved to the follow-up.
    coreState(*w.model).setFocusedLoopID(q("gmail:r"));
    list::actOnFocused(*w.model, false, std::nullopt, kKey);
    EXPECT_FALSE(coreState(*w.model).focusedLoopID());
}

// A draft that names an amount is held back once with a toast. The second argument decides: false
// asks for the look, true sends the same draft.
TEST(MainKey, LooksFirstThenSends) {
    const Loop amount = item("gmail:1", Loop::Kind::reply, q("That's $500 for the year."));
    {
        World w;
        coreState(*w.model).setLoops({amount});
        // Without a focus the press would only choose an item, and the look would not be reached.
        coreState(*w.model).setFocusedLoopID(amount.id);
        list::actOnFocused(*w.model, false, std::nullopt, kKey);
        ASSERT_TRUE(coreState(*w.model).toast());
        // The notice is put together from the reason, the key's label and a fixed ending, so a
        // change to any of the three shows here.
        EXPECT_EQ(coreState(*w.model).toast()->text,
                  q("Names an amount: ") + kKey + q(" when it looks right"));
        EXPECT_EQ(w.status("gmail:1"), Loop::Status::open);

        list::actOnFocused(*w.model, true, std::nullopt, kKey);
        EXPECT_EQ(w.status("gmail:1"), Loop::Status::sending);
    }
    {
        // The classic look never asks.
        World w;
        coreState(*w.model).mutatePrefs([](Preferences& p) { p.classicLook = true; });
        coreState(*w.model).setLoops({amount});
        // The item is handed over here, so no focus needs to be set. The same draft with the same
        // false goes straight out.
        list::actOnFocused(*w.model, false, amount, kKey);
        EXPECT_FALSE(coreState(*w.model).toast());
        EXPECT_EQ(w.status("gmail:1"), Loop::Status::sending);
    }
    {
        // A closed item skips the look: it is neither asked about nor sent.
        World w;
        Loop closed = amount;
        closed.status = Loop::Status::done;
        coreState(*w.model).setLoops({closed});
        list::actOnFocused(*w.model, false, closed, kKey);
        EXPECT_FALSE(coreState(*w.model).toast());
        EXPECT_EQ(w.status("gmail:1"), Loop::Status::done);
    }
}

TEST(MainKey, ActsByKind) {
    // No row expects sending. The check on it below therefore proves that none of these presses
    // sends anything, although several of the items carry a draft.
    enum class Outcome { nothing, done, sending, editing, opened };
    struct Case {
        const char* name;
        Loop loop;
        Outcome outcome;
    };
    Loop approval = item("agent:1", Loop::Kind::approval);
    approval.source = Loop::Source::claudeCode;
    AgentRef agent;
    agent.tool = q("Bash");
    agent.detail = q("ls");
    approval.agent = agent;
    Loop writing = item("promise:1", Loop::Kind::promise, q("Here is the deck."));
    PromiseRef beingWritten;
    // The start of the writing is what marks the promise as being written. Its draft must not turn
    // the press into a send.
    beingWritten.writingSince = t0 - 60;
    writing.promise = beingWritten;
    Loop recapToEdit = item("recap:1", Loop::Kind::recap, q("Notes"));
    RecapRef ref;
    ref.to = {RecapRef::Recipient{q("Ann Smith"), q("ann@acme.com")}};
    ref.account = q("me@acme.com");
    recapToEdit.recap = ref;
    Loop recapSent = recapToEdit;
    // The two recaps differ only in this flag, so it alone turns opening for editing into doing
    // nothing.
    recapSent.recap->emailSent = true;
    Loop withAgentDraft = item("gmail:agent", Loop::Kind::reply, q("Hi"));
    AgentDraft draft;
    draft.text = q("Hello from the agent");
    // The item has a draft of its own as well. The agent's text still has to be seen by the user,
    // so the press opens the editor and doesn't send.
    withAgentDraft.agentDraft = draft;
    Loop review = item("github:1", Loop::Kind::review);
    review.source = Loop::Source::github;
    review.link = Url(q("https://github.com/acme/app/pull/7"));
    Loop bounced = item("gmail:bounced", Loop::Kind::reply, q("Hi"));
    bounced.bouncedFrom = q("ann@old.com");
    Loop noReply = item("gmail:noreply", Loop::Kind::reply, q("Thanks"));
    // Nobody reads an answer sent to such an address, so the item is closed even though a draft is
    // ready.
    noReply.gmail->replyTo = q("noreply@service.com");
    Loop rewriting = item("gmail:rewriting", Loop::Kind::reply, q("Thanks"));
    Loop noDraft = item("gmail:nodraft");

    const Case cases[] = {
        {"a question waits for its answer", item("agent:2", Loop::Kind::question), Outcome::nothing},
        {"an approval is allowed at once", approval, Outcome::done},
        {"a waiting item is done", item("wait:1", Loop::Kind::waiting), Outcome::done},
        {"a reminder is done", item("added:1", Loop::Kind::reminder), Outcome::done},
        {"a promise being written is done, draft or not", writing, Outcome::done},
        {"a recap to e-mail opens for editing", recapToEdit, Outcome::editing},
        {"a recap already e-mailed: nothing", recapSent, Outcome::nothing},
        {"an agent's draft opens for editing", withAgentDraft, Outcome::editing},
        {"a review opens in its source", review, Outcome::opened},
        {"a bounced reply opens in its source", bounced, Outcome::opened},
        {"a reply to a no-reply address is done", noReply, Outcome::done},
        {"a reply being rewritten: nothing", rewriting, Outcome::nothing},
        {"a reply without a draft that can't be drafted opens", noDraft, Outcome::opened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        coreState(*w.model).setLoops({c.loop});
        // Rewriting is kept by id in the list state, not on the item, so it can't be part of the
        // row and is set here.
        if (c.loop.id == q("gmail:rewriting")) listState(*w.model).setRewritingLoopID(c.loop.id);
        list::actOnFocused(*w.model, false, c.loop, kKey);
        // The status is read from the model because the row's copy doesn't change. A closed item
        // has to stay findable, or this would follow a missing one.
        const Loop::Status status = findLoop(*w.model, c.loop.id)->status;
        // Comparing two truths checks both directions: a row fails when its outcome is missing and
        // also when another one happens. For "nothing" all four must be false.
        EXPECT_EQ(status == Loop::Status::done, c.outcome == Outcome::done);
        EXPECT_EQ(status == Loop::Status::sending, c.outcome == Outcome::sending);
        EXPECT_EQ(coreState(*w.model).editingLoopID() == std::optional(c.loop.id),
                  c.outcome == Outcome::editing);
        EXPECT_EQ(!w.opened.isEmpty(), c.outcome == Outcome::opened);
    }

    // A waiting card held for the user's next prompt stays.
    World w;
    const Loop held = item("agent-wait:1", Loop::Kind::waiting);
    coreState(*w.model).setLoops({held});
    // The kind is the same as that of wait:1, which a press closes; only the id in this set keeps
    // the card open.
    agentsState(*w.model).setHeldForPrompt({held.id});
    list::actOnFocused(*w.model, false, held, kKey);
    EXPECT_EQ(w.status("agent-wait:1"), Loop::Status::open);
}

// While the day's plan is due, a press is used up by starting the day and must not reach the
// focused item, or a draft would go out by surprise.
TEST(MainKey, TheFirstPressOfADayWhosePlanIsDueStartsTheDay) {
    World w;
    coreState(*w.model).exactNow = morning();
    dayState(*w.model).setPlanStartedDay(std::nullopt);
    const Loop loop = item("gmail:1", Loop::Kind::reply, q("See you then."));
    coreState(*w.model).setLoops({loop, item("gmail:2")});
    coreState(*w.model).setFocusedLoopID(loop.id);
    // Checked first, since without a due plan the press would send at once and the checks below
    // would fail for another reason.
    ASSERT_TRUE(isPlanDue(*w.model));

    list::actOnFocused(*w.model, false, std::nullopt, kKey);
    EXPECT_EQ(dayState(*w.model).planStartedDay(), std::optional(Calendar::current().dayNumber(morning())));
    ASSERT_FALSE(usageTracked(*w.model).empty());
    // The start is recorded together with the key that caused it, as the last entry.
    EXPECT_EQ(usageTracked(*w.model).back(),
              (TrackedUsage{q("day_started"), {{q("via"), UsageValue(q("return"))}}}));
    EXPECT_EQ(w.status("gmail:1"), Loop::Status::open);
    EXPECT_EQ(coreState(*w.model).focusedLoopID(), std::optional(loop.id));

    // The next press acts on the item.
    list::actOnFocused(*w.model, false, std::nullopt, kKey);
    // The plan is no longer due and this draft names no amount, so one press with false is enough
    // to send.
    EXPECT_EQ(w.status("gmail:1"), Loop::Status::sending);

    // Likewise the first arrow key of the day only starts the plan.
    World v;
    coreState(*v.model).exactNow = morning();
    dayState(*v.model).setPlanStartedDay(std::nullopt);
    coreState(*v.model).setLoops({item("gmail:1"), item("gmail:2")});
    // On any other press of the day this step would focus gmail:1; here it only starts the plan.
    list::moveFocus(*v.model, 1);
    EXPECT_FALSE(coreState(*v.model).focusedLoopID());
    EXPECT_FALSE(isPlanDue(*v.model));
}

// An item with a hand-off note has two possible answers, so the press sends neither. It focuses
// the item and names both choices in a toast.
TEST(MainKey, AnItemToHandOnAsksWhichWay) {
    struct Case {
        std::optional<QString> domain;
        QString notice;
    };
    const Case cases[] = {
        {std::nullopt, q("Press Send to Cy to hand it on, or Back to reply")},
        {q("acme.com"), q("Press Send to Cy Lee to hand it on, or Back to reply")},
    };
    for (const Case& c : cases) {
        World w;
        const Loop loop = item("gmail:1", Loop::Kind::reply, q("Sure"));
        coreState(*w.model).setLoops({loop, item("gmail:2")});
        HandOffNote note;
        note.person.name = q("Cy Lee");
        note.person.email = q("cy@acme.com");
        // The domain decides how the person is named: without one the first name, "Cy", with one
        // the full name, "Cy Lee". The address is the same in both rows.
        note.person.domain = c.domain;
        note.text = q("Can you take this?");
        dayState(*w.model).setHandOffNotes({{loop.id, note}});
        list::actOnFocused(*w.model, false, loop, kKey);
        ASSERT_TRUE(coreState(*w.model).toast());
        EXPECT_EQ(coreState(*w.model).toast()->text, c.notice);
        EXPECT_EQ(coreState(*w.model).focusedLoopID(), std::optional(loop.id));
        EXPECT_EQ(w.status("gmail:1"), Loop::Status::open);
    }
}

} // namespace
} // namespace brx
