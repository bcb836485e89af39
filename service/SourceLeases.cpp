// The source leases: which of the user's computers reads each source.

#include "service/BrenvixServer.h"


#include <cmath>

namespace brx {

namespace {

// The lease length when the answer gives none.
constexpr double kDefaultLeaseSeconds = 150;
// The most scopes one lease request carries.
constexpr std::size_t kMostScopes = 16;

// A length from outside: a finite number of seconds that is not negative and
// not beyond any lease (a day); anything else takes the default.
std::optional<double> leaseLength(const JSONValue* v) {
    // A missing key arrives as a null pointer and ends like a value that is no number: no length,
    // and the caller picks the fallback.
    const std::optional<double> n = v ? v->asNumber() : std::nullopt;
    // Both ends are allowed: 0 and 86400 pass, while -1 and 86401 don't. The finite test is needed
    // because NaN would pass both comparisons.
    if (!n || !std::isfinite(*n) || *n < 0 || *n > 86400)
        return std::nullopt;
    return n;
}

} // namespace

// Reads an answer without touching the network. Only a missing list fails the whole answer; an
// empty list is valid and gives an empty map.
std::expected<std::map<QString, BrenvixServer::SourceLease>, APIError>
BrenvixServer::readLeases(const JSONValue& answer, Timestamp now) {
    const JSONValue* list = answer.find(QStringLiteral("leases"));
    if (!list || !list->asArray())
        return std::unexpected(APIError::of(APIError::Kind::badResponse, QStringLiteral("no leases from Brenvix")));
    // The answer's own length comes before the built-in one. With "seconds" 60, an element without
    // "expiresIn" lasts 60 seconds and one with 30 lasts 30; without "seconds" the first would
    // last 150.
    const double defaultLength = leaseLength(answer.find(QStringLiteral("seconds"))).value_or(kDefaultLeaseSeconds);
    std::map<QString, SourceLease> leases;
    for (const JSONValue& element : *list->asArray()) {
        const JSONValue* scope = element.find(QStringLiteral("scope"));
        const JSONValue* mine = element.find(QStringLiteral("mine"));
        // One malformed element is skipped so that the others still count; its scope is then
        // simply absent from the map unless another element gives it.
        if (!scope || !scope->asString() || !mine || !mine->asBool())
            continue;
        SourceLease lease;
        lease.mine = *mine->asBool();
        if (const JSONValue* holder = element.find(QStringLiteral("holder")))
            lease.holder = holder->asString();
        // The answer gives a length, not a moment, so the expiry is on this computer's clock.
        // `now` was taken before the request was sent, so time spent waiting shortens the lease
        // seen here and never lengthens it.
        lease.expiresAt = now + leaseLength(element.find(QStringLiteral("expiresIn"))).value_or(defaultLength);
        const JSONValue* server = element.find(QStringLiteral("server"));
        // Missing or not a boolean counts as false, unlike "mine", without which the element is
        // dropped.
        lease.server = server && server->asBool() ? *server->asBool() : false;
        // A later element of the same scope wins.
        leases[*scope->asString()] = std::move(lease);
    }
    return leases;
}

QCoro::Task<BrenvixServer::Result<std::map<QString, BrenvixServer::SourceLease>>>
BrenvixServer::leases(HttpClient& http, std::vector<QString> scopes, bool active, QString token, Timestamp now) const {
    using Leases = std::map<QString, SourceLease>;
    std::vector<JSONValue> sent;
    // Scopes past the sixteenth are not sent: of 20, the first 16 go out in the caller's order and
    // the last four are not asked for. A caller with more has to split them.
    for (std::size_t i = 0; i < scopes.size() && i < kMostScopes; ++i)
        sent.push_back(JSONValue::string(scopes[i]));
    JSONValue body = JSONValue::object({{QStringLiteral("scopes"), JSONValue::array(std::move(sent))},
                                        {QStringLiteral("active"), JSONValue::boolean(active)}});
    const QString path = QStringLiteral("api/leases");
    Result<JSONValue> answer = co_await call(http, path, QByteArray(kPost), std::move(body), std::move(token));
    if (!answer)
        co_return Result<Leases>(std::unexpected(std::move(answer.error())));
    // A failed call was passed on unchanged above; a complaint about the answer's shape is an
    // APIError and has to be wrapped as a RequestError to fit the result type.
    std::expected<Leases, APIError> read = readLeases(*answer, now);
    if (!read)
        co_return Result<Leases>(std::unexpected(RequestError(read.error())));
    co_return Result<Leases>(std::move(*read));
}

// Asks the same path with GET, so no scopes are sent.
QCoro::Task<BrenvixServer::Result<std::vector<QString>>> BrenvixServer::serverReads(HttpClient& http,
                                                                                     QString token) const {
    const QString path = QStringLiteral("api/leases");
    Result<JSONValue> answer = co_await call(http, path, QByteArray(kGet), std::nullopt, std::move(token));
    if (!answer)
        co_return Result<std::vector<QString>>(std::unexpected(std::move(answer.error())));
    std::vector<QString> scopes;
    // Lenient where readLeases is strict: a missing list is a success with no scopes, and elements
    // that are not text are passed over.
    if (const JSONValue* list = answer->find(QStringLiteral("serverReads")); list && list->asArray())
        for (const JSONValue& element : *list->asArray())
            if (std::optional<QString> scope = element.asString())
                scopes.push_back(std::move(*scope));
    co_return Result<std::vector<QString>>(std::move(scopes));
}

// Asks for a single team, so the answer is one lease at the top level, without a list or an
// expiry.
QCoro::Task<BrenvixServer::Result<BrenvixServer::SlackLease>>
BrenvixServer::slackLease(HttpClient& http, QString teamId, bool active, QString token) const {
    JSONValue body = JSONValue::object({{QStringLiteral("teamId"), JSONValue::string(std::move(teamId))},
                                        {QStringLiteral("active"), JSONValue::boolean(active)}});
    const QString path = QStringLiteral("api/slack/lease");
    Result<JSONValue> answer = co_await call(http, path, QByteArray(kPost), std::move(body), std::move(token));
    if (!answer)
        co_return Result<SlackLease>(std::unexpected(std::move(answer.error())));
    const JSONValue* mine = answer->find(QStringLiteral("mine"));
    // "mine" decides whether this computer may read, so an answer without it is an error and not a
    // false.
    if (!mine || !mine->asBool())
        co_return Result<SlackLease>(std::unexpected(
            RequestError(APIError::of(APIError::Kind::badResponse, QStringLiteral("no Slack lease from Brenvix")))));
    SlackLease lease;
    lease.mine = *mine->asBool();
    const JSONValue* holder = answer->find(QStringLiteral("holder"));
    // `holder` always gets text, so a caller can put it in a sentence even when the service names
    // nobody.
    lease.holder =
        holder && holder->asString() ? *holder->asString() : QStringLiteral("another computer");
    co_return Result<SlackLease>(std::move(lease));
}

} // namespace brx
