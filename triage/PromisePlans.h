#pragma once

// Plans a coding agent could follow for the newest open promise cards: the
// AI is asked once per card whether an agent could do most of the promise
// and, if so, for a short plan. The plan (or the answer that an agent can't
// do it) is stored on the card, which only shows it: nothing is started
// from it.

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::triage {

// The instructions of every plan request.
const QString& promisePlanInstructions();

// Whether the card can be asked about: an open promise, not a demo card,
// not one of the cards that stand for no request, with no plan and no work
// started, no Linear issue and no customer fixes, the user having set up
// Claude Code or Codex, and its source read on this computer.
bool isPlannable(const Loop& card, const AppModel& model);

// One step of the sync cycle: with the user's consent to share data, a
// drafter, AI work not paused and demo mode off, asks about the three
// newest plannable cards in turn, newest first. A failed request is
// reported and ends the step; those cards are asked again later.
QCoro::Task<void> planPromises(AppModel& model);

} // namespace brx::triage
