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

// The focused item of the shown list; none while History is open; while a
// person's page is open, only the item opened from that page and belonging
// to that person.
std::optional<Loop> loopBeside(AppModel& model);

// In the glass look: the open person page, else while People is open the
// first person of the people book; none outside the glass look.
std::optional<Person> personBeside(AppModel& model);

} // namespace brx::people
