// The line a coding agent reads for each card of the list: the head by the
// card's kind, what it is about, when it came in, what presses, and the
// reference it can quote back.
#include "list/AgentReads.h"

#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/records/AgentDraft.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace brx {
namespace {

using test::q;

// Tuesday, March 5, 2024, 10:00 in New York.
const Timestamp kNow = Timestamp::fromUnixSeconds(1709650800);

// The expected lines hold words such as "yesterday" and "Thu 10:00 AM", which depend on language,
// time zone and the current time, so all three are fixed here. The locale and zone are declared
// above the model, so they are in force before it is built and are still there while it is torn
// down.
struct ReadsWorld {
    test::ScopedLocale english;
    test::ScopedTimeZone newYork{"America/New_York"};
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    // The body runs once all members exist, so the model can already be changed. Every test that
    // uses this struct starts with demo mode off and the clock at kNow.
    ReadsWorld() {
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        test::setNow(model, kNow);
    }
};

// A card of `kind` from `source` for `who`, come in a day ago.
Loop card(const char* id, LoopKind kind, const char* who, LoopSource source = LoopSource::gmail) {
    Loop l = test::loop(q(id), kind, source);
    l.counterpart = q(who);
    l.title = q("Budget");
    // 86400 seconds before kNow is Monday, March 4, 10:00 in New York, which is why the lines
    // below say "yesterday".
    l.receivedAt = kNow - 86400;
    return l;
}

// Finished steps come first, then open ones: steps(1, 2) gives three steps, of which only the
// first has a doneAt.
std::vector<HandoffStep> steps(int done, int open) {
    std::vector<HandoffStep> out;
    for (int i = 0; i < done + open; ++i) {
        HandoffStep step;
        step.title = q("Step");
        // Having a doneAt is the only difference between a finished step and an open one. The line
        // counts the steps without it, so steps(2, 1) reads "1 step left" and steps(3, 0) drops
        // that part altogether.
        if (i < done) step.doneAt = kNow - 60;
        out.push_back(step);
    }
    return out;
}

TEST(AgentReads, EachCardsLineByItsKind) {
    ReadsWorld w;
    const struct Case {
        const char* name;
        // The two GitHub review rows differ only in the id: one beginning "github-changes:" turns
        // the head from "Review for Eli" into "Changes Eli asked for on your pull request".
        Loop card;
        // Left empty when the card is to be used just as card() makes it.
        std::function<void(Loop&)> change;
        const char* line;
    } cases[] = {
        {"reply", card("r", LoopKind::reply, "Ann Lee"), {},
         "- Reply to Ann Lee (Gmail): “Budget” · yesterday · [[card:r]]"},
        {"a Slack reply hides its text", card("s", LoopKind::reply, "Bo", LoopSource::slack), {},
         "- Reply to Bo (Slack): a Slack message · yesterday · [[card:s]]"},
        {"wait", card("f", LoopKind::followUp, "Cy"), {}, "- Waiting on Cy (Gmail): “Budget” · yesterday · [[card:f]]"},
        {"invitation", card("i", LoopKind::review, "Dee", LoopSource::calendar), {},
         "- Invitation from Dee (Calendar): “Budget” · yesterday · [[card:i]]"},
        {"changes asked for", card("github-changes:1", LoopKind::review, "Eli", LoopSource::github), {},
         "- Changes Eli asked for on your pull request (GitHub): “Budget” · yesterday · [[card:github-changes:1]]"},
        {"review", card("g", LoopKind::review, "Eli", LoopSource::github), {},
         "- Review for Eli (GitHub): “Budget” · yesterday · [[card:g]]"},
        {"question", card("q", LoopKind::question, "Fay"), {}, "- Fay (Gmail): “Budget” · yesterday · [[card:q]]"},
        {"promise", card("p", LoopKind::promise, "Gus"), {},
         "- Promised Gus (Gmail): “Budget” · yesterday · [[card:p]]"},
        {"promise to oneself", card("pm", LoopKind::promise, "Gus"),
         [](Loop& l) {
             // The counterpart stays Gus, but this flag outranks it and the head reads "Promised
             // yourself".
             PromiseRef ref;
             ref.forMe = true;
             l.promise = ref;
         },
         "- Promised yourself (Gmail): “Budget” · yesterday · [[card:pm]]"},
        {"recap", card("rc", LoopKind::recap, "Launch sync"), {},
         "- Recap of Launch sync to send (Gmail): “Budget” · yesterday · [[card:rc]]"},
        {"reminder", card("rm", LoopKind::reminder, "Hal"), {},
         "- To bring up with Hal (Gmail): “Budget” · yesterday · [[card:rm]]"},
        {"an agent's steps, one of three done", card("h", LoopKind::handoff, "Codex", LoopSource::codex),
         [](Loop& l) { l.steps = steps(1, 2); },
         "- Steps from Codex (Codex): “Budget” · yesterday · 2 steps left · [[card:h]]"},
        {"one step left", card("h1", LoopKind::handoff, "Codex", LoopSource::codex),
         [](Loop& l) { l.steps = steps(2, 1); },
         "- Steps from Codex (Codex): “Budget” · yesterday · 1 step left · [[card:h1]]"},
        {"every step done", card("h0", LoopKind::handoff, "Codex", LoopSource::codex),
         [](Loop& l) { l.steps = steps(3, 0); }, "- Steps from Codex (Codex): “Budget” · yesterday · [[card:h0]]"},
        {"an agent's message to send", card("d", LoopKind::handoff, "Claude Code", LoopSource::claudeCode),
         [](Loop& l) {
             // The head takes the recipient's name from the draft, while the agent that wrote it
             // comes from the card's counterpart and the name in brackets from its source. The
             // recipient's address does not appear in the line.
             AgentDraft draft;
             draft.via = AgentDraft::Via::email;
             draft.agent = LoopSource::claudeCode;
             draft.to = {AgentDraft::Recipient{q("Ann Lee"), q("ann@acme.com"), std::nullopt, std::nullopt}};
             l.agentDraft = draft;
         },
         "- Message from Claude Code for the user to send to Ann Lee (Claude Code): “Budget” · yesterday · [[card:d]]"},
        {"asked twice, starred", card("a2", LoopKind::reply, "Ivy"),
         [](Loop& l) {
             // Both marks stand after the day and before the reference, the count of asks first.
             l.timesAsked = 2;
             l.starred = true;
         },
         "- Reply to Ivy (Gmail): “Budget” · yesterday · Asked twice · starred · [[card:a2]]"},
        {"set aside until Thursday", card("z", LoopKind::reply, "Jo"),
         [](Loop& l) { l.snoozedUntil = kNow + 2 * 86400; },
         "- Reply to Jo (Gmail): “Budget” · yesterday · back Thu 10:00\u202fAM · [[card:z]]"},
        {"set aside until a time gone by", card("zp", LoopKind::reply, "Jo"),
         [](Loop& l) { l.snoozedUntil = kNow - 60; }, "- Reply to Jo (Gmail): “Budget” · yesterday · [[card:zp]]"},
    };
    // In the two rows set aside, kNow plus two days is Thursday, March 7, 10:00, so the line says
    // when the card comes back. A time one minute before kNow has run out and adds nothing.
    for (const Case& c : cases) {
        // The table is const and change edits the card in place, so each row works on a copy.
        Loop l = c.card;
        // Calling an empty std::function throws, so rows without a change are passed over here.
        if (c.change) c.change(l);
        // The expected text holds curly quotes, middle dots and a narrow no-break space, so it has
        // to be decoded as UTF-8.
        EXPECT_EQ(list::agentCardLine(w.model, l), QString::fromUtf8(c.line)) << c.name;
    }
}

// Of the cards of coding agents only their hand-offs are listed.
TEST(AgentReads, AnAgentsQuestionIsNotListedItsStepsAre) {
    ReadsWorld w;
    addLoop(w.model, card("agent:q", LoopKind::question, "Codex", LoopSource::codex));
    // Asked for with kind all, so it is not the choice of kind that keeps the question out: a list
    // holding only that card reads as empty.
    EXPECT_EQ(list::agentListText(w.model, std::nullopt, MCPListKind::all), q("Nothing on the user's Brenvix list."));
    addLoop(w.model, card("h", LoopKind::handoff, "Codex", LoopSource::codex));
    // Looks for the start of the card's line only, which leaves the text around it and the line's
    // ending free to change.
    EXPECT_TRUE(list::agentListText(w.model, std::nullopt, MCPListKind::owed)
                    .contains(QString::fromUtf8("- Steps from Codex (Codex): “Budget”")));
}

} // namespace
} // namespace brx
