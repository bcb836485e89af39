/*
 * Checks what closing a recap does with the promises from the same meeting that carry a plan for a
 * coding agent: which ones are picked, which links open, how the card ends and what the toast
 * says. The recap and its promises come from two builders that share a meeting name and end time.
 * Each test runs in a world with a fixed clock, where link openers record the address instead of
 * starting an agent, so opened prompts can be counted. The recap closes only when no e-mail is
 * still due; otherwise the prompts open and the card stays.
 */
#include "sending/RecapClose.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/ModelSecrets.h"
#include "model/PromiseRef.h"
#include "model/Toast.h"
#include "model/records/CodingAgent.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::recapCloseTest {
namespace {

using test::q;

// Other times are offsets in seconds from this one, which keeps limits such as "23 hours ago"
// exact.
const Timestamp kNow = Timestamp::fromUnixSeconds(1778700000);

// No recipients are set, so by default there is no e-mail to wait for; tests that need one fill in
// recap->to. Meeting, end time and account must stay in step with planned() and the tests below.
Loop recap() {
    Loop l = test::loop(q("recap:k"), Loop::Kind::recap);
    RecapRef ref;
    ref.meeting = q("Launch sync");
    ref.meetingEnd = kNow - 3600.0;
    ref.account = q("me@acme.com");
    l.recap = ref;
    return l;
}

Loop planned(const char* id, const char* title = "Fix the login bug") {
    Loop l = test::loop(q(id), Loop::Kind::promise);
    l.title = q(title);
    l.counterpart = q("Dana Reyes");
    PromiseRef ref;
    ref.meeting = q("Launch sync");
    ref.meetingEnd = kNow - 3600.0;
    l.promise = ref;
    // The plan is what makes a promise startable: the first test resets it on one card and that
    // card drops out.
    l.agentPlan = AgentPlan{q("1. Reproduce it\n2. Fix it"), kNow - 60.0};
    return l;
}

// The link opener keeps a pointer to this object, so a world must stay where it was built and not
// be copied or moved.
struct CloseWorld {
    OwnedModel modelOwned{test::modelEnv()};
    // Bound to the owner above, so it has to be declared after it: members are initialised in the
    // order they are declared.
    AppModel& model = *modelOwned;
    QTemporaryDir dir;
    std::vector<Url> opened;
    CloseWorld() {
        const QString folder = dir.filePath(q("app"));
        QDir().mkpath(folder);
        coreState(model).mutatePrefs([&](Preferences& p) {
            p.agentsHeardFrom = {q("claudeCode")};
            p.agentFolders = {folder};
            p.codingAgent = q("claudeCode");
        });
        agentsState(model).claudeLinkHandler = true;
        // Returning true reports the link as opened, which the toast and the card's resolution
        // then build on.
        agentsState(model).openClaudeLink = [this](const Url& u) {
            opened.push_back(u);
            return true;
        };
        test::setNow(model, kNow);
    }
    // Without a toast this gives a null string, so a comparison fails plainly instead of reading
    // an empty optional.
    QString toast() const { return coreState(model).toast() ? coreState(model).toast()->text : QString(); }
};

// "Close this loop" on a recap with nothing to send opens each planned
// promise once in the agent, closes the card and says what opened; an
// unticked promise and one started within a day stay out.
TEST(RecapClose, ClosingALoopOpensEachPlannedPromiseOnce) {
    CloseWorld w;
    Loop old = planned("promise:k:3");
    Loop unplanned = planned("promise:k:5");
    unplanned.agentPlan.reset();
    Loop begun = planned("promise:k:6");
    begun.workStartedAt = kNow - 60.0;
    // Of six promises four stay out: 4 is unticked, 3 was started 23 hours ago, 5 has no plan and
    // 6 has work begun. That leaves 2 and 10.
    coreState(w.model).setLoops({recap(), planned("promise:k:10"), planned("promise:k:2"),
                                 planned("promise:k:4"), old, unplanned, begun});
    // The ask names its promise by id. 23 hours is just inside the day that blocks a second start.
    agentsState(w.model).agentStarts[q("earlier")] = AgentStartAsk{q("promise:k:3"), kNow - 23 * 3600.0};
    meetings::setCloseLoopSkip(w.model, q("promise:k:4"), false, q("recap:k"));

    QStringList starts;
    for (const Loop& l : meetings::closeLoopStarts(w.model, *findLoop(w.model, q("recap:k"))))
        starts << l.id;
    // The order goes by number: 2 comes before 10, though 10 was stored first and would also come
    // first as text.
    EXPECT_EQ(starts, (QStringList{q("promise:k:2"), q("promise:k:10")}));
    EXPECT_TRUE(meetings::hasRecapPostOrStarts(w.model, *findLoop(w.model, q("recap:k"))));

    meetings::closeRecapLoop(w.model, q("recap:k"));
    EXPECT_EQ(w.opened.size(), 2u);
    EXPECT_EQ(findLoop(w.model, q("recap:k"))->status, Loop::Status::done);
    EXPECT_EQ(findLoop(w.model, q("recap:k"))->resolution, q("Started in Claude Code"));
    EXPECT_EQ(w.toast(), q("Opened 2 prompts in Claude Code. Press Return in each to start."));

    // A second press finds the card closed: nothing opens again.
    meetings::closeRecapLoop(w.model, q("recap:k"));
    // Still the two from the first press, since the list of opened links is never cleared.
    EXPECT_EQ(w.opened.size(), 2u);

    // Ticked again, and a day after the earlier start, both come back.
    meetings::setCloseLoopSkip(w.model, q("promise:k:4"), true, q("recap:k"));
    // One hour on, the earlier start is 23 + 1 = 24 hours old, so exactly one day must already be
    // enough.
    test::setNow(w.model, kNow + 3600.0);
    // Passes a fresh recap because the stored one is closed by now.
    EXPECT_TRUE(meetings::canCloseLoopStart(w.model, *findLoop(w.model, q("promise:k:4")),
                                            CodingAgent::claudeCode, recap()));
    EXPECT_TRUE(meetings::canCloseLoopStart(w.model, old, CodingAgent::claudeCode, recap()));
}

// An agent that takes one prompt at a time opens nothing and says why; a
// recap that still waits on its e-mail stays open.
TEST(RecapClose, WhatAnAgentOfOnePromptAndAWaitingRecapDo) {
    CloseWorld w;
    // Cursor is chosen and its links are handled, so the note about one prompt at a time is the
    // reason the user must be given.
    agentsState(w.model).cursorLinkHandler = true;
    coreState(w.model).mutatePrefs([](Preferences& p) { p.codingAgent = q("cursor"); });
    coreState(w.model).setLoops({recap(), planned("promise:k:0")});
    EXPECT_FALSE(meetings::closeLoopAgent(w.model));
    EXPECT_TRUE(meetings::closeLoopStarts(w.model, recap()).empty());
    EXPECT_EQ(meetings::closeLoopAgentNote(w.model, recap()),
              q("Cursor takes one prompt at a time, so Close this loop doesn't start these. Start each from its own "
                "card."));
    meetings::closeRecapLoop(w.model, q("recap:k"));
    EXPECT_TRUE(w.opened.empty());

    CloseWorld codex;
    agentsState(codex.model).codexLinkHandler = true;
    // Captures the world by reference; that holds because the model keeping this function belongs
    // to that same world.
    agentsState(codex.model).openCodexLink = [&](const Url& u) {
        codex.opened.push_back(u);
        return true;
    };
    coreState(codex.model).mutatePrefs([](Preferences& p) {
        p.codingAgent = q("codex");
        p.agentsHeardFrom = {q("codex")};
    });
    Loop waiting = recap();
    // The recipient alone makes the difference to the first test: an e-mail is still due, so the
    // card stays open although its prompt opens.
    waiting.recap->to = {{q("Ann"), q("ann@acme.com")}}; // a blank draft: nothing to send yet
    coreState(codex.model).setLoops({waiting, planned("promise:k:0")});
    EXPECT_EQ(meetings::closeLoopAgentNote(codex.model, waiting), std::nullopt);
    meetings::closeRecapLoop(codex.model, q("recap:k"));
    EXPECT_EQ(codex.opened.size(), 1u);
    EXPECT_EQ(findLoop(codex.model, q("recap:k"))->status, Loop::Status::open);
    EXPECT_EQ(codex.toast(), q("Opened in Codex. Send it there to start."));
    // The row's title adds the counterpart by first name: "Dana Reyes" becomes "for Dana".
    EXPECT_EQ(meetings::startRowTitle(planned("promise:k:0")), q("Fix the login bug, for Dana"));
}

// A recap whose account to send from is not connected sends nothing, but
// its promises still open and the card stays for its e-mail.
TEST(RecapClose, WithoutItsAccountARecapStillOpensItsPromises) {
    CloseWorld w;
    Loop mail = recap();
    mail.recap->to = {{q("Ann"), q("ann@acme.com")}};
    // With a recipient and a text in place, the account is the one thing that keeps this e-mail
    // from going.
    mail.draft = q("Thanks all, here is what we agreed.");
    coreState(w.model).setLoops({mail, planned("promise:k:0")});
    // Confirms the setup before the close: without this note the test would no longer be about a
    // missing account.
    ASSERT_TRUE(sendAccountNote(w.model, mail));
    meetings::closeRecapLoop(w.model, q("recap:k"));
    EXPECT_EQ(w.opened.size(), 1u);
    EXPECT_EQ(findLoop(w.model, q("recap:k"))->status, Loop::Status::open);
    EXPECT_EQ(w.toast(), q("Opened in Claude Code. Press Return there to start."));
}

} // namespace
} // namespace brx::recapCloseTest
