#include "model/AgentRefs.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(AgentQuestion::Option, BRX_AGENTQUESTION_OPTION_FIELDS)
BRX_RECORD_IMPL(AgentQuestion, BRX_AGENTQUESTION_FIELDS)
BRX_RECORD_IMPL(AgentRef, BRX_AGENTREF_FIELDS)
BRX_RECORD_IMPL(AgentRun, BRX_AGENTRUN_FIELDS)
BRX_RECORD_IMPL(AgentPlan, BRX_AGENTPLAN_FIELDS)
BRX_RECORD_IMPL(AgentSessionRef, BRX_AGENTSESSIONREF_FIELDS)
BRX_RECORD_IMPL(HandoffStep, BRX_HANDOFFSTEP_FIELDS)
BRX_RECORD_IMPL(ConnectorRef, BRX_CONNECTORREF_FIELDS)
BRX_RECORD_IMPL(Judgment, BRX_JUDGMENT_FIELDS)

QString customerReportLabel(CustomerReport report) {
    switch (report) {
    case CustomerReport::bug:
        return QStringLiteral("Bug report");
    case CustomerReport::feature:
        return QStringLiteral("Feature request");
    }
    return {};
}

QString Judgment::scoreLine() const {
    // asprintf formats numbers in the C locale whatever the user's locale is.
    return QString::asprintf(
               "needs reply %.2f \u00b7 asks you %.2f \u00b7 urgency %.1f/3 \u00b7 effort %.1f/2 \u00b7 ",
               needsReply, directAsk, urgency, effort) +
           kind;
}

} // namespace brx
