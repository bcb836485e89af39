/*
 * Builds the wording of the sign-in question from the session's email and the connection names.
 * The site named in the warning is derived from the configured service address, so the two cannot
 * drift apart.
 */
#include "model/records/PendingHandoff.h"

#include "BuildConfig.h"
#include "foundation/CodecImpl.h"
#include "model/DayTextFormat.h"

#include <QUrl>

namespace brx {

BRX_RECORD_IMPL(PendingHandoff, BRX_PENDINGHANDOFF_FIELDS)

QString brenvixWebsiteHost() {
    QString host = QUrl(QStringLiteral(BRENVIX_SERVICE_URL)).host();
    // The 4 is the length of "api.", which is cut only at the very start; a host without that
    // prefix passes unchanged.
    if (host.startsWith(QLatin1String("api.")))
        host = host.mid(4);
    return host;
}

QString PendingHandoff::promptTitle() const {
    if (session.email.isEmpty())
        return QStringLiteral("Sign in to Brenvix with this link?");
    return QStringLiteral("Sign in to Brenvix as ") + session.email + QLatin1Char('?');
}

QString PendingHandoff::promptMessage() const {
    QString text = QStringLiteral("Sign in only if you got this link from your own download at ") +
                   brenvixWebsiteHost() + QLatin1Char('.');
    // With no connections the whole sentence is left out, as it would have nothing to list.
    if (!connections.empty())
        text += QStringLiteral(" This computer's ") + localeAndList(connections) +
                QStringLiteral(" sign-ins will be kept in that account too.");
    return text;
}

} // namespace brx
