#pragma once

// How long ago (or how far ahead) a moment is, in words of the user's
// language: ICU's relative date formatter with full unit names, in its named
// style ("now", "yesterday", "3 hours ago", "in 2 weeks") or its numeric one
// ("in 0 seconds", "1 day ago", "25 minutes ago").

#include "foundation/Timestamp.h"

#include <QString>

namespace brx {

enum class RelativeStyle { named, numeric };

// `at` relative to `now`, in the largest unit (minutes, hours, days, weeks,
// months, years) of which at least one whole has passed; under a minute
// either way reads "now" (named) or "in 0 seconds" (numeric). English when
// no language is set up.
QString relativePhrase(Timestamp at, Timestamp now, RelativeStyle style = RelativeStyle::named);

} // namespace brx
