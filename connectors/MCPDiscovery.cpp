#include "connectors/MCPDiscovery.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <atomic>

namespace brx {

namespace {

std::atomic<bool> g_loopbackAllowed{false};

const QString kService = QStringLiteral("MCP sign-in");

RequestError bad(const QString& text) { return APIError::of(APIError::Kind::badResponse, text); }

std::optional<QUrl> urlMember(const QJsonObject& o, QLatin1StringView key) {
    const QJsonValue v = o.value(key);
    if (!v.isString())
        return std::nullopt;
    const QUrl url(v.toString(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    return url;
}

} // namespace

void allowLoopbackSignInForTesting(bool allow) { g_loopbackAllowed = allow; }

bool isSignInAddress(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    return g_loopbackAllowed && url.scheme() == u"http" && url.host() == u"127.0.0.1";
}

QList<QUrl> wellKnownURLs(const QUrl& url, const QString& document) {
    if (!url.isValid() || url.isRelative())
        return {};
    QString path = url.path(QUrl::FullyEncoded);
    if (path == u"/")
        path.clear();
    QStringList suffixes{path};
    if (!path.isEmpty())
        suffixes.append(QString());
    QList<QUrl> urls;
    for (const QString& suffix : suffixes) {
        QUrl candidate = url;
        candidate.setQuery(QString());
        candidate.setFragment(QString());
        candidate.setPath(QStringLiteral("/.well-known/") + document + suffix, QUrl::TolerantMode);
        if (candidate.isValid())
            urls.append(candidate);
    }
    return urls;
}

QCoro::Task<JSONAnswer> fetchJSON(HttpClient& http, HttpRequest request, QString service) {
    request.header("Accept", "application/json");
    // Nothing leaves for an address sign-in may not follow.
    if (!isSignInAddress(request.url))
        co_return std::unexpected(RequestError{HttpError{
            HttpError::Kind::refused, QStringLiteral("Refused to send a request to %1.").arg(request.url.host())}});
    const HttpResult result = co_await http.send(std::move(request));
    if (!result)
        co_return std::unexpected(RequestError{result.error()});
    if (!result->isSuccess())
        co_return std::unexpected(RequestError{*errorOfAnswer(service, *result)});
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(result->body, &error);
    if (error.error != QJsonParseError::NoError)
        co_return std::unexpected(bad(service + QStringLiteral(": ") + error.errorString()));
    co_return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
}

QCoro::Task<JSONAnswer> firstMetadata(HttpClient& http, QList<QUrl> urls, QString service) {
    JSONAnswer last = std::unexpected(bad(QStringLiteral("no metadata")));
    for (const QUrl& url : urls) {
        HttpRequest request;
        request.url = url;
        request.timeoutSeconds = 30;
        last = co_await fetchJSON(http, std::move(request), service);
        if (last)
            co_return last;
    }
    co_return last;
}

QCoro::Task<std::expected<MCPDiscovery, RequestError>> discover(HttpClient& http, QUrl server) {
    if (!isSignInAddress(server))
        co_return std::unexpected(bad(QStringLiteral("the server's address must begin with https://")));
    const JSONAnswer resourceJSON =
        co_await firstMetadata(http, wellKnownURLs(server, QString::fromLatin1("oauth-protected-resource")), kService);
    if (!resourceJSON)
        co_return std::unexpected(resourceJSON.error());
    const QJsonObject resource = resourceJSON->toObject();
    const QJsonArray servers = resource.value(QLatin1StringView("authorization_servers")).toArray();
    const QJsonValue first = servers.isEmpty() ? QJsonValue() : servers.first();
    const QUrl authServer(first.toString(), QUrl::StrictMode);
    if (!first.isString() || !authServer.isValid() || authServer.isRelative())
        co_return std::unexpected(bad(QStringLiteral("no authorization server for ") +
                                      (server.host().isEmpty() ? server.toString()
                                                               : server.host(QUrl::FullyEncoded))));
    QList<QUrl> candidates = wellKnownURLs(authServer, QStringLiteral("oauth-authorization-server"));
    candidates += wellKnownURLs(authServer, QStringLiteral("openid-configuration"));
    const JSONAnswer serverJSON = co_await firstMetadata(http, candidates, kService);
    if (!serverJSON)
        co_return std::unexpected(serverJSON.error());
    const QJsonObject metadata = serverJSON->toObject();
    const std::optional<QUrl> authorization = urlMember(metadata, QLatin1StringView("authorization_endpoint"));
    const std::optional<QUrl> token = urlMember(metadata, QLatin1StringView("token_endpoint"));
    if (!authorization || !token)
        co_return std::unexpected(bad(QStringLiteral("incomplete sign-in metadata at ") + first.toString()));
    std::optional<QUrl> registration = urlMember(metadata, QLatin1StringView("registration_endpoint"));
    // Codes and refresh tokens go only to https endpoints, and the browser
    // only to an https page.
    for (const std::optional<QUrl>& endpoint : {authorization, token, registration})
        if (endpoint && !isSignInAddress(*endpoint))
            co_return std::unexpected(bad(QStringLiteral("the sign-in address %1 is not https")
                                              .arg(endpoint->toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery))));
    MCPDiscovery found;
    for (const QJsonValue& scope : resource.value(QLatin1StringView("scopes_supported")).toArray())
        if (scope.isString())
            found.scopes.append(scope.toString());
    const QString offline = QStringLiteral("offline_access");
    if (metadata.value(QLatin1StringView("scopes_supported")).toArray().contains(offline) &&
        !found.scopes.contains(offline))
        found.scopes.append(offline);
    const QJsonValue resourceName = resource.value(QLatin1StringView("resource"));
    found.resource = resourceName.isString() ? resourceName.toString() : server.toString();
    found.authorizationEndpoint = authorization->toString();
    found.tokenEndpoint = token->toString();
    if (registration)
        found.registrationEndpoint = registration->toString();
    co_return found;
}

} // namespace brx
