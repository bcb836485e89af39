#pragma once

// The people and the companies of the open list as the finding orders them
// (people/FindPeople.h), kept by the model until what they were found from
// changes.

#include "model/records/Person.h"

#include <vector>

namespace brx {

struct FoundPeople {
    std::vector<Person> people;
    std::vector<Person> companies;
};

} // namespace brx
