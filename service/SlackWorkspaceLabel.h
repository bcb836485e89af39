#pragma once

#include <QString>

namespace brx::connectors {

// The name of a Slack workspace from its address: the first dot-separated
// part of the host ("acme" for "https://acme.slack.com/"), empty parts
// skipped; "Slack" when the text is no URL, has no host, or its host gives
// no part.
QString slackWorkspaceLabel(const QString& workspaceURL);

} // namespace brx::connectors
