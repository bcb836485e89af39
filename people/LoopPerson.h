#pragma once

#include "model/Loop.h"
#include "people/Person.h"

#include <optional>

namespace brx {

// The person behind a card, or none.
// Still missing: the people book's own reading of the person behind a card.
// Until it exists: none for coding agents and recaps or when the
// counterpart's trimmed name is empty; else that name with the address
// lowercased and no company.
std::optional<Person> personOfLoop(const Loop& loop);

} // namespace brx
