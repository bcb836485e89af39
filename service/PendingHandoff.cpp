#include "service/PendingHandoff.h"

#include "BuildConfig.h"
#include "foundation/CodecImpl.h"
#include "model/AppModel.h"
#include "model/DayTextFormat.h"
#include "model/SourcesState.h"

#include <QUrl>

namespace brx {

BRX_RECORD_IMPL(PendingHandoff, BRX_PENDINGHANDOFF_FIELDS)

namespace {

// The service's web site: the host of its address without the "api." of
// the programming interface.
QString websiteHost() {
    QString host = QUrl(QStringLiteral(BRENVIX_SERVICE_URL)).host();
    if (host.startsWith(QLatin1String("api.")))
        host = host.mid(4);
    return host;
}

} // namespace

QString PendingHandoff::promptTitle() const {
    if (session.email.isEmpty())
        return QStringLiteral("Sign in to Brenvix with this link?");
    return QStringLiteral("Sign in to Brenvix as ") + session.email + QLatin1Char('?');
}

QString PendingHandoff::promptMessage() const {
    QString text = QStringLiteral("Sign in only if you got this link from your own download at ") + websiteHost() +
                   QLatin1Char('.');
    if (!connections.empty())
        text += QStringLiteral(" This computer's ") + localeAndList(connections) +
                QStringLiteral(" sign-ins will be kept in that account too.");
    return text;
}

void service::answerHandoff(AppModel& model, const PendingHandoff& handoff, bool /*accepted*/) {
    const std::optional<PendingHandoff>& pending = model.sources().pendingHandoff();
    if (!pending || !(*pending == handoff))
        return;
    model.sources().setPendingHandoff(std::nullopt);
}

} // namespace brx
