#pragma once

// What the user does with the steps a coding agent handed over on a card
// and with the agent's session: telling the agent the steps are done (the
// go-ahead), at once or with the last step, in the way the session allows;
// the step actions; and the session's folder in a terminal.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::agents {

// How a card's go-ahead reaches its agent: the turn end held for the user's
// next prompt is answered, it waits for the end of the running turn, the
// ended Claude Code session opens again in a terminal, or it is copied.
enum class GoAheadRoute { held, atWork, reopen, copy };

// None when the card has no steps or no agent session. `held` while the
// session's turn end is held; `copy` for Cursor; `atWork` while the agent
// was heard from less than 7200 s ago; `reopen` for an ended Claude Code
// session whose resume command can be written; else `copy`.
std::optional<GoAheadRoute> goAheadRoute(const AppModel& model, const Loop& card);

// One "✓ " line per step of the card, done or not, joined by line breaks.
QString checkedStepLines(const Loop& card);

// "The steps you handed me are done:", one "✓ " line per step (done or
// not), then "Carry on from there.".
QString goAheadText(const Loop& card);

// The command a login shell runs to resume the Claude Code session
// `session` in `folder`: "cd '<folder>' && exec claude --resume <session>",
// each "'" of the folder written "'\''". None unless the session id is only
// letters, marks and digits (any script), "-" and "_", and the folder is
// absolute, without a line break or NUL and without a ".." component.
std::optional<QString> claudeResumeCommand(const QString& session, const QString& folder);

// Gives the card's go-ahead now, by its route, with a toast that says how;
// the card counts as told.
void sendGoAhead(AppModel& model, const QString& id);
// The go-ahead button of an open card with steps: sent at once when every
// step is done, else it goes with the last step (pressed again: it doesn't).
void tellAgent(AppModel& model, const QString& id);
// Every step of the card is done: its go-ahead goes when it was wanted.
void goAheadIfWanted(AppModel& model, const QString& id);

// The step actions of a card: its web link opened, its copy text copied
// (invisible and reordering characters left out) with "Copied".
void openStepLink(AppModel& model, const QString& id, qsizetype index);
void copyStep(AppModel& model, const QString& id, qsizetype index);

// The folder of the card's agent session (an agent's own card: its agent's
// folder) in the user's terminal; false without an absolute folder, and, with
// a notice, when the terminal did not open.
bool openInTerminal(AppModel& model, const QString& id);

// A command as the user copies it: the characters that show nothing or
// reorder what is shown (zero-width ones, bidirectional controls and marks)
// left out, so that what lands on the clipboard is what the user read.
QString shownCommand(const QString& command);

} // namespace brx::agents
