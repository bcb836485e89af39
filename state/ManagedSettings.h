#pragma once

// Settings an administrator forces for every user of the machine, and where
// the desktop widget's file lives.
//
// Forced settings come only from /etc/brenvix/managed.json, a JSON object
// whose keys are the names below with true/false values:
//   {"HostedAI": false, "KeepConnectionsInAccount": true,
//    "SlackWhenAway": false, "AgentsReadList": true, "ContextSearch": false}
// The file counts only when it is a regular file owned by root that neither
// its group nor others may write; any other file is ignored and logged, so a
// user cannot force a setting on themself or on others (what a trusted file
// forced before stays forced). No file means nothing is forced.

#include "foundation/Codec.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <optional>
#include <sys/types.h>

namespace brx {

struct Preferences;

// The values forced; absent when the administrator leaves a setting alone.
struct ManagedValues {
    std::optional<bool> keepConnectionsInAccount{}; // "KeepConnectionsInAccount" -> keepsConnections
    std::optional<bool> slackWhenAway{};            // "SlackWhenAway" -> slackWhenAway
    std::optional<bool> agentsReadList{};           // "AgentsReadList" -> agentsReadList
    std::optional<bool> contextSearch{};            // "ContextSearch" -> contextSearch
    std::optional<bool> hostedAI{};                 // "HostedAI": false turns the service's AI relay off
    friend bool operator==(const ManagedValues&, const ManagedValues&) = default;
};

// The managed keys in their order.
const TextList& managedKeys();

// The forced value of one managed key; none for a key that is not forced or
// is no managed key.
std::optional<bool> managedValue(const ManagedValues& values, const QString& key);

// The managed keys forced off, as the service is told them: {"off": [...]}.
struct ManagedOff {
#define BRX_MANAGEDOFF_FIELDS(F) F(TextList, off)
    BRX_FIELDS(BRX_MANAGEDOFF_FIELDS)
};
BRX_RECORD(ManagedOff)

// Where the forced settings are read from, and who must own that file.
struct ManagedSettingsFile {
    QString path = QStringLiteral("/etc/brenvix/managed.json");
    uid_t owner = 0;
};

// The file AppModel::applyManagedSettings reads (main thread); tests point it
// at a file of their own.
ManagedSettingsFile& managedSettingsFile();

// The values forced by the file. A file that is not a JSON object, or holds
// a key with a value that is not true/false, gives nothing for what it fails
// on. A file that is there but fails the checks above or cannot be read
// (when no file descriptor is left, say) leaves what the last read of it
// forced in force: an administrator's locks never fall away while the
// program runs short. No file forces nothing. Problems are logged (once
// each).
ManagedValues readManagedValues(const ManagedSettingsFile& file);

// Writes each forced value that differs from the settings into them; true
// when something changed.
bool applyManagedValues(Preferences& prefs, const ManagedValues& values);

// "widget.json", the file the app writes for the desktop widget program.
// Linux has no shared app-group container: the widget program is ours and
// runs as the same user, so the file lives in the app's folder,
// $XDG_DATA_HOME/Brenvix/widget.json. None when there is no such folder.
std::optional<QUrl> widgetFileURL();

} // namespace brx
