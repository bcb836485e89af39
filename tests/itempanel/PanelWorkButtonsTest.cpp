// The work row's pills: label, symbol, chosen look, own reason to be off and
// the way a press goes, for every panel button; the worked-out texts (the
// project, the run's link, the menu button's title) and the tooltip every
// closing word and pill shares.
#include "itempanel/PanelWorkButtons.h"

#include "foundation/JsonReader.h"
#include "itempanel/ItemPanelButtons.h"
#include "itempanel/PanelHelp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/Toast.h"
#include "model/records/CardWork.h"
#include "model/records/CodingAgent.h"
#include "model/records/Meeting.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;
using test::str;
using B = PanelButton::Case;
using P = list::PillPress;

// One case of the table below: the button and the facts go into workPill, and the fields after
// them are what the returned pill must hold. The text in what goes only into the failure message,
// so it should tell rows for the same button apart.
struct PillRow {
    const char* what;
    PanelButton button;
    list::PillFacts facts;
    const char* label;
    const char* symbol; // nullptr: text only
    bool chosen;
    bool off;
    P press;
};

// One card serves every row, so a difference between two rows comes from the button or the facts
// alone. The checks are EXPECT, so a wrong row is reported and the rest still run.
TEST(WorkPill, EveryButtonHasItsLabelSymbolLookAndPress) {
    Loop card = test::loop(q("c"));
    AgentRef agent;
    // The last part of this folder, billing, is what the always allow row expects in its label.
    agent.cwd = q("/home/sam/code/billing");
    card.agent = agent;
    const list::PillFacts none;
    // Starts from default facts and applies one change, so a row names just the facts it turns on.
    // It takes auto because each row passes its own lambda type.
    const auto facts = [](auto change) {
        list::PillFacts f;
        change(f);
        return f;
    };
    // Where a button appears twice, the first row is its resting look and the second has facts
    // set. Chosen and off are separate results: handing off marks the pill chosen and leaves it
    // usable, while rewriting or drafting turns it off. The press kind stays the same within each
    // pair.
    const std::vector<PillRow> rows{
        {"a plain act", PanelButton::act(SimpleAction::writeTo(q("Ana"))), none, "Write to Ana", nullptr, false, false,
         P::wrapped},
        {"answer in terminal", PanelButton::act(SimpleAction::Case::answerInTerminal), none, "Answer in terminal",
         "terminal", false, false, P::wrapped},
        {"hand off", B::handOff, none, "Hand it to someone", "arrowshape.turn.up.right", false, false, P::wrapped},
        {"hand off, this item", B::handOff, facts([](auto& f) { f.handingOff = true; }), "Hand it to someone",
         "arrowshape.turn.up.right", true, false, P::wrapped},
        {"hold", B::hold, none, "Hold time", "calendar.badge.plus", false, false, P::direct},
        {"later", B::later, none, "Later", nullptr, false, false, P::toggle},
        {"fix", B::fix, none, "Fix", "hammer", false, false, P::menu},
        {"draft again", B::draftAgain, none, "Draft again with new times", "arrow.clockwise", false, false, P::direct},
        {"draft again while rewriting", B::draftAgain, facts([](auto& f) { f.rewriting = true; }),
         "Draft again with new times", "arrow.clockwise", false, true, P::direct},
        {"remove hold", B::removeHold, none, "Remove hold", "calendar.badge.minus", false, false, P::direct},
        {"always allow", B::alwaysAllow, none, "Always allow in billing", "checkmark.shield", false, false,
         P::wrapped},
        {"propose a time", B::proposeTime, none, "Propose a new time", "calendar.badge.clock", false, false,
         P::direct},
        {"drop the proposal", B::dropProposal, none, "Answer instead", "arrow.uturn.backward", false, false,
         P::wrapped},
        {"move, no clash found", B::moveClash, none, "Move it", "calendar.day.timeline.right", false, false,
         P::direct},
        {"move the clash, offered here", B::moveClash,
         facts([](auto& f) {
             // Both facts are set together here. Without them the row above expects the plain
             // "Move it" and a pill that is not chosen.
             f.clashTitle = q("Design review");
             f.moveOffered = true;
         }),
         "Move Design review", "calendar.day.timeline.right", true, false, P::direct},
        {"tell in hand", B::tellInHand, none, "Tell them it's in hand", "bubble.left.and.bubble.right", false, false,
         P::direct},
        {"tell in hand while drafting", B::tellInHand, facts([](auto& f) { f.drafting = true; }), "Writing\u2026",
         "bubble.left.and.bubble.right", false, true, P::direct},
        {"start an agent", B::startAgent, none, "Start", "terminal", false, false, P::menu},
        {"mark all done", B::markAllDone, none, "Mark all done", "checkmark.circle", false, false, P::wrapped},
        {"open in terminal", B::openInTerminal, none, "Open in terminal", "terminal", false, false, P::direct},
        {"open the run, none shown", B::openRun, none, "Open", "arrow.up.forward.square", false, false, P::direct},
    };
    for (const PillRow& row : rows) {
        const list::WorkPill pill = list::workPill(row.button, card, row.facts);
        EXPECT_EQ(str(pill.label), row.label) << row.what;
        // A null symbol is compared as nullopt, so a text-only pill must carry no symbol at all;
        // an empty string would fail.
        EXPECT_EQ(pill.symbol, row.symbol ? std::optional<QString>(QString::fromUtf8(row.symbol)) : std::nullopt)
            << row.what;
        EXPECT_EQ(pill.chosen, row.chosen) << row.what;
        EXPECT_EQ(pill.off, row.off) << row.what;
        EXPECT_EQ(pill.press, row.press) << row.what;
    }
}

TEST(WorkPill, TheRunPillNamesWhereItsLinkOpens) {
    const struct {
        const char* link; // nullptr: none
        const char* title;
    } rows[] = {
        {"https://github.com/acme/app/pull/3", "Open on GitHub"},
        {"https://gist.github.com/ana/1", "Open on GitHub"},
        {"https://notgithub.com/acme", "Open"},
        {"https://cursor.com/agents/7", "Open in Cursor"},
        {"https://linear.app/acme/issue/ENG-1", "Open in Linear"},
        {"https://linear.app.evil.example/x", "Open"},
    };
    for (const auto& row : rows) {
        CardWork::Run run;
        run.link = q(row.link);
        EXPECT_EQ(list::runLinkTitle(run), std::optional<QString>(q(row.title))) << row.link;
    }
    // A run without a link has no title, not the plain "Open"; that word is the pill's own
    // fallback, as the last row of the table above expects.
    EXPECT_EQ(list::runLinkTitle(CardWork::Run{}), std::nullopt);

    // The same title has to reach the pill through the card's work and its run, with default
    // facts.
    Loop card = test::loop(q("c"));
    CardWork work;
    CardWork::Run run;
    run.link = q("https://github.com/acme/app/pull/3");
    work.run = run;
    card.work = work;
    EXPECT_EQ(str(list::workPill(B::openRun, card, {}).label), "Open on GitHub");
}

// A closing slash is skipped, so both billing rows give the same name. A root or empty folder has
// no last part and falls back to the words used when there is no agent.
TEST(WorkPill, TheProjectIsTheAgentFoldersLastPart) {
    const struct {
        const char* cwd; // nullptr: no agent
        const char* name;
    } rows[] = {
        {nullptr, "this project"},
        {"/home/sam/code/billing", "billing"},
        {"/home/sam/code/billing/", "billing"},
        {"/", "this project"},
        {"", "this project"},
    };
    for (const auto& row : rows) {
        Loop card = test::loop(q("c"));
        // The agent stays unset for the null row, which keeps a card with no agent apart from one
        // whose agent has an empty folder.
        if (row.cwd) {
            AgentRef agent;
            agent.cwd = q(row.cwd);
            card.agent = agent;
        }
        EXPECT_EQ(str(list::projectName(card)), row.name) << (row.cwd ? row.cwd : "no agent");
    }
}

// The title is cut at the first comma that brings in the folder: "Fix in Claude Code, in billing,
// in ~/work" becomes "Fix in Claude Code". The " in " of "Start in Codex" has no comma before it,
// so that title stays whole.
TEST(WorkPill, AMenuButtonShowsItsFirstChoiceUpToTheFolder) {
    // Only the title matters to these checks; the touch and the help are there to fill the entry.
    const auto choice = [](const char* title) {
        return list::OfferEntry{q(title), PanelTouch::fix(CodingAgent::claudeCode, std::nullopt), q("help")};
    };
    // With no choices the button shows the fallback word it was handed.
    EXPECT_EQ(str(list::menuButtonTitle({}, q("Fix"))), "Fix");
    EXPECT_EQ(str(list::menuButtonTitle({choice("Fix in Claude Code, in billing, in ~/work"), choice("Fix in Codex")},
                                        q("Fix"))),
              "Fix in Claude Code");
    EXPECT_EQ(str(list::menuButtonTitle({choice("Start in Codex")}, q("Start"))), "Start in Codex");
}

// An open item's tooltip is the button's help, then three spaces and the key if the button has
// one. For an item being sent or done, one waiting line replaces all of that.
TEST(WorkPill, TheTooltipWaitsWhileTheItemIsNotOpenAndOtherwiseCarriesItsKey) {
    test::ModelWorld world;
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    test::setNow(model, world.clock.now());
    Loop card = test::loop(q("c"));
    card.counterpart = q("Ana Lima");
    card.counterpartEmail = q("ana@acme.test");
    const PanelButton later(B::later);
    const PanelButton done = PanelButton::act(SimpleAction::Case::done);
    // The expected text is built from buttonHelp, so this pins the gap and the key and leaves the
    // wording of the help free to change.
    for (const auto& [button, key] : {std::pair{later, "   S"}, std::pair{done, "   D"}})
        EXPECT_EQ(str(list::buttonTooltip(model, button, card)), str(list::buttonHelp(model, button, card)) + key);
    EXPECT_EQ(str(list::buttonTooltip(model, B::hold, card)), str(list::buttonHelp(model, B::hold, card)))
        << "no key, no gap";
    for (const Loop::Status status : {Loop::Status::sending, Loop::Status::done}) {
        card.status = status;
        // The fix button joins the two that have keys, to show that the waiting line does not
        // depend on having one.
        for (const PanelButton& button : {later, done, PanelButton(B::fix)})
            EXPECT_EQ(str(list::buttonTooltip(model, button, card)), "Waits until it's sent or undone");
    }
}

} // namespace
} // namespace brx
