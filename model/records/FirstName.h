#pragma once

// The name to greet a person by, read from a display name or an address.

#include <QString>

namespace brx {

// The first name in a display name: the name is cut at the first "(" or "|";
// an address gives a name guessed from it; "Doe, Jane" gives "Jane"; titles
// such as Dr and Mrs are passed over, unless nothing but a surname would be
// left. When the name is empty the fallback is read instead. Never fails.
QString firstName(const QString& displayName, const QString& fallback = {});

// A usable name for a bare address when no person's name can be read from it:
// the first name-like piece of the local part with a capital first letter, or
// the company name for a role address such as info@ at a company domain.
QString localPartName(const QString& address);

} // namespace brx
