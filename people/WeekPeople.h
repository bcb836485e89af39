#pragma once

// The people of the user's week and the people the user put first, as the
// first run's people page names them.

#include "model/records/Person.h"

#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::people {

// Up to three people the user dealt with this week, most often first: each
// open card that is not a sample, not a coding agent's and not a recap
// counts once for its counterpart; each named attendee of this week's
// meetings who is not the user counts once per meeting. Equal counts keep
// the order first met (cards before meetings). Fewer than two people give
// none.
std::vector<Person> peopleFromYourWeek(const AppModel& model);

// One person per entry of the priority people, in order: the known person
// of that key; else a company by its domain, a person by their capitalised
// name, or an address as both name and address.
std::vector<Person> priorityPersons(const AppModel& model);

} // namespace brx::people
