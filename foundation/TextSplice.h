#pragma once

// Replacing ranges of a text, as found by a pattern or a scan (defined beside
// the pattern wrapper, whose matches it replaces).

#include "foundation/IcuRegex.h"

#include <QString>
#include <vector>

namespace brx {

// The text with each range replaced by `with`. The ranges are in order and do
// not overlap.
QString replacingRanges(QStringView text, const std::vector<TextRange>& ranges, QStringView with);

} // namespace brx
