#pragma once

// The people and the companies of the open list as the finding orders them
// (people/FindPeople.h), kept by the model until what they were found from
// changes.

#include "foundation/Codec.h"
#include "model/records/Person.h"

#include <vector>

namespace brx {

struct FoundPeople {
    std::vector<Person> people;
    std::vector<Person> companies;
};

// The people the user deals with (list::knownPeople), kept by the model the
// same way, with the connected addresses they were gathered under: those
// are no observed field, so a change of them is found by comparing.
struct GatheredPeople {
    TextList connectedAddresses;
    std::vector<Person> people;
};

} // namespace brx
