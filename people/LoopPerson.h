#pragma once

#include "foundation/Codec.h"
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

// The name the card's person goes by: the trimmed counterpart unless it is
// empty or an address, else the name `namesByAddress` (lowercased address to
// stored name) knows for the card's address, else that address; none when
// the card names neither.
std::optional<QString> personDisplayName(const Loop& loop, const TextMap<QString>& namesByAddress);

} // namespace brx
