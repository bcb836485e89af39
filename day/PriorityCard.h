#pragma once

#include "model/Loop.h"

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// Whether the card's person is one of the priority people
// (day/PriorityCard.cpp): the card must have a person; a priority entry
// that refers to that person, else the person's address or company among
// the priority people.
bool isPriorityCard(const AppModel& model, const Loop& loop);

} // namespace brx::day
