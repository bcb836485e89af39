// The account's credential vault: the secrets of the user's connections kept
// at the service; and the calls that let the service read the user's Gmail
// itself.

#include "service/BrenvixServer.h"

#include "service/BundleValues.h"
#include "model/records/ConnectionCredential.h"

#include <cmath>
#include <limits>

namespace brx {

namespace {

// A version from outside: a finite number within a 64-bit integer, its
// fraction dropped.
std::optional<qint64> versionOf(const JSONValue* v) {
    const std::optional<double> n = v ? v->asNumber() : std::nullopt;
    if (!n || !std::isfinite(*n))
        return std::nullopt;
    const double whole = std::trunc(*n);
    // The bounds sit just inside the 64-bit range (2^63 is about 9.223e18), because converting a
    // double outside that range to an integer is undefined. Examples: 3.7 gives 3, -3.7 gives -3,
    // and 1e19 gives none.
    if (whole < -9.2e18 || whole > 9.2e18)
        return std::nullopt;
    return qint64(whole);
}

// The values go through queryString, so an "&" in an external ID can't start another parameter.
// Pairs come out sorted by name: `externalId` stands before `provider`.
QString vaultQuery(const QString& path, const QString& provider, const QString& externalId) {
    return path + QLatin1Char('?') +
           queryString({{QStringLiteral("provider"), provider}, {QStringLiteral("externalId"), externalId}});
}

} // namespace

// Reads leniently: an answer with no `entries` list gives an empty vector, not an error, so
// callers can't tell it from an empty vault.
std::vector<BrenvixServer::VaultEntry> BrenvixServer::readVaultEntries(const JSONValue& answer) {
    std::vector<VaultEntry> entries;
    const JSONValue* list = answer.find(QStringLiteral("entries"));
    if (!list || !list->asArray())
        return entries;
    for (const JSONValue& element : *list->asArray()) {
        const JSONValue* provider = element.find(QStringLiteral("provider"));
        const JSONValue* externalId = element.find(QStringLiteral("externalId"));
        const std::optional<qint64> version = versionOf(element.find(QStringLiteral("version")));
        // Provider, external ID and version are required, and an element short of one is skipped
        // without failing the rest: of three elements, one without a version, two are returned.
        if (!provider || !provider->asString() || !externalId || !externalId->asString() || !version)
            continue;
        VaultEntry entry;
        entry.provider = *provider->asString();
        entry.externalId = *externalId->asString();
        const JSONValue* label = element.find(QStringLiteral("label"));
        // A missing label falls back to the external ID; an empty text counts as a label and is
        // kept.
        entry.label = label && label->asString() ? *label->asString() : entry.externalId;
        const JSONValue* deleted = element.find(QStringLiteral("deleted"));
        // Entries marked deleted stay in the result, so callers have to look at the flag. A value
        // that is not a boolean counts as not deleted.
        entry.deleted = deleted && deleted->asBool() ? *deleted->asBool() : false;
        entry.version = *version;
        entries.push_back(std::move(entry));
    }
    return entries;
}

QCoro::Task<BrenvixServer::Result<std::vector<BrenvixServer::VaultEntry>>>
BrenvixServer::vaultEntries(HttpClient& http, QString token) const {
    const QString path = QStringLiteral("api/vault");
    Result<JSONValue> answer = co_await call(http, path, QByteArray(kGet), std::nullopt, std::move(token));
    if (!answer)
        co_return Result<std::vector<VaultEntry>>(std::unexpected(std::move(answer.error())));
    co_return Result<std::vector<VaultEntry>>(readVaultEntries(*answer));
}

// Succeeds only when the answer carries a usable version. An answer without one becomes a
// badResponse error even though the request itself went through, so an error here does not prove
// that nothing was stored.
QCoro::Task<BrenvixServer::Result<qint64>> BrenvixServer::storeCredential(HttpClient& http,
                                                                          ConnectionCredential credential,
                                                                          QString token) const {
    JSONValue body = JSONValue::object({{QStringLiteral("provider"), JSONValue::string(credential.provider)},
                                        {QStringLiteral("externalId"), JSONValue::string(credential.externalId)},
                                        {QStringLiteral("label"), JSONValue::string(credential.label)},
                                        {QStringLiteral("credential"), JSONValue::string(credential.credential)}});
    const QString path = QStringLiteral("api/vault");
    Result<JSONValue> answer = co_await call(http, path, QByteArray(kPut), std::move(body), std::move(token));
    if (!answer)
        co_return Result<qint64>(std::unexpected(std::move(answer.error())));
    if (const std::optional<qint64> version = versionOf(answer->find(QStringLiteral("version"))))
        co_return Result<qint64>(*version);
    co_return Result<qint64>(std::unexpected(
        RequestError(APIError::of(APIError::Kind::badResponse, QStringLiteral("no version from Brenvix")))));
}

QCoro::Task<BrenvixServer::Result<void>> BrenvixServer::deleteCredential(HttpClient& http, QString provider,
                                                                         QString externalId, QString token) const {
    const QString path = vaultQuery(QStringLiteral("api/vault"), provider, externalId);
    Result<JSONValue> answer = co_await call(http, path, QByteArray(kDelete), std::nullopt, std::move(token));
    if (!answer)
        co_return Result<void>(std::unexpected(std::move(answer.error())));
    co_return Result<void>();
}

// Takes `entry` by value because its fields are needed again after the wait, to fill the
// credential that is returned.
QCoro::Task<BrenvixServer::Result<ConnectionCredential>> BrenvixServer::credential(HttpClient& http, VaultEntry entry,
                                                                                   QString token) const {
    const QString path = vaultQuery(QStringLiteral("api/vault/credential"), entry.provider, entry.externalId);
    Result<JSONValue> answer = co_await call(http, path, QByteArray(kGet), std::nullopt, std::move(token));
    if (!answer)
        co_return Result<ConnectionCredential>(std::unexpected(std::move(answer.error())));
    // The secret is the one field that has no fallback: without it there is nothing to return, so
    // the answer is turned into an error.
    const JSONValue* secret = answer->find(QStringLiteral("credential"));
    if (!secret || !secret->asString())
        co_return Result<ConnectionCredential>(std::unexpected(
            RequestError(APIError::of(APIError::Kind::badResponse, QStringLiteral("no sign-in from Brenvix")))));
    ConnectionCredential c;
    // Provider and external ID are those of the entry asked for and are not compared with the
    // answer; the label below prefers the answer's text.
    c.provider = entry.provider;
    c.externalId = entry.externalId;
    const JSONValue* label = answer->find(QStringLiteral("label"));
    c.label = label && label->asString() ? *label->asString() : entry.label;
    c.credential = *secret->asString();
    co_return Result<ConnectionCredential>(std::move(c));
}

namespace {

// The service's Google connect page asked for with `body`.
QCoro::Task<BrenvixServer::Result<QUrl>> connectPage(const BrenvixServer& server, HttpClient& http, JSONValue body,
                                                     QString token) {
    using Answer = BrenvixServer::Result<QUrl>;
    const QString path = QStringLiteral("api/google/connect");
    BrenvixServer::Result<JSONValue> answer =
        co_await server.call(http, path, QByteArray(BrenvixServer::kPost), std::move(body), std::move(token));
    if (!answer)
        co_return Answer(std::unexpected(std::move(answer.error())));
    // The page is opened in the browser: only an https page of the web (or
    // this machine's, in tests) is taken.
    const JSONValue* url = answer->find(QStringLiteral("url"));
    // Strict parsing gives an invalid QUrl for malformed text, where the tolerant default would
    // try to repair it. A missing `url` gives an empty one, so both cases go through the one
    // address check below.
    const QUrl page = url && url->asString() ? QUrl(*url->asString(), QUrl::StrictMode) : QUrl();
    if (!isSafeServiceAddress(page))
        co_return Answer(std::unexpected(
            RequestError(APIError::of(APIError::Kind::badResponse, QStringLiteral("no sign-in page from Brenvix")))));
    co_return Answer(page);
}

} // namespace

QCoro::Task<BrenvixServer::Result<QUrl>> BrenvixServer::googleConnectPage(HttpClient& http, QString token) const {
    // This is no coroutine of its own: it returns the task of connectPage, which holds this server
    // and `http` by reference, so both must live until the task ends.
    return connectPage(*this, http, JSONValue::object({}), std::move(token));
}

// Goes to the same endpoint as googleConnectPage and differs only in the `gmail` flag of the body,
// so a change to connectPage affects both.
QCoro::Task<BrenvixServer::Result<QUrl>> BrenvixServer::gmailConnectPage(HttpClient& http, QString token) const {
    // The grant asked for lets the service write labels and drafts in Gmail.
    return connectPage(*this, http, JSONValue::object({{QStringLiteral("gmail"), JSONValue::boolean(true)}}),
                       std::move(token));
}

// Uses the path of the connect page with DELETE; the address goes in the query, percent-encoded by
// queryString.
QCoro::Task<BrenvixServer::Result<void>> BrenvixServer::stopReading(HttpClient& http, QString address,
                                                                    QString token) const {
    const QString path = QStringLiteral("api/google/connect?") + queryString({{QStringLiteral("address"), address}});
    Result<JSONValue> answer = co_await call(http, path, QByteArray(kDelete), std::nullopt, std::move(token));
    if (!answer)
        co_return Result<void>(std::unexpected(std::move(answer.error())));
    co_return Result<void>();
}

// The path and method are those of deleteCredential; `all=true` in place of a provider and
// external ID is what tells the two requests apart.
QCoro::Task<BrenvixServer::Result<void>> BrenvixServer::eraseVault(HttpClient& http, QString token) const {
    const QString path = QStringLiteral("api/vault?") + queryString({{QStringLiteral("all"), QStringLiteral("true")}});
    // Sent with `request`, not `call`, so the answer stays a plain HttpResponse and its body is
    // not looked at.
    Result<HttpResponse> answer = co_await request(http, endpoint(path), QByteArray(kDelete), std::nullopt, std::move(token));
    if (!answer)
        co_return Result<void>(std::unexpected(std::move(answer.error())));
    co_return Result<void>();
}

// Elements that are not text are skipped; the rest keep the service's order, spelling and
// duplicates, so callers that compare addresses must settle letter case themselves.
TextList BrenvixServer::readServerGmail(const JSONValue& answer) {
    TextList addresses;
    const JSONValue* list = answer.find(QStringLiteral("serverGmail"));
    if (!list || !list->asArray())
        return addresses;
    for (const JSONValue& element : *list->asArray())
        if (element.asString())
            addresses.push_back(*element.asString());
    return addresses;
}

QCoro::Task<BrenvixServer::Result<TextList>> BrenvixServer::serverGmail(HttpClient& http, QString token) const {
    const QString path = QStringLiteral("api/server-gmail");
    Result<JSONValue> answer =
        co_await call(http, path, QByteArray(kPost), JSONValue::object({}), std::move(token));
    if (!answer)
        co_return Result<TextList>(std::unexpected(std::move(answer.error())));
    // An answer without the list counts as success with no addresses, by the rule of
    // readServerGmail.
    co_return Result<TextList>(readServerGmail(*answer));
}

} // namespace brx
