#pragma once

// The last call: in the last hour of a work day, one notification naming
// what is still due today or already overdue (promises the user made,
// replies asked for by a date). The one-second tick asks for it at most once
// a minute and posts it at most once a day.

#include "ui/Notifier.h"

#include <optional>
#include <vector>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::triage {

// The last call's title and body when there is one now: a work day, inside
// the hour before the day's end (none once the user ended the day or past
// the end), with something due. Changes nothing.
std::optional<Notifier::Text> lastCallNotice(AppModel& model);
// The due items: the needs-you list, then the promises grouped under a
// meeting recap, each once, that are due today or overdue; no samples.
std::vector<Loop> lastCallItems(AppModel& model);
// "<n> due today" and the first two items' lines (", drafted" for an item
// with a draft), ending "." and " And <n> more." for further items; none
// without items.
std::optional<Notifier::Text> lastCallText(const std::vector<Loop>& items);

} // namespace brx::triage
