/*
 * Installs, checks, updates and removes the hook entries through which Claude Code, Codex and
 * Cursor report their events to the server on 127.0.0.1. hookTarget is the centre: from the port,
 * the token and the home folder it derives the settings file, the JSON wanted there and the test
 * for Brenvix's own entries, and the other operations hand that target to HookInstaller. Claude's
 * entries carry the token themselves, while Codex's and Cursor's read it from a header file, which
 * must be written before their hooks are installed. The operations that work on the model end in
 * refreshAgentHookState, which reads the files again so that the state shown follows the disk.
 */
#include "agents/AgentHookSetup.h"

#include "agents/CodexTrust.h"
#include "agents/HookServerStart.h"
#include "data/TrackUsage.h"
#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/Timestamp.h"
#include "model/AgentSetupNote.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/HookSetupText.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/Problems.h"
#include "platform/AtomicFile.h"
#include "platform/UserDefaults.h"
#include "state/Preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace brx::agents {

namespace {

Q_LOGGING_CATEGORY(lcAgentHooks, "brenvix.agents")

using Pairs = std::vector<std::pair<QString, OrderedJSON>>;

// An unset timeout or status message leaves its key out altogether, so the agent's own default
// applies.
OrderedJSON claudeEntry(quint16 port, const QString& token, std::optional<int> timeout,
                        std::optional<QString> statusMessage) {
    Pairs members{
        {QStringLiteral("type"), OrderedJSON::string(QStringLiteral("http"))},
        {QStringLiteral("url"), OrderedJSON::string(QStringLiteral("http://127.0.0.1:") + QString::number(port) +
                                                    QStringLiteral("/hooks/claude"))},
        {QStringLiteral("headers"), OrderedJSON::makeObject({{QStringLiteral("X-Brenvix-Token"), OrderedJSON::string(token)}})},
    };
    if (timeout)
        members.emplace_back(QStringLiteral("timeout"), OrderedJSON::number(QString::number(*timeout)));
    if (statusMessage)
        members.emplace_back(QStringLiteral("statusMessage"), OrderedJSON::string(*statusMessage));
    return OrderedJSON::makeObject(std::move(members));
}

// Gives the nesting Claude Code expects for one event: an array of groups, each with its own
// "hooks" array, even for a single hook. Without a matcher the key is left out.
OrderedJSON matcherGroup(const std::optional<QString>& matcher, OrderedJSON hook) {
    Pairs members;
    if (matcher)
        members.emplace_back(QStringLiteral("matcher"), OrderedJSON::string(*matcher));
    members.emplace_back(QStringLiteral("hooks"), OrderedJSON::array({std::move(hook)}));
    return OrderedJSON::array({OrderedJSON::makeObject(std::move(members))});
}

// The event's JSON comes in on standard input and is posted unchanged. With -f an HTTP error makes
// curl fail just as an unreachable server does, so in both cases the shell prints the fallback as
// the hook's answer. The 5 seconds stay below the hook's own timeout of 10, which leaves time for
// that. The fallback stands in single quotes, so it must not contain one.
QString cursorCommand(quint16 port, const QString& headerFile, const QString& fallback) {
    return QStringLiteral("curl -fsS --max-time 5 -X POST -H 'Content-Type: application/json' ") +
           HookInstaller::curlHeaderArgument(headerFile) + QStringLiteral(" --data-binary @- http://127.0.0.1:") +
           QString::number(port) + QStringLiteral("/hooks/cursor || echo '") + fallback + u'\'';
}

QString usageService(LoopSource agent) {
    switch (agent) {
    case LoopSource::codex: return QStringLiteral("codex");
    case LoopSource::cursor: return QStringLiteral("cursor");
    default: return QStringLiteral("claude_code");
    }
}

// Sources other than Codex and Cursor count as Claude Code, so code after this call has three
// agents to deal with.
LoopSource hookAgent(LoopSource agent) {
    return agent == LoopSource::codex || agent == LoopSource::cursor ? agent : LoopSource::claudeCode;
}

// Codex's and Cursor's commands read the token from the header file.
bool readsHeaderFile(LoopSource agent) { return agent == LoopSource::codex || agent == LoopSource::cursor; }

QString homeFolder(const AppModel& model) {
    const QUrl home(agentsState(model).agentHome.text);
    return QDir::cleanPath(home.isLocalFile() ? home.toLocalFile() : agentsState(model).agentHome.text);
}

void note(AppModel& model, LoopSource agent, const QString& text, bool succeeded) {
    AgentSetupNote n;
    n.source = agent;
    n.text = text;
    n.succeeded = succeeded;
    agentsState(model).setAgentSetupNote(n);
}

} // namespace

// A source that is known but takes no hooks gives none, just like text that names no source.
std::optional<LoopSource> hookAgentNamed(const QString& source) {
    const std::optional<LoopSource> agent = enumFromText<LoopSource>(source);
    if (agent && std::ranges::find(kHookAgents, *agent) != std::end(kHookAgents))
        return agent;
    return std::nullopt;
}

QString hookHeaderFilePath() {
    const QString folder = QFileInfo(UserDefaults::standardFilePath()).absolutePath();
    // Without this test an empty settings path would still give a file path, and
    // writeHookHeaderFile could not tell that it has nowhere to write.
    return UserDefaults::standardFilePath().isEmpty() ? QString() : folder + QStringLiteral("/hook-token-header");
}

bool writeHookHeaderFile(const QString& token, QString* error) {
    const QString path = hookHeaderFilePath();
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("there is no settings folder for the hook token");
        return false;
    }
    // The file holds a whole header line with the token in plain text, so only its owner may read
    // or write it.
    return writeFileAtomically(path, (QStringLiteral("X-Brenvix-Token: ") + token + u'\n').toUtf8(),
                               QFile::ReadOwner | QFile::WriteOwner, error);
}

// The events that wait for the user (PermissionRequest, PreToolUse, Stop) carry a status message
// and no timeout, because the answer may take long. The 10 second limit is for events that only
// report something. PreToolUse and PostToolUse are narrowed to AskUserQuestion, so other tool
// calls send nothing through them.
QString claudeHookSnippet(quint16 port, const QString& token) {
    const QString answer = QStringLiteral("Waiting for your answer in Brenvix");
    const QString ask = QStringLiteral("AskUserQuestion");
    const OrderedJSON hooks = OrderedJSON::makeObject({
        {QStringLiteral("PermissionRequest"), matcherGroup(QStringLiteral("*"), claudeEntry(port, token, {}, answer))},
        {QStringLiteral("PreToolUse"), matcherGroup(ask, claudeEntry(port, token, {}, answer))},
        {QStringLiteral("PostToolUse"), matcherGroup(ask, claudeEntry(port, token, 10, {}))},
        {QStringLiteral("Notification"), matcherGroup({}, claudeEntry(port, token, 10, {}))},
        {QStringLiteral("Stop"),
         matcherGroup({}, claudeEntry(port, token, {}, QStringLiteral("Waiting for your next prompt in Brenvix")))},
        {QStringLiteral("UserPromptSubmit"), matcherGroup({}, claudeEntry(port, token, 10, {}))},
        {QStringLiteral("SessionEnd"), matcherGroup({}, claudeEntry(port, token, {}, {}))},
    });
    return OrderedJSON::render(QStringLiteral("  "), {}, OrderedJSON::makeObject({{QStringLiteral("hooks"), hooks}}));
}

QString cursorHookSnippet(quint16 port, const QString& headerFile) {
    const auto event = [&](const char* fallback) {
        return OrderedJSON::array({OrderedJSON::makeObject({
            {QStringLiteral("command"), OrderedJSON::string(cursorCommand(port, headerFile, QString::fromLatin1(fallback)))},
            {QStringLiteral("timeout"), OrderedJSON::number(QStringLiteral("10"))},
        })});
    };
    // When the server gives no answer, beforeSubmitPrompt must still let the user's prompt
    // through, hence its own fallback; the others need only an empty object.
    const OrderedJSON hooks = OrderedJSON::makeObject({
        {QStringLiteral("beforeSubmitPrompt"), event(R"({"continue":true})")},
        {QStringLiteral("afterAgentResponse"), event("{}")},
        {QStringLiteral("stop"), event("{}")},
        {QStringLiteral("sessionEnd"), event("{}")},
    });
    return OrderedJSON::render(QStringLiteral("  "), {},
                               OrderedJSON::makeObject({{QStringLiteral("version"), OrderedJSON::number(QStringLiteral("1"))},
                                                        {QStringLiteral("hooks"), hooks}}));
}

// Reads no hook file and stores nothing: each call derives the target from the current port, token
// and home. A new port or token therefore shows up as a snippet that differs from Claude's
// installed entries. For Codex and Cursor the snippet depends on the port and the header file's
// path, so a new token changes only that file's content.
HookInstaller::Target hookTarget(const AppModel& model, LoopSource agent) {
    const quint16 port = coreState(model).prefs().hookPort;
    const QString& token = agentsState(model).hookToken;
    const QString home = homeFolder(model);
    HookInstaller::Target target;
    target.token = token;
    switch (hookAgent(agent)) {
    case LoopSource::codex:
        target.file = home + QStringLiteral("/.codex/hooks.json");
        target.snippet = CodexTrust::snippet(port, hookHeaderFilePath());
        target.isBrenvix = HookInstaller::isCodexHook;
        break;
    case LoopSource::cursor:
        target.file = home + QStringLiteral("/.cursor/hooks.json");
        target.snippet = cursorHookSnippet(port, hookHeaderFilePath());
        target.isBrenvix = HookInstaller::isCursorHook;
        // Cursor's entries stand directly in the event's array, without the inner "hooks" array
        // that matcherGroup makes.
        target.flat = true;
        break;
    default:
        target.file = home + QStringLiteral("/.claude/settings.json");
        target.snippet = claudeHookSnippet(port, token);
        target.isBrenvix = HookInstaller::isClaudeHook;
        // Claude's hooks are HTTP requests rather than commands, so its target also names the
        // address they go to, with any path on that port.
        target.allowedURL = QStringLiteral("http://127.0.0.1:") + QString::number(port) + QStringLiteral("/*");
        break;
    }
    return target;
}

QString hookFilePath(const AppModel& model, LoopSource agent) {
    const QString file = hookTarget(model, agent).file;
    const QString home = homeFolder(model) + u'/';
    return file.startsWith(home) ? QStringLiteral("~/") + file.mid(home.size()) : file;
}

QString hookFilePath(const AppModel& model, const QString& source) {
    const std::optional<LoopSource> agent = hookAgentNamed(source);
    return agent ? hookFilePath(model, *agent) : QString();
}

// Sorts each agent by what its file holds now: the wanted entries mean set up, other entries of
// Brenvix's mean outdated, and an unreadable file or one without such entries means neither. An
// agent is thus never both set up and outdated.
void refreshAgentHookState(AppModel& model) {
    std::set<LoopSource> setUp;
    std::set<LoopSource> outdated;
    std::set<LoopSource> awaitingTrust;
    for (const LoopSource agent : kHookAgents) {
        const HookInstaller::Target target = hookTarget(model, agent);
        const std::optional<OrderedJSON> document = HookInstaller::readDocument(target, /*repairText=*/true);
        if (document && HookInstaller::isSetUp(*document, target))
            setUp.insert(agent);
        else if (document && !HookInstaller::ownEntries(*document, target).empty())
            outdated.insert(agent);
    }
    // Only a definite "not trusted" counts here. An undecided answer raises no state, whereas
    // setUpAgentHooks compares with true and so mentions trust in that case as well.
    if (setUp.contains(LoopSource::codex) && CodexTrust::isTrusted(hookTarget(model, LoopSource::codex)) == false)
        awaitingTrust.insert(LoopSource::codex);
    AgentsState& a = agentsState(model);
    a.setAgentsSetUp(std::move(setUp));
    a.setAgentsOutdated(std::move(outdated));
    a.setAgentsAwaitingTrust(std::move(awaitingTrust));
}

// The order matters: the port, the token and the header file are dealt with before the agent's
// settings are touched, so a refusal at those steps leaves them as they were. Each refusal passes
// through one lambda that sets the note, records the failure and reads the state again.
void setUpAgentHooks(AppModel& model, LoopSource agent) {
    agent = hookAgent(agent);
    const HookInstaller::Target target = hookTarget(model, agent);
    const QString shown = hookFilePath(model, agent);
    const auto refused = [&](const QString& text) {
        note(model, agent, text, false);
        // The reason sent is a fixed word; the full text, which may hold a path, goes only into
        // the note.
        data::trackUsage(model, QStringLiteral("account_connect_failed"),
                         {{QStringLiteral("service"), usageService(agent)}, {QStringLiteral("reason"), QStringLiteral("other")}});
        refreshAgentHookState(model);
    };
    const auto failed = [&](const HookInstaller::Problem& problem) { refused(hookSetupProblemText(problem, shown)); };
    // Whoever holds the port would get every request the hooks send.
    if (const std::optional<QString> held = hookPortHeldByAnotherUser(model))
        return refused(*held);
    // Hooks without a token would be refused by the server at every event.
    if (target.token.isEmpty())
        return failed(HookInstaller::Problem::couldNotWrite(QStringLiteral("Brenvix has no hook token yet")));
    // Written before the hooks, because commands installed first could run while the file they
    // read is still missing or holds an old token.
    if (readsHeaderFile(agent)) {
        QString error;
        if (!writeHookHeaderFile(target.token, &error))
            return failed(HookInstaller::Problem::couldNotWrite(error));
    }
    const auto outcome = HookInstaller::install(target, coreState(model).exactNow);
    if (!outcome)
        return failed(outcome.error());
    // Installed hooks may still not run, being turned off or not yet trusted. That changes the
    // wording of the note, not its success; for Cursor neither is checked.
    bool hooksOff = false;
    bool needsTrust = false;
    if (agent == LoopSource::codex) {
        hooksOff = CodexTrust::hooksTurnedOff(target);
        needsTrust = CodexTrust::isTrusted(target) != true;
    } else if (agent == LoopSource::claudeCode) {
        hooksOff = HookInstaller::hooksDisabled(target.file);
    }
    note(model, agent, hookSetupSuccessText(agent, *outcome, hooksOff, needsTrust), true);
    data::trackUsage(model, QStringLiteral("account_connected"), {{QStringLiteral("service"), usageService(agent)}});
    refreshAgentHookState(model);
}

// Works from targets alone, without the model, which is why it takes the time from the system
// clock and names files by their full path. A failure does not stop the rest; an empty result
// means that every removal succeeded.
TextList removeAgentHooks(const std::vector<HookInstaller::Target>& targets) {
    TextList problems;
    for (const HookInstaller::Target& target : targets)
        if (const auto removed = HookInstaller::remove(target, Timestamp::now()); !removed)
            problems.push_back(hookSetupProblemText(removed.error(), target.file));
    return problems;
}

void removeAgentHooks(AppModel& model) {
    std::vector<HookInstaller::Target> targets;
    for (const LoopSource agent : kHookAgents)
        targets.push_back(hookTarget(model, agent));
    const TextList problems = removeAgentHooks(targets);
    AgentSetupNote n;
    n.source = LoopSource::claudeCode;
    n.succeeded = problems.empty();
    // The note has room for one text, so of several problems the first is shown, though removal
    // was tried for all agents.
    n.text = problems.empty() ? QStringLiteral("Removed Brenvix's hooks from Claude Code, Codex and Cursor.")
                              : problems.front();
    agentsState(model).setAgentSetupNote(n);
    refreshAgentHookState(model);
}

// Renews hooks that are already there and adds none: an agent whose file has no entries of
// Brenvix's is passed over, so hooks the user removed do not come back.
void bringAgentHooksUpToDate(AppModel& model) {
    const QString& token = agentsState(model).hookToken;
    for (const LoopSource agent : kHookAgents) {
        const HookInstaller::Target target = hookTarget(model, agent);
        // Comes before the tests below so that it also runs for an agent without hooks, with an
        // unreadable file, or while there is no token.
        HookInstaller::secureBackups(target.file, token);
        if (token.isEmpty())
            continue;
        const std::optional<OrderedJSON> document = HookInstaller::readDocument(target);
        if (!document)
            continue;
        const HookInstaller::OwnEntries own = HookInstaller::ownEntries(*document, target);
        if (own.empty())
            continue;
        // Must come before the comparison below: after a token change the commands still match,
        // and only this file needs the new value.
        if (readsHeaderFile(agent) && !writeHookHeaderFile(token))
            qCWarning(lcAgentHooks) << "Brenvix: couldn't write the hook token header for" << usageService(agent);
        const OrderedJSON snippet = OrderedJSON::parse(QStringView(target.snippet)).value_or(OrderedJSON());
        // Compares only Brenvix's own entries, so the user's other hooks cause no rewrite, and a
        // file that is already right is left untouched.
        if (own == HookInstaller::ownEntries(snippet, target))
            continue;
        // A failure here is logged rather than shown as a note, and the loop goes on to the next
        // agent.
        const auto outcome = HookInstaller::install(target, coreState(model).exactNow);
        if (!outcome)
            qCWarning(lcAgentHooks).noquote()
                << QStringLiteral("Brenvix: couldn't bring the hooks up to date. %1")
                       .arg(hookSetupProblemText(outcome.error(), hookFilePath(model, agent)));
    }
    refreshAgentHookState(model);
}

} // namespace brx::agents
