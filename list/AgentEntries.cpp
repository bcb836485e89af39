/*
 * Builds the menu entries that give a card to a coding agent, each joining a title, the touch that
 * carries agent and folder, and a help text. Fixing and starting take the same path: the copy
 * entry returns first, then comes either a single entry without a folder or one for each folder
 * kept in the preferences. Starting has one more step between, where a known last folder replaces
 * that choice. Nothing is launched here; the entries only describe what a press would do.
 */
#include "list/AgentEntries.h"

#include "agents/AgentLaunch.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/CodingAgent.h"
#include "model/records/SimpleAction.h"
#include "model/records/WordSet.h"
#include "state/Preferences.h"

#include <QDir>
#include <optional>
#include <vector>

namespace brx::list {

namespace {

// For an agent not named here both the kept folders and a last folder are ignored, and it gets one
// entry without a folder.
bool worksInFolder(CodingAgent agent) { return agent == CodingAgent::claudeCode || agent == CodingAgent::codex; }

// A sentence fragment: callers put "Nothing runs until you " before it and the full stop after it.
QString endingWord(CodingAgent agent) {
    return agent == CodingAgent::claudeCode ? QStringLiteral("press Return there") : QStringLiteral("send it there");
}

const QString kCopyHelp = QStringLiteral(
    "Copy a prompt about this, written for you, to paste into any coding agent.\nNothing runs until you send it there.");
// Added to the help of start entries only; fix entries make no such promise.
const QString kComesBack = QStringLiteral("What it writes comes back here for you to send.");

QString openHelp(CodingAgent agent) {
    return QStringLiteral("Open ") + codingAgentButtonName(agent) +
           QStringLiteral(" on this with a prompt written for you.\nNothing runs until you ") + endingWord(agent) +
           QStringLiteral(".");
}

// The folders to offer one entry each: two or more kept, for an agent that
// works in one, on a card an agent can work.
bool perFolder(const AppModel& model, CodingAgent agent, const Loop& card) {
    // One kept folder leaves nothing to choose, so 0 or 1 gives a single entry without a folder
    // and 2 gives two entries.
    return worksInFolder(agent) && agents::isAgentWork(card) &&
           coreState(model).prefs().agentFolders.size() >= 2;
}

} // namespace

QString startVerb(const Loop& card) {
    // Built on the first call and shared by later ones, so it must stay constant.
    static const QSet<QString> trouble = wordSet({u"fix", u"bug", u"bugs", u"broken", u"crash", u"crashes", u"error",
                                                  u"errors", u"failing", u"fails"});
    // The space keeps the last word of the title and the first of the gist apart: "Login" and
    // "crash" would otherwise join into "Logincrash" and miss the set. A missing gist counts as
    // empty.
    const QSet<QString> words = textWordSet(card.title + QLatin1Char(' ') + card.gist.value_or(QString()));
    return words.intersects(trouble) ? QStringLiteral("Fix") : QStringLiteral("Start");
}

QString tildePath(const QString& path) {
    const QString home = QDir::homePath();
    // With an empty home the prefix test below would match every absolute path and turn "/srv/app"
    // into "~/srv/app".
    if (home.isEmpty() || home == QLatin1String("/"))
        return path;
    if (path == home)
        return QStringLiteral("~");
    // The slash is part of the test but not of what is cut: with home "/home/dana",
    // "/home/dana/app" loses its first 10 characters and becomes "~" plus "/app".
    if (path.startsWith(home + QLatin1Char('/')))
        return QStringLiteral("~") + path.mid(home.size());
    return path;
}

std::vector<AgentEntry> fixEntries(const AppModel& model, CodingAgent agent, const Loop& card) {
    if (agent == CodingAgent::copy)
        return {{QStringLiteral("Copy prompt"), PanelTouch::fix(CodingAgent::copy, std::nullopt), kCopyHelp}};
    const QString name = codingAgentButtonName(agent);
    const QString help = openHelp(agent);
    if (!perFolder(model, agent, card))
        return {{QStringLiteral("Fix in ") + name, PanelTouch::fix(agent, std::nullopt), help}};
    std::vector<AgentEntry> out;
    // Entries follow the order of the preferences and differ only in title and folder; the help is
    // the same for each.
    for (const QString& folder : coreState(model).prefs().agentFolders)
        out.push_back({QStringLiteral("Fix in ") + name + QStringLiteral(", in ") + tildePath(folder),
                       PanelTouch::fix(agent, folder), help});
    return out;
}

std::vector<AgentEntry> startEntries(const AppModel& model, CodingAgent agent, const Loop& card,
                                     const std::optional<QString>& lastFolder, const QString& verb) {
    if (agent == CodingAgent::copy)
        return {{QStringLiteral("Copy prompt"), PanelTouch::startIn(CodingAgent::copy, std::nullopt), kCopyHelp}};
    const QString name = codingAgentButtonName(agent);
    const QString title = verb + QStringLiteral(" in ") + name;
    // Goes before the per-folder list, so with three folders kept and a last one known the menu
    // still has one entry. The last folder need not be among those kept. If the agent takes no
    // folder or the card is not agent work, it is left unused.
    if (lastFolder && worksInFolder(agent) && agents::isAgentWork(card))
        return {{title, PanelTouch::startIn(agent, *lastFolder),
                 QStringLiteral("Open ") + name + QStringLiteral(" on this in ") + tildePath(*lastFolder) +
                     QStringLiteral(", where an agent last worked for them,\nwith a prompt written for you. Nothing "
                                    "runs until you ") +
                     endingWord(agent) + QStringLiteral(".\n") + kComesBack}};
    const QString help = openHelp(agent) + QLatin1Char('\n') + kComesBack;
    if (!perFolder(model, agent, card))
        return {{title, PanelTouch::startIn(agent, std::nullopt), help}};
    std::vector<AgentEntry> out;
    for (const QString& folder : coreState(model).prefs().agentFolders)
        out.push_back({title + QStringLiteral(", in ") + tildePath(folder), PanelTouch::startIn(agent, folder), help});
    return out;
}

} // namespace brx::list
