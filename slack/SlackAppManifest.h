#pragma once

// The Slack app the user creates in their workspace to connect Slack: its
// manifest (name, description, the user-token scopes, the user events and
// Socket Mode) and the link that opens Slack's app-creation page with it.

#include <QByteArray>
#include <QString>

namespace brx {

// The manifest as compact JSON with sorted keys.
QByteArray slackAppManifest();

// Slack's app-creation page with the manifest filled in; the same text for
// the whole run.
const QString& slackManifestURL();

} // namespace brx
