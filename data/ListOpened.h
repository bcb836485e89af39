#pragma once

#include "model/records/UsageEvent.h"

namespace brx {
class AppModel;
}

namespace brx::data {

// The list was opened on `surface`: at most once every 1800 seconds per
// surface reports "list_opened" with "surface", "open_cards" (the open items
// that are not samples) and "morning_plan" (the day's plan is due).
void noteListOpened(AppModel& model, UsageEvent::Surface surface);

} // namespace brx::data
