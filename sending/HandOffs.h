#pragma once

// Handing a card to someone else to answer.

#include "model/Loop.h"
#include "model/records/Person.h"

#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// True for an open Gmail reply with a Gmail reference that is not a sample.
bool canHandOff(const Loop& loop);

// Up to `limit` people to suggest for handing the card to.
std::vector<Person> handOffSuggestions(const AppModel& model, const Loop& loop, int limit);

} // namespace brx::sending
