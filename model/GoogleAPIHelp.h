#pragma once

// The help offered when Google answers that one of its APIs is turned off
// in the user's own Google Cloud project: a button that opens the console's
// page for turning it on.

#include <QString>
#include <QUrl>
#include <optional>
#include <utility>

namespace brx {

// "Turn it on" and the console link for the API the error names (Drive,
// else Calendar, else Gmail, else Gmail and Calendar); none when the error
// is not about a turned-off API.
std::optional<std::pair<QString, QUrl>> googleAPIDisabledHelp(const QString& error);

} // namespace brx
