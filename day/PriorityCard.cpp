#include "day/PriorityCard.h"

#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/PersonStanding.h"
#include "model/records/Person.h"
#include "state/Preferences.h"
#include <optional>

namespace brx {

bool day::isPriorityCard(const AppModel& model, const Loop& loop) {
    // No priority people: no card's person is worked out (this runs for
    // every card each time the list is ordered).
    if (coreState(model).prefs().priorityPeople.empty()) return false;
    const std::optional<Person> person = loop.person();
    if (!person) return false;
    if (!list::matchingKeys(*person, coreState(model).prefs().priorityPeople).empty()) return true;
    return list::isPriorityPerson(model, person->email);
}

} // namespace brx
