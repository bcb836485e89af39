#pragma once

// Working through the steps of a card: ticking one off, the next one, all
// of them, and taking a hand-off off the list without doing it.

#include <QString>
#include <QtGlobal>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::agents {

// Ticks (`done`) or unticks the step at `index` of the open card `id` (a
// hand-off, a promise, or a card an agent runs on). Ticking the last open
// step of a hand-off finishes it. Nothing for another card or an index
// outside its steps.
void setHandoffStep(AppModel& model, const QString& id, qsizetype index, bool done);
// Ticks off the first open step of the open hand-off `id`; nothing when
// every step is done.
void doNextHandoffStep(AppModel& model, const QString& id);
// Ticks off every step of the open card `id`: a hand-off is finished; a
// promise (or a card an agent runs on) keeps its place. Nothing for a card
// without steps.
void finishAllSteps(AppModel& model, const QString& id);
// Closes the hand-off `id` as done ("Done" for one step, else "All N steps
// done"), every step ticked, with Undo.
void finishHandoff(AppModel& model, const QString& id);
// Closes the open hand-off `id` as "Removed", its steps left as they are,
// with Undo.
void removeHandoff(AppModel& model, const QString& id);

} // namespace brx::agents
