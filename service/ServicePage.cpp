/*
 * Derives a page address by editing a parsed copy of the configured one.
 */
#include "service/ServicePage.h"

#include "foundation/HttpClient.h"

namespace brx::windows {

std::optional<QUrl> servicePage(const Url& serviceAddress, const QString& page) {
    QUrl base(serviceAddress.text);
    if (!base.isValid() || base.host().isEmpty())
        return std::nullopt;
    if (base.host().startsWith(QLatin1String("api.")))
        base.setHost(base.host().mid(4));
    // A query or fragment of the configured address would otherwise end up on the page's.
    base.setQuery(QString());
    base.setFragment(QString());
    return appendingPathSegments(base, {page});
}

} // namespace brx::windows
