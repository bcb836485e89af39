/*
 * Builds one search result as compact JSON text by filling a fixed template.
 */
#include "tests/support/GitHubSearchItems.h"

#include <QString>

namespace brx::test {

QByteArray gitHubSearchItem(qint64 id, qint64 number, const char* updated, bool draft) {
    // The number fills two places: 7 gives the title "PR 7" and a link ending in "/pull/7". The
    // draft flag goes in unquoted, as a JSON boolean.
    return QStringLiteral(R"({"id":%1,"number":%2,"title":"PR %2","html_url":"https://github.com/acme/app/pull/%2",)"
                          R"("user":{"login":"me"},"repository_url":"https://api.github.com/repos/acme/app",)"
                          R"("updated_at":"%3","draft":%4})")
        .arg(id)
        .arg(number)
        .arg(QString::fromLatin1(updated))
        .arg(draft ? QStringLiteral("true") : QStringLiteral("false"))
        .toUtf8();
}

} // namespace brx::test
