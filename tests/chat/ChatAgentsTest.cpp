// Finding a chat agent's tool: the folders searched, the login shell asked
// when they hold nothing (bounded in time whatever its start-up files do),
// and the sign-in checks.

#include "chat/ChatAgents.h"

#include "tests/support/Async.h"
#include "tests/support/Files.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <signal.h>

namespace brx::chat_agents_test {

using namespace brx::chat;

// Adds the interpreter line, so callers pass just the commands, and then the owner's execute bit.
// A file written with test::put alone serves below as the candidate that must be skipped.
void putScript(const QString& path, const QByteArray& body) {
    test::put(path, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
}

TEST(ChatAgentFolders, NodeVersionsFromHighestAndEachAgentsOwnFolders) {
    // Stands in for the disk: one folder has entries and every other is empty, so the result does
    // not depend on the machine running the test.
    const FolderLister list = [](const QString& folder) {
        return folder == QLatin1String("/h/.nvm/versions/node")
                   ? QStringList{"v18.19.0", "v20.11.0", "system", "v20", "v20.9.1", "v20.0"}
                   : QStringList{};
    };
    const QStringList claude = searchFolders(ChatAgent::claudeCode, "/h", list);
    const QStringList node = claude.filter("/.nvm/versions/node/");
    // Versions are compared number by number, so v20.11.0 precedes v20.9.1, which sorting as text
    // would reverse. On a tie the longer one leads (v20.0 before v20), and "system", not being a
    // version, yields no folder.
    EXPECT_EQ(node, (QStringList{"/h/.nvm/versions/node/v20.11.0/bin", "/h/.nvm/versions/node/v20.9.1/bin",
                                 "/h/.nvm/versions/node/v20.0/bin", "/h/.nvm/versions/node/v20/bin",
                                 "/h/.nvm/versions/node/v18.19.0/bin"}));
    EXPECT_EQ(claude.mid(0, 2), (QStringList{"/h/.local/bin", "/h/.claude/local"}));
    EXPECT_EQ(searchFolders(ChatAgent::grok, "/h", list).mid(0, 2), (QStringList{"/h/.grok/bin", "/h/.local/bin"}));
    EXPECT_EQ(searchFolders(ChatAgent::codex, "/h", list).mid(0, 2),
              (QStringList{"/h/.local/bin", "/opt/homebrew/bin"}));
    // Counted from the end, so folders added in the middle of the list do not disturb this check.
    EXPECT_EQ(claude.mid(claude.size() - 3),
              (QStringList{"/home/linuxbrew/.linuxbrew/bin", "/snap/bin", "/usr/bin"}));
}

TEST(ChatAgentFolders, FirstExecutableCandidateWinsAndTheShellIsAskedOtherwise) {
    QTemporaryDir home;
    putScript(home.path() + "/.local/bin/claude", "exit 0\n");
    test::put(home.path() + "/.grok/bin/grok", "not executable"); // skipped
    int asked = 0;
    // Captured by reference: each row below changes what the same askShell hands back.
    std::optional<QString> shellAnswer;
    const auto askShell = [&](const QString& name, FoundPath found) {
        ++asked;
        EXPECT_EQ(name, "grok");
        found(shellAnswer);
    };
    std::optional<QString> found;
    findChatBinaryIn(ChatAgent::claudeCode, home.path(), askShell, [&](auto path) { found = path; });
    EXPECT_EQ(found, home.path() + "/.local/bin/claude");
    // The shell is a fallback. A hit in the folders must answer without it, which is also why
    // askShell can insist on the name "grok".
    EXPECT_EQ(asked, 0);

    struct Row {
        std::optional<QString> shell;
        std::optional<QString> expected;
    };
    const QString notExecutable = home.path() + "/.grok/bin/grok";
    const QString executable = home.path() + "/.local/bin/claude";
    // The shell's answer is checked, not taken as it comes: a relative path and a file without the
    // execute bit both end as no path. The last row passes although its file is called claude, so
    // the file's name is not compared with the agent's.
    for (const Row& row : {Row{std::nullopt, std::nullopt}, Row{"relative/grok", std::nullopt},
                           Row{notExecutable, std::nullopt}, Row{executable, executable}}) {
        shellAnswer = row.shell;
        // A value no row expects, so a callback that never runs cannot pass for "no path".
        found = QStringLiteral("unset");
        findChatBinaryIn(ChatAgent::grok, home.path(), askShell, [&](auto path) { found = path; });
        EXPECT_EQ(found, row.expected) << row.shell.value_or("<none>").toStdString();
    }
}

TEST(ChatAgentShell, NamesThatAreNotPlainStartNoShell) {
    QTemporaryDir folder;
    const QString marker = folder.path() + "/started";
    const QString shell = folder.path() + "/shell";
    // If this shell were run it would leave the marker and print an absolute path, so a refused
    // name shows in both the answer and the file system.
    putScript(shell, "touch '" + marker.toUtf8() + "'\necho /usr/bin/env\n");
    for (const char* name : {"co dex", "../claude", "claude;rm", "a/b", "", "x$(id)"}) {
        bool answered = false;
        std::optional<QString> path = QStringLiteral("unset");
        // The callback has to run before this call returns: nothing spins the event loop here, and
        // the captured locals end with each pass.
        commandPathWith(shell, lookupEnvironment(shell), QString::fromUtf8(name), [&](auto p) {
            answered = true;
            path = p;
        });
        EXPECT_TRUE(answered) << name; // at once
        EXPECT_EQ(path, std::nullopt) << name;
    }
    EXPECT_TRUE(isSafeCommandName("claude-code_2"));
    // Letters outside ASCII are allowed in a command name, unlike in a session id, where "é" is
    // refused.
    EXPECT_TRUE(isSafeCommandName(QString::fromUtf8("grök")));
    EXPECT_FALSE(QFile::exists(marker));
}

// One start-up behaviour of a shell. The script runs after the line that records the process id,
// and an expected nullopt means the shell gave no usable path.
struct ShellRow {
    const char* what;
    QByteArray script;
    std::optional<QString> expected;
};

class ChatAgentShellRun : public testing::TestWithParam<ShellRow> {};

// The shell's process id, written by the script, to check none of its group
// is left afterwards.
TEST_P(ChatAgentShellRun, AnswersInTimeAndLeavesNoProcess) {
    QTemporaryDir folder;
    const QString shell = folder.path() + "/shell";
    const QString pidFile = folder.path() + "/pid";
    // The id is written before the row's own script, so it is on disk even when that script hangs.
    putScript(shell, "echo $$ > '" + pidFile.toUtf8() + "'\n" + GetParam().script);
    QElapsedTimer clock;
    clock.start();
    bool answered = false;
    // Starts out equal to what the hanging rows expect, so only the answered flag proves that the
    // callback ran.
    std::optional<QString> path;
    commandPathWith(shell, lookupEnvironment(shell), "claude", [&](auto p) {
        answered = true;
        path = p;
    }, 1000, 1500);
    // The answer is owed at 1.5 s and a hung script would hold it for 30 s;
    // the rest of the bound is room for a machine busy with other tests.
    ASSERT_TRUE(test::spinUntil([&] { return answered; }, 6000)) << GetParam().what;
    EXPECT_LT(clock.elapsed(), 6000) << GetParam().what;
    EXPECT_EQ(path, GetParam().expected) << GetParam().what;
    const pid_t group = pid_t(test::contents(pidFile).trimmed().toInt());
    // Must stop the test here: an unreadable file gives 0, and kill(0, 0) would ask about the
    // test's own process group, which exists for as long as the test runs.
    ASSERT_GT(group, 0) << GetParam().what;
    // A negative id addresses the whole group, so a sleep left in the background counts too.
    // Signal 0 delivers nothing and only reports whether a process is there. It is polled because
    // processes may vanish a little after the answer.
    EXPECT_TRUE(test::spinUntil([&] { return ::kill(-group, 0) != 0; }, 6000)) << GetParam().what;
}

// In the first row the greeting is passed over and the path is trimmed. In the fourth, the
// background sleep keeps the output open for 30 s, so the answer cannot wait for the output to
// close. Cases are named by index because gtest allows no spaces in test names.
INSTANTIATE_TEST_SUITE_P(
    Shells, ChatAgentShellRun,
    testing::Values(ShellRow{"greeting then the path", "echo 'Welcome back'\necho '  /opt/tools/claude  '\n",
                             "/opt/tools/claude"},
                    ShellRow{"only relative text", "echo 'claude: aliased to claude-wrapper'\n", std::nullopt},
                    ShellRow{"hangs", "sleep 30\necho /too/late\n", std::nullopt},
                    ShellRow{"leaves a child holding the output", "sleep 30 &\necho /usr/local/bin/claude\n",
                             "/usr/local/bin/claude"},
                    ShellRow{"a hung child holding the output", "sleep 30 &\nwait\n", std::nullopt}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ChatAgentSignIn, StatusAnswersAndGrokFile) {
    struct Row {
        ChatAgent agent;
        int status;
        QByteArray output;
        bool signedIn;
    };
    // A non-zero exit status outweighs any text. Claude's loggedIn must be the JSON value true,
    // not a string. Codex needs a line that begins with "logged in", ignoring case and padding, so
    // "Not logged in" fails. The same words do nothing for grok, whose sign-in is looked up in a
    // file.
    for (const Row& row : {
             Row{ChatAgent::claudeCode, 0, R"({"loggedIn": true})", true},
             Row{ChatAgent::claudeCode, 1, R"({"loggedIn": true})", false},
             Row{ChatAgent::claudeCode, 0, R"({"loggedIn": "yes"})", false},
             Row{ChatAgent::claudeCode, 0, R"({"account": "x"})", false},
             Row{ChatAgent::claudeCode, 0, "not json", false},
             Row{ChatAgent::codex, 0, "Checking\n   LOGGED IN using an API key  \n", true},
             Row{ChatAgent::codex, 0, "Logged in\n", true},
             Row{ChatAgent::codex, 0, "Not logged in\n", false},
             Row{ChatAgent::codex, 1, "Logged in\n", false},
             Row{ChatAgent::grok, 0, "Logged in\n", false},
         })
        EXPECT_EQ(readSignInStatus(row.agent, row.status, row.output), row.signedIn) << row.output.toStdString();

    QProcessEnvironment env;
    EXPECT_EQ(grokAuthFile(env, "/h"), "/h/.grok/auth.json");
    // An empty variable counts as unset, so the lookup moves on to GROK_HOME instead of returning
    // an empty path.
    env.insert("GROK_AUTH_PATH", "");
    env.insert("GROK_HOME", "/g");
    EXPECT_EQ(grokAuthFile(env, "/h"), "/g/auth.json");
    // Names the file itself and wins over GROK_HOME, which is still set and names only a folder.
    env.insert("GROK_AUTH_PATH", "/a/b.json");
    EXPECT_EQ(grokAuthFile(env, "/h"), "/a/b.json");

    QTemporaryDir folder;
    test::put(folder.path() + "/empty.json", "");
    test::put(folder.path() + "/auth.json", "{}");
    // A folder exists under the name but is no sign-in file, so existence alone is not enough.
    QDir(folder.path()).mkdir("folder.json");
    EXPECT_FALSE(hasGrokAuthFile(folder.path() + "/empty.json"));
    EXPECT_FALSE(hasGrokAuthFile(folder.path() + "/folder.json"));
    EXPECT_FALSE(hasGrokAuthFile(folder.path() + "/missing.json"));
    EXPECT_TRUE(hasGrokAuthFile(folder.path() + "/auth.json"));

    // Starts false and is read without spinning, so the callback must have run inside the call.
    bool antigravity = false;
    isChatAgentSignedIn(ChatAgent::antigravity, "/nowhere/agy", [&](bool s) { antigravity = s; });
    EXPECT_TRUE(antigravity);
}

TEST(ChatAgentSignIn, StatusCommandThatNeverAnswersIsSignedOut) {
    QTemporaryDir folder;
    const QString codex = folder.path() + "/codex";
    // The right words are printed, but the command does not exit within the 500 ms allowed below,
    // so text without an exit status does not count.
    putScript(codex, "echo 'Logged in'\nsleep 30\n");
    std::optional<bool> signedIn;
    isChatAgentSignedIn(ChatAgent::codex, codex, [&](bool s) { signedIn = s; }, 500);
    ASSERT_TRUE(test::spinUntil([&] { return signedIn.has_value(); }, 3000));
    EXPECT_FALSE(*signedIn);

    // Called with anything but "login status", the test in brackets fails and the script exits
    // with 1, so this checks the arguments as well.
    putScript(codex, "[ \"$1 $2\" = 'login status' ] && echo 'Logged in using ChatGPT' >&2\n");
    // Without this the wait below would end at once on the previous answer.
    signedIn.reset();
    isChatAgentSignedIn(ChatAgent::codex, codex, [&](bool s) { signedIn = s; });
    ASSERT_TRUE(test::spinUntil([&] { return signedIn.has_value(); }, 3000));
    EXPECT_TRUE(*signedIn); // its error output is read too
}

TEST(ChatAgentOnce, FirstValueWinsAndLateWaiterGetsItAtOnce) {
    Once<int> once;
    std::vector<int> got;
    once.wait([&](int v) { got.push_back(v); });
    once.resolve(1);
    once.resolve(2);
    EXPECT_EQ(got, std::vector<int>{1});
    // The added 10 marks the late waiter: 11 shows it got the first value, where 12 would mean the
    // second resolve had replaced it.
    once.wait([&](int v) { got.push_back(v + 10); });
    EXPECT_EQ(got, (std::vector<int>{1, 11}));
}

} // namespace brx::chat_agents_test
