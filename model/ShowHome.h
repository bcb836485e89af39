#pragma once

// The one way the main window changes its home (model/records/ProductHome.h),
// for every place that asks for one: the sidebar, the menus, the command
// palette, the settings window, the one-list window, the opening of a
// meeting.

#include "model/records/ProductHome.h"

namespace brx {

class AppModel;

// Switches the main window to `home`. Nothing happens when it shows
// already; otherwise the home is set, its first visit is added to the
// settings' `productsSeen` through the settings' change path (which asks
// for a save soon), and "product_viewed" is reported with the home's raw
// value, on every real switch.
void showHome(AppModel& model, ProductHome home);

} // namespace brx
