// Putting a card away by its kind, "Not mine" on a meeting promise, and
// dismissing the whole list: what closes, the toast, and the undo.

#include "sending/PutAway.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/Toast.h"
#include "model/records/AgentDraft.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"
#include "tests/support/Undone.h"
#include "triage/Answers.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

// The counterpart is the same on each card because the expected toasts shorten it to the first
// name: "Ana Lima" has to come out as "Ana" in "Not for me: Ana".
Loop awayCard(const char* id, LoopKind kind, LoopSource source = LoopSource::gmail) {
    Loop l = test::loop(q(id), kind, source);
    l.counterpart = q("Ana Lima");
    l.counterpartEmail = q("ana@x.com");
    return l;
}

// The promise is attached even when the meeting text is empty; then only its meeting field keeps
// its default. That separates "a promise without a meeting" from "no promise at all".
Loop meetingPromise(const char* id, const char* meeting = "Weekly sync") {
    Loop l = awayCard(id, LoopKind::promise);
    PromiseRef promise;
    // Reads the first character, so a caller has to pass a real string, not a null pointer.
    if (*meeting)
        promise.meeting = q(meeting);
    l.promise = promise;
    return l;
}

// One row of the table below. An unset resolution means the card must end without one. An unset
// toast is stricter: the whole list must then be exactly as it was.
struct AwayCase {
    const char* name;
    Loop card;
    LoopStatus status;
    std::optional<const char*> resolution;
    std::optional<const char*> toast;
};

TEST(PutAway, EachKindClosesItsOwnWayAndUndoPutsItBack) {
    Loop withAgentDraft = awayCard("h:2", LoopKind::handoff);
    // An empty draft is enough to change the outcome: h:1 without one closes as "Removed", h:2
    // with one closes as "Not sent".
    withAgentDraft.agentDraft = AgentDraft{};
    Loop stepMessage = awayCard("h:3", LoopKind::handoff);
    stepMessage.agentDraft = AgentDraft{};
    // The step number is the only thing besides the id that sets this card apart from h:2, yet
    // here the card stays open and loses just its draft.
    stepMessage.agentDraft->step = 2;
    Loop sending = awayCard("g:2", LoopKind::reply);
    sending.status = LoopStatus::sending;
    const AwayCase cases[] = {
        {"follow-up stops waiting", awayCard("f:1", LoopKind::followUp), LoopStatus::done, "Stopped waiting",
         "Stopped waiting"},
        {"reply is not for me", awayCard("g:1", LoopKind::reply), LoopStatus::done, "Dismissed", "Not for me: Ana"},
        {"recap is skipped", awayCard("r:1", LoopKind::recap), LoopStatus::done, "Dismissed", "Skipped"},
        {"reminder is dismissed", awayCard("m:1", LoopKind::reminder), LoopStatus::done, "Dismissed",
         "Dismissed: Ana"},
        {"hand-off is removed", awayCard("h:1", LoopKind::handoff), LoopStatus::done, "Removed", "Removed"},
        {"agent's message alone is not sent", withAgentDraft, LoopStatus::done, "Not sent", "Not sent"},
        {"a hand-off step's message is discarded", stepMessage, LoopStatus::open, std::nullopt, "Draft discarded"},
        {"approval waits for the user", awayCard("a:1", LoopKind::approval, LoopSource::claudeCode),
         LoopStatus::open, std::nullopt, std::nullopt},
        {"question waits for the user", awayCard("a:2", LoopKind::question), LoopStatus::open, std::nullopt,
         std::nullopt},
        {"a card being sent is left alone", sending, LoopStatus::sending, std::nullopt, std::nullopt},
    };
    for (const AwayCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::ActingModel acting;
        AppModel& model = *acting.model;
        // The second card lets the comparisons with the earlier list also catch a change to a card
        // nobody put away.
        coreState(model).setLoops({c.card, awayCard("other", LoopKind::reply)});
        // Taken after the cards are stored and before the call, since it serves two checks: that
        // nothing changed in the rows without a toast, and that undo restores everything in the
        // others.
        const std::vector<Loop> before = test::cardsAsStored(model);

        sending::putAway(model, c.card.id);

        // A closed card stays in the list with a new status, so the lookup must still find it. The
        // reference points into the model and is read only before the undo.
        const Loop& after = *findLoop(model, c.card.id);
        EXPECT_EQ(after.status, c.status);
        // Both arms need one type, so the C string of the row is turned into an optional QString
        // here.
        EXPECT_EQ(after.resolution, c.resolution ? std::optional<QString>(q(*c.resolution)) : std::nullopt);
        // Of the rows with a draft only h:3 ends open, so this runs for that one; h:2 ends done
        // and its draft is not looked at.
        if (c.card.agentDraft && c.status == LoopStatus::open) {
            EXPECT_FALSE(after.agentDraft.has_value());
        }
        // Has to be an ASSERT, because the text is read through the optional further down. A
        // failure ends the whole test, so later rows don't run.
        ASSERT_EQ(coreState(model).toast().has_value(), c.toast.has_value());
        if (!c.toast) {
            EXPECT_EQ(coreState(model).loops(), before);
            continue;
        }
        EXPECT_EQ(coreState(model).toast()->text, q(*c.toast));
        EXPECT_TRUE(test::undoPutsBack(model, before));
    }
}

// Both ways of putting a card away must ignore an id that no card has, without a toast that claims
// otherwise.
TEST(PutAway, AnUnknownIdChangesNothing) {
    test::ActingModel acting;
    coreState(*acting.model).setLoops({awayCard("g:1", LoopKind::reply)});
    // A copy, not a reference, or the list would be compared with itself.
    const std::vector<Loop> before = coreState(*acting.model).loops();
    sending::putAway(*acting.model, q("gone"));
    sending::notMine(*acting.model, q("gone"));
    EXPECT_EQ(coreState(*acting.model).loops(), before);
    EXPECT_FALSE(coreState(*acting.model).toast().has_value());
}

// The last three rows each break one condition of the first: a named meeting, a promise not made
// to the user, an id that is no candidate's. "candidate:1" differs from "p:1" in nothing but its
// id, so the id has to decide.
TEST(NotMine, OnlyAMeetingPromiseClosesAsNotYours) {
    Loop nameless = meetingPromise("p:2");
    // White space counts as no name: the toast drops the colon and reads just "Not mine".
    nameless.counterpart = q(" ");
    Loop forMe = meetingPromise("p:4");
    forMe.promise->forMe = true;
    struct Case {
        const char* name;
        Loop card;
        std::optional<const char*> toast;
    };
    const Case cases[] = {
        {"promise from a meeting", meetingPromise("p:1"), "Not mine: Ana"},
        {"without a person", nameless, "Not mine"},
        {"promise from an e-mail", meetingPromise("p:3", ""), std::nullopt},
        {"promise made to the user", forMe, std::nullopt},
        {"a candidate", meetingPromise("candidate:1"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ActingModel acting;
        AppModel& model = *acting.model;
        coreState(model).setLoops({c.card});
        const std::vector<Loop> before = test::cardsAsStored(model);

        sending::notMine(model, c.card.id);

        if (!c.toast) {
            // A refused card must leave no trace in any of three places: the cards, the toast and
            // the history.
            EXPECT_EQ(coreState(model).loops(), before);
            EXPECT_FALSE(coreState(model).toast().has_value());
            EXPECT_TRUE(listState(model).activity().empty());
            continue;
        }
        EXPECT_EQ(findLoop(model, c.card.id)->resolution, q("Not yours"));
        const Toast& toast = *coreState(model).toast();
        EXPECT_EQ(toast.text, q(*c.toast));
        // Stops the test before front() is called on an empty list, which would be undefined.
        ASSERT_EQ(listState(model).activity().size(), 1u);
        const Activity& entry = listState(model).activity().front();
        EXPECT_EQ(entry.kind, Activity::Kind::dismissed);
        EXPECT_EQ(entry.text, q("Not yours"));
        // Ties the toast to the one history entry it made. Toast and entry are references into the
        // model, so these checks come before the undo, which must empty the history again.
        EXPECT_EQ(toast.logged, TextList{entry.id});

        EXPECT_TRUE(test::undoPutsBack(model, before));
        EXPECT_TRUE(listState(model).activity().empty());
    }
}

// Six cards go in and five are set aside; the approval still needs the user's answer and stays
// open.
TEST(DismissEverything, OneToastForTheWholeListAndOneUndo) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    Loop teamInbox = awayCard("g:team", LoopKind::reply);
    teamInbox.gmail = GmailRef{};
    teamInbox.gmail->teamInbox = q("help@acme.com");
    // An agent's follow-up is both an agent card and a follow-up: once.
    Loop agentFollowUp = awayCard("f:agent", LoopKind::followUp, LoopSource::claudeCode);
    coreState(model).setLoops({awayCard("g:1", LoopKind::reply), awayCard("g:2", LoopKind::review), teamInbox,
                               awayCard("f:1", LoopKind::followUp), agentFollowUp,
                               awayCard("a:1", LoopKind::approval, LoopSource::claudeCode)});
    const std::vector<Loop> before = test::cardsAsStored(model);

    EXPECT_EQ(test::ids(sending::cardsToSetAside(model)).size(), 5u);
    // Must agree with the list above: six cards less the approval. Counting f:agent once as an
    // agent card and once as a follow-up would give 6.
    EXPECT_EQ(sending::setAsideCount(model), 5) << "the count the head row shows, counted in place";
    sending::dismissEverything(model);

    // The wording differs from putting away a single card: a follow-up closed alone reads "Stopped
    // waiting", here it reads "Dismissed" like the rest.
    for (const char* id : {"g:1", "g:2", "g:team", "f:1", "f:agent"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(findLoop(model, q(id))->resolution, q("Dismissed")); // follow-ups too
    }
    EXPECT_EQ(findLoop(model, q("a:1"))->status, LoopStatus::open);
    const Toast& toast = *coreState(model).toast();
    EXPECT_EQ(toast.text, q("Not for me: 5 things"));
    // This field holds one card, as after putting a card off, so it stays empty for five. The undo
    // below must work without it.
    EXPECT_FALSE(toast.undo.has_value());
    EXPECT_FALSE(toast.offer.has_value());
    ASSERT_EQ(listState(model).activity().size(), 1u);
    EXPECT_EQ(listState(model).activity().front().title, q("Everything in the list"));
    EXPECT_EQ(toast.logged, TextList{listState(model).activity().front().id});

    EXPECT_TRUE(test::undoPutsBack(model, before));
    EXPECT_TRUE(listState(model).activity().empty());
}

// The question is not counted, so two cards give "1 thing", in the singular.
TEST(DismissEverything, CountsOneThingAndDoesNothingWithNothingLeft) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    coreState(model).setLoops({awayCard("g:1", LoopKind::reply), awayCard("a:1", LoopKind::question)});
    sending::dismissEverything(model);
    EXPECT_EQ(coreState(model).toast()->text, q("Not for me: 1 thing"));

    // Clears the first call's toast so that the last check can only see one from the second call.
    // By then g:1 is closed and just the question is left.
    coreState(model).setToast(std::nullopt);
    sending::dismissEverything(model);
    EXPECT_FALSE(coreState(model).toast().has_value());
}

} // namespace
} // namespace brx
