#pragma once

// What ties an entry to a local coding agent, to work handed to the user, to
// a to-do connector, and the triage's scores of the message behind it.

#include "model/records/AgentDraft.h"
#include "foundation/Box.h"
#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/JSONValue.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CodeRefs.h"
#include "model/FixRecords.h"
#include "model/LoopEnums.h"

#include <optional>
#include <vector>

namespace brx {

// One question a coding agent asks, as its ask-the-user tool gives it.
struct AgentQuestion {
    struct Option {
#define BRX_AGENTQUESTION_OPTION_FIELDS(F) F(QString, label) F(std::optional<QString>, description)
        BRX_FIELDS(BRX_AGENTQUESTION_OPTION_FIELDS)
    };
    using OptionList = std::vector<Option>;

#define BRX_AGENTQUESTION_FIELDS(F)                                                                          \
    F(QString, question)                                                                                     \
    F(std::optional<QString>, header) F(AgentQuestion::OptionList, options) F(bool, multiSelect)
    BRX_FIELDS(BRX_AGENTQUESTION_FIELDS)
};
BRX_RECORD(AgentQuestion::Option)
BRX_RECORD(AgentQuestion)

using AgentQuestionList = std::vector<AgentQuestion>;

// A coding-agent session that waits on the user.
struct AgentRef {
#define BRX_AGENTREF_FIELDS(F)                                                                               \
    F(QString, sessionId)                                                                                    \
    F(QString, cwd)                                                                                          \
    F(std::optional<QString>, tool)                                                                          \
    F(std::optional<QString>, detail)                                                                        \
    F(std::optional<AgentQuestionList>, questions)                                                           \
    F(std::optional<TurnWork>, work)                                                                         \
    F(std::optional<JSONValue>, always)
    BRX_FIELDS(BRX_AGENTREF_FIELDS)
};
BRX_RECORD(AgentRef)

// A coding-agent run the app started for an entry; `agent` is the agent's key
// text, kept as given even when it names no source.
struct AgentRun {
#define BRX_AGENTRUN_FIELDS(F) F(QString, agent) F(QString, sessionId) F(QString, cwd) F(Timestamp, startedAt)
    BRX_FIELDS(BRX_AGENTRUN_FIELDS)
};
BRX_RECORD(AgentRun)

// The steps written for handing an entry to a coding agent.
struct AgentPlan {
#define BRX_AGENTPLAN_FIELDS(F) F(std::optional<QString>, steps) F(Timestamp, writtenAt)
    BRX_FIELDS(BRX_AGENTPLAN_FIELDS)
};
BRX_RECORD(AgentPlan)

// The coding-agent session working on a promise.
struct AgentSessionRef {
#define BRX_AGENTSESSIONREF_FIELDS(F) F(LoopSource, agent) F(QString, sessionId) F(QString, cwd)
    BRX_FIELDS(BRX_AGENTSESSIONREF_FIELDS)
};
BRX_RECORD(AgentSessionRef)

// One step of work a coding agent handed to the user; the first one without
// `doneAt` is the next one.
struct HandoffStep {
#define BRX_HANDOFFSTEP_FIELDS(F)                                                                            \
    F(QString, title)                                                                                        \
    F(std::optional<QString>, detail)                                                                        \
    F(std::optional<Timestamp>, doneAt)                                                                      \
    F(std::optional<Url>, link)                                                                              \
    F(std::optional<QString>, copy)                                                                          \
    F(Box<AgentDraft>, draft)
    BRX_FIELDS(BRX_HANDOFFSTEP_FIELDS)
};
BRX_RECORD(HandoffStep)

// The item behind an entry that came from a to-do connector.
struct ConnectorRef {
#define BRX_CONNECTORREF_FIELDS(F)                                                                           \
    F(QString, id)                                                                                           \
    F(QString, name)                                                                                         \
    F(QString, symbol)                                                                                       \
    F(QString, item)                                                                                         \
    F(std::optional<Url>, url)                                                                               \
    F(std::optional<bool>, completed)                                                                        \
    F(std::optional<bool>, keptBySend)
    BRX_FIELDS(BRX_CONNECTORREF_FIELDS)
};
BRX_RECORD(ConnectorRef)

// Whether customers report a problem in what the user's team makes, or ask
// for something new.
enum class CustomerReport { bug, feature };
BRX_ENUM(CustomerReport, "bug", "feature")

// "Bug report" or "Feature request".
QString customerReportLabel(CustomerReport report);

// The scores with which the triage judged the message behind an entry.
struct Judgment {
#define BRX_JUDGMENT_FIELDS(F)                                                                               \
    F(double, needsReply)                                                                                    \
    F(double, directAsk)                                                                                     \
    F(double, urgency)                                                                                       \
    F(double, effort)                                                                                        \
    F(QString, kind)                                                                                         \
    F(std::optional<bool>, byRules)                                                                          \
    F(std::optional<double>, bulkMail)                                                                       \
    F(std::optional<CustomerReport>, report)                                                                 \
    F(std::optional<double>, todo)
    BRX_FIELDS(BRX_JUDGMENT_FIELDS)

    // "needs reply 0.50 · asks you 0.25 · urgency 2.0/3 · effort 1.0/2 · reply"
    QString scoreLine() const;
};
BRX_RECORD(Judgment)

} // namespace brx
