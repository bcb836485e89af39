#pragma once

// Which items the source filter of the one-list window shows.

#include "model/records/ListSource.h"

namespace brx {

struct Loop;

// Whether the filter `source` shows `item`: meetings shows calendar and
// meeting-notes items and ids containing "notes-"; agents the coding agents'
// items; slack, linear and github the items of that source; email the Gmail
// items whose id does not contain "notes-".
bool listSourceIncludes(ListSource source, const Loop& item);

} // namespace brx
