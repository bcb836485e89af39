#pragma once

// How long ago (or how far ahead) a moment is, in words of the user's
// language: ICU's relative date formatter in its named style with full unit
// names ("now", "yesterday", "3 hours ago", "in 2 weeks").

#include "foundation/Timestamp.h"

#include <QString>

namespace brx {

// `at` relative to `now`, in the largest unit (minutes, hours, days, weeks,
// months, years) of which at least one whole has passed; under a minute
// either way reads "now". English when no language is set up.
QString relativePhrase(Timestamp at, Timestamp now);

} // namespace brx
