// The plan on a card asking to go to a coding agent: one agent or several,
// the plan behind its link under the game plan, and putting it away.
#include "agents/AgentExtras.h"
#include "agents/AgentLaunch.h"
#include "agents/AgentPlanAskModel.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/Toast.h"
#include "model/records/CardWork.h"
#include "model/records/PeopleBook.h"
#include "platform/AgentPresence.h"

#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QDir>
#include <QSignalSpy>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::agentplanask {
namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// A model with one open promise that carries a plan, and the ask for that promise. Members are
// built before the constructor's body runs, so `ask` exists before the promise is in the model; it
// gets an id and has to find the card by it later.
struct PlanWorld {
    PlanWorld() {
        coreState(model).savingStopped = true;
        Loop l = test::loop(q("promise:p"), Loop::Kind::promise);
        l.title = q("Fix the login bug");
        l.agentPlan = AgentPlan{q("1. Do it"), Timestamp{}};
        coreState(model).setLoops({l});
        // The agents can take the card: heard from, with a folder to work in.
        coreState(model).mutatePrefs([](Preferences& p) {
            p.agentFolders = {q("/home/ana/app")};
            p.agentsHeardFrom = {q("claudeCode"), q("codex"), q("cursor")};
            p.codingAgent = q("claudeCode");
        });
    }
    // The order of these members matters: the model takes its environment from `world`, and `ask`
    // works on the model. Being destroyed in reverse, `ask` goes first and `world` last.
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    AgentPlanAskModel ask{model, q("promise:p")};
};

// Collects one value from each button's map, in button order. A button without the key adds an
// empty string instead of being skipped, so a missing title or help shows up as a mismatch.
QStringList titles(const QVariantList& buttons, const char* key) {
    QStringList out;
    for (const QVariant& b : buttons)
        out.append(b.toMap().value(q(key)).toString());
    return out;
}

// The number of agents that can be opened decides the wording. With one, the question names the
// agent and the button just says "Send"; with two, the question stops at "Send this to" and the
// buttons finish it. With none, the wording is that of several, with no buttons.
TEST(AgentPlanAsk, OneAgentGetsOneSendButtonSeveralGetOneEach) {
    struct Row {
        const char* what;
        bool claude, codex;
        const char* label;
        const char* ask;
        QStringList buttons;
        QStringList helps;
        const char* notFor;
    };
    // The tail is shared by the agents' help texts. The key "(C)" follows it for the first button
    // alone.
    const QString tail = q(" with this plan typed. Nothing runs until you send it there");
    const Row rows[] = {
        {"one", true, false, "Plan for Claude Code", "Send this to Claude Code?", {q("Send")},
         {q("Open Claude Code") + tail + q(" (C)")}, "Not for Claude"},
        {"two", true, true, "Plan for your coding agent", "Send this to", {q("Claude Code"), q("Codex")},
         {q("Open Claude Code") + tail + q(" (C)"), q("Open Codex") + tail}, "Not for an agent"},
        {"none", false, false, "Plan for your coding agent", "Send this to", {}, {}, "Not for an agent"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new world for each row keeps the handlers set by one row from reaching the next.
        PlanWorld w;
        // Having been heard from is not enough for a button: the preferences list Cursor as well,
        // but its link handler is not set here and no row expects it.
        agentsState(w.model).claudeLinkHandler = row.claude;
        agentsState(w.model).codexLinkHandler = row.codex;
        EXPECT_EQ(w.ask.planLabel(), q(row.label));
        EXPECT_EQ(w.ask.askText(), q(row.ask));
        EXPECT_EQ(titles(w.ask.sendButtons(), "title"), row.buttons);
        EXPECT_EQ(titles(w.ask.sendButtons(), "help"), row.helps);
        EXPECT_EQ(w.ask.notForTitle(), q(row.notFor));
    }
}

// The plan is hidden while `gamePlan` is on, `classicLook` is off and nobody has asked to see it.
// The steps below change one of these at a time.
TEST(AgentPlanAsk, TheGamePlanHidesThePlanUntilAskedAndAwayPutsIt) {
    PlanWorld w;
    agentsState(w.model).claudeLinkHandler = true;
    EXPECT_FALSE(w.ask.planHidden());
    coreState(w.model).mutatePrefs([](Preferences& p) { p.gamePlan = true; });
    EXPECT_TRUE(w.ask.planHidden());
    EXPECT_EQ(w.ask.seePlanTitle(), q("Claude Code could do this. See the plan"));
    coreState(w.model).mutatePrefs([](Preferences& p) { p.classicLook = true; });
    EXPECT_FALSE(w.ask.planHidden()) << "the classic look shows it at once";
    coreState(w.model).mutatePrefs([](Preferences& p) { p.classicLook = false; });
    // Both preferences still call for hiding at this point, so it is the ask's own memory of being
    // opened that shows the plan.
    w.ask.showPlan();
    EXPECT_FALSE(w.ask.planHidden());

    w.ask.send(q("cursor")); // not offered: nothing starts
    EXPECT_FALSE(findLoop(w.model, q("promise:p"))->workStartedAt);
    w.ask.putAway();
    // The card is looked up after the change, so the checks see the stored loop. `agentPlan`
    // itself must remain, with its `steps` empty.
    const Loop* card = findLoop(w.model, q("promise:p"));
    ASSERT_TRUE(card->agentPlan);
    EXPECT_FALSE(card->agentPlan->steps) << "the plan is put away, its time kept";
}

// The ask follows what it shows: the look the settings choose, and the
// agents the desktop says it can open, once it answers.
TEST(AgentPlanAsk, TheAskFollowsTheSettingsAndWhatTheDesktopCanOpen) {
    PlanWorld w;
    // The spy starts after the world is set up, so it counts what the later changes cause. How
    // many signals one change gives is left open, hence the check for at least one.
    QSignalSpy changed(&w.ask, &AgentPlanAskModel::changed);
    coreState(w.model).mutatePrefs([](Preferences& p) { p.gamePlan = true; });
    EXPECT_GE(changed.count(), 1);
    EXPECT_TRUE(w.ask.planHidden());
    // No handler is known yet, so there is no agent to offer, although the preferences name three.
    EXPECT_TRUE(titles(w.ask.sendButtons(), "title").isEmpty());

    // Without clearing, the signal from the preference change would satisfy the wait below before
    // the desktop had answered.
    changed.clear();
    AgentPresence presence;
    presence.schemesHandled = {q("claude-cli")};
    // The presence is kept without naming a model, so it does not go away with this world. The
    // matching `forgetAgentPresence` at the end keeps it from reaching other tests.
    keepAgentPresence(presence);
    // The answer arrives later, through the event loop, which is why the test spins until
    // `changed` is heard. Only "claude-cli" is handled, so one agent results and its button says
    // "Send".
    agents::askLinkHandlers(w.model);
    ASSERT_TRUE(test::spinUntil([&] { return changed.count() > 0; }));
    EXPECT_EQ(titles(w.ask.sendButtons(), "title"), QStringList{q("Send")});
    EXPECT_EQ(w.ask.askText(), q("Send this to Claude Code?"));
    forgetAgentPresence();
}

TEST(AgentExtras, OfferEachAgentWithTheFoldersAndTheCloudRunFirst) {
    PlanWorld w;
    agentsState(w.model).claudeLinkHandler = true;
    agentsState(w.model).codexLinkHandler = true;
    agentsState(w.model).cursorLinkHandler = true;
    const QString home = QDir::homePath();
    coreState(w.model).mutatePrefs([&](Preferences& p) {
        // The first folder is built from the real home folder, so that the shortening to "~/api"
        // can be checked on whatever machine runs the test; "/srv/web" lies outside it and is
        // shown in full.
        p.agentFolders = {home + q("/api"), q("/srv/web")};
    });
    changeLoop(w.model, q("promise:p"), [](Loop& l) {
        // The card has a start time and a stopped run, so the agents' titles end in "again".
        l.workStartedAt = Timestamp{5};
        CardWork work;
        // A stopped run: a live one would keep every agent off the card.
        work.run = CardWork::Run{q("grokBot"), std::nullopt, CardWork::State::stopped, Timestamp{}, Timestamp{},
                                 q("https://gist.github.com/ana/1")};
        l.work = work;
    });
    const std::vector<CardExtra> extras = agents::agentExtras(w.model, *findLoop(w.model, q("promise:p")));
    QStringList extraTitles;
    for (const CardExtra& e : extras)
        extraTitles << e.title;
    // The size is asserted before the entries are read by index. The cloud run's link comes first,
    // then Claude Code, Codex and Cursor; the fifth extra is counted but not looked at.
    ASSERT_EQ(extras.size(), 5u) << extraTitles.join(u'|').toStdString();
    EXPECT_EQ(extras[0].title, q("Open on GitHub"));
    EXPECT_EQ(extras[0].help, q("See Grok Bot's work, started in the cloud by Brenvix"));
    EXPECT_EQ(extras[1].title, q("Start in Claude Code again"));
    EXPECT_EQ(extras[1].help, q("Open Claude Code with this promise written up: it plans first, and nothing runs "
                                "until you press Return there (C)"));
    EXPECT_EQ(extras[2].title, q("Start in Codex again"));
    EXPECT_TRUE(extras[2].help.endsWith(q("send it there"))) << "only the first agent names the key";
    ASSERT_EQ(extras[1].choices.size(), 2u);
    EXPECT_EQ(extras[1].choices[0].title, q("~/api"));
    EXPECT_EQ(extras[1].choices[1].title, q("/srv/web"));
    EXPECT_EQ(extras[2].choices.size(), 2u);
    EXPECT_EQ(extras[3].title, q("Start in Cursor again"));
    EXPECT_TRUE(extras[3].choices.empty()) << "Cursor takes no folder";

    // Removing "/srv/web" leaves one folder, and the list of choices disappears instead of holding
    // a single entry.
    coreState(w.model).mutatePrefs([](Preferences& p) { p.agentFolders.pop_back(); });
    EXPECT_TRUE(agents::agentExtras(w.model, *findLoop(w.model, q("promise:p")))[1].choices.empty())
        << "one folder is no choice";
    EXPECT_EQ(agents::folderWithTilde(home, home), q("~"));
    // With a home of "/home/ana" this is "/home/anax/y". It begins with the same letters but has
    // no slash after them, so comparing the start alone would wrongly give "~x/y".
    EXPECT_EQ(agents::folderWithTilde(home + q("x/y"), home), home + q("x/y")) << "a sibling is no subfolder";
}

} // namespace
} // namespace brx::agentplanask
