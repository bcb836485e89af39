#pragma once

// What the glass look shows beside the list from the people's side: the
// item beside the list and the person whose page stands there.

#include "model/Loop.h"
#include "model/records/Person.h"

#include <optional>

namespace brx {
class AppModel;
}

namespace brx::people {

// The focused card of the list as shown. In the glass look: none while
// History is open, and beside a person (an open page, or People's first
// person) only the card opened from the page and with that person.
std::optional<Loop> loopOpenBeside(AppModel& model);

// In the glass look: the open person page, else while People is open the
// first person of the people book; none outside the glass look.
std::optional<Person> personBeside(AppModel& model);

} // namespace brx::people
