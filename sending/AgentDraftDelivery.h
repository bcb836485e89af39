#pragma once

// A coding agent's draft delivered once its undo window has passed: through
// Gmail (a new e-mail, or a reply in its thread) or Slack, at most once per
// press. An e-mail whose answer got lost is looked for in Sent before it is
// sent again; a Slack post that Slack did not confirm is looked for in the
// conversation before it is posted again.

#include "model/Loop.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// Delivers the card's agent draft; settles the card as sent, or puts it back
// with the problem said (marked may-have-gone when it may have gone).
QCoro::Task<> deliverAgentDraft(AppModel& model, Loop card);

// After a confirmed send: the activity is recorded, and the card closes
// with `message` or, when it lives on (a promise, a hand-off step, a card an
// agent was started from whose draft went elsewhere), loses the draft.
void finishAgentDraftSend(AppModel& model, const Loop& card, const AgentDraft& draft, const QString& message);

} // namespace brx::sending
