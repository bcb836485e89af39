#pragma once

#include <QString>
#include <functional>

namespace brx::windows {

// The save dialog of an export: proposes `proposed`, lets the user pick a
// JSON file and hands the chosen path to `chosen` (never called when the
// user cancels). Opened without a nested event loop.
void askExportSavePath(const QString& proposed, std::function<void(const QString&)> chosen);

} // namespace brx::windows
