#pragma once

// The rows of a card with nothing to reply in: a promise follow-up with no
// mail or Slack thread ("Write to" the person, the Later menu, "Stop
// waiting"), and a card whose reply would reach nobody ("Done" or "Stop
// waiting", the Later menu, "Dismiss" for a reply in the classic look, the
// extras).

#include "list/ReplyRow.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {

class AppModel;
struct Loop;

namespace list {

// The label of "Write to": "Writing…" while the AI drafts, else "Write to "
// and the person's first name; the Return hint either way.
PrimaryLabelText writeToLabel(const Loop& loop, const AppModel& model, bool drafting);

// The row of a promise follow-up without a thread. "Write to" only when the
// card has an address and its account is connected; disabled while the AI
// drafts.
ButtonRow promiseFollowUpRow(const Loop& loop, const AppModel& model);

// The label of the no-reply row's primary button: "Stop waiting" for a
// follow-up, else "Done", with the send key hint.
PrimaryLabelText closeLabel(const Loop& loop, const AppModel& model);

// The row of a card whose reply would go to nobody.
ButtonRow noReplyRow(const Loop& loop, const AppModel& model);

// "Write to": has the AI draft the promised e-mail and opens the compose
// page it gives; nothing more when it gives none.
QCoro::Task<> writeDraftedEmail(AppModel& model, QString id);

} // namespace list
} // namespace brx
