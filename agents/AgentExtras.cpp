/*
 * Builds a card's coding-agent menu from its present state: the link to a cloud run first, then an
 * entry for each agent that can take the card, with the prompt to copy appended after them.
 * Building the list starts nothing; each entry carries a closure that acts when it is picked. The
 * closures hold a guarded model pointer and the card's id, not the card, so they find it anew at
 * that time.
 */
#include "agents/AgentExtras.h"

#include "agents/AgentLaunch.h"
#include "agents/CloudRunStop.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/CardWork.h"
#include "model/records/CodingAgent.h"
#include "model/records/SimpleAction.h"
#include "trackers/FixCards.h"

#include <QDir>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

namespace brx {

namespace {

// The pointer is tested when the entry is picked, so a menu that outlives the model does nothing.
std::function<void()> starting(AppModel& model, const QString& id, CodingAgent agent,
                               std::optional<QString> folder = std::nullopt) {
    return [model = ModelPointer(&model), id, agent, folder] {
        if (model)
            agents::startCodingAgent(*model, id, agent, folder);
    };
}

} // namespace

QString agents::folderWithTilde(const QString& folder, const QString& home) {
    // With an empty home the prefix test below would be for "/" alone, and "/srv/x" would come out
    // as "~/srv/x".
    if (home.isEmpty() || home == QLatin1String("/"))
        return folder;
    if (folder == home)
        return QStringLiteral("~");
    // The added slash keeps siblings out: with home "/home/u", "/home/u/src" becomes "~/src",
    // while "/home/u2" stays whole.
    if (folder.startsWith(home + QLatin1Char('/')))
        return QLatin1Char('~') + folder.mid(home.size());
    return folder;
}

std::vector<CardExtra> agents::agentExtras(AppModel& model, const Loop& loop) {
    std::vector<CardExtra> extras;
    const std::optional<CardWork::Run> run = shownRun(loop);
    // A run without a page label is treated like no run: there is no entry for it.
    if (const std::optional<QString> label = run ? pageLabel(*run) : std::nullopt) {
        CardExtra cloud;
        cloud.title = *label;
        cloud.symbol = QStringLiteral("arrow.up.forward.square");
        cloud.help = QStringLiteral("See ") + runAgentName(*run) + QStringLiteral("'s work, started in the cloud by Brenvix");
        cloud.action = [model = ModelPointer(&model), id = loop.id] {
            if (model)
                openRunPage(*model, id);
        };
        extras.push_back(std::move(cloud));
    }
    std::vector<CodingAgent> agents = codingAgents(model, loop);
    if (canStart(model, loop, CodingAgent::copy))
        agents.push_back(CodingAgent::copy);
    const bool fix = trackers::isCustomerReport(loop);
    const TextList& folders = coreState(model).prefs().agentFolders;
    const QString home = QDir::homePath();
    for (std::size_t i = 0; i < agents.size(); ++i) {
        const CodingAgent agent = agents[i];
        const QString name = codingAgentButtonName(agent);
        CardExtra entry;
        entry.symbol = codingAgentSymbol(agent);
        entry.action = starting(model, loop.id, agent);
        // Leaves the loop body before the " (C)" hint and the folder choices, so a copy entry has
        // neither, even when it is the only one.
        if (agent == CodingAgent::copy) {
            entry.title = QStringLiteral("Copy prompt");
            entry.help = QStringLiteral("Copy a prompt about this, written for you, to paste into any coding agent. "
                                        "Nothing runs until you send it there");
            extras.push_back(std::move(entry));
            continue;
        }
        // A customer report reads "Fix in …" even after work has started; only "Start in …" gains
        // " again".
        entry.title = (fix ? QStringLiteral("Fix") : QStringLiteral("Start")) + QStringLiteral(" in ") + name +
                      (!fix && loop.workStartedAt ? QStringLiteral(" again") : QString());
        // Both openings end in "until you ", which the agent's own ending completes. The index
        // counts agents, not menu entries, so " (C)" stays on the first agent when a cloud link
        // stands above it.
        entry.help = (loop.kind == Loop::Kind::promise
                          ? QStringLiteral("Open ") + name +
                                QStringLiteral(" with this promise written up: it plans first, and nothing runs until you ")
                          : QStringLiteral("Open ") + name +
                                QStringLiteral(" on this with a prompt written for you. Nothing runs until you ")) +
                     (agent == CodingAgent::claudeCode ? QStringLiteral("press Return there")
                                                       : QStringLiteral("send it there")) +
                     (i == 0 ? QStringLiteral(" (C)") : QString());
        // One folder offers nothing to choose, so choices need two. They show the short path but
        // start the agent with the full one; the entry's own action still passes no folder.
        if ((agent == CodingAgent::claudeCode || agent == CodingAgent::codex) && isAgentWork(loop) &&
            folders.size() >= 2)
            for (const QString& folder : folders)
                entry.choices.push_back({folderWithTilde(folder, home), starting(model, loop.id, agent, folder)});
        extras.push_back(std::move(entry));
    }
    return extras;
}

} // namespace brx
