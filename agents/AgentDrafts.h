#pragma once

// A coding agent's proposed message on its way to the user's list: built
// into a draft with its recipients found, then placed on the card it was
// written for or on a draft card of its own, and the user notified. Nothing
// is sent here; the user sends from the card.

#include "agents/AgentDraftRequest.h"
#include "agents/ToolServer.h"
#include "model/ModelParts.h"
#include "model/records/AgentDraft.h"

#include <QPointer>
#include <QString>
#include <expected>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::agents {

// Whether a draft may go on a given card.
enum class CardFit {
    onCard,    // the draft goes on this card
    userHasIt, // the user is changing or sending this agent draft there
    ownCard,   // the card is not for this draft: it gets a card of its own
};
CardFit cardFit(const AppModel& model, const AgentDraft& draft, const Loop& card);

// The id of an agent's own draft card: "agent-draft:", the agent's raw value,
// ":" and the request id made a slug (lower case, letters, marks and digits
// kept, other runs made one "-", at most 64 characters); a fresh UUID when
// nothing is left of the id.
QString draftCardID(LoopSource agent, const std::optional<QString>& requestID);

// The Gmail reference of the thread with this id: that of the first card,
// else the first activity entry that has it.
std::optional<GmailRef> gmailRefForThread(const AppModel& model, const QString& threadID);

// A valid request built into a draft (texts cleaned, recipients found, the
// thread and the sending account chosen), or the sentence for the agent.
// Changes nothing of the model.
QCoro::Task<std::expected<AgentDraft, QString>> makeAgentDraft(ModelPointer model, AgentDraftRequest request,
                                                               LoopSource agent);

// The "propose_message" tool: the request checked and built, then placed on
// the tagged card or on a draft card of its own, the user notified, and the
// agent told where it is. Ends demo mode.
QCoro::Task<ToolReply> proposeDraft(ModelPointer model, AgentDraftRequest request, LoopSource agent);

} // namespace brx::agents
