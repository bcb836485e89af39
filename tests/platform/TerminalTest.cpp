/*
 * Checks how a terminal is chosen, how it is started on a folder, and how a command reaches it as
 * a private script file. The fixture swaps the process-wide host hooks for ones that read its own
 * fields, so a test sets the PATH, the running programs or the script folder and then reads the
 * recorded starts. The hooks hold a pointer to the fixture and must be put back before it goes.
 * Script files are really written, below a temporary folder, so their modes and contents can be
 * checked on disk.
 */
#include "platform/Terminal.h"

#include "foundation/Url.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

namespace brx {
namespace {

// One call of the start hook. The folder is kept beside the arguments because xterm gets no folder
// argument and depends on the folder it is started in.
struct Start {
    QString program;
    QStringList arguments;
    QString folder;
};

// Replaces the system with a fake PATH and a recorder of starts; no real
// terminal ever starts.
class TerminalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the assertion, because TearDown also runs after a failed SetUp and would
        // otherwise put back empty hooks.
        saved_ = terminalHost();
        ASSERT_TRUE(dir_.isValid());
        // The hooks look at the fields when they are called, so a test may change onPath, running
        // or startWorks after SetUp.
        terminalHost().findProgram = [this](const QString& p) {
            return onPath.count(p) ? QStringLiteral("/usr/bin/") + p : QString();
        };
        terminalHost().start = [this](const QString& p, const QStringList& a, const QString& f) {
            starts.push_back({p, a, f});
            return startWorks;
        };
        terminalHost().scriptFolder = [this] { return scriptFolder; };
        terminalHost().runningPrograms = [this] { return running; };
        // Neither run nor Brenvix exists yet: the code under test has to make both levels.
        scriptFolder = dir_.path() + QStringLiteral("/run/Brenvix");
    }
    void TearDown() override { terminalHost() = saved_; }

    // The hooks as they were before SetUp, for checks against the real system.
    const TerminalHost& systemHost() const { return saved_; }

    QString folderURL(const QString& path) const { return QUrl::fromLocalFile(path).toString(); }

    std::set<QString> onPath;
    QStringList running;
    std::vector<Start> starts;
    bool startWorks = true;
    QString scriptFolder;
    QTemporaryDir dir_;

private:
    TerminalHost saved_;
};

TEST_F(TerminalTest, OpensFolderInFirstPreferredTerminalOnPath) {
    struct Case {
        std::set<QString> onPath;
        QString expected;
        QStringList arguments; // with FOLDER for the folder
    };
    // The sets have no order of preference, so the result shows the code's own: kitty goes before
    // alacritty, and x-terminal-emulator before both kitty and xterm.
    const std::vector<Case> cases = {
        {{"xterm", "kitty", "x-terminal-emulator"}, "x-terminal-emulator", {}},
        {{"alacritty", "kitty"}, "kitty", {"--directory", "FOLDER"}},
        {{"xterm", "gnome-terminal"}, "gnome-terminal", {"--working-directory=FOLDER"}},
        {{"wezterm", "xterm"}, "wezterm", {"start", "--cwd", "FOLDER"}},
        {{"xterm"}, "xterm", {}},
    };
    const QString folder = dir_.path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        onPath = c.onPath;
        starts.clear();
        EXPECT_TRUE(openFolderInTerminal(Url(folderURL(folder))));
        // Exactly one start: a second terminal must not be tried once one has started.
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].program, "/usr/bin/" + c.expected);
        QStringList args = c.arguments;
        args.replaceInStrings(QStringLiteral("FOLDER"), folder);
        EXPECT_EQ(starts[0].arguments, args);
        EXPECT_EQ(starts[0].folder, folder);
    }
}

TEST_F(TerminalTest, PrefersATerminalThatIsRunning) {
    struct Case {
        QStringList running;
        std::set<QString> onPath;
        QString expected;
    };
    const std::set<QString> all = {"x-terminal-emulator", "gnome-terminal", "konsole", "kitty",
                                   "alacritty",           "wezterm",        "xterm"};
    // A process may have another name than its program: gnome-terminal-server counts as
    // gnome-terminal, and wezterm-gui as wezterm. Programs that are no terminal, such as bash, are
    // passed over.
    const std::vector<Case> cases = {
        {{"bash", "konsole"}, all, "konsole"},
        {{"xterm", "kitty"}, all, "kitty"}, // the list's order, not the order they started in
        {{"gnome-terminal-server"}, all, "gnome-terminal"},
        {{"wezterm-gui"}, all, "wezterm"},
        {{"alacritty"}, {"xterm", "kitty"}, "kitty"}, // running but not on PATH: the first on PATH
        {{}, all, "x-terminal-emulator"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        running = c.running;
        onPath = c.onPath;
        const std::optional<FoundTerminal> found = findTerminal();
        ASSERT_TRUE(found);
        EXPECT_EQ(found->name, c.expected);
        EXPECT_EQ(found->path, "/usr/bin/" + c.expected);
    }
    // The system's list holds this very program.
    EXPECT_TRUE(systemHost().runningPrograms().contains(QFileInfo(QFile::symLinkTarget("/proc/self/exe")).fileName()));
}

TEST_F(TerminalTest, RefusesFoldersItCannotTrust) {
    // A terminal is there to be found, so each refusal below comes from the folder and not from an
    // empty PATH.
    onPath = {"xterm"};
    QDir(dir_.path()).mkdir(QStringLiteral("-rf"));
    QFile file(dir_.path() + QStringLiteral("/plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QStringList refused = {
        folderURL(dir_.path() + QStringLiteral("/missing")),
        folderURL(dir_.path() + QStringLiteral("/plain")), // a file, not a folder
        QStringLiteral("-rf"),
        QStringLiteral("relative/folder"),
        QStringLiteral("https://example.com/"),
        QString(),
    };
    for (const QString& u : refused) {
        SCOPED_TRACE(u.toStdString());
        EXPECT_FALSE(openFolderInTerminal(Url(u)));
    }
    EXPECT_TRUE(starts.empty());

    // No terminal on PATH, or one that does not start: false.
    onPath.clear();
    EXPECT_FALSE(openFolderInTerminal(Url(folderURL(dir_.path()))));
    EXPECT_TRUE(starts.empty());
    onPath = {"konsole"};
    // The hook still records the call but reports failure, and that has to reach the caller.
    startWorks = false;
    EXPECT_FALSE(openFolderInTerminal(Url(folderURL(dir_.path()))));
}

TEST_F(TerminalTest, RunWritesPrivateScriptAndStartsItWithArgumentList) {
    onPath = {"konsole", "xterm"};
    ASSERT_TRUE(runInTerminal(QStringLiteral("claude --resume abc\n"), QStringLiteral("session-1")));
    const QString path = scriptFolder + QStringLiteral("/session-1.command");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, QStringLiteral("/usr/bin/konsole"));
    // The script has no interpreter line, so /bin/sh is named in front of its path.
    EXPECT_EQ(starts[0].arguments, (QStringList{"-e", "/bin/sh", path}));

    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type and keeps the permission and special bits, so 0700 means the
    // owner alone, with no setuid, setgid or sticky bit.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ASSERT_EQ(stat(QFile::encodeName(scriptFolder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);

    // A second call with the same name replaces the file; a script with its
    // own interpreter line runs directly.
    ASSERT_TRUE(runInTerminal(QStringLiteral("#!/bin/bash\necho second\n"), QStringLiteral("session-1")));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("#!/bin/bash\necho second\n"));
    // The recorder was not cleared, so the second call is at index 1.
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].arguments, (QStringList{"-e", path}));
}

TEST_F(TerminalTest, ScriptNamesCannotLeaveTheFolder) {
    // Each character other than an ASCII letter, a digit, a dot, a hyphen or an underscore becomes
    // one underscore. In "a b;rm -rf ~" the last space and the tilde give two in a row. Dots stay,
    // but without a slash they cannot lead to a parent folder.
    const std::vector<std::pair<QString, QString>> cases = {
        {"../../etc/passwd", ".._.._etc_passwd.command"},
        {"a b;rm -rf ~", "a_b_rm_-rf__.command"},
        {"Sitzung-ä.1", "Sitzung-_.1.command"},
        {"ok_Name-2", "ok_Name-2.command"},
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(scriptFileName(name), file) << name.toStdString();

    onPath = {"xterm"};
    ASSERT_TRUE(runInTerminal(QStringLiteral("true\n"), QStringLiteral("../escape")));
    EXPECT_TRUE(QFileInfo::exists(scriptFolder + QStringLiteral("/.._escape.command")));
    // With its slash kept, "../escape" would have gone from run/Brenvix up into run, which is the
    // place checked here.
    EXPECT_FALSE(QFileInfo::exists(dir_.path() + QStringLiteral("/run/escape.command")));
    // An empty name is refused, not turned into a file called just ".command".
    EXPECT_FALSE(runInTerminal(QStringLiteral("true\n"), QString()));
}

TEST_F(TerminalTest, RunFailsWhenScriptCannotBeWritten) {
    onPath = {"xterm"};
    // The script folder's place is a file: nothing can be written there.
    QFile blocker(dir_.path() + QStringLiteral("/blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A path below a plain file cannot be made into a folder, whatever the permissions, so this
    // also fails when the tests run as root.
    scriptFolder = blocker.fileName() + QStringLiteral("/Brenvix");
    EXPECT_FALSE(runInTerminal(QStringLiteral("true\n"), QStringLiteral("x")));
    scriptFolder.clear(); // no runtime folder
    EXPECT_FALSE(runInTerminal(QStringLiteral("true\n"), QStringLiteral("x")));
    EXPECT_TRUE(starts.empty());

    // A symbolic link in place of the script folder is not followed.
    QDir(dir_.path()).mkdir(QStringLiteral("elsewhere"));
    // The link's target exists and can be written to, so only the link itself can be the reason
    // for the refusal.
    ASSERT_TRUE(QFile::link(dir_.path() + QStringLiteral("/elsewhere"), dir_.path() + QStringLiteral("/link")));
    scriptFolder = dir_.path() + QStringLiteral("/link");
    EXPECT_FALSE(runInTerminal(QStringLiteral("true\n"), QStringLiteral("x")));
    EXPECT_FALSE(QFileInfo::exists(dir_.path() + QStringLiteral("/elsewhere/x.command")));

    // No terminal: the file is written but false is returned.
    scriptFolder = dir_.path() + QStringLiteral("/run/Brenvix");
    onPath.clear();
    EXPECT_FALSE(runInTerminal(QStringLiteral("true\n"), QStringLiteral("x")));
    EXPECT_TRUE(starts.empty());
}

} // namespace
} // namespace brx
