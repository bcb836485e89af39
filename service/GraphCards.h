#pragma once

// Cards in the graph: the copy of a local card that is pushed, and the copy
// of a pulled card that this computer may take in. Both are pure copies.

#include "foundation/Timestamp.h"
#include "model/Loop.h"

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::service {

// The card without what belongs to this computer only: message and draft
// texts, send and agent state, notices for this computer, the Slack title;
// offered times kept while a slot lies ahead (a done card's until 36 hours
// after its closing), a promise's others to tell as `accountID` shares them.
Loop trimmedForGraph(const Loop& card, Timestamp now, const QString& accountID);

// The card to push: trimmed for the graph account, its gist and to-do title
// only for an open card while the user shares data at version 5 or later,
// and its work as it is shared.
Loop sharedCard(const AppModel& model, const Loop& card, Timestamp now);

// A pulled card as this computer takes it in: a card being sent comes in
// open without its answer to an invitation, and no send, agent or sender
// state comes along.
Loop cleanedFromGraph(const Loop& pulled);

} // namespace brx::service
