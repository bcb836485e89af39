/*
 * Keeps the model's record of coding-agent sessions at work and turns it into words. Sessions are
 * noted and forgotten by id in one map; agentsAtWork filters that map by the open cards and the
 * model's clock without removing anything, and its result feeds the two text functions, which take
 * the time from their caller.
 */
#include "agents/AgentsAtWork.h"

#include "ai/DraftingBlocks.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/ModelParts.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

namespace brx {

QString elapsedText(Timestamp from, Timestamp to) {
    const double seconds = to.seconds - from.seconds;
    // 45 seconds count as 1 minute, and so does a negative span; 3900 seconds give 65, "1 h 5
    // min". A span that isn't finite must not reach the cast, whose result would be undefined.
    const qint64 minutes = std::isfinite(seconds) ? std::max<qint64>(1, qint64(seconds / 60)) : 1;
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" min");
    return QString::number(minutes / 60) + QStringLiteral(" h ") + QString::number(minutes % 60) +
           QStringLiteral(" min");
}

void agents::noteAgentWork(AppModel& model, const QString& sessionId, LoopSource agent, const QString& project) {
    const Timestamp now = coreState(model).exactNow;
    coreState(model).mutateAgentsWorking([&](TextMap<AgentWork>& working) {
        const auto it = working.find(sessionId);
        if (it != working.end())
            it->second.heardAt = now;
        else
            working[sessionId] = AgentWork{agent, project, now, now};
    });
}

void agents::forgetAgentWork(AppModel& model, const QString& sessionId) {
    // Looks first, so the map isn't opened for change when the session is unknown.
    if (coreState(model).agentsWorking().contains(sessionId))
        coreState(model).mutateAgentsWorking([&](TextMap<AgentWork>& working) { working.erase(sessionId); });
}

std::vector<AgentWork> agents::agentsAtWork(const AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    std::set<QString> asking;
    for (const Loop& loop : coreState(model).loops())
        if (loop.status == LoopStatus::open && loop.isCodingAgentTurn() && loop.agent)
            asking.insert(loop.agent->sessionId);
    std::vector<AgentWork> working;
    // The limit is strict: a session last heard from exactly 7200 seconds ago is out. It stays in
    // the map and counts again once it is heard.
    for (const auto& [session, work] : coreState(model).agentsWorking())
        if (!asking.contains(session) && now - work.heardAt < kAtWorkHeardWithinSeconds)
            working.push_back(work);
    // Stable, so sessions with the same start keep the map's order and the text doesn't shift
    // between calls.
    std::stable_sort(working.begin(), working.end(),
                     [](const AgentWork& a, const AgentWork& b) { return a.since < b.since; });
    return working;
}

std::optional<QString> agents::agentsAtWorkSentence(const std::vector<AgentWork>& works, Timestamp now) {
    if (works.empty())
        return std::nullopt;
    const QString name = sourceDisplayName(works.front().source);
    const bool oneAgent = std::all_of(works.begin(), works.end(),
                                      [&](const AgentWork& w) { return sourceDisplayName(w.source) == name; });
    TextList projects;
    // Searches the list instead of using a set, to keep the projects in order of first appearance:
    // api, web, api gives "api and web".
    for (const AgentWork& work : works)
        if (std::find(projects.begin(), projects.end(), work.project) == projects.end())
            projects.push_back(work.project);
    QString sentence = (oneAgent ? name + QStringLiteral(" is") : QStringLiteral("Coding agents are")) +
                       QStringLiteral(" working in ") + drafting::andList(projects, QLocale());
    // Several sessions have no single start, so only one alone gets a time.
    if (works.size() == 1)
        sentence += QStringLiteral(" \u00B7 ") + elapsedText(works.front().since, now);
    return sentence;
}

QString agents::agentsAtWorkList(const std::vector<AgentWork>& works, Timestamp now) {
    TextList items;
    for (const AgentWork& work : works)
        items.push_back(work.project + QStringLiteral(" for ") + elapsedText(work.since, now));
    return drafting::andList(items, QLocale());
}

} // namespace brx
