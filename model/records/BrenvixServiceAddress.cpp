#include "model/records/BrenvixServiceAddress.h"

#include "foundation/HttpClient.h"

#include <QLoggingCategory>
#include <QUrl>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcAddress, "brenvix.service")

} // namespace

QString BrenvixServiceAddress::builtIn() { return QStringLiteral("https://api.brenvix.app"); }

BrenvixServiceAddress BrenvixServiceAddress::configured(const std::optional<QString>& setting) {
    if (setting) {
        const QUrl url(*setting, QUrl::StrictMode);
        // The session and every token go to this address: never in clear
        // over the network.
        if (isSafeServiceAddress(url))
            return {Url(*setting)};
        qCWarning(lcAddress).noquote() << "the configured service address is not an https address; using"
                                       << builtIn();
    }
    return {Url(builtIn())};
}

} // namespace brx
