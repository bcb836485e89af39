#pragma once

// The name shown for one recipient of a message.

#include "foundation/Codec.h"

#include <optional>
#include <set>

namespace brx {

// A person's name guessed from an address alone: "first.last", "first-last",
// "first_last" and "FirstLast" give "First Last"; none when the local part
// does not split into two or more pieces of letters only, or its first piece
// is a single letter or a role word such as "info" or "noreply".
std::optional<QString> nameFromAddress(QStringView address);

// The first name to show for a recipient: none for an address in `skip`
// (lowercase addresses, the user's own); else from the given name when it is
// a real name (not empty, not the address again, no "@"); else the name the
// map holds for the lowercased address; else a guess from the address.
std::optional<QString> recipientName(const std::optional<QString>& name, const QString& address,
                                     const std::set<QString>& skip, const TextMap<QString>& namesByAddress);

} // namespace brx
