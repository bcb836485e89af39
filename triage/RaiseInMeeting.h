#pragma once

// The next small meeting in which a card can be raised with its person.

#include "model/records/Meeting.h"
#include "model/Loop.h"

#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// For a reply, follow-up or promise card with a counterpart address and not
// from a coding agent: the earliest of the model's meetings and the week's
// meetings (each considered once, by id) that starts more than 20 minutes
// and at most 7 days from now, with at most 3 attendees besides the user
// and rooms, one of whom is the card's person (addresses compared
// lowercased). None otherwise.
std::optional<Meeting> toRaiseInMeeting(const AppModel& model, const Loop& loop);

} // namespace brx::triage
