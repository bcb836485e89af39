#pragma once

// The feed of the desktop widget: what widget.json holds for the needs-you
// list, and when the file is written again (shell::publishWidgetSnapshot).

#include "model/Loop.h"
#include "model/records/WidgetSnapshot.h"

#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::shell {

// The snapshot of `needsYou` (the list behind the pill) as the model stands,
// at `exactNow`: the counts over the whole list, its first rows (with details
// shown), the next meeting, the next free stretch, the day's verdict and the
// look.
WidgetSnapshot buildWidgetSnapshot(AppModel& model, const std::vector<const Loop*>& needsYou);
WidgetSnapshot buildWidgetSnapshot(AppModel& model, const std::vector<Loop>& needsYou);

} // namespace brx::shell
