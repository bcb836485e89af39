#pragma once

// A moment shown relative to another in the user's language, with the named
// forms where the language has them: "now", "5 minutes ago", "yesterday",
// "in 2 hours".

#include "foundation/Timestamp.h"

#include <QString>

namespace brx {

// `when` relative to `now`, in the largest unit (seconds, minutes, hours,
// days, weeks, months, years) of which at least one whole has passed; under
// a minute either way reads "now". English when no language is set up.
QString relativeTimeText(Timestamp when, Timestamp now);

} // namespace brx
