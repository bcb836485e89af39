// Telling a coding agent that the steps it handed over are done: which way
// the go-ahead takes, the command that resumes an ended Claude Code session,
// and the held agent that hears it once the last step is ticked.
#include "agents/GoAhead.h"
#include "agents/AgentAsks.h"
#include "agents/HandoffSteps.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/PeopleBook.h"
#include "model/records/SendReport.h"

#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx::goahead {
namespace {

// Follows the message that tells a coding agent its handed-over steps are done. goAheadRoute
// chooses a way from what the model knows of the session: held, at work, to be reopened, or copied
// for the user to paste. tellAgent acts on that choice, or notes the wish while steps are still
// open. The tests put a card and a session state into a GoAheadWorld, whose clipboard and terminal
// only record, and then read the toast, the records and the model's sets.
QString q(const char* s) { return QString::fromUtf8(s); }

using agents::GoAheadRoute;

// A promise an agent session works on, with its steps.
Loop workedCard(LoopSource agent, const char* session, int steps, int done = 0) {
    // The first done steps get a doneAt, so 2 steps with 1 done means Step 1 ticked and Step 2
    // open. An empty session text stands for a card without a session. The fixed id and folder
    // come back in the expected commands and lookups below.
    Loop l;
    l.id = q("promise:deck");
    l.kind = Loop::Kind::promise;
    l.status = Loop::Status::open;
    l.title = q("Send the deck");
    l.agentRun = AgentRun{enumText(agent), q(session), q("/home/ann/shop"), Timestamp{}};
    HandoffStepList list;
    for (int i = 0; i < steps; ++i) {
        HandoffStep s;
        s.title = QStringLiteral("Step %1").arg(i + 1);
        if (i < done)
            s.doneAt = Timestamp{10};
        list.push_back(s);
    }
    l.steps = list;
    return l;
}

// A model with its clipboard and terminal replaced by lists. The order of the members matters: the
// model is built from world and the reference from the model. The callbacks capture this, so an
// instance must stay where it was made.
struct GoAheadWorld {
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    QStringList copied;
    QStringList ranInTerminal;
    // What the terminal callback returns. The command is recorded either way, so a failed opening
    // still shows what was tried.
    bool terminalOpens = true;

    GoAheadWorld() {
        coreState(model).savingStopped = true;
        agentsState(model).copyPrompt = [this](const QString& t) { copied.append(t); };
        agentsState(model).runInTerminal = [this](const QString& command, const QString&) {
            ranInTerminal.append(command);
            return terminalOpens;
        };
    }
    // Makes the session last heard from that many seconds before the model's own clock, not the
    // system's, so the limit can be tested to the second.
    void heardAgo(const char* session, double seconds) {
        coreState(model).mutateAgentsWorking([&](TextMap<AgentWork>& w) {
            w[q(session)] = AgentWork{LoopSource::claudeCode, q("shop"), Timestamp{},
                                      Timestamp{coreState(model).exactNow.seconds - seconds}};
        });
    }
};

TEST(GoAheadRoute, FollowsTheStateOfTheSession) {
    // A row sets up one session state; an empty route means there is no way to tell anyone.
    struct Row {
        const char* what;
        LoopSource agent;
        const char* session;
        bool held;
        std::optional<double> heardAgo;
        bool closed;
        std::optional<GoAheadRoute> route;
    };
    // Being held wins over everything else, even for Cursor, which otherwise only gets a copy. The
    // time limit leaves out its own end: 7,199 seconds is still at work, 7,200 is not. Reopening
    // needs a closed Claude Code session with an id that can go on a command line, so "abc 1"
    // falls back to copying.
    const Row rows[] = {
        {"held first, even for Cursor", LoopSource::cursor, "s-1", true, 10, false, GoAheadRoute::held},
        {"Cursor not held", LoopSource::cursor, "s-1", false, 10, false, GoAheadRoute::copy},
        {"heard 7,199 s ago", LoopSource::codex, "s-1", false, 7199, false, GoAheadRoute::atWork},
        {"heard 7,200 s ago", LoopSource::codex, "s-1", false, 7200, false, GoAheadRoute::copy},
        {"an ended Claude Code session", LoopSource::claudeCode, "abc_1-2", false, std::nullopt, true,
         GoAheadRoute::reopen},
        {"an ended session whose id has a space", LoopSource::claudeCode, "abc 1", false, std::nullopt, true,
         GoAheadRoute::copy},
        {"an ended Codex session", LoopSource::codex, "s-1", false, std::nullopt, true, GoAheadRoute::copy},
        {"no session", LoopSource::claudeCode, "", false, std::nullopt, false, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new world for each row, so that a held or closed session does not reach the next one.
        GoAheadWorld w;
        // The held set is keyed by "agent-wait:" and the session id, the same key the waiting hook
        // uses further down.
        if (row.held)
            agentsState(w.model).mutateHeldForPrompt(
                [&](TextSet& s) { s.insert(q("agent-wait:") + q(row.session)); });
        if (row.heardAgo)
            w.heardAgo(row.session, *row.heardAgo);
        if (row.closed) agentsState(w.model).sessionsClosed.insert(q(row.session));
        EXPECT_EQ(agents::goAheadRoute(w.model, workedCard(row.agent, row.session, 2)), row.route);
    }
    // With steps this card would at least be copied; without any there is nothing to report, so no
    // route.
    GoAheadWorld w;
    EXPECT_FALSE(agents::goAheadRoute(w.model, workedCard(LoopSource::claudeCode, "s-1", 0))) << "no steps";
}

TEST(ClaudeResumeCommand, QuotesTheFolderAndRefusesWhatCouldBreakOut) {
    // No command means the pair is refused.
    struct Row {
        const char* session;
        const char* folder;
        std::optional<const char*> command;
    };
    // The folder is put in single quotes, where $(...) stays plain text; a quote inside closes
    // them, adds an escaped one and opens them again, so it's becomes it'\''s. The session id
    // stands unquoted, so quotes, semicolons, spaces and invisible characters are refused, while
    // letters and digits of other scripts pass. The folder must be absolute, on one line and
    // without a ".." part; "..ann" is an ordinary name and passes.
    const Row rows[] = {
        {"abc_1-2", "/home/ann/it's here", "cd '/home/ann/it'\\''s here' && exec claude --resume abc_1-2"},
        {"abc", "/home/ann/$(rm -rf ~)", "cd '/home/ann/$(rm -rf ~)' && exec claude --resume abc"},
        {"ab'c", "/home/ann", std::nullopt},
        {"abc;ls", "/home/ann", std::nullopt},
        {"ab c", "/home/ann", std::nullopt},
        {"abé-٣", "/home/ann", "cd '/home/ann' && exec claude --resume abé-٣"},
        {"ab\u200Bc", "/home/ann", std::nullopt},
        {"", "/home/ann", std::nullopt},
        {"abc", "home/ann", std::nullopt},
        {"abc", "/home/../etc", std::nullopt},
        {"abc", "/home/ann\nrm", std::nullopt},
        {"abc", "/home/..ann/x", "cd '/home/..ann/x' && exec claude --resume abc"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.session) + " in " + row.folder);
        const std::optional<QString> command = agents::claudeResumeCommand(q(row.session), q(row.folder));
        if (row.command) {
            // A refusal where a command was expected shows up as "(none)" instead of reading an
            // empty optional.
            EXPECT_EQ(command.value_or(q("(none)")), q(*row.command));
        } else {
            EXPECT_FALSE(command) << command->toStdString();
        }
    }
}

TEST(GoAhead, TheLastStepOfAHeldAgentsCardSendsItOnce) {
    GoAheadWorld w;
    // Step 1 is already ticked, so ticking index 1 completes the list.
    coreState(w.model).setLoops({workedCard(LoopSource::claudeCode, "s-1", 2, 1)});
    const QString wait = q("agent-wait:s-1");
    agentsState(w.model).mutateHeldForPrompt([&](TextSet& s) { s.insert(wait); });
    int answered = 0;
    std::optional<AgentDecision> heard;
    // The captures live in this lambda object, not in the coroutine, so it has to be a named
    // variable that outlives the wait.
    auto hook = [&]() -> QCoro::Task<> {
        heard = co_await agents::waitForDecision(w.model, wait, false);
        ++answered;
    };
    // A QCoro task runs at once up to its first suspension, so the agent is already waiting when
    // the button is pressed below.
    QCoro::Task<> waiting = hook();
    const QString id = q("promise:deck");

    // With a step still open, pressing only notes the wish, and each further press flips it. Three
    // presses leave it wanted.
    agents::tellAgent(w.model, id);
    EXPECT_TRUE(agentsState(w.model).goAheadWanted().contains(id));
    agents::tellAgent(w.model, id);
    EXPECT_FALSE(agentsState(w.model).goAheadWanted().contains(id)) << "pressed again: taken back";
    agents::tellAgent(w.model, id);

    // The list becomes complete twice and is then finished once more as a whole. Each of these
    // could set off the go-ahead, but only one answer may come out.
    agents::setHandoffStep(w.model, id, 1, true);
    agents::setHandoffStep(w.model, id, 1, false);
    agents::setHandoffStep(w.model, id, 1, true);
    agents::finishAllSteps(w.model, id);
    ASSERT_TRUE(test::spinUntil([&] { return answered > 0; })) << "the go-ahead was never answered";
    // A second answer would come within these turns.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(answered, 1);
    ASSERT_TRUE(heard);
    EXPECT_EQ(*heard, AgentDecision::next(q("The steps you handed me are done:\n\u2713 Step 1\n\u2713 Step 2\nCarry "
                                             "on from there.")));
    // The wish has moved from wanted to sent, and since the agent heard it directly, nothing was
    // copied.
    EXPECT_FALSE(agentsState(w.model).goAheadWanted().contains(id));
    EXPECT_TRUE(agentsState(w.model).goAheadSent().contains(id));
    EXPECT_TRUE(w.copied.isEmpty());
    ASSERT_TRUE(coreState(w.model).toast());
    EXPECT_EQ(coreState(w.model).toast()->text, q("Told Claude Code the steps are done"));
}

TEST(GoAhead, EachRouteSaysHowItWent) {
    struct Row {
        const char* what;
        const char* session;
        bool closed;
        std::optional<double> heardAgo;
        bool terminalOpens;
        const char* toast;
        bool copied;
        const char* terminal;
    };
    // The two reopening rows run the same command and differ only in whether the terminal opens;
    // the text is copied in both, because the resumed session still has to be given it by hand.
    const Row rows[] = {
        {"at work", "s-1", false, 60, true, "Claude Code hears the steps are done when its turn ends", false, ""},
        {"reopened", "abc", true, std::nullopt, true,
         "Claude Code's session opens again in Terminal. The go-ahead is copied: paste it there and press Return.",
         true, "cd '/home/ann/shop' && exec claude --resume abc"},
        {"no terminal", "abc", true, std::nullopt, false,
         "Couldn't open Claude Code's session again, so the go-ahead is copied. Paste it there.", true,
         "cd '/home/ann/shop' && exec claude --resume abc"},
        {"copied", "s-1", false, std::nullopt, true,
         "Claude Code's session isn't waiting on Brenvix, so the go-ahead is copied. Paste it there.", true, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GoAheadWorld w;
        w.terminalOpens = row.terminalOpens;
        // One step, already done, so tellAgent acts right away instead of noting a wish.
        coreState(w.model).setLoops({workedCard(LoopSource::claudeCode, row.session, 1, 1)});
        if (row.closed) agentsState(w.model).sessionsClosed.insert(q(row.session));
        if (row.heardAgo)
            w.heardAgo(row.session, *row.heardAgo);
        agents::tellAgent(w.model, q("promise:deck"));
        ASSERT_TRUE(coreState(w.model).toast());
        EXPECT_EQ(coreState(w.model).toast()->text, q(row.toast));
        EXPECT_EQ(w.copied.size(), row.copied ? 1 : 0);
        // Joined with a bar, so a second command would show up as a difference; an empty text
        // means none was run.
        EXPECT_EQ(w.ranInTerminal.join(u'|'), q(row.terminal));
        // A session that opened again is no longer closed; when the terminal failed it stays in
        // the set.
        EXPECT_EQ(agentsState(w.model).sessionsClosed.contains(q(row.session)),
                  row.closed && !row.terminalOpens);
        // Only the at-work row has 60 here. Its text is queued under the session id rather than
        // sent, to be heard when the turn ends.
        if (row.heardAgo && *row.heardAgo == 60) {
            EXPECT_EQ(agentsState(w.model).goAheadsQueued().at(q("s-1")),
                      agents::goAheadText(*findLoop(w.model, q("promise:deck"))));
        }
    }
}

TEST(GoAhead, CopiedCommandsLeaveOutWhatTheUserCannotSee) {
    // Takes out a zero-width space, a right-to-left override, an isolate and a direction mark.
    // After the override "lmth.exe" would be displayed as "exe.html", so the user would approve
    // something other than what is pasted.
    EXPECT_EQ(agents::shownCommand(q("npm\u200B install\u202E lmth.exe\u2066 \u200Fx")), q("npm install lmth.exe x"));
    // Accented letters are visible and stay.
    EXPECT_EQ(agents::shownCommand(q("echo héllo")), q("echo héllo"));
}

} // namespace
} // namespace brx::goahead
