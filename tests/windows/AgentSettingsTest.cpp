// The Agents tab: each agent's row state, when Cursor shows, the agent a card
// starts in with its note and explanation, the copy buttons and what they put
// on the clipboard, the finish switches, the organisation's forced switches,
// and the lookups that tell which agents this computer has.
#include "windows/AgentSettings.h"

#include "agents/ToolServer.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayTextFormat.h"
#include "model/ListState.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "platform/AgentPresence.h"
#include "platform/Clipboard.h"
#include "state/Preferences.h"
#include "tests/support/ModelEnv.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace brx::windows {

// GoogleTest finds this by argument-dependent lookup, which does not reach into the unnamed
// namespace below, so it stands outside it. A failed comparison of two row states then prints
// kind, detail and full detail, split by bars.
void PrintTo(const AgentRowState& s, std::ostream* os) {
    *os << s.kind.toStdString() << " | " << s.detail.toStdString() << " | " << s.fullDetail.toStdString();
}

namespace {

// GoogleTest builds a new fixture for each test, so the model's preferences and agent state do not
// carry over from one test to the next.
class AgentSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // What this computer has plays no part here.
        keepAgentPresence({});
        // Rows start from a server without trouble. The text of a fault here would turn each row
        // into a problem, whatever the agent's own state.
        agentsState(model).setHookStatus(QStringLiteral("Ready"));
    }
    void prefs(const std::function<void(Preferences&)>& change) { coreState(model).mutatePrefs(change); }
    // Returns the first map whose value under the key matches as text. Without a match the map is
    // empty, so a missing row reads as off, with empty text and the number 0.
    QVariantMap entry(const QVariantList& list, const QString& key, const QString& value) const {
        for (const QVariant& v : list)
            if (v.toMap().value(key).toString() == value)
                return v.toMap();
        return {};
    }
    // Must stay above the reference below: members are initialised in the order they are declared,
    // and the reference is bound to what this one owns.
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

TEST_F(AgentSettingsTest, RowStateFollowsTheServerHooksAndWhatWasHeard) {
    struct Case {
        const char* name;
        const char* server;
        std::set<LoopSource> setUp, outdated, awaiting;
        TextList heard;
        AgentRowState claude, codex;
    };
    // The table also fixes which state wins. In the third case Claude Code has been heard from and
    // is outdated: the kind is "problem", though the line still starts with "Connected". In the
    // last case Codex was never set up and still shows the server's fault.
    const Case cases[] = {
        {"nothing yet", "Ready", {}, {}, {}, {}, {"off", "Not connected", "Not connected"}, {"off", "Not connected", "Not connected"}},
        {"set up, then heard from", "Ready", {LoopSource::claudeCode, LoopSource::codex}, {}, {}, {"claudeCode"},
         {"working", "Connected", "Connected"},
         {"waiting", "Set up. Connects on your next prompt", "Set up. Connects on your next prompt"}},
        {"outdated and awaiting trust", "Ready", {LoopSource::claudeCode, LoopSource::codex}, {LoopSource::claudeCode},
         {LoopSource::codex}, {"claudeCode"},
         {"problem", "Connected. Set up again to add Brenvix's newest hooks",
          "Connected. Set up again to add Brenvix's newest hooks"},
         {"problem", "Set up. In Codex, run /hooks once to trust Brenvix's hooks",
          "Set up. In Codex, run /hooks once to trust Brenvix's hooks"}},
        // The server's trouble is every row's.
        {"server down", "Couldn't listen on port 47321: address in use", {LoopSource::claudeCode}, {}, {}, {"claudeCode"},
         {"problem", "Couldn't listen on port 47321: address in use", "Couldn't listen on port 47321: address in use"},
         {"problem", "Couldn't listen on port 47321: address in use", "Couldn't listen on port 47321: address in use"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One model serves the whole loop, so each case sets all five inputs. One left out would
        // keep its value from the case before.
        agentsState(model).setHookStatus(QString::fromUtf8(c.server));
        agentsState(model).setAgentsSetUp(c.setUp);
        agentsState(model).setAgentsOutdated(c.outdated);
        agentsState(model).setAgentsAwaitingTrust(c.awaiting);
        prefs([&](Preferences& p) { p.agentsHeardFrom = c.heard; });
        EXPECT_EQ(agentRowState(model, LoopSource::claudeCode), c.claude);
        EXPECT_EQ(agentRowState(model, LoopSource::codex), c.codex);
    }
    // Once heard, the line says when, by the model's clock.
    agentsState(model).setHookStatus(QStringLiteral("Ready"));
    // Clears what would outrank "Connected", so the lines below do not depend on which case ran
    // last.
    agentsState(model).setAgentsOutdated({});
    agentsState(model).setAgentsAwaitingTrust({});
    prefs([](Preferences& p) { p.agentsHeardFrom = {QStringLiteral("claudeCode")}; });
    // The ages are counted back from this one reading, and the clock time expected in the last row
    // is worked out from it too.
    const Timestamp now = coreState(model).exactNow;
    // Ages are in seconds, on both sides of each limit. 59 is still "just now" and 60 is 1 minute;
    // 3599 rounds down to 59 minutes, and 3600 changes to the time of day.
    const struct {
        double ago;
        QString line;
    } heard[] = {
        {0, QStringLiteral("Connected \u00B7 last heard just now")},
        {59, QStringLiteral("Connected \u00B7 last heard just now")},
        {60, QStringLiteral("Connected \u00B7 last heard 1 min ago")},
        {3599, QStringLiteral("Connected \u00B7 last heard 59 min ago")},
        {3600, QStringLiteral("Connected \u00B7 last heard at ") + shortTimeText(now - 3600)},
    };
    for (const auto& h : heard) {
        agentsState(model).setAgentLastHeard({{LoopSource::claudeCode, now - h.ago}});
        EXPECT_EQ(agentHookStatus(model, LoopSource::claudeCode), h.line) << h.ago;
    }

    // A problem's row line: its headline when only "Reconnect" follows, else
    // the whole text; the pointer to the accounts tab dropped from both.
    const struct {
        const char* status;
        const char* detail;
        const char* full;
    } problems[] = {
        {"Google sign-in needs renewing. Reconnect in Settings \u2192 Accounts.", "Gmail needs you to sign in again",
         "Google sign-in needs renewing. Reconnect."},
        {"Google sign-in needs renewing. Your admin blocked it.", "Google sign-in needs renewing. Your admin blocked it.",
         "Google sign-in needs renewing. Your admin blocked it."},
    };
    // The first status loses " in Settings → Accounts", which leaves a bare "Reconnect." at its
    // end, so the row shows the Gmail headline. The second has no such pointer and comes through
    // unchanged in both fields.
    for (const auto& p : problems) {
        agentsState(model).setHookStatus(QString::fromUtf8(p.status));
        // Claude Code is still marked as heard from here, so this also shows that the server's
        // fault wins over a working agent.
        EXPECT_EQ(agentRowState(model, LoopSource::claudeCode),
                  (AgentRowState{QStringLiteral("problem"), QString::fromUtf8(p.detail), QString::fromUtf8(p.full)}));
    }
}

TEST_F(AgentSettingsTest, CursorShowsOnceItIsKnownHere) {
    AgentSettingsView page;
    // The refresh is replaced before the model is set, because setting the model runs it at once.
    // An empty one keeps the hooks on this computer out of the result.
    page.setHookRefresh({});
    page.setModel(model);
    // Asks the page again on each call, so one page shows every change made to the model below.
    const auto shown = [&] {
        return std::make_pair(page.agents().size(), page.switches().size());
    };
    EXPECT_EQ(shown(), std::make_pair(qsizetype(2), qsizetype(4))); // two finish switches, awake, terminal
    // Each step gives one sign of Cursor: its link handler, its hooks set up, its hooks outdated,
    // or a call heard from it. Any one of them must be enough.
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        // All four signs are wiped first. Otherwise the sign from the step before would still
        // count, and the new one would prove nothing.
        agentsState(model).setAgentsOutdated({});
        agentsState(model).setAgentsSetUp({});
        agentsState(model).cursorLinkHandler = false;
        prefs([](Preferences& p) { p.agentsHeardFrom.clear(); });
        switch (step) {
        case 0:
            agentsState(model).cursorLinkHandler = true;
            break;
        case 1:
            agentsState(model).setAgentsSetUp({LoopSource::cursor});
            break;
        case 2:
            agentsState(model).setAgentsOutdated({LoopSource::cursor});
            break;
        case 3: prefs([](Preferences& p) { p.agentsHeardFrom = {QStringLiteral("cursor")}; }); break;
        }
        // Cursor adds one row and one finish switch, so 2 and 4 become 3 and 5.
        EXPECT_TRUE(cursorPresent(model));
        EXPECT_EQ(shown(), std::make_pair(qsizetype(3), qsizetype(5)));
    }
}

TEST_F(AgentSettingsTest, StartWorkInResolvesByHandlerOrCommand) {
    struct Case {
        const char* name;
        // Empty means that nothing was ever chosen, which differs from a stored name the picker
        // does not know, such as "vim". Both end at option 0 without a note.
        std::optional<QString> stored;
        bool codexHandler;
        QStringList commands;
        int current;
        const char* note;
        const char* explanationEnd;
    };
    // The index follows the stored choice, not the agent that will really open. With Codex missing
    // the picker stays on option 2, while the note and the explanation name Claude Code. "copy" is
    // the last option, 5, and needs no agent at all.
    const Case cases[] = {
        {"nothing chosen", std::nullopt, false, {}, 0, "", "Cards open in Claude Code with a prompt typed, and come back here once you send it."},
        {"codex missing", QStringLiteral("codex"), false, {}, 2,
         "Codex isn't on this computer, so cards start in Claude Code.",
         "Cards open in Claude Code with a prompt typed, and come back here once you send it."},
        // Installed from a terminal: no handler, but the login shell finds it.
        {"codex on the path", QStringLiteral("codex"), false, {QStringLiteral("codex")}, 2, "",
         "Cards open in Codex with a prompt typed, and come back here once you send it."},
        {"codex by its handler", QStringLiteral("codex"), true, {}, 2, "",
         "Cards open in Codex with a prompt typed, and come back here once you send it."},
        {"copy", QStringLiteral("copy"), false, {}, 5, "",
         "Cards copy a prompt to paste into your agent. Nothing runs until you send it there."},
        {"no such agent", QStringLiteral("vim"), false, {}, 0, "",
         "Cards open in Claude Code with a prompt typed, and come back here once you send it."},
        // Grok Bot counts only by its handler.
        {"grok bot", QStringLiteral("grokBot"), false, {QStringLiteral("grokbot")}, 4,
         "Grok Bot isn't on this computer, so cards start in Claude Code.",
         "Cards open in Claude Code with a prompt typed, and come back here once you send it."},
    };
    // Claude Code is present in every case, so there is an agent to fall back on and the automatic
    // option can name it.
    agentsState(model).claudeLinkHandler = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs([&](Preferences& p) { p.codingAgent = c.stored; });
        agentsState(model).codexLinkHandler = c.codexHandler;
        // The commands found are handed in rather than looked up, so the result does not depend on
        // what the test computer has installed.
        const StartWorkIn picker = startWorkIn(model, AgentPresence{{}, c.commands});
        // Stops the case here if the list is short, since the next check reads its first element.
        ASSERT_EQ(picker.options.size(), 6);
        EXPECT_EQ(picker.options[0].toMap().value(QStringLiteral("label")).toString(),
                  QStringLiteral("Automatic \u00b7 Claude Code"));
        EXPECT_EQ(picker.current, c.current);
        EXPECT_EQ(picker.note, QString::fromUtf8(c.note));
        // Only the two ends of the help text are checked: the opening that all choices share, and
        // the explanation that changes with the agent.
        EXPECT_TRUE(picker.help.startsWith(QStringLiteral("The agent a card opens first; ")));
        EXPECT_TRUE(picker.help.endsWith(QString::fromUtf8(c.explanationEnd))) << picker.help.toStdString();
    }
}

TEST_F(AgentSettingsTest, ToolsCommandsCarryThePortAndToken) {
    // The two commands carry the token differently: Claude Code's in a header, Codex's in the
    // address. The quotes belong to the command, since the header holds a space and the address a
    // question mark, which a shell could expand.
    EXPECT_EQ(claudeSetupCommand(47321, QStringLiteral("TOK-1")),
              QStringLiteral("claude mcp add --scope user --transport http brenvix http://127.0.0.1:47321/mcp/claude "
                             "--header \"x-brenvix-token: TOK-1\""));
    EXPECT_EQ(codexSetupCommand(47321, QStringLiteral("TOK-1")),
              QStringLiteral("codex mcp add brenvix --url \"http://127.0.0.1:47321/mcp/codex?token=TOK-1\""));
}

TEST_F(AgentSettingsTest, OneCopiedAtATimeAndTheClipboardIsMarkedSecret) {
    // A token of this test's own shows that the copied command takes it from the model.
    agentsState(model).hookToken = QStringLiteral("TOK-2");
    AgentSettingsView page;
    page.setHookRefresh({});
    page.setModel(model);
    const auto labels = [&] {
        QStringList out;
        for (const QVariant& v : page.tools())
            out.append(v.toMap().value(QStringLiteral("label")).toString());
        return out;
    };
    EXPECT_EQ(labels(), (QStringList{QStringLiteral("Copy for Claude Code"), QStringLiteral("Copy for Codex")}));
    // "handoff" is the key of the Claude Code button, as the changed label shows.
    page.copyTools(QStringLiteral("handoff"));
    EXPECT_EQ(labels(), (QStringList{QStringLiteral("Copied"), QStringLiteral("Copy for Codex")}));
    // The second copy takes over the "Copied" mark, so the first button gets its own label back.
    page.copyTools(QStringLiteral("codexTools"));
    EXPECT_EQ(labels(), (QStringList{QStringLiteral("Copy for Claude Code"), QStringLiteral("Copied")}));
    // Copying a tools command leaves the hooks button in the agent's row as it was.
    EXPECT_EQ(entry(page.agents(), QStringLiteral("source"), QStringLiteral("claudeCode"))
                  .value(QStringLiteral("copyLabel")).toString(),
              QStringLiteral("Copy hooks"));

    // The clipboard can hand back no data at all, so the pointer is checked before use. What it
    // holds now is the later of the two copies, the Codex command.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->text(), codexSetupCommand(47321, QStringLiteral("TOK-2")));
    // The copied command contains the token, so the hint has to travel with the text in the same
    // clipboard entry.
    EXPECT_EQ(data->data(QString::fromLatin1(kPasswordManagerHint)), QByteArray("secret"));
}

// Each agent's row carries its mark and its state for the account row.
TEST_F(AgentSettingsTest, AgentRowsCarryTheirMarks) {
    agentsState(model).setHookStatus(QStringLiteral("Ready"));
    // Being heard from does two things for Cursor: it makes the row show, and it makes its state
    // working. The other two are neither set up nor heard from, so they stay off.
    coreState(model).mutatePrefs([](Preferences& p) { p.agentsHeardFrom = {QStringLiteral("cursor")}; });
    AgentSettingsView page;
    page.setHookRefresh({});
    page.setModel(model);
    // Joins symbol, logo, ink and kind into one string, so a single comparison covers the row. The
    // ink flag is written as 0 or 1.
    const auto mark = [&](const char* source) {
        const QVariantMap row = entry(page.agents(), QStringLiteral("source"), QString::fromLatin1(source));
        return row.value(QStringLiteral("symbol")).toString() + u'|' + row.value(QStringLiteral("logo")).toString() +
               u'|' + QString::number(row.value(QStringLiteral("ink")).toBool()) + u'|' +
               QString::number(row.value(QStringLiteral("kind")).toInt());
    };
    // Kinds as the account row numbers them: 0 working, 3 off.
    EXPECT_EQ(mark("claudeCode"), QStringLiteral("terminal|LogoClaudeCode|0|3"));
    EXPECT_EQ(mark("codex"), QStringLiteral("terminal|LogoCodex|1|3"));
    // Cursor has a symbol but no logo, hence the two bars side by side.
    EXPECT_EQ(mark("cursor"), QStringLiteral("cursorarrow.rays||0|0"));
}

// While the page shows, an agent's line follows when it was last heard:
// a new hook call, and the minutes as they pass.
TEST_F(AgentSettingsTest, TheLastHeardLineFollowsTheHooksAndTheClock) {
    agentsState(model).setHookStatus(QStringLiteral("Ready"));
    coreState(model).mutatePrefs([](Preferences& p) { p.agentsHeardFrom = {QStringLiteral("claudeCode")}; });
    // Starting on a whole minute makes the later step of 120 seconds exactly two minutes on the
    // clock.
    const Timestamp now = coreState(model).exactNow.flooredToMinute();
    test::setNow(model, now);
    AgentSettingsView page;
    page.setHookRefresh({});
    page.setModel(model);
    const auto line = [&] {
        return entry(page.agents(), QStringLiteral("source"), QStringLiteral("claudeCode"))
            .value(QStringLiteral("detail"))
            .toString();
    };
    // Attached after the model is set, so signals sent during setup are not counted.
    QSignalSpy changed(&page, &AgentSettingsView::changed);
    agentsState(model).setAgentLastHeard({{LoopSource::claudeCode, now}});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(line(), QStringLiteral("Connected \u00B7 last heard just now"));
    // Starts the count again, so the clock's signal is not mixed with the one from the hook call.
    changed.clear();
    // A jump over two minutes must bring one signal, not one for each minute passed.
    test::setNow(model, now + 120);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(line(), QStringLiteral("Connected \u00B7 last heard 2 min ago"));
}

TEST_F(AgentSettingsTest, FinishSwitchesEditTheQuietList) {
    // Codex is listed twice on purpose: turning its switch on has to remove both entries, or it
    // would stay quiet.
    prefs([](Preferences& p) { p.quietAgents = {QStringLiteral("codex"), QStringLiteral("claudeCode"), QStringLiteral("codex")}; });
    AgentSettingsView page;
    page.setHookRefresh({});
    page.setModel(model);
    // The list names the agents that do not notify, so a switch is on when its agent is absent
    // from it.
    EXPECT_FALSE(entry(page.switches(), QStringLiteral("key"), QStringLiteral("notify:codex")).value(QStringLiteral("on")).toBool());
    page.setSwitch(QStringLiteral("notify:codex"), true);
    EXPECT_EQ(coreState(model).prefs().quietAgents, TextList{QStringLiteral("claudeCode")});
    // Turning it off again puts back one entry, not the two it had, and leaves Claude Code's
    // alone.
    page.setSwitch(QStringLiteral("notify:codex"), false);
    EXPECT_EQ(coreState(model).prefs().quietAgents,
              (TextList{QStringLiteral("claudeCode"), QStringLiteral("codex")}));
}

TEST_F(AgentSettingsTest, TheSimpleLookHasOneFinishSwitchThatLeavesAHiddenCursorAlone) {
    // Cursor is quiet but not known on this computer, and Codex is quiet too. Claude Code is the
    // only shown agent that notifies.
    prefs([](Preferences& p) { p.quietAgents = {QStringLiteral("cursor"), QStringLiteral("codex")}; });
    AgentSettingsView page;
    page.setHookRefresh({});
    page.setModel(model);
    page.setLook(SettingsLook::simple);
    // The rest relies on Cursor being hidden. Its place in the quiet list does not count as a sign
    // that it is here.
    ASSERT_FALSE(cursorPresent(model));
    QStringList keys;
    for (const QVariant& v : page.switches())
        keys << v.toMap().value(QStringLiteral("key")).toString();
    EXPECT_EQ(keys, (QStringList{"notifyAll", "keepAwake", "quietAtTerminal"}));
    const auto finish = [&] { return entry(page.switches(), QStringLiteral("key"), QStringLiteral("notifyAll")); };
    // Claude Code still notifies, so the one switch reads on.
    EXPECT_TRUE(finish().value(QStringLiteral("on")).toBool());
    EXPECT_EQ(finish().value(QStringLiteral("title")).toString(), QStringLiteral("Notify when an agent finishes"));

    // Off makes both shown agents quiet. Codex was listed already and must not appear twice;
    // Cursor's entry keeps its place in front.
    page.setSwitch(QStringLiteral("notifyAll"), false);
    EXPECT_EQ(coreState(model).prefs().quietAgents,
              (TextList{QStringLiteral("cursor"), QStringLiteral("claudeCode"), QStringLiteral("codex")}));
    EXPECT_FALSE(finish().value(QStringLiteral("on")).toBool());
    // On removes the two shown agents and keeps Cursor's entry, since the page has no row for it.
    page.setSwitch(QStringLiteral("notifyAll"), true);
    EXPECT_EQ(coreState(model).prefs().quietAgents, TextList{QStringLiteral("cursor")});

    // Once Cursor shows, the switch speaks for it too.
    agentsState(model).cursorLinkHandler = true;
    // The switch already reads on, since two agents notify, yet setting it on must still clear
    // Cursor's entry. An early return for an unchanged value would break this.
    page.setSwitch(QStringLiteral("notifyAll"), true);
    EXPECT_TRUE(coreState(model).prefs().quietAgents.empty());
    EXPECT_EQ(entry(page.switches(), QStringLiteral("key"), QStringLiteral("quietAtTerminal")).value(QStringLiteral("title")),
              QStringLiteral("While you're in a terminal or editor, agents ask there"));
}

TEST_F(AgentSettingsTest, ForcedContextSearchIsOffAndSaysSo) {
    prefs([](Preferences& p) { p.contextSearch = false; });
    // Stands in for the organisation's settings: a value forces the switch, and an empty answer
    // leaves it to the user. Here only "ContextSearch" is forced, to off.
    listState(model).managed = [](const QString& key) -> std::optional<bool> {
        if (key == u"ContextSearch") return false;
        return std::nullopt;
    };
    AgentSettingsView page;
    page.setHookRefresh({});
    page.setModel(model);
    const QVariantMap context = entry(page.managedSwitches(), QStringLiteral("key"), QStringLiteral("contextSearch"));
    EXPECT_FALSE(context.value(QStringLiteral("on")).toBool());
    EXPECT_TRUE(context.value(QStringLiteral("forced")).toBool());
    EXPECT_EQ(context.value(QStringLiteral("forcedText")).toString(), QStringLiteral("Set by your organization."));
    EXPECT_EQ(context.value(QStringLiteral("caption")).toString(),
              QStringLiteral("Off, as your organization set it. Nothing is indexed, and no chats are kept."));
    // A forced switch does not move; the unforced one does.
    page.setSwitch(QStringLiteral("contextSearch"), true);
    // The preference was off from the start, so a change that got through would show here as true.
    EXPECT_FALSE(coreState(model).prefs().contextSearch);
    EXPECT_FALSE(entry(page.managedSwitches(), QStringLiteral("key"), QStringLiteral("agentsReadList"))
                     .value(QStringLiteral("forced")).toBool());
    // The organisation gives no answer for this key, so the change reaches the preferences.
    page.setSwitch(QStringLiteral("agentsReadList"), false);
    EXPECT_FALSE(coreState(model).prefs().agentsReadList);
}

TEST_F(AgentSettingsTest, HooksAreReadAgainWhenAWindowOfTheAppTakesTheFocus) {
    int reads = 0;
    AgentSettingsView page;
    // Counts the refreshes in place of reading any hooks.
    page.setHookRefresh([&](AppModel&) { ++reads; });
    page.setModel(model);
    EXPECT_EQ(reads, 1); // when the tab shows
    QWindow window;
    // The signal is sent by hand, so the test does not depend on the window system giving a window
    // the focus.
    emit qGuiApp->focusWindowChanged(&window);
    EXPECT_EQ(reads, 2);
}

// The login shell's lookup, with a home whose profile puts a folder of fake
// commands first on the path.
TEST(AgentPresenceLookup, TheLoginShellFindsCommandsItsProfileAdds) {
    QTemporaryDir home;
    // Without a usable folder the steps below would write to the wrong place, so the test ends
    // here.
    ASSERT_TRUE(home.isValid());
    const QString bin = home.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    QFile claude(bin + QStringLiteral("/claude"));
    ASSERT_TRUE(claude.open(QIODevice::WriteOnly));
    // The script does nothing; the lookup only has to find it.
    claude.write("#!/bin/sh\n");
    claude.close();
    // The shell passes over files that are not executable when it looks for a command, so without
    // this "claude" would not be found.
    claude.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile profile(home.filePath(QStringLiteral(".profile")));
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    // Puts the folder in front of the existing path instead of replacing it, so the shell keeps
    // its usual commands.
    profile.write(QStringLiteral("PATH=\"%1:$PATH\"\nexport PATH\n").arg(bin).toUtf8());
    // Closing writes out the buffered text, which the shell must be able to read when it starts.
    profile.close();

    // HOME belongs to the whole process and is inherited by the shell. It is put back right after
    // the lookup, before any check, so later tests see the real one.
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    // The second name exists nowhere, which shows that names not found are left out of the answer.
    const QStringList found = commandsOnLoginPath(QStringLiteral("/bin/sh"),
                                                  {QStringLiteral("claude"), QStringLiteral("brenvix-no-such-agent")});
    qputenv("HOME", savedHome);
    EXPECT_EQ(found, QStringList{QStringLiteral("claude")});
    // A shell that cannot be started gives an empty list, even for a command as common as "sh".
    EXPECT_TRUE(commandsOnLoginPath(QStringLiteral("/nonexistent/shell"), {QStringLiteral("sh")}).isEmpty());
}

} // namespace
} // namespace brx::windows
