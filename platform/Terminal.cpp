/*
 * Opens a terminal window in a folder, on a command or on a script, using whichever known terminal
 * findTerminal() picks. openFolderInTerminal(), startInTerminal() and runInTerminal() check their
 * input, find the terminal, build its arguments with folderArguments() and runArguments(), and
 * start it through terminalHost(). That table of functions is shared by the whole process and
 * supplies the program lookup, the start, the script folder and the list of running programs;
 * callers test an entry before using it, since it may be empty. A true result means that the
 * terminal was started, not that the command in it succeeded.
 */
#include "platform/Terminal.h"

#include "foundation/Url.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcTerminal, "brenvix.terminal")

// The arguments that make each terminal open in a folder, and run a file.
QStringList folderArguments(const QString& terminal, const QString& folder) {
    if (terminal == QLatin1String("gnome-terminal"))
        return {QStringLiteral("--working-directory=") + folder};
    if (terminal == QLatin1String("konsole"))
        return {QStringLiteral("--workdir"), folder};
    if (terminal == QLatin1String("kitty"))
        return {QStringLiteral("--directory"), folder};
    if (terminal == QLatin1String("alacritty"))
        return {QStringLiteral("--working-directory"), folder};
    if (terminal == QLatin1String("wezterm"))
        return {QStringLiteral("start"), QStringLiteral("--cwd"), folder};
    // x-terminal-emulator and xterm start in the working folder.
    return {};
}

// The command stays a list of separate arguments, so spaces in a path need no quoting. For the
// command "/bin/sh", "/run/x.command", xterm gets "-e" and then the two words, kitty the two words
// alone.
QStringList runArguments(const QString& terminal, const QStringList& command) {
    if (terminal == QLatin1String("gnome-terminal"))
        return QStringList{QStringLiteral("--")} + command;
    if (terminal == QLatin1String("kitty"))
        return command;
    if (terminal == QLatin1String("wezterm"))
        return QStringList{QStringLiteral("start"), QStringLiteral("--")} + command;
    return QStringList{QStringLiteral("-e")} + command;
}

// The names a terminal's processes run under.
QStringList processNames(const QString& terminal) {
    // The command starts a window in a server process, which stays.
    if (terminal == QLatin1String("gnome-terminal"))
        return {QStringLiteral("gnome-terminal-server"), terminal};
    if (terminal == QLatin1String("wezterm"))
        return {QStringLiteral("wezterm-gui"), terminal};
    // x-terminal-emulator names whichever terminal it leads to; it never runs
    // under its own name.
    return {terminal};
}

// The file names of the executables of the user's own processes.
QStringList runningProgramsOfUser() {
    QStringList names;
    const uid_t me = geteuid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : entries) {
        // /proc also holds folders such as "sys"; a process folder is named by its number, like
        // "1234".
        bool isNumber = false;
        pid.toUInt(&isNumber);
        if (!isNumber)
            continue;
        const QString folder = QStringLiteral("/proc/") + pid;
        struct stat st {};
        if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || st.st_uid != me)
            continue;
        // When the link cannot be read the target is empty, and the name test below drops the
        // process.
        QString exe = QFile::symLinkTarget(folder + QStringLiteral("/exe"));
        if (exe.endsWith(QLatin1String(" (deleted)"))) // replaced by an update while it runs
            exe.chop(10);
        // "/usr/bin/konsole (deleted)" has lost its last 10 characters by now and gives "konsole".
        const QString name = QFileInfo(exe).fileName();
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}

// The folder exists, is a real folder owned by us, and only we may use it.
bool ensurePrivateFolder(const QString& path) {
    if (!makeFolders(path))
        return false;
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    if (lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    // A wider mode is narrowed rather than refused: 0755 becomes 0700. The mask 07777 takes in the
    // set-id and sticky bits too.
    if ((st.st_mode & 07777) != 0700 && chmod(native.constData(), 0700) != 0)
        return false;
    return true;
}

} // namespace

TerminalHost& terminalHost() {
    static TerminalHost host{
        [](const QString& program) { return QStandardPaths::findExecutable(program); },
        [](const QString& program, const QStringList& arguments, const QString& workingFolder) {
            return QProcess::startDetached(program, arguments, workingFolder);
        },
        []() -> QString {
            const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
            // Without a usable runtime folder the path is empty, and runInTerminal() returns false
            // before it writes anything.
            if (runtime.isEmpty() || !QDir::isAbsolutePath(runtime))
                return {};
            return runtime + QStringLiteral("/Brenvix");
        },
        &runningProgramsOfUser,
    };
    return host;
}

const QStringList& terminalPreferences() {
    static const QStringList list = {
        QStringLiteral("x-terminal-emulator"), QStringLiteral("gnome-terminal"), QStringLiteral("konsole"),
        QStringLiteral("kitty"),  QStringLiteral("alacritty"), QStringLiteral("wezterm"), QStringLiteral("xterm"),
    };
    return list;
}

std::optional<FoundTerminal> findTerminal() {
    const TerminalHost& host = terminalHost();
    const QStringList running = host.runningPrograms ? host.runningPrograms() : QStringList();
    const auto isRunning = [&](const QString& terminal) {
        const QStringList names = processNames(terminal);
        return std::any_of(names.begin(), names.end(), [&](const QString& n) { return running.contains(n); });
    };
    // First a terminal the user already runs, then any.
    for (const bool runningOnly : {true, false}) {
        // With kitty running and gnome-terminal merely installed, the first pass skips
        // gnome-terminal and returns kitty. With none of them running, the second pass returns the
        // first in list order that is found, so x-terminal-emulator if it is there.
        for (const QString& name : terminalPreferences()) {
            if (runningOnly && !isRunning(name))
                continue;
            const QString path = host.findProgram ? host.findProgram(name) : QString();
            if (!path.isEmpty())
                return FoundTerminal{name, path};
        }
    }
    return std::nullopt;
}

bool openFolderInTerminal(const Url& folderURL) {
    // Takes a file URL or a plain path. A path has no scheme and is used as written, so a "%20" in
    // it is not decoded; any other scheme, such as https, returns false.
    const QUrl url(folderURL.text, QUrl::StrictMode);
    QString folder;
    if (url.isLocalFile())
        folder = url.toLocalFile();
    else if (url.scheme().isEmpty())
        folder = folderURL.text;
    else
        return false;
    // An absolute path never starts with "-", so it cannot be read as an option.
    if (folder.isEmpty() || folder.startsWith(QLatin1Char('-')) || !QDir::isAbsolutePath(folder)
        || !QFileInfo(folder).isDir())
        return false;
    const std::optional<FoundTerminal> terminal = findTerminal();
    if (!terminal) {
        qCWarning(lcTerminal) << "no terminal found on PATH";
        return false;
    }
    const TerminalHost& host = terminalHost();
    // The folder goes in twice: as an argument for the terminals that have an option for it, and
    // as the working folder, which is all that xterm and x-terminal-emulator get.
    return host.start && host.start(terminal->path, folderArguments(terminal->name, folder), folder);
}

QStringList loginShellCommand(const QString& command) {
    QString shell = qEnvironmentVariable("SHELL");
    if (!QDir::isAbsolutePath(shell))
        shell = QStringLiteral("/bin/sh");
    // The command stays one argument, so the shell itself parses its pipes and quotes. With -l it
    // is a login shell, which reads the user's profile first.
    return {shell, QStringLiteral("-lc"), command};
}

bool runShellCommandInTerminal(const QString& command) {
    return startInTerminal(QDir::homePath(), loginShellCommand(command));
}

bool startInTerminal(const QString& folder, const QStringList& command) {
    // An absolute path never starts with "-", so it cannot be read as an option.
    if (command.isEmpty() || folder.isEmpty() || !QDir::isAbsolutePath(folder) || !QFileInfo(folder).isDir())
        return false;
    const std::optional<FoundTerminal> terminal = findTerminal();
    if (!terminal) {
        qCWarning(lcTerminal) << "no terminal found on PATH";
        return false;
    }
    QStringList arguments;
    // Joining the two helpers would give wezterm "start --cwd /tmp start -- ...", with "start" in
    // it twice, so its arguments are put together here.
    if (terminal->name == QLatin1String("wezterm"))
        arguments = QStringList{QStringLiteral("start"), QStringLiteral("--cwd"), folder, QStringLiteral("--")} + command;
    else
        arguments = folderArguments(terminal->name, folder) + runArguments(terminal->name, command);
    const TerminalHost& host = terminalHost();
    return host.start && host.start(terminal->path, arguments, folder);
}

QString scriptFileName(const QString& name) {
    QString safe;
    safe.reserve(name.size());
    for (QChar c : name) {
        const char16_t u = c.unicode();
        // No slash gets through, so the name cannot lead out of the script folder: "../a b"
        // becomes ".._a_b.command".
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')
                        || u == '.' || u == '_' || u == '-';
        safe.append(ok ? c : QLatin1Char('_'));
    }
    return safe + QStringLiteral(".command");
}

bool runInTerminal(const QString& script, const QString& name) {
    if (name.isEmpty())
        return false;
    const TerminalHost& host = terminalHost();
    const QString folder = host.scriptFolder ? host.scriptFolder() : QString();
    // The folder is made private before the script goes in, so that no other user can swap the
    // file before the terminal runs it.
    if (folder.isEmpty() || !ensurePrivateFolder(folder))
        return false;
    const QString path = folder + QLatin1Char('/') + scriptFileName(name);
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if (!writeFileAtomically(path, script.toUtf8(), ownerOnly))
        return false;
    // A script with an interpreter line is executed itself, which needs the owner's execute bit.
    if (::chmod(QFile::encodeName(path).constData(), 0700) != 0)
        return false;
    // The script file stays behind whether or not a terminal is found: the terminal may read it
    // only after this function has returned. A later run under the same name writes to the same
    // path.
    const std::optional<FoundTerminal> terminal = findTerminal();
    if (!terminal) {
        qCWarning(lcTerminal) << "no terminal found on PATH";
        return false;
    }
    // A script with its own interpreter line runs directly; any other runs in sh.
    const QStringList command = script.startsWith(QLatin1String("#!"))
                                    ? QStringList{path}
                                    : QStringList{QStringLiteral("/bin/sh"), path};
    // Like a script opened from the file manager, it starts in the home folder.
    return host.start && host.start(terminal->path, runArguments(terminal->name, command), QDir::homePath());
}

} // namespace brx
