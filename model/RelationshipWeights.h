#pragma once

// What the system knows about a person turned into the numbers the triage
// and the list's order read: whether they are a priority person, and the
// needs-reply threshold their messages meet.

#include "model/records/Person.h"

#include <QtGlobal>

namespace brx {
class AppModel;
struct Loop;
struct Relationship;
} // namespace brx

namespace brx::list {

// A priority person: a stored priority key refers to them (matchingKeys),
// or the company of their address is listed (isPriorityPerson).
bool isPriority(const AppModel& model, const Person& person);

// The needs-reply threshold of a sender's messages, a score at or above it
// passing: the settings' threshold moved by the first rule that applies: a
// priority person -0.2; fewer from them +0.25; brought in from them -0.15;
// no relationship 0; the user acts on their items (actsOn) -0.1; the items
// are rarely answered (isRarelyAnswered) +0.1. Not clamped. The fewer-from
// and brought-in lists are matched by the exact key.
double triageThreshold(const AppModel& model, const Person& person);

// The tally of an item's person under their own key (a company's addresses
// not added up); none for an item without a person or an unknown one.
const Relationship* relationshipFor(const AppModel& model, const Loop& loop);
// The same for a person.
const Relationship* relationshipOf(const AppModel& model, const Person& person);

} // namespace brx::list
