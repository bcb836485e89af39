#pragma once

// Where the user is: the application in front and, for a browser, the page
// of its active tab, read from the window's title (a browser tells other
// programs nothing more). The places of applications, the table of page
// titles, the item a page shows, and the change detection that keeps repeated reads of
// one page quiet. Titles are private (they hold subjects and names): nothing
// here logs or keeps one. Pure functions, main thread.

#include "capture/HeadsUpMemory.h"
#include "model/Loop.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx::windows {

// The place of an application, by the name the desktop gives it (its
// desktop-file id or window class), as the table of applications
// (platform/KnownApps.h) knows it.
PlaceInFront placeForApp(const QString& appId);
// Whether the application is a browser whose active tab is read.
bool isBrowser(const QString& appId);

// The window's title without the browser's own name at its end.
QString pageTitle(const QString& windowTitle);
// The place of the page a browser window shows, by its title.
PlaceInFront placeForPage(const QString& windowTitle);
// The one item among `items` the page shows; none when no item, or more
// than one, fits. A Gmail thread is found by its subject, a GitHub pull
// request or issue by its repository and number; Slack and Linear titles
// name no item.
std::optional<Loop> itemOnPage(const QString& windowTitle, const std::vector<Loop>& items);

// A subject without its leading "Re:", "Fw:" and "Fwd:" run, trimmed and in
// lower case.
QString subjectKey(const QString& subject);

// The arrival the tab reading reports after a read of `place` showing the
// item `itemID`: none when nothing changed, else whether the user was drawn
// in (the same place, now showing no item).
std::optional<bool> noteTab(FrontTabState& state, const PlaceInFront& place, const std::optional<QString>& itemID);

} // namespace brx::windows
