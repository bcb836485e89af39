/*
 * Talks to GitHub's REST API with the user's token and reads its JSON. Callers build an address
 * with address or repoAddress and pass it to send, sendJSON or allPages; these add the headers in
 * authorizedRequest and go through exchange, which turns refusals into errors. The helpers in
 * github then pick members out of the parsed answers and give none where a value is missing or
 * unusable, so callers can skip it. The HttpClient is borrowed and must outlive the client and its
 * pending tasks.
 */
#include "trackers/GitHubClient.h"

#include "foundation/HttpClient.h"
#include "foundation/Iso8601.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace brx {

namespace {

const QString kService = QStringLiteral("GitHub");

// A name part of a repository's full name: letters, digits, ".", "_", "-".
bool isNamePart(QStringView part) {
    // Both would pass the character test below, but in a URL path they mean the current and the
    // parent directory and could lead to another endpoint.
    if (part.isEmpty() || part == u"." || part == u"..")
        return false;
    for (const QChar c : part) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.' ||
                        u == '_' || u == '-';
        if (!ok)
            return false;
    }
    return true;
}

// A missing port counts as the scheme's default, 80 for http and 443 otherwise, so an https
// address with port 443 written out equals one without it.
bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == u"http" ? 80 : 443) == b.port(b.scheme() == u"http" ? 80 : 443);
}

// Sends one request; an answer outside 200 to 299 is GitHub's refusal,
// with the token cut out of its body.
QCoro::Task<std::expected<HttpResponse, RequestError>> exchange(HttpClient& http, HttpRequest request,
                                                                QString token) {
    // The request and the token are taken by value, so they live in the coroutine while it is
    // suspended; http is only a reference.
    HttpResult answer = co_await http.send(std::move(request));
    if (!answer)
        co_return std::unexpected(RequestError(answer.error()));
    if (std::optional<APIError> refused = errorOfAnswer(kService, *answer, token))
        co_return std::unexpected(RequestError(*refused));
    co_return std::move(*answer);
}

} // namespace

GitHubClient::GitHubClient(HttpClient& http, QUrl apiBase, QString token)
    : http_(&http), apiBase_(std::move(apiBase)), token_(std::move(token)) {}

// The token goes to whatever host url names, as nothing here compares it with apiBase_. Pass
// addresses built from the base, or checked against it as allPages does.
HttpRequest GitHubClient::authorizedRequest(const QUrl& url, QByteArray method) const {
    HttpRequest request;
    request.method = std::move(method);
    request.url = url;
    request.timeoutSeconds = kTimeoutSeconds;
    request.header("Authorization", "Bearer " + token_.toUtf8());
    request.header("Accept", "application/vnd.github+json");
    request.header("X-GitHub-Api-Version", "2022-11-28");
    request.carriesSecret = true;
    return request;
}

QCoro::Task<std::expected<HttpResponse, RequestError>> GitHubClient::send(QUrl url) const {
    return send(authorizedRequest(url));
}

// Not a coroutine itself: the token is copied into exchange, so the returned task needs the
// HttpClient but no longer this object.
QCoro::Task<std::expected<HttpResponse, RequestError>> GitHubClient::send(HttpRequest request) const {
    return exchange(*http_, std::move(request), token_);
}

// Sends the fields as one flat JSON object in which each value is a string. The answer's body is
// dropped; only success or the error comes back.
QCoro::Task<std::expected<void, RequestError>> GitHubClient::sendJSON(QByteArray method, QUrl url,
                                                                      std::map<QString, QString> fields) const {
    HttpRequest request = authorizedRequest(url, std::move(method));
    request.header("Content-Type", "application/json");
    QJsonObject object;
    for (const auto& [key, value] : fields)
        object.insert(key, value);
    request.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    QCoro::Task<std::expected<HttpResponse, RequestError>> sending = exchange(*http_, std::move(request), token_);
    std::expected<HttpResponse, RequestError> answer = co_await std::move(sending);
    if (!answer)
        co_return std::unexpected(answer.error());
    co_return {};
}

// Joins the arrays of successive pages into one. A failed page discards what was read before it, a
// page that isn't an array adds nothing, and a maxPages of 0 gives an empty array without a
// request. Unlike send, this uses the client between pages, so the client must outlive the task.
QCoro::Task<std::expected<JSONValue, RequestError>> GitHubClient::allPages(QUrl first, int maxPages) const {
    std::vector<JSONValue> elements;
    std::optional<QUrl> next = std::move(first);
    for (int page = 0; page < maxPages && next; ++page) {
        std::expected<HttpResponse, RequestError> answer = co_await send(*next);
        if (!answer)
            co_return std::unexpected(answer.error());
        std::expected<JSONValue, RequestError> value = github::decodeBody(answer->body);
        if (!value)
            co_return std::unexpected(value.error());
        if (const std::vector<JSONValue>* items = value->asArray())
            elements.insert(elements.end(), items->begin(), items->end());
        const QByteArray link = answer->header("link");
        next = nextPageURL(link.isEmpty() ? std::nullopt : std::optional<QByteArray>(link));
        // A next page elsewhere would carry the token to another host.
        if (next && !sameOrigin(*next, apiBase_))
            next.reset();
    }
    co_return JSONValue::array(std::move(elements));
}

// Takes the address between the angle brackets of the part marked rel="next", whatever its place
// among the others, such as "last". A part without proper brackets is passed over, while an
// address that is relative or invalid ends the search with none.
std::optional<QUrl> GitHubClient::nextPageURL(const std::optional<QByteArray>& link) {
    if (!link)
        return std::nullopt;
    for (const QByteArray& part : link->split(',')) {
        if (part.isEmpty() || !part.contains("rel=\"next\""))
            continue;
        const qsizetype open = part.indexOf('<');
        const qsizetype close = part.indexOf('>');
        if (open < 0 || close < 0 || close < open)
            continue;
        const QUrl url(QString::fromUtf8(part.mid(open + 1, close - open - 1)), QUrl::StrictMode);
        if (!url.isValid() || url.isRelative() || url.host().isEmpty())
            return std::nullopt;
        return url;
    }
    return std::nullopt;
}

// Splits at the first slash, so "a/b" passes, "a/b/c" fails because "b/c" holds a slash, and "/b"
// fails on its empty owner.
bool GitHubClient::isRepositoryName(const QString& repo) {
    const qsizetype slash = repo.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return false;
    const QStringView view(repo);
    return isNamePart(view.left(slash)) && isNamePart(view.mid(slash + 1));
}

// The base loses its trailing slashes, so path has to begin with one. It is appended as it stands
// and must already be encoded, since strict parsing makes a malformed address invalid.
QUrl GitHubClient::address(const QString& path, const QList<QPair<QString, QString>>& query) const {
    QString text = apiBase_.toString(QUrl::FullyEncoded);
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    QUrl url(text + path, QUrl::StrictMode);
    return query.isEmpty() ? url : withQuery(url, query);
}

// For "o/r" with the segments "pulls" and "7" the path after the base is /repos/o/r/pulls/7. The
// name is checked first, which also guarantees the slash that the split below relies on.
std::optional<QUrl> GitHubClient::repoAddress(const QString& repo, const QStringList& segments,
                                              const QList<QPair<QString, QString>>& query) const {
    if (!isRepositoryName(repo))
        return std::nullopt;
    const qsizetype slash = repo.indexOf(QLatin1Char('/'));
    QStringList all{QStringLiteral("repos"), repo.left(slash), repo.mid(slash + 1)};
    all += segments;
    std::optional<QUrl> url = appendingPathSegments(address(QString()), all);
    if (!url)
        return std::nullopt;
    return query.isEmpty() ? *url : withQuery(*url, query);
}

APIError github::badAddress(const QString& what) {
    return APIError::of(APIError::Kind::refused, QStringLiteral("%1 doesn't name one thing on GitHub.").arg(what));
}

APIError github::badResponse(const QString& text) { return APIError::of(APIError::Kind::badResponse, text); }

std::expected<JSONValue, RequestError> github::decodeBody(const QByteArray& body) {
    auto value = JSONValue::parse(body);
    if (!value)
        return std::unexpected(RequestError(badResponse(QStringLiteral("GitHub's answer couldn't be read."))));
    return std::move(*value);
}

// A missing key and a value that asString turns down both give none, so callers can't tell them
// apart.
std::optional<QString> github::stringMember(const JSONValue& value, const QString& key) {
    const JSONValue* m = value.find(key);
    return m ? m->asString() : std::nullopt;
}

std::optional<bool> github::boolMember(const JSONValue& value, const QString& key) {
    const JSONValue* m = value.find(key);
    return m ? m->asBool() : std::nullopt;
}

// The pointer comes from within value, so value must stay alive while it is used.
const JSONValue* github::objectMember(const JSONValue& value, const QString& key) {
    const JSONValue* m = value.find(key);
    return m && m->asObject() ? m : nullptr;
}

const std::vector<JSONValue>* github::arrayMember(const JSONValue& value, const QString& key) {
    const JSONValue* m = value.find(key);
    return m ? m->asArray() : nullptr;
}

// Cuts towards zero: 7.9 gives 7 and -7.9 gives -7. The checks come before the cast because
// converting NaN or an out-of-range double to an integer is undefined in C++.
std::optional<qint64> github::wholeNumber(const JSONValue& value) {
    const std::optional<double> d = value.asNumber();
    if (!d || !std::isfinite(*d))
        return std::nullopt;
    const double whole = std::trunc(*d);
    // -2^63 is exact as a double; 2^63 is the first value out of range.
    if (whole < -9223372036854775808.0 || whole >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<qint64>(whole);
}

std::optional<qint64> github::wholeNumberMember(const JSONValue& value, const QString& key) {
    const JSONValue* m = value.find(key);
    return m ? wholeNumber(*m) : std::nullopt;
}

// Date and time take 19 characters, so index 19 is the first one after the seconds: a "Z" passes
// with exactly 20 characters, a "." is turned down.
std::optional<Timestamp> github::dateMember(const JSONValue& value, const QString& key) {
    const std::optional<QString> text = stringMember(value, key);
    // No fractional seconds: "YYYY-MM-DDTHH:MM:SS" then the zone.
    if (!text || text->size() < 20 || text->at(19) == QLatin1Char('.'))
        return std::nullopt;
    return parseISO8601Date(*text);
}

// QUrl only does the checking, for a scheme and a host; the result keeps the text as GitHub sent
// it.
std::optional<Url> github::urlMember(const JSONValue& value, const QString& key) {
    const std::optional<QString> text = stringMember(value, key);
    if (!text)
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    return Url(*text);
}

QString github::queryTime(Timestamp time) {
    return QDateTime::fromSecsSinceEpoch(qint64(std::floor(time.unixSeconds())), Qt::UTC)
        .toString(Qt::ISODate);
}

} // namespace brx
