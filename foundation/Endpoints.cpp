/*
 * Builds the full set of service addresses in two ways: from build settings and fixed public
 * addresses, or from one base address whose path is replaced for each service. Both functions fill
 * the struct by position, so their values must stay in the order in which the fields are declared.
 * Nearly all fields are QUrl, so two swapped entries would still compile and send requests to the
 * wrong service.
 */
#include "foundation/Endpoints.h"

#include "BuildConfig.h"

namespace brx {

namespace {
// Works on its own copy of the base, which keeps scheme, host and port. The path is replaced, not
// extended: a base ending in "/x" gives "/openai", not "/x/openai".
QUrl withPath(QUrl base, const QString& path) {
    base.setPath(path);
    return base;
}
} // namespace

// QStringLiteral joins a prefix to its argument at compile time, so each BRENVIX_ macro must
// expand to a string literal.
Endpoints Endpoints::live() {
    return Endpoints{
        QUrl(QStringLiteral(BRENVIX_SERVICE_URL)),
        QUrl(QStringLiteral(BRENVIX_OPENAI_URL)),
        QUrl(QStringLiteral("https://gmail.googleapis.com/gmail/v1/users/me")),
        QUrl(QStringLiteral("https://slack.com/api")),
        QUrl(QStringLiteral(BRENVIX_ANTHROPIC_URL)),
        QUrl(QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth")),
        QUrl(QStringLiteral("https://oauth2.googleapis.com/token")),
        QUrl(QStringLiteral("https://oauth2.googleapis.com/revoke")),
        QUrl(QStringLiteral("https://www.googleapis.com/drive/v3")),
        QUrl(QStringLiteral("https://www.googleapis.com/calendar/v3")),
        QUrl(QStringLiteral(BRENVIX_GITHUB_API_URL)),
        QUrl(QStringLiteral(BRENVIX_GITHUB_WEB_URL)),
        QUrl(QStringLiteral(BRENVIX_LINEAR_API_URL)),
        QStringLiteral(BRENVIX_GITHUB_CLIENT_ID),
        QUrl(QStringLiteral(BRENVIX_ANALYTICS_URL)),
    };
}

Endpoints Endpoints::under(const QUrl& base) {
    return Endpoints{withPath(base, QStringLiteral("/brenvix")), withPath(base, QStringLiteral("/openai")),
                     withPath(base, QStringLiteral("/gmail/v1/users/me")), withPath(base, QStringLiteral("/slack/api")),
                     withPath(base, QStringLiteral("/anthropic")),
                     withPath(base, QStringLiteral("/google/oauth2/auth")),
                     withPath(base, QStringLiteral("/google/oauth2/token")),
                     withPath(base, QStringLiteral("/google/oauth2/revoke")),
                     withPath(base, QStringLiteral("/drive/v3")),
                     withPath(base, QStringLiteral("/calendar/v3")),
                     withPath(base, QStringLiteral("/github")),
                     withPath(base, QStringLiteral("/github-web")),
                     withPath(base, QStringLiteral("/linear")),
                     QString(),
                     withPath(base, QStringLiteral("/analytics"))};
}

} // namespace brx
