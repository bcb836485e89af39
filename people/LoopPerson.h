#pragma once

#include "foundation/Codec.h"
#include "model/Loop.h"
#include "model/records/Person.h"

#include <optional>

namespace brx {

// The person behind a card, or none.
// Still missing: the people book's own reading of the person behind a card.
// Until it exists: none for coding agents and recaps or when the
// counterpart's trimmed name is empty; else that name with the address
// lowercased and no company.
std::optional<Person> personOfLoop(const Loop& loop);

// The name to show for the card's counterpart, or none. The trimmed
// counterpart is an address when it holds an at sign or equals the card's
// address ignoring case; any other counterpart is given as it is (none when
// empty). For an address: its stored name in `namesByAddress` (lowercased
// address to stored name) when that is not empty, holds no at sign and has
// a blank; else the name guessed from the address; else a one-word stored
// name; else none.
std::optional<QString> personDisplayName(const Loop& loop, const TextMap<QString>& namesByAddress);

} // namespace brx
