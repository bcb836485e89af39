#include "agents/AgentGlance.h"

#include "model/Loop.h"

namespace brx {

std::optional<AgentGlance> agentGlance(const AppModel&, const Loop& loop) {
    if (!loop.isFromCodingAgent())
        return std::nullopt;
    AgentGlance glance;
    QString folder = loop.agent ? loop.agent->cwd : QString();
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    const QString name = folder.section(u'/', -1);
    if (!name.isEmpty() && !loop.title.endsWith(QStringLiteral(" in ") + name))
        glance.place = name;
    return glance;
}

} // namespace brx
