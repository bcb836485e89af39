#pragma once

// What the user does with a coding agent's draft on a card: keeps an edit of
// its text, sends it (after the undo window it is delivered), or discards it.
// An unknown card, one that is not open or has no agent draft leaves
// everything as it is.

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// The edited text, trimmed, replaces the draft's; the agent's own wording is
// kept from the first edit on. A blank or unchanged text changes nothing.
void saveAgentDraftEdit(AppModel& model, const QString& id, const QString& text);

// Starts the send with its 8-second undo window, unless the text still holds
// a placeholder the agent left ("[date]"): then the card opens in the
// editor and the toast asks to fill it in. A card already sending keeps its
// window.
void sendAgentDraft(AppModel& model, const QString& id);

// A draft card of its own closes as "Not sent"; on any other card only the
// draft goes, with "Draft discarded" and its Undo.
void discardAgentDraft(AppModel& model, const QString& id);

} // namespace brx::sending
