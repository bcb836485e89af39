/*
 * Turns a chat turn into a launch description and starts no process itself. The shared environment
 * is built first, from the turn's parent environment with the account's own values as fallback,
 * and each agent's branch then adjusts it and sets the program, arguments, working directory and
 * files to write. One agent runs through a sandbox program, so its real tool moves into the
 * arguments. A runner asks refusal() before starting, because a missing sandbox program shows up
 * there and not as an error from make().
 */
#include "chat/ChatLaunch.h"

#include "chat/ChatAgents.h"
#include "chat/ChatCommandLines.h"
#include "platform/AgentSandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace brx::chat {

namespace {

// A variable that is set but empty counts as unset and gives the fallback.
QString parentValue(const ChatTurn& turn, const QString& name, const QString& fallback) {
    const QString value = turn.parentEnvironment.value(name);
    return value.isEmpty() ? fallback : value;
}

// Works on the text of the path alone, so a symbolic link is not resolved: "/usr/bin/tool" gives
// "/usr/bin" wherever the link leads.
QString folderOf(const QString& path) { return QFileInfo(path).path(); }

QProcessEnvironment asProcessEnvironment(const QMap<QString, QString>& map) {
    QProcessEnvironment environment;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        environment.insert(it.key(), it.value());
    return environment;
}

} // namespace

QString sandboxFailureDetail() { return QStringLiteral("the sandbox couldn't start"); }

// Built from an empty map, so a parent variable that is not named here does not reach the agent.
QMap<QString, QString> baseEnvironment(const ChatTurn& turn) {
    QMap<QString, QString> environment;
    const QString home = parentValue(turn, QStringLiteral("HOME"), accountHome());
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("USER"), parentValue(turn, QStringLiteral("USER"), accountUserName()));
    environment.insert(QStringLiteral("LANG"), parentValue(turn, QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8")));
    environment.insert(QStringLiteral("TMPDIR"), parentValue(turn, QStringLiteral("TMPDIR"), accountTemporaryFolder()));
    // Linux tools find their settings and sign-in through these.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
        // An unset folder is left out, not passed as an empty string, so a tool falls back to its
        // own default.
        const QString value = turn.parentEnvironment.value(QString::fromLatin1(name));
        if (!value.isEmpty())
            environment.insert(QString::fromLatin1(name), value);
    }
    // The agent's own folder comes first, so helpers installed beside it win over others of the
    // same name. A repeated folder keeps its first place: with the tool in /usr/bin the eight
    // candidates become seven, led by /usr/bin. The parent's PATH is not used.
    QStringList path;
    for (const QString& folder :
         {folderOf(turn.executable), home + QStringLiteral("/.local/bin"), QStringLiteral("/opt/homebrew/bin"),
          QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin"), QStringLiteral("/bin"),
          QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
        if (!path.contains(folder))
            path << folder;
    environment.insert(QStringLiteral("PATH"), path.join(u':'));
    environment.insert(QStringLiteral("BRENVIX_TOKEN"), turn.token);
    return environment;
}

ChatLaunch ChatLaunch::make(const ChatTurn& turn) {
    const QDir folder(turn.folder);
    // For the folder "/c" and turn ID "7" this is "/c/turn-7", with the prompt at
    // "/c/turn-7/prompt.md".
    const QString turnFolder = folder.filePath(QStringLiteral("turn-") + turn.turnID);
    const QString promptFile = turnFolder + QStringLiteral("/prompt.md");
    ChatLaunch launch;
    launch.timeoutSeconds = turn.timeoutSeconds;
    launch.environment = baseEnvironment(turn);
    switch (turn.agent) {
    case ChatAgent::claudeCode:
        launch.executable = turn.executable;
        launch.arguments = claudeArguments(turn);
        launch.workingDirectory = turn.folder;
        break;
    case ChatAgent::codex: {
        // Lies in the shared chat folder, not in a turn folder, so the turn ID in the name keeps
        // turns from overwriting each other's instructions.
        const QString instructions = folder.filePath(QStringLiteral("instructions-") + turn.turnID + QStringLiteral(".md"));
        launch.executable = turn.executable;
        launch.arguments = codexArguments(turn, instructions);
        launch.workingDirectory = turn.folder;
        launch.files = {{instructions, turn.systemPrompt}};
        break;
    }
    case ChatAgent::grok: {
        launch.environment.remove(QStringLiteral("BRENVIX_TOKEN"));
        // Must be read before HOME is replaced below: the sign-in look-up and the sandbox plan
        // both need the original home, not the turn folder.
        const QString home = launch.environment.value(QStringLiteral("HOME"));
        const QString signIn = grokAuthFile(asProcessEnvironment(turn.parentEnvironment), home);
        launch.environment.insert(QStringLiteral("HOME"), turnFolder);
        launch.environment.insert(QStringLiteral("TMPDIR"), turnFolder + u'/');
        launch.environment.insert(QStringLiteral("GROK_HOME"), turnFolder + QStringLiteral("/grok"));
        launch.environment.insert(QStringLiteral("GROK_AUTH_PATH"), signIn);
        for (const auto& [name, value] :
             {std::pair{"GROK_MEMORY", "0"}, {"GROK_TELEMETRY_ENABLED", "0"}, {"GROK_TELEMETRY_TRACE_UPLOAD", "0"},
              {"DISABLE_TELEMETRY", "1"}, {"GROK_DISABLE_AUTOUPDATER", "1"}, {"GROK_DISABLE_EXPERIMENTS", "1"},
              {"GROK_WORKFLOWS", "0"}})
            launch.environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
        QStringList readable{folderOf(turn.executable)};
        // The tool may be started through a link, and then the folder of the real file has to be
        // readable as well. The canonical path is empty when the file does not exist, and nothing
        // is added then.
        const QString resolved = QFileInfo(turn.executable).canonicalFilePath();
        if (!resolved.isEmpty() && folderOf(resolved) != readable.first())
            readable << folderOf(resolved);
        const AgentSandboxPlan plan{home, turnFolder, folderOf(signIn), readable};
        launch.sandboxed = true;
        // An absent sandbox program becomes an empty path, which refusal() reports; the tool is
        // not launched directly instead.
        launch.executable = bubblewrapPath(turn.parentEnvironment.value(QStringLiteral("PATH"))).value_or(QString());
        launch.arguments = agentSandboxArguments(plan, turn.executable, grokArguments(promptFile));
        launch.workingDirectory = turnFolder;
        launch.files = {{promptFile, promptText(turn)}};
        launch.turnFolder = turnFolder;
        break;
    }
    case ChatAgent::antigravity:
        launch.environment.remove(QStringLiteral("BRENVIX_TOKEN"));
        launch.executable = turn.executable;
        // These arguments carry nothing of the turn, so the prompt reaches the tool through
        // standard input, from the prompt file listed below.
        launch.arguments = antigravityArguments();
        launch.workingDirectory = turnFolder;
        launch.files = {{promptFile, promptText(turn)}};
        launch.turnFolder = turnFolder;
        launch.standardInput = promptFile;
        break;
    }
    return launch;
}

// In a sandboxed launch `executable` is the sandbox program, so the tool's name is looked for in
// the arguments; if none is found there, the sandbox program's own name is returned.
QString ChatLaunch::programName() const {
    if (sandboxed)
        if (const auto tool = sandboxedTool(arguments))
            return QFileInfo(*tool).fileName();
    return QFileInfo(executable).fileName();
}

std::optional<QString> ChatLaunch::refusal() const {
    if (!sandboxed)
        return std::nullopt;
    const QFileInfo program(executable);
    // The regular-file test matters because a directory can carry the executable bit too.
    if (executable.isEmpty() || !program.isFile() || !program.isExecutable())
        return sandboxFailureDetail();
    return std::nullopt;
}

} // namespace brx::chat
