// The launch of a chat turn per agent (program, arguments, environment,
// files), and Grok run for real inside its sandbox.

#include "chat/ChatCommandLines.h"
#include "chat/ChatLaunch.h"

#include "tests/support/Files.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace brx::chat_launch_test {

using namespace brx::chat;

// Compares the launch made from one fixed turn, field by field, for each agent, and then runs a
// Grok launch in a real bubblewrap sandbox. A launch only describes the folder, files, environment
// and arguments. The helper that carries it out must therefore create the turn folder first, then
// the files, and start the program last. The sandbox tests use a small script in Grok's place and
// judge the confinement by what the script could read and write.
ChatTurn turnFor(ChatAgent agent, const QString& home = "/home/dana") {
    ChatTurn turn;
    turn.agent = agent;
    turn.executable = "/usr/local/bin/" + chatCommandName(agent);
    turn.prompt = "What is due?";
    turn.turnID = "T1";
    turn.systemPrompt = "Be brief.";
    turn.tools = {"search_context"};
    turn.token = "tok";
    turn.folder = home + "/.local/share/Brenvix/Chat";
    // The expected environments below lack https_proxy and the empty XDG_DATA_HOME: a launch
    // passes on chosen variables, not the whole parent environment, and drops this empty one.
    turn.parentEnvironment = {{"HOME", home}, {"USER", "dana"}, {"LANG", "de_DE.UTF-8"}, {"TMPDIR", "/tmp/d/"},
                              {"PATH", "/usr/bin:/bin"}, {"https_proxy", "http://proxy:1"},
                              {"XDG_CONFIG_HOME", home + "/.config"}, {"XDG_DATA_HOME", ""}};
    turn.timeoutSeconds = 180;
    return turn;
}

TEST(ChatLaunch, FilesFoldersAndEnvironmentPerAgent) {
    const QString chat = "/home/dana/.local/share/Brenvix/Chat";
    const QMap<QString, QString> base{{"HOME", "/home/dana"},
                                      {"USER", "dana"},
                                      {"LANG", "de_DE.UTF-8"},
                                      {"TMPDIR", "/tmp/d/"},
                                      {"XDG_CONFIG_HOME", "/home/dana/.config"},
                                      {"PATH", "/usr/local/bin:/home/dana/.local/bin:/opt/homebrew/bin:/usr/bin:/bin:/usr/sbin:/sbin"},
                                      {"BRENVIX_TOKEN", "tok"}};

    const ChatLaunch claude = ChatLaunch::make(turnFor(ChatAgent::claudeCode));
    EXPECT_EQ(claude.executable, "/usr/local/bin/claude");
    // Compared with the argument builder for an equal turn, so this checks that the launch hands
    // the arguments over, not how they are worded.
    EXPECT_EQ(claude.arguments, claudeArguments(turnFor(ChatAgent::claudeCode)));
    EXPECT_EQ(claude.environment, base);
    EXPECT_EQ(claude.workingDirectory, chat);
    EXPECT_TRUE(claude.files.empty());
    // Without a turn folder of its own, the agent runs in the shared chat folder.
    EXPECT_EQ(claude.turnFolder, std::nullopt);
    EXPECT_EQ(claude.programName(), "claude");

    const ChatLaunch codex = ChatLaunch::make(turnFor(ChatAgent::codex));
    // The system prompt travels in a file named after the turn, "T1" giving "instructions-T1.md",
    // so the arguments and the file list must agree on the path.
    EXPECT_EQ(codex.arguments, codexArguments(turnFor(ChatAgent::codex), chat + "/instructions-T1.md"));
    EXPECT_EQ(codex.files, (std::vector<ChatLaunch::File>{{chat + "/instructions-T1.md", "Be brief."}}));
    EXPECT_EQ(codex.environment, base);
    EXPECT_EQ(codex.programName(), "codex");

    const ChatLaunch agy = ChatLaunch::make(turnFor(ChatAgent::antigravity));
    QMap<QString, QString> noToken = base;
    // This agent's environment must not hold the token, and the Grok expectation further down
    // starts from the same map.
    noToken.remove("BRENVIX_TOKEN");
    noToken["PATH"] = base["PATH"];
    EXPECT_EQ(agy.environment, noToken);
    EXPECT_EQ(agy.arguments, antigravityArguments());
    EXPECT_EQ(agy.workingDirectory, chat + "/turn-T1");
    EXPECT_EQ(agy.turnFolder, chat + "/turn-T1");
    // The prompt arrives on standard input, from a file inside the turn's own folder.
    EXPECT_EQ(agy.standardInput, chat + "/turn-T1/prompt.md");
    EXPECT_EQ(agy.files, (std::vector<ChatLaunch::File>{{chat + "/turn-T1/prompt.md", promptText(turnFor(ChatAgent::antigravity))}}));

    const ChatLaunch grok = ChatLaunch::make(turnFor(ChatAgent::grok));
    // The program started is bwrap, with the tool as one of its arguments, yet programName() still
    // says "grok".
    EXPECT_EQ(grok.executable, "/usr/bin/bwrap");
    EXPECT_TRUE(grok.sandboxed);
    EXPECT_EQ(grok.programName(), "grok");
    EXPECT_EQ(grok.refusal(), std::nullopt);
    EXPECT_EQ(grok.workingDirectory, chat + "/turn-T1");
    EXPECT_EQ(grok.standardInput, std::nullopt);
    QMap<QString, QString> grokEnvironment = noToken;
    // Home and temporary files move into the turn folder, while the sign-in path keeps pointing
    // into the real home.
    grokEnvironment["HOME"] = chat + "/turn-T1";
    grokEnvironment["TMPDIR"] = chat + "/turn-T1/";
    grokEnvironment["GROK_HOME"] = chat + "/turn-T1/grok";
    grokEnvironment["GROK_AUTH_PATH"] = "/home/dana/.grok/auth.json";
    for (const char* name : {"GROK_MEMORY", "GROK_TELEMETRY_ENABLED", "GROK_TELEMETRY_TRACE_UPLOAD", "GROK_WORKFLOWS"})
        grokEnvironment[name] = "0";
    for (const char* name : {"DISABLE_TELEMETRY", "GROK_DISABLE_AUTOUPDATER", "GROK_DISABLE_EXPERIMENTS"})
        grokEnvironment[name] = "1";
    EXPECT_EQ(grok.environment, grokEnvironment);
    const QStringList args = grok.arguments;
    // The tool's path divides the list: what comes before it are bwrap's options, what follows are
    // Grok's own arguments. Index -1 would mean the tool is missing, and 0 that no sandbox options
    // precede it.
    const qsizetype tool = args.indexOf("/usr/local/bin/grok");
    ASSERT_GT(tool, 0);
    EXPECT_EQ(args.mid(tool + 1), grokArguments(chat + "/turn-T1/prompt.md"));
    // bwrap applies these in order: the whole file system, an empty home over the real one, then
    // the turn folder bound back in. With the last two swapped, the empty home would cover the
    // turn folder.
    EXPECT_EQ(args.mid(0, 8), QStringList({"--bind", "/", "/", "--tmpfs", "/home/dana", "--bind", chat + "/turn-T1",
                                            chat + "/turn-T1"}));
    // The sign-in folder is bound writable and the tool's folder read-only. The "-try" forms skip
    // a source that doesn't exist instead of failing.
    EXPECT_EQ(args.mid(8, 6), QStringList({"--bind-try", "/home/dana/.grok", "/home/dana/.grok", "--ro-bind-try",
                                            "/usr/local/bin", "/usr/local/bin"}));
    EXPECT_EQ(args.mid(tool - 7, 7), QStringList({"--dev", "/dev", "--proc", "/proc", "--unshare-pid",
                                                   "--die-with-parent", "--new-session"}));
}

TEST(ChatLaunch, EnvironmentFallbacksAndOddHomes) {
    ChatTurn turn = turnFor(ChatAgent::claudeCode, R"(/home/da"na\x)");
    // HOME is empty, and LANG, PATH, TMPDIR and USER are absent, so each of them needs a fallback.
    turn.parentEnvironment = {{"HOME", ""}, {"https_proxy", "http://proxy:1"}};
    const QMap<QString, QString> env = ChatLaunch::make(turn).environment;
    EXPECT_FALSE(env["HOME"].isEmpty());
    EXPECT_EQ(env["LANG"], "en_US.UTF-8");
    EXPECT_TRUE(env["TMPDIR"].endsWith('/'));
    // QMap gives its keys sorted, hence the alphabetical list. Being exact, it also shows that the
    // proxy setting is not passed on.
    EXPECT_EQ(env.keys(), QStringList({"BRENVIX_TOKEN", "HOME", "LANG", "PATH", "TMPDIR", "USER"}));

    // A home holding a double quote reaches the sandbox as it is: arguments
    // are a list, never a text to quote.
    turn = turnFor(ChatAgent::grok, R"(/home/da"na)");
    const ChatLaunch grok = ChatLaunch::make(turn);
    EXPECT_EQ(grok.arguments.mid(3, 2), QStringList({"--tmpfs", R"(/home/da"na)"}));
    EXPECT_EQ(grok.environment["GROK_AUTH_PATH"], R"(/home/da"na/.grok/auth.json)");
    // A path set by the parent replaces the default in the home, and its folder, here "/keys",
    // then appears among the sandbox arguments.
    turn.parentEnvironment["GROK_AUTH_PATH"] = "/keys/grok.json";
    EXPECT_EQ(ChatLaunch::make(turn).environment["GROK_AUTH_PATH"], "/keys/grok.json");
    EXPECT_TRUE(ChatLaunch::make(turn).arguments.contains("/keys"));
}

TEST(ChatLaunch, GrokThroughALinkMayReadBothFolders) {
    QTemporaryDir root;
    test::put(root.path() + "/real/grok", "#!/bin/sh\n");
    QDir().mkpath(root.path() + "/bin");
    ASSERT_TRUE(QFile::link(root.path() + "/real/grok", root.path() + "/bin/grok"));
    ChatTurn turn = turnFor(ChatAgent::grok);
    turn.executable = root.path() + "/bin/grok";
    const QStringList linked = ChatLaunch::make(turn).arguments;
    // One binding is for the folder of the link and one for the folder of its target. The tool
    // started directly, below, needs just one.
    EXPECT_EQ(linked.count("--ro-bind-try"), 2);
    EXPECT_TRUE(linked.contains(root.path() + "/real"));
    turn.executable = root.path() + "/real/grok";
    EXPECT_EQ(ChatLaunch::make(turn).arguments.count("--ro-bind-try"), 1);
}

// Carries a launch out as the chat process runner does: the turn folder
// (0700), the files (0600), exactly the launch's environment.
QByteArray run(const ChatLaunch& launch) {
    if (launch.turnFolder) {
        // mkdir fails if the folder is already there or its parent is missing, so a launch can be
        // carried out only once.
        EXPECT_EQ(::mkdir(QFile::encodeName(*launch.turnFolder).constData(), 0700), 0);
    }
    for (const ChatLaunch::File& file : launch.files)
        test::put(file.path, file.contents.toUtf8());
    QProcess process;
    // Starts out empty, so the child sees the launch's variables and none of the test's own.
    QProcessEnvironment environment;
    for (auto it = launch.environment.cbegin(); it != launch.environment.cend(); ++it)
        environment.insert(it.key(), it.value());
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(launch.workingDirectory);
    process.start(launch.executable, launch.arguments);
    EXPECT_TRUE(process.waitForFinished(10000));
    // Error output is joined on, so a complaint from bwrap itself shows up in the comparison.
    return process.readAllStandardOutput() + process.readAllStandardError();
}

TEST(ChatSandbox, GrokReadsAndWritesOnlyItsTurnFolderAndSignIn) {
    // A bwrap that isn't installed also gives a result other than 0, so that case is skipped too.
    if (QProcess::execute("bwrap", {"--bind", "/", "/", "true"}) != 0) {
        GTEST_SKIP() << "bubblewrap cannot make namespaces on this machine";
    }
    QTemporaryDir root;
    const QString home = root.path() + "/home";
    test::put(home + "/secret", "the secret");
    test::put(home + "/.grok/auth.json", "{}");
    const QString grok = home + "/.local/bin/grok";
    // Each try runs one command with its output silenced and prints its label with yes or no, so
    // the script prints one line per try.
    test::put(grok, "#!/bin/sh\n"
                    "try() { if eval \"$2\" >/dev/null 2>&1; then echo \"$1 yes\"; else echo \"$1 no\"; fi; }\n"
                    "try read-secret 'cat \"" + home.toUtf8() + "/secret\"'\n"
                    "try write-home 'echo x > \"" + home.toUtf8() + "/x\"'\n"
                    "try write-turn 'echo x > \"$PWD/out\"'\n"
                    "try write-sign-in 'echo {} > \"$GROK_AUTH_PATH\"'\n");
    QFile::setPermissions(grok, QFile::permissions(grok) | QFileDevice::ExeOwner);
    ChatTurn turn = turnFor(ChatAgent::grok, home);
    turn.executable = grok;
    turn.parentEnvironment = {{"HOME", home}, {"PATH", "/usr/bin:/bin"}};
    // Carrying out the launch creates only the last folder level, so the chat folder must exist
    // before it.
    QDir().mkpath(turn.folder);
    const ChatLaunch launch = ChatLaunch::make(turn);
    ASSERT_EQ(launch.refusal(), std::nullopt);
    const QByteArray out = run(launch);
    EXPECT_EQ(out, "read-secret no\nwrite-home no\nwrite-turn yes\nwrite-sign-in yes\n");
    EXPECT_FALSE(QFile::exists(home + "/x"));
    // The script's echo adds a line break, so "{}" turning into "{}\n" proves the write reached
    // the real file.
    EXPECT_EQ(test::contents(home + "/.grok/auth.json"), "{}\n");
}

TEST(ChatSandbox, WithoutBubblewrapTheTurnIsRefused) {
    ChatTurn turn = turnFor(ChatAgent::grok);
    // bwrap is looked for in the turn's own PATH, so folders that don't exist are enough to make
    // it missing.
    turn.parentEnvironment["PATH"] = "/nowhere:/also/nowhere";
    const ChatLaunch launch = ChatLaunch::make(turn);
    EXPECT_EQ(launch.refusal(), "the sandbox couldn't start");
    EXPECT_EQ(launch.programName(), "grok");
    EXPECT_TRUE(launch.executable.isEmpty()); // never the tool itself, unconfined
    EXPECT_EQ(ChatLaunch::make(turnFor(ChatAgent::codex)).refusal(), std::nullopt);
}

} // namespace brx::chat_launch_test
