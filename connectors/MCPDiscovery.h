#pragma once

// Where and how to sign in to a remote MCP server, learnt from its address
// alone: its protected-resource metadata names the authorization server,
// whose metadata gives the endpoints and scopes. Read once at the start of
// every sign-in; nothing is kept. Every address followed must be https.

#include "foundation/APIError.h"
#include "foundation/HttpClient.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <expected>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

struct MCPDiscovery {
    QString resource;
    QString authorizationEndpoint;
    QString tokenEndpoint;
    std::optional<QString> registrationEndpoint;
    QStringList scopes;
    bool operator==(const MCPDiscovery&) const = default;
};

using JSONAnswer = std::expected<QJsonValue, RequestError>;

// The candidate addresses of the metadata document `document` for `url`,
// most specific first: the well-known part goes between the host and the
// path.
QList<QUrl> wellKnownURLs(const QUrl& url, const QString& document);

// Whether sign-in may follow this address: https; plain http only to
// 127.0.0.1 and only once tests allowed it.
bool isSignInAddress(const QUrl& url);
void allowLoopbackSignInForTesting(bool allow);

// Sends one prepared request asking for JSON; an answer outside 2xx fails as
// an HTTP error of `service`.
QCoro::Task<JSONAnswer> fetchJSON(HttpClient& http, HttpRequest request, QString service);
// The JSON of the first of `urls` that can be fetched; else the last failure.
QCoro::Task<JSONAnswer> firstMetadata(HttpClient& http, QList<QUrl> urls, QString service);
// The sign-in facts of the MCP server at `server`.
QCoro::Task<std::expected<MCPDiscovery, RequestError>> discover(HttpClient& http, QUrl server);

} // namespace brx
