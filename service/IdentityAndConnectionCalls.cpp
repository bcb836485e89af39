// The calls that change the account's sign-in identities, report this computer's
// connections and sign out the account's other computers.

#include "service/BrenvixServer.h"
#include "service/BundleValues.h"
#include "model/records/ConnectionReport.h"

namespace brx {

namespace {

// Turns a request's error into the failed result of a call with another value type, since the JSON
// or HTTP answer's own result type cannot be returned as it is.
template <class T> BrenvixServer::Result<T> failedWith(RequestError error) {
    return BrenvixServer::Result<T>(std::unexpected(std::move(error)));
}

} // namespace

// The value tells whether the identity is taken: false means it was added, true that the service
// refused it with 409. Other failures come back as the error, so a caller must check for success
// before reading the bool. The strings are held by value and so outlive the suspension; `http` is
// a reference and must stay alive until the task ends.
QCoro::Task<BrenvixServer::Result<bool>> BrenvixServer::addIdentity(HttpClient& http, QString idToken,
                                                                    QString token) const {
    JSONValue body = JSONValue::object({{QStringLiteral("idToken"), JSONValue::string(std::move(idToken))}});
    Result<JSONValue> answer = co_await call(http, QStringLiteral("api/identities"), QByteArray(kPost),
                                             std::move(body), std::move(token));
    if (answer) co_return Result<bool>(false);
    // The Google account already signs in to another account.
    if (isHttpError(answer.error(), QStringLiteral("Brenvix"), 409)) co_return Result<bool>(true);
    co_return failedWith<bool>(std::move(answer.error()));
}

QCoro::Task<BrenvixServer::Result<void>> BrenvixServer::removeIdentity(HttpClient& http, QString email,
                                                                       QString token) const {
    // The address travels in the query, because this DELETE is sent without a body.
    const QString path = QStringLiteral("api/identities?") + queryString({{QStringLiteral("email"), email}});
    Result<JSONValue> answer = co_await call(http, path, QByteArray(kDelete), std::nullopt, std::move(token));
    if (!answer) co_return failedWith<void>(std::move(answer.error()));
    co_return Result<void>();
}

// Sends the connections as one list under this device's id, in a single PUT. An empty vector still
// makes the request, with an empty array.
QCoro::Task<BrenvixServer::Result<void>>
BrenvixServer::reportConnections(HttpClient& http, std::vector<ConnectionReport> connections,
                                 QString deviceId, QString token) const {
    std::vector<JSONValue> list;
    list.reserve(connections.size());
    for (const ConnectionReport& c : connections)
        list.push_back(JSONValue::object({{QStringLiteral("provider"), JSONValue::string(c.provider)},
                                          {QStringLiteral("externalId"), JSONValue::string(c.externalId)},
                                          {QStringLiteral("label"), JSONValue::string(c.label)}}));
    JSONValue body = JSONValue::object({{QStringLiteral("deviceId"), JSONValue::string(std::move(deviceId))},
                                        {QStringLiteral("connections"), JSONValue::array(std::move(list))}});
    Result<JSONValue> answer = co_await call(http, QStringLiteral("api/connections"), QByteArray(kPut),
                                             std::move(body), std::move(token));
    // The content of a successful answer is dropped; only failure matters to the caller.
    if (!answer) co_return failedWith<void>(std::move(answer.error()));
    co_return Result<void>();
}

QCoro::Task<BrenvixServer::Result<void>> BrenvixServer::signOutOthers(HttpClient& http, QString token) const {
    // Goes through request instead of call, so the answer stays a plain HttpResponse and its body
    // is not read as JSON here. The path has to pass through endpoint first, which the other
    // methods leave out when they use call.
    Result<HttpResponse> answer = co_await request(http, endpoint(QStringLiteral("api/session?scope=others")),
                                                   QByteArray(kDelete), std::nullopt, std::move(token));
    if (!answer) co_return failedWith<void>(std::move(answer.error()));
    co_return Result<void>();
}

} // namespace brx
