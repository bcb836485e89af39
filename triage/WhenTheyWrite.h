#pragma once

// Setting a card aside until its person writes again (or a week passes).
//
// Still missing: the wake-up pass that brings such a card back when the
// person writes, and the words that say when a put-off card comes back.

#include "model/Loop.h"

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// True for a reply or promise card that is not the user's own to-do, not
// from a coding agent, with a counterpart name and either the counterpart's
// address or a Slack source.
bool offersWhenTheyWrite(const Loop& loop);

// Puts the card `id` off for a week (with the put-off's undoable notice),
// marks it set aside for its person, and words the notice "Back when <first
// name> next writes". Nothing for an unknown id.
void waitUntilTheyWrite(AppModel& model, const QString& id);

} // namespace brx::triage
