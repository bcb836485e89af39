#pragma once

// The two swaps of a draft's stance: "Hold instead" replaces a committing
// draft by a reply that checks first and comes back by a set day; "Say yes
// instead" replaces a holding draft by the agreeing reply written beside it.

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// Only for an open card with a draft whose current stance commits. The draft
// becomes the holding reply and the toast "Holding instead" undoes the swap.
void holdInstead(AppModel& model, const QString& id);
// Only for an open card whose current stance has a yes-text. The draft
// becomes that text and the toast "Saying yes instead" undoes the swap.
void sayYesInstead(AppModel& model, const QString& id);

} // namespace brx::day
