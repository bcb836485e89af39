#pragma once

// Which one row of buttons a card shows under its content, and the stack the
// row sits in. The main row serves replies and follow-ups from mail and
// Slack and every kind without a row of its own; the row by kind is what a
// card shows. Each row is drawn by its own view file, named here.

#include <QString>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

namespace list {

// The rows, by what they are for.
enum class ActionRow {
    none,            // a card that is done offers nothing to do
    sending,         // counts a send down, with Undo
    editBar,         // Save and Cancel of an open edit
    promiseFollowUp, // a follow-up with no mail or Slack thread to write in
    noReply,         // a reply that would go to nobody
    bounced,         // a mail that came back
    reply,           // the main reply row
    agentDraft,      // a message a coding agent wrote for the user to send
    waits,           // a follow-up on GitHub, Linear or Calendar
    review,
    invitation,
    approval,
    question,
    waiting,
    promise,
    handoff,
    recap,
    reminder,
};

// The row and the spacing of the stack it sits in. Its view file lays it
// out: across, centred vertically, or down for the agents' rows (approval,
// question, waiting), aligned to the leading edge.
struct ActionRowChoice {
    ActionRow row = ActionRow::reply;
    double spacing = 4;
    friend bool operator==(const ActionRowChoice&, const ActionRowChoice&) = default;
};

// The main row, first rule that holds: sending; being edited; for a
// follow-up, one without a thread, then a reply to nobody, then a bounced
// mail, else the reply row; for any other kind a reply to nobody, else the
// reply row.
ActionRowChoice mainActionRow(const Loop& loop, const AppModel& model);

// The card's row: none for a card that is done (it offers no send or any
// other action); the main row while sending; the agent draft's row
// whatever the kind; else by kind (the main row for kinds without one).
ActionRowChoice kindActionRow(const Loop& loop, const AppModel& model);

// "reply", "sending", "noReply"...: the row's name as the view files read it.
QString actionRowName(ActionRow row);

// The view file that draws the row: "LoopCardReplyRow.qml" ...; empty for
// no row.
QString actionRowFile(ActionRow row);

// The key hint of a primary Allow or Send label: "Ctrl+↩" in the new look when
// the item has something to look at first, else "↩".
QString sendKeyHint(const Loop& loop, const AppModel& model);
// The same, for an item whose look-first reasons are already found.
QString sendKeyHint(const AppModel& model, const std::vector<QString>& lookFirstReasons);

} // namespace list
} // namespace brx
