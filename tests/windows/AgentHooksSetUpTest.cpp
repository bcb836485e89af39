// Setting up the coding agents' hooks from Settings → Agents, in a temporary
// home: the question first, then the file written and the row's line; Codex
// waiting for its trust until config.toml trusts the hashes; and the start,
// which brings only stale entries of ours up to date.
#include "agents/AgentHookSetup.h"
#include "agents/CodexTrust.h"
#include "agents/HookServerStart.h"
#include "agents/LocalHTTPServer.h"
#include "foundation/Url.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "platform/AgentPresence.h"
#include "state/Preferences.h"
#include "tests/support/Files.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedHome.h"
#include "windows/AgentSettings.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

namespace brx::windows {
namespace {

// Gives each test its own temporary home and a model whose agent home is that directory, with the
// hook server reported as ready. The tests drive either the settings page or the functions under
// it, then compare the files on disk with the state the model holds.
class AgentHooksSetUpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        keepAgentPresence({});
        agentsState(model).setHookStatus(QStringLiteral("Ready"));
        // A fixed token that is easy to find, so tests can look for it in the files written and
        // check where it must not appear.
        agentsState(model).hookToken = QStringLiteral("TOK-7");
        // Agent files are looked for under this address, so reading and writing them stays inside
        // the temporary directory.
        agentsState(model).agentHome = Url(QUrl::fromLocalFile(dir.path()).toString());
    }
    // Looks the agent up by its source name in the page's list. An unknown name gives an empty
    // map, whose values read as empty text and false.
    QVariantMap row(const AgentSettingsView& page, const char* source) const {
        for (const QVariant& v : page.agents())
            if (v.toMap().value(QStringLiteral("source")).toString() == QLatin1String(source))
                return v.toMap();
        return {};
    }
    QString detail(const AgentSettingsView& page, const char* source) const {
        return row(page, source).value(QStringLiteral("detail")).toString();
    }
    QString path(const char* rel) const { return dir.filePath(QString::fromLatin1(rel)); }

    // The order of these members matters. The directory must exist before the home is pointed at
    // it, and the home must be set before the model is built. They are destroyed in reverse, so
    // the model goes while its home still exists and the directory is deleted last.
    QTemporaryDir dir;
    test::ScopedHome scoped{dir.path()};
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

// Set-up takes two calls: setUp only names the agent and the file to be confirmed, and add does
// the writing and clears the question. The note left in the model reports how the last attempt
// went.
TEST_F(AgentHooksSetUpTest, SetUpAsksThenWritesClaudeCodesHooks) {
    AgentSettingsView page;
    page.setModel(model);
    EXPECT_EQ(detail(page, "claudeCode"), QStringLiteral("Not connected"));
    EXPECT_TRUE(row(page, "claudeCode").value(QStringLiteral("setUpEnabled")).toBool());

    page.setUp(QStringLiteral("claudeCode"));
    EXPECT_EQ(page.confirmingAgent(), QStringLiteral("claudeCode"));
    EXPECT_EQ(page.confirmingFile(), QStringLiteral("~/.claude/settings.json"));
    EXPECT_EQ(test::contents(path(".claude/settings.json")), QByteArray("<none>")); // nothing before the yes

    page.add(QStringLiteral("claudeCode"));
    EXPECT_EQ(page.confirmingAgent(), QString());
    // Readable and writable by the owner alone.
    EXPECT_EQ(test::fileMode(path(".claude/settings.json")), 0600u);
    EXPECT_TRUE(test::contents(path(".claude/settings.json")).contains("http://127.0.0.1:47321/hooks/claude"));
    EXPECT_EQ(detail(page, "claudeCode"), QStringLiteral("Set up. Connects on your next prompt"));
    // Once the hooks are in place the row no longer shows its set-up button, though no prompt has
    // come in yet.
    EXPECT_FALSE(row(page, "claudeCode").value(QStringLiteral("setUpShown")).toBool());
    ASSERT_TRUE(agentsState(model).agentSetupNote());
    EXPECT_TRUE(agentsState(model).agentSetupNote()->succeeded);
    EXPECT_EQ(agentsState(model).agentSetupNote()->text,
              QStringLiteral("Added to Claude Code. It shows Connected after your next prompt."));

    // A file Brenvix can't read as JSON is left alone, and the note says so.
    test::put(path(".codex/hooks.json"), "{oops");
    // add does not need the question to have been asked first; here it meets a file that is
    // already broken. The file must keep its bytes, since rewriting it would lose whatever the
    // user had there.
    page.add(QStringLiteral("codex"));
    EXPECT_FALSE(agentsState(model).agentSetupNote()->succeeded);
    EXPECT_EQ(test::contents(path(".codex/hooks.json")), QByteArray("{oops"));
}

TEST_F(AgentHooksSetUpTest, CodexWaitsForTrustUntilConfigTrustsTheHashes) {
    AgentSettingsView page;
    page.setModel(model);
    page.add(QStringLiteral("codex"));
    EXPECT_EQ(detail(page, "codex"), QStringLiteral("Set up. In Codex, run /hooks once to trust Brenvix's hooks"));
    EXPECT_TRUE(agentsState(model).agentSetupNote()->text.contains(QStringLiteral("run /hooks once")));

    // The token is in the private header file, not in the commands.
    const QString header = agents::hookHeaderFilePath();
    EXPECT_TRUE(header.startsWith(dir.path()));
    EXPECT_EQ(test::contents(header), QByteArray("X-Brenvix-Token: TOK-7\n"));
    EXPECT_EQ(test::fileMode(header), 0600u);
    // The hooks file holds the commands. The token is kept out of it and stands only in the header
    // file checked above.
    const QByteArray hooks = test::contents(path(".codex/hooks.json"));
    EXPECT_FALSE(hooks.contains("TOK-7"));

    // Codex records its trust of each entry of ours.
    QByteArray toml = "model = 'o4'\n";
    // The hashes are worked out from the file just installed, so the target must be the same one
    // that set-up wrote to and this must come after add.
    const agents::HookInstaller::Target target = agents::hookTarget(model, LoopSource::codex);
    const auto entries = agents::CodexTrust::entryHashes(target).value_or(agents::CodexTrust::EntryHashes{});
    // Writes one table per entry, named by the entry's key. Single quotes make both TOML literal
    // strings, in which a backslash stands for itself and needs no escaping.
    for (const auto& [key, hash] : entries)
        toml += "[hooks.state.'" + key.toUtf8() + "']\ntrusted_hash = '" + hash.value_or(QString()).toUtf8() + "'\n";
    test::put(path(".codex/config.toml"), toml);
    // The row draws on state kept in the model, so a change made directly to the files shows only
    // after a refresh.
    agents::refreshAgentHookState(model);
    EXPECT_EQ(detail(page, "codex"), QStringLiteral("Set up. Connects on your next prompt"));
}

// Three agents in three conditions: Claude Code has entries of ours that go stale, Cursor has a
// file with only the user's own entry, and Codex has no file. Only the first may be changed by the
// start.
TEST_F(AgentHooksSetUpTest, TheStartRewritesOnlyStaleEntriesOfOurs) {
    // Installed while the port is still 47321. Changing the port to 47400 afterwards is what makes
    // the written address stale.
    agents::setUpAgentHooks(model, LoopSource::claudeCode);
    test::put(path(".cursor/hooks.json"), R"({"hooks": {"stop": [{"command": "echo mine"}]}})");
    // A copy saved before an earlier change can hold the token too, so the clean-up must reach it
    // even though Cursor's live file is left alone.
    const QString backup = path(".cursor/hooks.json.before-brenvix-2025-01-01-000000");
    test::put(backup, "TOK-7");
    coreState(model).mutatePrefs([](Preferences& p) { p.hookPort = 47400; });
    // The refresh only sorts the agents by what their files hold; the rewriting waits for
    // bringAgentHooksUpToDate below.
    agents::refreshAgentHookState(model);
    EXPECT_EQ(agentsState(model).agentsOutdated(), std::set<LoopSource>{LoopSource::claudeCode});

    agents::bringAgentHooksUpToDate(model);
    EXPECT_TRUE(test::contents(path(".claude/settings.json")).contains("http://127.0.0.1:47400/hooks/claude"));
    EXPECT_EQ(agentsState(model).agentsSetUp(), std::set<LoopSource>{LoopSource::claudeCode});
    EXPECT_EQ(agentsState(model).agentsOutdated(), std::set<LoopSource>{});
    // No entries are added where there were none; old backups lose the token.
    EXPECT_EQ(test::contents(path(".cursor/hooks.json")), QByteArray(R"({"hooks": {"stop": [{"command": "echo mine"}]}})"));
    EXPECT_EQ(test::contents(path(".codex/hooks.json")), QByteArray("<none>"));
    EXPECT_EQ(test::contents(backup), QByteArray("removed-by-brenvix"));
}

// What Claude Code's file holds decides its status: our entries and our
// address allowed, as Claude Code itself reads the file.
TEST_F(AgentHooksSetUpTest, TheStatusReadsTheFileAsTheAgentDoes) {
    // Starts from bytes that set-up really wrote, so each case differs from a working file by one
    // change only.
    agents::setUpAgentHooks(model, LoopSource::claudeCode);
    const QByteArray installed = test::contents(path(".claude/settings.json"));
    // Puts a member first in the outermost object, right after its opening brace. The member must
    // end in a comma, because the installed ones follow it. The copy is needed as insert changes
    // the array in place.
    const auto withBefore = [&](const QByteArray& member) {
        QByteArray bytes = installed;
        return bytes.insert(bytes.indexOf('{') + 1, member);
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        bool setUp;
        bool outdated;
    };
    // The two flags are separate. Text after the JSON makes the file unreadable, so it is neither
    // set up nor outdated. A list of allowed addresses that leaves ours out makes it outdated,
    // because our entries are there but would be refused. A stray byte in the user's own value
    // must change nothing.
    const Case cases[] = {
        {"as written", installed, true, false},
        {"white space after the JSON", installed + " \t\r\n", true, false},
        {"text after the JSON", installed + "x", false, false},
        {"a list of allowed addresses without ours", withBefore("\"allowedHttpHookUrls\": [\"https://x.test/*\"],\n"),
         false, true},
        {"a list of allowed addresses with ours",
         withBefore("\"allowedHttpHookUrls\": [\"https://x.test/*\", \"http://127.0.0.1:47321/*\"],\n"), true, false},
        {"a user's value that is not UTF-8", withBefore("\"note\": \"caf\xE9\",\n"), true, false},
    };
    for (const Case& c : cases) {
        test::put(path(".claude/settings.json"), c.bytes);
        // Each case replaces the whole file, and the refresh reads it anew, so no case depends on
        // the one before.
        agents::refreshAgentHookState(model);
        EXPECT_EQ(agentsState(model).agentsSetUp().contains(LoopSource::claudeCode), c.setUp) << c.name;
        EXPECT_EQ(agentsState(model).agentsOutdated().contains(LoopSource::claudeCode), c.outdated) << c.name;
    }
}

// Set-up asks who listens at the port before it writes anything. Another user's program there
// stops it for every agent; this user's own listener, or the app's own server, does not.
TEST_F(AgentHooksSetUpTest, NothingIsWrittenWhileAnotherUsersProgramHoldsThePort) {
    // Any id other than this user's will do. The lambda below reads it by reference.
    std::optional<uint> owner = ::getuid() + 1;
    std::vector<quint16> asked;
    agentsState(model).listenerOwner = [&](quint16 port) {
        asked.push_back(port);
        return owner;
    };
    const QString held = QStringLiteral("Another user's program holds port 47321; your coding agents send their "
                                        "requests to it");
    // The refusal is the same for each agent and leaves a failed note with the reason, so the user
    // sees why nothing happened.
    for (const LoopSource agent : agents::kHookAgents) {
        agents::setUpAgentHooks(model, agent);
        ASSERT_TRUE(agentsState(model).agentSetupNote());
        EXPECT_FALSE(agentsState(model).agentSetupNote()->succeeded);
        EXPECT_EQ(agentsState(model).agentSetupNote()->text, held);
    }
    // The port is looked up afresh for each of the three agents, once per attempt.
    EXPECT_EQ(asked, std::vector<quint16>(3, 47321));
    for (const char* file : {".claude/settings.json", ".codex/hooks.json", ".cursor/hooks.json"})
        EXPECT_EQ(test::contents(path(file)), QByteArray("<none>")) << file;
    // The header file holds the token, so it must not appear either when set-up is refused.
    EXPECT_EQ(test::contents(agents::hookHeaderFilePath()), QByteArray("<none>"));

    // A listener of this user's (an earlier copy of the app) may hold it.
    agentsState(model).listenerOwner = {};
    // A real listener opened by this process and so owned by this user. Port 0 lets the system
    // pick a free one, which is why the preference is set from serverPort() afterwards.
    QTcpServer earlier;
    ASSERT_TRUE(earlier.listen(QHostAddress::LocalHost, 0));
    coreState(model).mutatePrefs([&](Preferences& p) { p.hookPort = earlier.serverPort(); });
    agents::setUpAgentHooks(model, LoopSource::claudeCode);
    EXPECT_TRUE(agentsState(model).agentSetupNote()->succeeded);
    earlier.close();
    // Puts back the answer that names another user, so the next success can only come from
    // recognising our own server.
    agentsState(model).listenerOwner = [&](quint16 port) {
        asked.push_back(port);
        return owner;
    };

    // Our own server listening at the port is ours, whatever the table says.
    owner = ::getuid() + 1;
    // Forgets the earlier lookups, so that the check for none below speaks of this last set-up
    // alone.
    asked.clear();
    auto server = std::make_shared<LocalHTTPServer>(*envOf(model).clock);
    ASSERT_TRUE(server->start(0));
    // The preferred port and the running server must agree for the port to count as ours, so both
    // are set before set-up is tried.
    coreState(model).mutatePrefs([&](Preferences& p) { p.hookPort = server->port(); });
    agentsState(model).hookServer = server;
    agents::setUpAgentHooks(model, LoopSource::cursor);
    EXPECT_TRUE(agentsState(model).agentSetupNote()->succeeded);
    // Our own server settles the question before the lookup is made, so a wrong answer from it
    // could do no harm.
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(test::contents(path(".cursor/hooks.json")).contains("/hooks/cursor"));
}

// Hooks installed while the port was free become a concern once another user's program takes it.
// The page then offers two ways out, and both are tried in turn: moving to another port, and
// removing the hooks.
TEST_F(AgentHooksSetUpTest, AnotherUsersPortOffersToRemoveTheHooksOrToMoveAway) {
    // An empty answer means no owner was found for the port, so set-up goes ahead.
    agentsState(model).listenerOwner = [](quint16) { return std::optional<uint>(); };
    agents::setUpAgentHooks(model, LoopSource::claudeCode); // before the other program came
    AgentSettingsView page;
    page.setModel(model);
    EXPECT_TRUE(page.portOffer().isEmpty());

    // Only 47321 is reported as held; other ports have no owner, which leaves useAnotherPort
    // somewhere to go.
    agentsState(model).listenerOwner = [](quint16 port) {
        return port == 47321 ? std::optional<uint>(::getuid() + 1) : std::nullopt;
    };
    // Puts the model in the state the page expects with a held port. The offer and the help on the
    // disabled buttons repeat this same text.
    agentsState(model).setHookStatus(agents::portHeldByAnotherUserText(47321));
    QVariantMap offer = page.portOffer();
    EXPECT_EQ(offer.value(QStringLiteral("text")).toString(), agentsState(model).hookStatus());
    EXPECT_TRUE(offer.value(QStringLiteral("removeEnabled")).toBool());
    EXPECT_TRUE(offer.value(QStringLiteral("portEnabled")).toBool());
    // While the port is held the page offers neither set-up nor copying, since both would point an
    // agent at the other program.
    EXPECT_FALSE(row(page, "codex").value(QStringLiteral("setUpEnabled")).toBool());
    EXPECT_FALSE(row(page, "codex").value(QStringLiteral("copyEnabled")).toBool());
    page.copyHooks(QStringLiteral("claudeCode"));
    EXPECT_EQ(page.copied(), QString()) << "no hooks to paste while that program holds the port";
    EXPECT_EQ(row(page, "codex").value(QStringLiteral("setUpHelp")).toString(),
              agentsState(model).hookStatus());

    // The search starts just above the held port and goes no further than 100 past it, so the
    // result lies between 47322 and 47421.
    page.useAnotherPort();
    const quint16 moved = coreState(model).prefs().hookPort;
    EXPECT_GT(moved, 47321);
    EXPECT_LE(moved, 47421);
    EXPECT_TRUE(page.portOffer().isEmpty()) << "the held port is no longer ours to offer about";

    // Goes back to the held port to try the other way out: removing must work while the other
    // program is still there.
    coreState(model).mutatePrefs([](Preferences& p) { p.hookPort = 47321; });
    page.removeAllHooks();
    const QByteArray claude = test::contents(path(".claude/settings.json"));
    EXPECT_FALSE(claude.contains("/hooks/claude")) << claude.toStdString();
    EXPECT_TRUE(agentsState(model).agentSetupNote()->succeeded);
    // With no hooks left, removal is disabled and its help gives the reason, while the offer
    // itself is still there because the port is still held.
    offer = page.portOffer();
    EXPECT_FALSE(offer.value(QStringLiteral("removeEnabled")).toBool());
    EXPECT_EQ(offer.value(QStringLiteral("removeHelp")).toString(), QStringLiteral("No agent's settings hold Brenvix's hooks"));
}

} // namespace
} // namespace brx::windows
