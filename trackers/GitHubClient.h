#pragma once

// The one way the program talks to GitHub's REST API: how a request is
// authorised and sent, how a refusal is reported, how paged lists are
// followed, and how answers are read. The client keeps nothing between calls
// and never sends a request twice: a failure is the failure of the operation
// that made it, and its caller decides what to show and when to try again.

#include "foundation/APIError.h"
#include "foundation/JSONValue.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/records/GitHubWorkflowCheck.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <expected>
#include <map>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

class HttpClient;

class GitHubClient {
  public:
    // Whether a repository has the Claude Code workflow
    // (model/records/GitHubWorkflowCheck.h).
    using WorkflowCheck = GitHubWorkflowCheck;

    // Every request waits at most this long for its whole answer.
    static constexpr double kTimeoutSeconds = 30;

    // A client of the API under `apiBase` (scheme and host, and a path in
    // tests) sending `token` with every request, through `http`.
    GitHubClient(HttpClient& http, QUrl apiBase, QString token);

    // The request for `url`: the token as a bearer, GitHub's JSON media type
    // and API version, the time-out.
    HttpRequest authorizedRequest(const QUrl& url, QByteArray method = "GET") const;

    // GETs `url`; the answer when its status is 200 to 299, else the API
    // error "GitHub" with the status and the body (the token cut out of it,
    // bytes that are not UTF-8 replaced). Transport failures pass through.
    QCoro::Task<std::expected<HttpResponse, RequestError>> send(QUrl url) const;
    // Sends `request` (made by authorizedRequest) once, with the same rule
    // for its answer. A request that changes something is never sent again
    // by the network layer: a lost connection or a time-out leaves open
    // whether it arrived.
    QCoro::Task<std::expected<HttpResponse, RequestError>> send(HttpRequest request) const;
    // Sends `method` to `url` with the JSON object of `fields` as its body
    // ("{}" for none); success is a status of 200 to 299.
    QCoro::Task<std::expected<void, RequestError>> sendJSON(QByteArray method, QUrl url,
                                                           std::map<QString, QString> fields) const;
    // Reads up to `maxPages` pages of a list from `first` on, following each
    // answer's "Link" next address while it stays on the API's own scheme,
    // host and port; one JSON array of every page's elements in order (a page
    // that is not an array adds nothing). A failure on any page fails it all.
    QCoro::Task<std::expected<JSONValue, RequestError>> allPages(QUrl first, int maxPages) const;

    // The next page's address of a "Link" header's value: the first part
    // holding rel="next", the text between its first "<" and first ">".
    // Nothing when no part holds it, or when that part's address is unusable.
    static std::optional<QUrl> nextPageURL(const std::optional<QByteArray>& link);

    // True for a repository's full name as GitHub writes it: owner "/" name,
    // each of letters, digits, ".", "_" and "-", neither "." nor "..".
    static bool isRepositoryName(const QString& repo);

    // The API address of `path` (which starts with "/", query items written
    // in it stay as they are), with `query` items appended in order.
    QUrl address(const QString& path, const QList<QPair<QString, QString>>& query = {}) const;
    // The address "/repos/<repo>" followed by `segments`, each its own
    // percent-encoded path segment, then `query`; none when `repo` is not a
    // repository name or a segment is empty, "." or "..".
    std::optional<QUrl> repoAddress(const QString& repo, const QStringList& segments,
                                    const QList<QPair<QString, QString>>& query = {}) const;

    const QUrl& apiBase() const { return apiBase_; }
    // True for a user token of a GitHub App (GitHub starts those "ghu_").
    bool hasAppUserToken() const { return token_.startsWith(QLatin1String("ghu_")); }

  private:
    HttpClient* http_;
    QUrl apiBase_;
    QString token_;
};

namespace github {

// The refusal of an address built from a repository name or id that names no
// single resource; nothing was sent.
APIError badAddress(const QString& what);
// The refusal of an answer GitHub accepted that lacks what the operation
// needs; `text` says what.
APIError badResponse(const QString& text);

// The body decoded as one JSON value; an answer that is not JSON is a bad
// response.
std::expected<JSONValue, RequestError> decodeBody(const QByteArray& body);

// The member `key` of `value` when `value` is an object holding it with
// that type; else none (a member of the wrong type counts as missing).
std::optional<QString> stringMember(const JSONValue& value, const QString& key);
std::optional<bool> boolMember(const JSONValue& value, const QString& key);
const JSONValue* objectMember(const JSONValue& value, const QString& key);
const std::vector<JSONValue>* arrayMember(const JSONValue& value, const QString& key);
// A whole number: a finite number truncated toward zero that fits a 64-bit
// signed integer (tested before any conversion); none otherwise.
std::optional<qint64> wholeNumber(const JSONValue& value);
std::optional<qint64> wholeNumberMember(const JSONValue& value, const QString& key);
// An internet date-time (full date, "T", time with seconds, a zone; no
// fractional seconds); none when it does not parse.
std::optional<Timestamp> dateMember(const JSONValue& value, const QString& key);
// A web address from a string member; none when it is not an absolute URL.
std::optional<Url> urlMember(const JSONValue& value, const QString& key);

// The ISO 8601 text of `time` as GitHub's queries take it:
// "2026-03-05T14:07:00Z".
QString queryTime(Timestamp time);

} // namespace github

} // namespace brx
