#pragma once

// Opening a folder in a terminal, and running a script in one.
//
// The terminal is the first of a preference list that the user already runs,
// else the first of that list found on PATH. It is always started with an
// argument list, never through a shell command line, so a folder or file name
// cannot become a command.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace brx {

struct Url;

// What the terminal code needs from the system; tests replace it so that no
// real terminal starts.
struct TerminalHost {
    // The full path of a program on PATH, or empty.
    std::function<QString(const QString& program)> findProgram;
    // Starts `program` with `arguments` in `workingFolder`, not waiting for it.
    std::function<bool(const QString& program, const QStringList& arguments, const QString& workingFolder)>
        start;
    // The folder for the scripts: $XDG_RUNTIME_DIR/Brenvix; empty when the
    // session has no runtime folder.
    std::function<QString()> scriptFolder;
    // The names of the programs the user runs now (their executables' file
    // names, from /proc).
    std::function<QStringList()> runningPrograms;
};
TerminalHost& terminalHost();

// The terminals looked for, in order of preference.
const QStringList& terminalPreferences();

// The terminal to start: the first of the preference list that is running
// and on PATH, else the first on PATH. Its name and path.
struct FoundTerminal {
    QString name;
    QString path;
};
std::optional<FoundTerminal> findTerminal();

// Opens a new terminal window in the local folder of `folderURL` (a file URL
// or an absolute path). False when the folder does not exist, is not
// absolute, or no terminal is found or starts.
bool openFolderInTerminal(const Url& folderURL);

// Opens a new terminal window in the absolute `folder` running `command`
// (a program and its arguments, passed as a list: nothing goes through a
// shell). False when the folder does not exist or no terminal starts.
bool startInTerminal(const QString& folder, const QStringList& command);

// Writes `script` to "<name>.command" in the script folder (mode 0700,
// replacing an earlier file of that name) and runs it in a new terminal. The
// name keeps only A-Z, a-z, 0-9, ".", "_" and "-"; other characters become
// "_". False when the name is empty, the file cannot be written or no
// terminal starts.
bool runInTerminal(const QString& script, const QString& name);

// Runs the shell command line `command` in a new terminal through the user's
// login shell, with nothing written to a file: the terminal is given the
// argument list of loginShellCommand. False when no terminal is found or
// starts.
bool runShellCommandInTerminal(const QString& command);
// [$SHELL, "-lc", command]; /bin/sh when $SHELL is not an absolute path.
QStringList loginShellCommand(const QString& command);

// The file name runInTerminal uses for `name`.
QString scriptFileName(const QString& name);

} // namespace brx
