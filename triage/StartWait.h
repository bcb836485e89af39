#pragma once

// Starting a wait the user asked for: the mail thread in which the user last
// wrote to the person becomes a follow-up card that stays put off until the
// morning after the day named, with a bump draft ready.

#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "triage/WaitPhrases.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// Sets the wait fields of a card: `askedBy` and `askedByWords` from the
// wait, `snoozedUntil` the nudge time, and no set-aside.
void applyWait(Loop& card, const WaitFor& wait, Timestamp nudge);

// Finds the newest message the user sent the person in the last two weeks
// (over every connected Google account, the later candidate winning and an
// earlier account keeping a tie) and, unless the person has answered since,
// creates or updates the card "followup:" + its thread id and schedules a
// save. Answers with the sentence to show the user; every failure is such a
// sentence, and nothing is written before the thread is known.
QCoro::Task<QString> startWait(AppModel& model, WaitFor wait);

} // namespace brx::triage
