#pragma once

// The list sources of the one-list window: which items each takes, and the
// title and symbol it is shown with.

#include "model/records/ListSource.h"

#include <QString>
#include <array>

namespace brx {

struct Loop;

// Every source, in the order of the chips and of every walk over them.
inline constexpr std::array<ListSource, 6> kAllListSources{ListSource::email, ListSource::meetings, ListSource::agents,
                                                           ListSource::slack, ListSource::linear, ListSource::github};

// Whether the filter `source` shows `item`: meetings shows calendar and
// meeting-notes items and ids containing "notes-"; agents the coding agents'
// items; slack, linear and github the items of that source; email the Gmail
// items whose id does not contain "notes-". The tests are independent: an
// added item belongs to none, a Slack item from notes to both slack and
// meetings.
bool listSourceIncludes(ListSource source, const Loop& item);

// "Email", "Meetings", "Agents", "Slack", "Linear", "GitHub".
QString listSourceTitle(ListSource source);
// The symbol name the source is drawn with ("envelope", "calendar", ...).
QString listSourceSymbol(ListSource source);

} // namespace brx
