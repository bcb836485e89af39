/*
 * Defines the record codecs for an entry's agent, connector and triage data, and writes two of its
 * values as text for display: the customer report's label and the line of scores.
 */
#include "model/AgentRefs.h"

#include "foundation/CodecImpl.h"
#include "foundation/Text.h"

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
    // Reached only by a value outside the enum, which gives an empty label.
    return {};
}

QString Judgment::scoreLine() const {
    // Written as C's printf writes them in the C locale, whatever the user's
    // locale is: exact ties round to even (0.125 gives 0.12).
    return QStringLiteral("needs reply ") + fixedDecimals(needsReply, 2) + QStringLiteral(" \u00b7 asks you ") +
           fixedDecimals(directAsk, 2) + QStringLiteral(" \u00b7 urgency ") + fixedDecimals(urgency, 1) +
           QStringLiteral("/3 \u00b7 effort ") + fixedDecimals(effort, 1) + QStringLiteral("/2 \u00b7 ") + kind;
}

} // namespace brx
