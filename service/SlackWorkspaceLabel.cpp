/*
 * Turns a workspace's address into a short label, parsing strictly so that malformed text gets the
 * fallback instead of a repaired address.
 */
#include "service/SlackWorkspaceLabel.h"

#include <QUrl>

namespace brx {

QString connectors::slackWorkspaceLabel(const QString& workspaceURL) {
    const QUrl url(workspaceURL, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return QStringLiteral("Slack");
    const QStringList parts = url.host().split(u'.', Qt::SkipEmptyParts);
    return parts.isEmpty() ? QStringLiteral("Slack") : parts.first();
}

} // namespace brx
