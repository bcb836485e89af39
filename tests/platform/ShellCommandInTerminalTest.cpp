// A command line run in a terminal through the user's login shell: handed
// over as an argument list, with no script file anywhere.
#include "platform/Terminal.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(ShellCommandInTerminal, GoesAsArgumentsAndWritesNoFile) {
    // The host hooks are shared by the whole process, and those set below capture locals of this
    // test, so a copy is taken first and put back at the end.
    const TerminalHost saved = terminalHost();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString scripts = dir.path() + QStringLiteral("/run/Brenvix");
    struct Start {
        QString program;
        QStringList arguments;
    };
    std::vector<Start> starts;
    // One terminal is on this PATH and no program runs, so the choice is fixed and the expected
    // arguments can be those of gnome-terminal.
    terminalHost().findProgram = [](const QString& p) {
        return p == QLatin1String("gnome-terminal") ? QStringLiteral("/usr/bin/") + p : QString();
    };
    terminalHost().start = [&](const QString& p, const QStringList& a, const QString&) {
        starts.push_back({p, a});
        return true;
    };
    terminalHost().scriptFolder = [&] { return scripts; };
    terminalHost().runningPrograms = [] { return QStringList(); };
    const QByteArray shell = qgetenv("SHELL");

    // The shell reads the quoted folder as /home/ann/it's. The quoting has to arrive unchanged
    // inside one argument; split up or quoted again, it would be another command.
    const QString command = QStringLiteral("cd '/home/ann/it'\\''s' && exec claude --resume abc");
    for (const char* given : {"/bin/bash", "zsh"}) {
        SCOPED_TRACE(given);
        qputenv("SHELL", given);
        starts.clear();
        ASSERT_TRUE(runShellCommandInTerminal(command));
        ASSERT_EQ(starts.size(), 1u);
        // A SHELL that is not an absolute path is passed over: /bin/bash is kept, while zsh gives
        // /bin/sh.
        const QString expectedShell = QDir::isAbsolutePath(QString::fromLatin1(given)) ? QString::fromLatin1(given)
                                                                                        : QStringLiteral("/bin/sh");
        EXPECT_EQ(starts[0].program, QStringLiteral("/usr/bin/gnome-terminal"));
        // It starts in the home folder; the command moves on from there.
        EXPECT_EQ(starts[0].arguments, (QStringList{QStringLiteral("--working-directory=") + QDir::homePath(),
                                                    QStringLiteral("--"), expectedShell, QStringLiteral("-lc"), command}));
    }
    // The folder hook names a place that does not exist yet, so a script written along the way
    // would show here.
    EXPECT_FALSE(QDir(scripts).exists()) << "no script folder, no script file";

    terminalHost().findProgram = [](const QString&) { return QString(); };
    EXPECT_FALSE(runShellCommandInTerminal(command)) << "no terminal on PATH";
    qputenv("SHELL", shell);
    terminalHost() = saved;
}

} // namespace
} // namespace brx
