/*
 * Learns where to sign in to a remote MCP server by following a chain of metadata documents from
 * its address. The server's own challenge, if it gives one, is tried ahead of the well-known
 * locations for the resource metadata; that document names an authorization server, whose own
 * metadata yields the endpoints. Each link is checked against the one before it, so a document
 * about another server ends the search with an error. Requests for metadata go through one JSON
 * fetcher that refuses addresses sign-in may not follow. Apart from a test switch for loopback
 * addresses, no state outlives a call.
 */
#include "connectors/MCPDiscovery.h"

#include "foundation/HttpStreaming.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <atomic>

namespace brx {

namespace {

// Shared by the whole process and atomic, so it can be switched on one thread while address checks
// read it on another.
std::atomic<bool> g_loopbackAllowed{false};

// Heads the errors of both metadata fetches in discover(), whichever server answered.
const QString kService = QStringLiteral("MCP sign-in");

RequestError bad(const QString& text) { return APIError::of(APIError::Kind::badResponse, text); }

// A member that is absent, not a string, relative or malformed gives none, so callers can't tell
// these cases apart. For a required endpoint that means failure, for an optional one the same as
// not being offered.
std::optional<QUrl> urlMember(const QJsonObject& o, QLatin1StringView key) {
    const QJsonValue v = o.value(key);
    if (!v.isString())
        return std::nullopt;
    const QUrl url(v.toString(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    return url;
}

// An address as compared with another: one trailing "/" of its path does
// not count, and neither does a query or a fragment.
QString comparable(const QUrl& url) {
    QUrl plain = url.adjusted(QUrl::StripTrailingSlash | QUrl::RemoveQuery | QUrl::RemoveFragment);
    if (plain.path() == u"/")
        plain.setPath(QString());
    return plain.toString(QUrl::FullyEncoded);
}

// Whether the protected resource `resource` names the MCP server at
// `server`: the same scheme, host and port, and a path that is the server's
// or one of its leading segments (a resource may cover the whole host).
bool namesServer(const QUrl& resource, const QUrl& server) {
    if (!resource.isValid() || resource.isRelative() || resource.scheme() != server.scheme() ||
        resource.host() != server.host() || resource.port(-1) != server.port(-1) || !resource.query().isEmpty())
        return false;
    // Both paths are compared percent-encoded, so an encoded slash (%2F) inside a segment isn't
    // taken for a separator.
    QString path = resource.path(QUrl::FullyEncoded);
    const QString serverPath = server.path(QUrl::FullyEncoded);
    // A resource path of "/" becomes empty here, and an empty path covers every path on the host.
    if (path.endsWith(u'/'))
        path.chop(1);
    // The added slash keeps the match on whole segments: a resource at /mcp covers /mcp, /mcp/ and
    // /mcp/v1, but not /mcpx.
    return path.isEmpty() || serverPath == path || serverPath == path + u'/' || serverPath.startsWith(path + u'/');
}

// The "resource_metadata" address of a WWW-Authenticate value, if it names
// one that is absolute.
std::optional<QUrl> resourceMetadataOf(const QByteArray& challenge) {
    // The name must stand at the start or follow a space or comma, so a longer parameter name
    // ending in the same letters doesn't match. Group 1 takes a quoted value, which may hold
    // commas, spaces and escaped quotes; group 2 takes a bare one, which ends at the next space or
    // comma.
    static const QRegularExpression param(
        QStringLiteral(R"re((?:^|[\s,])resource_metadata\s*=\s*(?:"((?:[^"\\]|\\.)*)"|([^\s,]+)))re"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = param.match(QString::fromLatin1(challenge));
    if (!match.hasMatch())
        return std::nullopt;
    QString value = match.captured(1).isNull() ? match.captured(2) : match.captured(1);
    // Undoes the backslash escapes of a quoted value: each backslash goes and the character after
    // it stays, so \" becomes a plain quote.
    value.replace(QRegularExpression(QStringLiteral(R"(\\(.))")), QStringLiteral("\\1"));
    const QUrl url(value, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    return url;
}

// Where the MCP server itself says its resource metadata is: the
// "resource_metadata" of the challenge it answers an unsigned request with.
// A refusal is read whole (it is short); a server that takes the request
// unsigned is left at once, whatever stream it opens.
QCoro::Task<std::optional<QUrl>> namedResourceMetadata(HttpClient& http, QUrl server) {
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(server);
    request.timeoutSeconds = 30;
    request.header("Content-Type", "application/json").header("Accept", "application/json, text/event-stream");
    // A ping needs no arguments and changes nothing on the server; it is sent without a token to
    // draw out the 401 that carries the challenge.
    request.body = R"({"jsonrpc":"2.0","id":1,"method":"ping"})";
    const HttpResult answer =
        co_await sendReadingBody(http, std::move(request),
                                 [](const HttpResponse& head, QByteArrayView) { return head.isSuccess(); });
    // Only a 401 is read for a challenge. A network failure, a success or another status gives
    // none, which isn't an error: discover() then relies on the well-known addresses alone.
    if (!answer || answer->status != 401)
        co_return std::nullopt;
    co_return resourceMetadataOf(answer->header("WWW-Authenticate"));
}

QString hostOf(const QUrl& url) { return url.host().isEmpty() ? url.toString() : url.host(QUrl::FullyEncoded); }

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
    // A root path counts as no path, otherwise the same document would be listed twice, with and
    // without a trailing slash.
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
        // The path was read percent-encoded, and the tolerant mode keeps it so; the default mode
        // of setPath would encode each "%" again, turning %20 into %2520.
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
    // An array is let through as a success. Callers take toObject() of it, which gives an empty
    // object, so they fail at the first member they require.
    co_return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
}

// The addresses are tried one after another, and any failure moves on to the next: a refused
// address, a network error, a bad status or unreadable JSON. The first document that parses ends
// the search, even if the caller then finds it lacking. An empty list fails with "no metadata".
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
    // The address the server names in its challenge comes first, then the
    // well-known ones.
    QList<QUrl> resourceCandidates = wellKnownURLs(server, QString::fromLatin1("oauth-protected-resource"));
    QCoro::Task<std::optional<QUrl>> asking = namedResourceMetadata(http, server);
    if (const std::optional<QUrl> named = co_await std::move(asking)) {
        // Removed before it is put in front, so an address that is also a well-known one isn't
        // fetched twice. It comes from the server, but fetchJSON still applies the https rule to
        // it.
        resourceCandidates.removeAll(*named);
        resourceCandidates.prepend(*named);
    }
    const JSONAnswer resourceJSON = co_await firstMetadata(http, resourceCandidates, kService);
    if (!resourceJSON)
        co_return std::unexpected(resourceJSON.error());
    const QJsonObject resource = resourceJSON->toObject();
    // Metadata that describes another server is not this server's.
    const QJsonValue resourceName = resource.value(QLatin1StringView("resource"));
    // A document without a "resource" string passes; the server's own address then stands in as
    // the resource below.
    if (resourceName.isString() && !namesServer(QUrl(resourceName.toString(), QUrl::StrictMode), server))
        co_return std::unexpected(bad(QStringLiteral("the sign-in details of %1 are for another server (%2)")
                                          .arg(hostOf(server), resourceName.toString())));
    const QJsonArray servers = resource.value(QLatin1StringView("authorization_servers")).toArray();
    // Only the first authorization server listed is used; a failure there isn't followed by a try
    // of the others.
    const QJsonValue first = servers.isEmpty() ? QJsonValue() : servers.first();
    const QUrl authServer(first.toString(), QUrl::StrictMode);
    if (!first.isString() || !authServer.isValid() || authServer.isRelative())
        co_return std::unexpected(bad(QStringLiteral("no authorization server for ") + hostOf(server)));
    // The OAuth document is tried in both its forms before the OpenID one, so an issuer with a
    // path gives four candidates and one without gives two.
    QList<QUrl> candidates = wellKnownURLs(authServer, QStringLiteral("oauth-authorization-server"));
    candidates += wellKnownURLs(authServer, QStringLiteral("openid-configuration"));
    const JSONAnswer serverJSON = co_await firstMetadata(http, candidates, kService);
    if (!serverJSON)
        co_return std::unexpected(serverJSON.error());
    const QJsonObject metadata = serverJSON->toObject();
    // The authorization server must be the one asked for, and must take the
    // PKCE challenge sign-in sends.
    const QJsonValue issuer = metadata.value(QLatin1StringView("issuer"));
    // The document must name the issuer it was looked up by, or one server could pass off
    // endpoints as another's. The comparison forgives a trailing slash, but a missing issuer
    // fails.
    if (!issuer.isString() || comparable(QUrl(issuer.toString(), QUrl::StrictMode)) != comparable(authServer))
        co_return std::unexpected(bad(QStringLiteral("the sign-in server %1 describes another server (%2)")
                                          .arg(first.toString(), issuer.isString() ? issuer.toString()
                                                                                   : QStringLiteral("no issuer"))));
    // A missing list reads as an empty array and so fails too: support has to be stated.
    if (!metadata.value(QLatin1StringView("code_challenge_methods_supported"))
             .toArray()
             .contains(QJsonValue(QStringLiteral("S256"))))
        co_return std::unexpected(bad(QStringLiteral("the sign-in server %1 doesn't take the S256 code challenge "
                                                     "Brenvix signs in with")
                                          .arg(hostOf(authServer))));
    const std::optional<QUrl> authorization = urlMember(metadata, QLatin1StringView("authorization_endpoint"));
    const std::optional<QUrl> token = urlMember(metadata, QLatin1StringView("token_endpoint"));
    if (!authorization || !token)
        co_return std::unexpected(bad(QStringLiteral("incomplete sign-in metadata at ") + first.toString()));
    // Optional here: without it discovery still succeeds, and signIn() is the one that gives up.
    std::optional<QUrl> registration = urlMember(metadata, QLatin1StringView("registration_endpoint"));
    // Codes and refresh tokens go only to https endpoints, and the browser
    // only to an https page.
    for (const std::optional<QUrl>& endpoint : {authorization, token, registration})
        if (endpoint && !isSignInAddress(*endpoint))
            co_return std::unexpected(bad(QStringLiteral("the sign-in address %1 is not https")
                                              .arg(endpoint->toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery))));
    MCPDiscovery found;
    // The scopes come from the resource, not from the authorization server, whose list may cover
    // much that this server doesn't need. Entries that aren't strings are skipped.
    for (const QJsonValue& scope : resource.value(QLatin1StringView("scopes_supported")).toArray())
        if (scope.isString())
            found.scopes.append(scope.toString());
    const QString offline = QStringLiteral("offline_access");
    // This scope is how OpenID Connect servers are asked for a refresh token. It is added only
    // when the authorization server offers it, and not twice when the resource lists it already.
    if (metadata.value(QLatin1StringView("scopes_supported")).toArray().contains(offline) &&
        !found.scopes.contains(offline))
        found.scopes.append(offline);
    // Kept as the metadata spells it, since signIn() sends this string as "resource" in both the
    // authorization and the token request.
    found.resource = resourceName.isString() ? resourceName.toString() : server.toString();
    found.authorizationEndpoint = authorization->toString();
    found.tokenEndpoint = token->toString();
    if (registration)
        found.registrationEndpoint = registration->toString();
    co_return found;
}

} // namespace brx
