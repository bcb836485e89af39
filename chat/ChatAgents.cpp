/*
 * Finds an agent's executable and tells whether it is signed in, by looking at files and by
 * running short child processes. The search tries known folders first and asks the login shell
 * only when they hold nothing; the sign-in test reads a file or runs a status command. Both kinds
 * of child go through runBounded, which reports one outcome and ends the child's process group.
 * Callers put a Once and a timer of their own around it, so the first of answer and deadline wins.
 * Callbacks may run before the starting function returns, which callers must allow for.
 */
#include "chat/ChatAgents.h"

#include "foundation/Text.h"
#include "foundation/TextCharacters.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace brx::chat {

namespace {

// The entry lives in static storage that a later getpwuid call may overwrite, so callers copy the
// strings out at once and never free it. Null when the account has no entry.
const passwd* accountEntry() { return ::getpwuid(::getuid()); }

// A variable that is set but empty counts as missing and gives the fallback.
QString fromEnvironment(const char* name, const QString& fallback) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

// The isFile test matters because folders usually carry the execute permission too.
bool isExecutableFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// A Node version's numbers: the name without its "v", split at ".", each
// part a decimal number or 0.
std::vector<long long> versionNumbers(const QString& name) {
    std::vector<long long> numbers;
    for (const QString& part : name.mid(1).split(u'.', Qt::SkipEmptyParts)) {
        bool ok = false;
        const long long n = part.toLongLong(&ok);
        // A part that is no plain number still takes its place as 0: "v20.11.1-rc" gives 20, 11,
        // 0.
        numbers.push_back(ok ? n : 0);
    }
    return numbers;
}

} // namespace

// The password database comes before the environment, so a changed HOME does not move the folder
// as long as the account has an entry.
QString accountHome() {
    const passwd* entry = accountEntry();
    if (entry && entry->pw_dir && *entry->pw_dir)
        return QString::fromLocal8Bit(entry->pw_dir);
    return QDir::homePath();
}

QString accountUserName() {
    const passwd* entry = accountEntry();
    if (entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

QString accountTemporaryFolder() {
    QString folder = QDir::tempPath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString loginShell() {
    const passwd* entry = accountEntry();
    if (entry && entry->pw_shell && entry->pw_shell[0] == '/')
        return QString::fromLocal8Bit(entry->pw_shell);
    if (qEnvironmentVariableIsSet("SHELL"))
        return qEnvironmentVariable("SHELL");
    return QFileInfo::exists(QStringLiteral("/bin/zsh")) ? QStringLiteral("/bin/zsh") : QStringLiteral("/bin/sh");
}

// Hidden and system entries are included, and the order is left open because searchFolders sorts
// what it uses.
QStringList listFolder(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                                  QDir::Unsorted);
}

// The order is a priority: findChatBinaryIn takes the first folder with an executable match, so
// moving an entry can change which of two installed copies is used.
QStringList searchFolders(ChatAgent agent, const QString& home, const FolderLister& list) {
    QStringList folders;
    if (agent == ChatAgent::grok)
        folders << home + QStringLiteral("/.grok/bin");
    folders << home + QStringLiteral("/.local/bin");
    if (agent == ChatAgent::claudeCode)
        folders << home + QStringLiteral("/.claude/local");
    folders << QStringLiteral("/opt/homebrew/bin") << QStringLiteral("/usr/local/bin")
            << home + QStringLiteral("/.npm-global/bin") << home + QStringLiteral("/.bun/bin")
            << home + QStringLiteral("/.volta/bin") << home + QStringLiteral("/.nvm/current/bin");

    const QString nodeFolder = home + QStringLiteral("/.nvm/versions/node");
    QStringList versions;
    for (const QString& name : list(nodeFolder))
        if (name.startsWith(u'v'))
            versions << name;
    // Newest Node version first. Comparing numbers puts v18.0.0 before v9.0.0, which comparing
    // text would reverse.
    std::stable_sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) {
        return versionNumbers(a) > versionNumbers(b); // lexicographic: a proper prefix is lower
    });
    for (const QString& name : versions)
        folders << nodeFolder + u'/' + name + QStringLiteral("/bin");

    folders << home + QStringLiteral("/.yarn/bin") << home + QStringLiteral("/Library/pnpm")
            << home + QStringLiteral("/.local/share/pnpm") << home + QStringLiteral("/.asdf/shims")
            << home + QStringLiteral("/.local/share/mise/shims") << home + QStringLiteral("/.cargo/bin")
            << home + QStringLiteral("/bin") << QStringLiteral("/opt/local/bin")
            // Where Linux package managers put their tools.
            << QStringLiteral("/home/linuxbrew/.linuxbrew/bin") << QStringLiteral("/snap/bin")
            << QStringLiteral("/usr/bin");
    return folders;
}

// The process object has no parent and is released in finish. The outcome arrives through one of
// three ways, a normal end, a failed start or the time limit, and finish lets only the first
// through.
void runBounded(BoundedRun run, std::function<void(std::optional<BoundedOutput>)> done) {
    auto* process = new QProcess;
    process->setProgram(run.program);
    process->setArguments(run.arguments);
    process->setProcessEnvironment(run.environment);
    if (!run.workingDirectory.isEmpty())
        process->setWorkingDirectory(run.workingDirectory);
    // A child that tries to read input gets end of file at once instead of waiting for someone to
    // type.
    process->setStandardInputFile(QProcess::nullDevice());
    if (run.mergeErrorOutput)
        process->setProcessChannelMode(QProcess::MergedChannels);
    else
        process->setStandardErrorFile(QProcess::nullDevice());
    // A group of its own, so that whatever it starts can be ended with it.
    process->setChildProcessModifier([] { ::setpgid(0, 0); });

    // Shared by the handlers below. A group of 0 means no child is known to be running yet.
    struct State {
        QByteArray output;
        bool finished = false;
        qint64 group = 0;
        std::function<void(std::optional<BoundedOutput>)> done;
    };
    auto state = std::make_shared<State>();
    state->done = std::move(done);

    // A negative id signals the whole group. The test for 0 is essential: kill with 0 would hit
    // this application's own group.
    const auto endGroup = [state] {
        if (state->group > 0)
            ::kill(pid_t(-state->group), SIGKILL);
    };
    const auto finish = [state, process, endGroup](std::optional<BoundedOutput> outcome) {
        if (state->finished)
            return;
        // Set before anything else, so that a further signal or the timer finds the run already
        // settled.
        state->finished = true;
        endGroup(); // what the child left running goes with it
        process->disconnect();
        // finish can run inside one of the process's own signals, so the object must not be
        // deleted directly. The limit timer is its child and goes with it.
        process->deleteLater();
        // Moved out first, so the shared state no longer holds on to whatever the caller's
        // callback captured.
        auto done = std::move(state->done);
        done(std::move(outcome));
    };

    QObject::connect(process, &QProcess::readyReadStandardOutput, process,
                     [state, process] { state->output += process->readAllStandardOutput(); });
    QObject::connect(process, &QProcess::finished, process, [state, process, finish](int code, QProcess::ExitStatus) {
        // Collects output that came in after the last readyRead signal.
        state->output += process->readAllStandardOutput();
        finish(BoundedOutput{state->output, code});
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [finish](QProcess::ProcessError error) {
        // Other errors, such as a crash, are followed by finished and are reported there; a failed
        // start is not.
        if (error == QProcess::FailedToStart)
            finish(std::nullopt);
    });
    auto* limit = new QTimer(process);
    limit->setSingleShot(true);
    // Output gathered so far is still delivered, with SIGKILL as the status, so a caller that
    // checks for 0 sees a failure.
    QObject::connect(limit, &QTimer::timeout, process, [state, process, endGroup, finish] {
        endGroup();
        // Our end of the output is closed at once: a grandchild holding it
        // cannot keep the answer waiting.
        process->closeReadChannel(QProcess::StandardOutput);
        process->kill();
        finish(BoundedOutput{state->output, SIGKILL});
    });
    process->start();
    // A start that failed at once may already have called finish through errorOccurred; the
    // finished test leaves that outcome alone. The process is still valid here because deleteLater
    // waits for the event loop.
    if (process->state() == QProcess::NotRunning && !state->finished) {
        finish(std::nullopt);
        return;
    }
    if (!state->finished) {
        // The child made itself a group leader with setpgid(0, 0), so its process id is also the
        // group's id.
        state->group = process->processId();
        limit->start(run.killAfterMs);
    }
}

// The name goes unquoted into a shell command line, so spaces, quotes, slashes and the like must
// be refused. "my-tool_2" passes, "my tool" does not.
bool isSafeCommandName(const QString& name) {
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size();) {
        qsizetype width = 1;
        // Steps by code point, so a letter stored as a surrogate pair is judged as one character.
        const char32_t c = codePointAt(name, i, &width);
        i += width;
        const bool letterOrNumber = QChar::isLetter(c) || QChar::isNumber(c);
        if (!letterOrNumber && c != U'-' && c != U'_')
            return false;
    }
    return true;
}

// An interactive shell's startup files may print text of their own, so the search runs from the
// end and skips lines that do not start with "/". "Welcome\n/usr/local/bin/codex\n" gives the
// second line; an alias definition gives none.
std::optional<QString> lastPathLine(const QByteArray& output) {
    const QStringList lines = QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QString line = trimmedText(*it);
        if (line.startsWith(u'/'))
            return line;
    }
    return std::nullopt;
}

// Built from nothing rather than copied from the application, so other variables do not reach the
// shell. PATH starts with the system folders only; the rest has to come from the shell's startup
// files.
QProcessEnvironment lookupEnvironment(const QString& shell) {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), fromEnvironment("HOME", accountHome()));
    environment.insert(QStringLiteral("USER"), fromEnvironment("USER", accountUserName()));
    environment.insert(QStringLiteral("LANG"), fromEnvironment("LANG", QStringLiteral("en_US.UTF-8")));
    environment.insert(QStringLiteral("TMPDIR"), fromEnvironment("TMPDIR", accountTemporaryFolder()));
    environment.insert(QStringLiteral("SHELL"), shell);
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin:/usr/sbin:/sbin"));
    environment.insert(QStringLiteral("TERM"), QStringLiteral("dumb"));
    return environment;
}

void commandPath(const QString& name, FoundPath done) {
    const QString shell = loginShell();
    commandPathWith(shell, lookupEnvironment(shell), name, std::move(done));
}

void commandPathWith(const QString& shell, const QProcessEnvironment& environment, const QString& name,
                     FoundPath done, int killAfterMs, int answerWithinMs) {
    if (!isSafeCommandName(name)) {
        done(std::nullopt);
        return;
    }
    // Shared by the timer and the run's callback. Whichever resolves it second is dropped.
    auto answer = std::make_shared<Once<std::optional<QString>>>();
    answer->wait(std::move(done));
    QTimer::singleShot(answerWithinMs, [answer] { answer->resolve(std::nullopt); });
    // The flags ask for an interactive login shell, so that the startup files which extend PATH
    // are read. The exit status is not looked at: with the default limits, a shell that printed
    // the path and then hung is killed at 5000 ms and its path still counts, ahead of the 6000 ms
    // deadline.
    runBounded(BoundedRun{shell, {QStringLiteral("-ilc"), QStringLiteral("command -v ") + name}, environment, {},
                          false, killAfterMs},
               [answer](std::optional<BoundedOutput> outcome) {
                   answer->resolve(outcome ? lastPathLine(outcome->output) : std::nullopt);
               });
}

// A match in the folders is reported before this returns, and askShell is then never called. The
// shell lookup is a parameter, so the search can run with another home folder and another lookup.
void findChatBinaryIn(ChatAgent agent, const QString& home, std::function<void(const QString&, FoundPath)> askShell,
                      FoundPath done) {
    const QString command = chatCommandName(agent);
    for (const QString& folder : searchFolders(agent, home)) {
        const QString candidate = folder + u'/' + command;
        if (isExecutableFile(candidate)) {
            done(candidate);
            return;
        }
    }
    askShell(command, [done = std::move(done)](std::optional<QString> path) {
        // The shell's answer is checked again, because a line that looks like a path may name a
        // folder or a file that cannot be run.
        if (path && path->startsWith(u'/') && isExecutableFile(*path))
            done(path);
        else
            done(std::nullopt);
    });
}

void findChatBinary(ChatAgent agent, FoundPath done) {
    findChatBinaryIn(agent, accountHome(), [](const QString& name, FoundPath found) { commandPath(name, found); },
                     std::move(done));
}

// GROK_AUTH_PATH names the file itself and wins; GROK_HOME names a folder, so "/data/g" gives
// "/data/g/auth.json". Empty values count as unset.
QString grokAuthFile(const QProcessEnvironment& environment, const QString& home) {
    const QString path = environment.value(QStringLiteral("GROK_AUTH_PATH"));
    if (!path.isEmpty())
        return path;
    QString folder = environment.value(QStringLiteral("GROK_HOME"));
    if (folder.isEmpty())
        folder = home + QStringLiteral("/.grok");
    return folder + QStringLiteral("/auth.json");
}

bool hasGrokAuthFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && info.isFile() && info.size() > 0;
}

// A failing exit status settles it before the output is read, and an agent without a branch here
// counts as signed out.
bool readSignInStatus(ChatAgent agent, int status, const QByteArray& output) {
    if (status != 0)
        return false;
    if (agent == ChatAgent::claudeCode) {
        const QJsonDocument document = QJsonDocument::fromJson(output);
        const QJsonValue loggedIn = document.object().value(QStringLiteral("loggedIn"));
        // Output that is not valid JSON gives an empty object and so false. The value has to be a
        // JSON boolean; the text "true" is not accepted.
        return document.isObject() && loggedIn.isBool() && loggedIn.toBool();
    }
    if (agent == ChatAgent::codex) {
        for (const QString& line : QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts)) {
            const QString folded = trimSpacesAndTabs(line).toString().toLower();
            // The match is made at the start of the line, so "Not logged in" does not pass
            // although it contains the words.
            if (folded == QLatin1String("logged in") || folded.startsWith(QLatin1String("logged in using ")))
                return true;
        }
    }
    return false;
}

BoundedRun signInStatusRun(ChatAgent agent, const QString& executable) {
    const QString home = accountHome();
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("USER"), accountUserName());
    environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    environment.insert(QStringLiteral("TERM"), QStringLiteral("dumb"));
    environment.insert(QStringLiteral("TMPDIR"), accountTemporaryFolder());
    // The executable's own folder comes first, so a tool that is a script can find an interpreter
    // installed beside it, as in a Node version's bin folder.
    environment.insert(QStringLiteral("PATH"),
                       QStringList{QFileInfo(executable).path(), home + QStringLiteral("/.local/bin"),
                                   QStringLiteral("/opt/homebrew/bin"), QStringLiteral("/usr/local/bin"),
                                   QStringLiteral("/usr/bin"), QStringLiteral("/bin"), QStringLiteral("/usr/sbin"),
                                   QStringLiteral("/sbin")}
                           .join(u':'));
    // Error output is merged for Codex alone, whose answer is searched line by line and tolerates
    // extra lines. For Claude Code, mixed-in text would break the JSON.
    return BoundedRun{executable, chatStatusArguments(agent), environment, accountTemporaryFolder(),
                      agent == ChatAgent::codex, 5000};
}

// The first two kinds of test answer before this returns; only the status command answers later.
void isChatAgentSignedIn(ChatAgent agent, const QString& executable, std::function<void(bool)> done,
                         int answerWithinMs) {
    switch (chatSignInTest(agent)) {
    case ChatSignInTest::none: done(true); return;
    case ChatSignInTest::authFile:
        done(hasGrokAuthFile(grokAuthFile(QProcessEnvironment::systemEnvironment(), accountHome())));
        return;
    case ChatSignInTest::statusCommand: break;
    }
    auto answer = std::make_shared<Once<bool>>();
    answer->wait(std::move(done));
    // By default this deadline equals the run's own 5000 ms limit. It does not matter which fires
    // first: a killed run reports a nonzero status, which also reads as signed out.
    QTimer::singleShot(answerWithinMs, [answer] { answer->resolve(false); });
    runBounded(signInStatusRun(agent, executable), [answer, agent](std::optional<BoundedOutput> outcome) {
        answer->resolve(outcome && readSignInStatus(agent, outcome->status, outcome->output));
    });
}

} // namespace brx::chat
