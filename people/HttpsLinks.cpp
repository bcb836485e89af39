/*
 * Checks outside links in httpsLink, which both the help text and the opening go through, so a
 * host is shown only for a link that passes.
 */
#include "people/HttpsLinks.h"

#include "platform/LinkOpener.h"

#include <QLoggingCategory>

namespace brx::people {

namespace {
Q_LOGGING_CATEGORY(lcHttpsLinks, "brenvix.people")
} // namespace

std::optional<QUrl> httpsLink(const std::optional<Url>& link) {
    if (!link) return std::nullopt;
    // Strict mode makes malformed text invalid instead of having it repaired.
    const QUrl url(link->text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.scheme().compare(u"https", Qt::CaseInsensitive) != 0 ||
        url.host().isEmpty())
        return std::nullopt;
    return url;
}

QString helpWithHost(const QString& help, const std::optional<Url>& link) {
    const std::optional<QUrl> url = httpsLink(link);
    return url ? help + QStringLiteral(" (") + url->host() + u')' : help;
}

bool openHttpsLink(const std::optional<Url>& link) {
    const std::optional<QUrl> url = httpsLink(link);
    if (!url) {
        qCWarning(lcHttpsLinks) << "refused to open a link that is not an https address";
        return false;
    }
    // Opens the checked address, fully encoded, not the text as it came.
    return openLink(Url(url->toString(QUrl::FullyEncoded)));
}

} // namespace brx::people
