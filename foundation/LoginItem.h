#pragma once

// Starting the app when the user logs in: an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/brenvix.desktop. The app keeps no setting of its
// own for it; the state is read from that file each time it is needed.

#include <QByteArray>
#include <QString>
#include <expected>

namespace brx::LoginItem {

// Where the autostart entry lives; empty when there is no configuration
// folder (neither an absolute XDG_CONFIG_HOME nor HOME).
QString autostartFilePath();

// The one test of every reader (settings switch, onboarding, erasing): on when
// the entry exists and does not say Hidden=true.
bool opensAtLogin();

// On writes the entry (replacing one that is there, hidden or not), starting
// this program; off removes it (nothing to remove is no failure). Gives the
// reason on failure; nothing is retried or logged.
std::expected<void, QString> setOpensAtLogin(bool on);

// The entry's text for the program at `programPath`.
QByteArray desktopEntry(const QString& programPath);

// `path` as one argument of an Exec= value: quoted, with the characters that
// must be escaped inside quotes escaped, "%" doubled, and the string escapes
// of entry values applied (a backslash becomes four).
QString execArgument(const QString& path);

} // namespace brx::LoginItem
