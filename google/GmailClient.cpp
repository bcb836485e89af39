#include "google/GmailClient.h"

#include "foundation/CodecImpl.h"
#include "foundation/HttpClient.h"
#include "google/GoogleAuth.h"

namespace brx {

BRX_RECORD_IMPL(GmailClient::Sent, BRX_GMAILCLIENT_SENT_FIELDS)
BRX_RECORD_IMPL(GmailClient::MessageRef, BRX_GMAILCLIENT_MESSAGEREF_FIELDS)

// The wire forms of a send's body and a search's answer.
namespace gmailwire {

// The body of a send: the thread id only when one is given.
struct SendBody {
#define BRX_GMAIL_SENDBODY_FIELDS(F) F(QString, raw) F(std::optional<QString>, threadId)
    BRX_FIELDS(BRX_GMAIL_SENDBODY_FIELDS)
};
BRX_RECORD(SendBody)
BRX_RECORD_IMPL(SendBody, BRX_GMAIL_SENDBODY_FIELDS)

// The mailbox's profile; only its address is read.
struct ProfileAnswer {
#define BRX_GMAIL_PROFILEANSWER_FIELDS(F) F(QString, emailAddress)
    BRX_FIELDS(BRX_GMAIL_PROFILEANSWER_FIELDS)
};
BRX_RECORD(ProfileAnswer)
BRX_RECORD_IMPL(ProfileAnswer, BRX_GMAIL_PROFILEANSWER_FIELDS)

// A search's answer; Gmail leaves `messages` out when nothing matched.
struct ListAnswer {
#define BRX_GMAIL_LISTANSWER_FIELDS(F) F(std::optional<std::vector<GmailClient::MessageRef>>, messages)
    BRX_FIELDS(BRX_GMAIL_LISTANSWER_FIELDS)
};
BRX_RECORD(ListAnswer)
BRX_RECORD_IMPL(ListAnswer, BRX_GMAIL_LISTANSWER_FIELDS)

} // namespace gmailwire

namespace {

using gmailwire::ListAnswer;
using gmailwire::ProfileAnswer;
using gmailwire::SendBody;

APIError notConnected() { return APIError::of(APIError::Kind::notConnected, GmailClient::serviceName()); }

APIError badResponse(const QString& why) { return APIError::of(APIError::Kind::badResponse, why); }

// Sends `request` under `token` and decodes a successful answer as `T`.
template <class T>
QCoro::Task<std::expected<T, RequestError>> call(HttpClient* http, HttpRequest request, QString token) {
    using Result = std::expected<T, RequestError>;
    request.header("Authorization", "Bearer " + token.toUtf8());
    const HttpResult answer = co_await http->send(std::move(request));
    if (!answer)
        co_return Result(std::unexpected(answer.error()));
    if (std::optional<APIError> failed = errorOfAnswer(GmailClient::serviceName(), *answer))
        co_return Result(std::unexpected(*failed));
    std::expected<T, DecodeError> decoded = decodeJson<T>(answer->body);
    if (!decoded)
        co_return Result(std::unexpected(badResponse(decoded.error().message())));
    co_return Result(std::move(*decoded));
}

} // namespace

GmailClient::GmailClient(HttpClient& http, QUrl base) : http_(&http), base_(std::move(base)) {}

QString GmailClient::serviceName() { return QStringLiteral("Gmail"); }

// The calls take what they need before their first suspension, so the client
// and the authorisation may go away while a request runs.
QCoro::Task<std::expected<GmailClient::Sent, RequestError>>
GmailClient::sendRaw(const GoogleAuth& auth, QString raw, std::optional<QString> threadId) const {
    using Result = std::expected<Sent, RequestError>;
    const std::optional<QString> token = auth.currentAccessToken();
    if (!token || token->isEmpty())
        co_return Result(std::unexpected(notConnected()));
    const std::optional<QUrl> url = appendingPathSegments(base_, {QStringLiteral("messages"), QStringLiteral("send")});
    const std::expected<QByteArray, EncodeError> body = encodeJson(SendBody{std::move(raw), std::move(threadId)});
    if (!url || !body)
        co_return Result(
            std::unexpected(badResponse(body ? QStringLiteral("no Gmail address") : body.error().message)));
    HttpRequest request;
    request.method = "POST";
    request.url = *url;
    request.header("Content-Type", "application/json");
    request.body = *body;
    co_return co_await call<Sent>(http_, std::move(request), *token);
}

QCoro::Task<std::expected<std::vector<GmailClient::MessageRef>, RequestError>>
GmailClient::listMessages(const GoogleAuth& auth, QString query, qint64 max) const {
    using Result = std::expected<std::vector<MessageRef>, RequestError>;
    const std::optional<QString> token = auth.currentAccessToken();
    if (!token || token->isEmpty())
        co_return Result(std::unexpected(notConnected()));
    const std::optional<QUrl> url = appendingPathSegments(base_, {QStringLiteral("messages")});
    if (!url)
        co_return Result(std::unexpected(badResponse(QStringLiteral("no Gmail address"))));
    HttpRequest request;
    request.url = withQuery(*url, {{QStringLiteral("q"), query}, {QStringLiteral("maxResults"), QString::number(max)}});
    std::expected<ListAnswer, RequestError> answer =
        co_await call<ListAnswer>(http_, std::move(request), *token);
    if (!answer)
        co_return Result(std::unexpected(std::move(answer.error())));
    co_return Result(std::move(answer->messages).value_or(std::vector<MessageRef>{}));
}

QCoro::Task<std::expected<QString, RequestError>> GmailClient::profileEmail(const GoogleAuth& auth) const {
    using Result = std::expected<QString, RequestError>;
    const std::optional<QString> token = auth.currentAccessToken();
    if (!token || token->isEmpty())
        co_return Result(std::unexpected(notConnected()));
    const std::optional<QUrl> url = appendingPathSegments(base_, {QStringLiteral("profile")});
    if (!url)
        co_return Result(std::unexpected(badResponse(QStringLiteral("no Gmail address"))));
    HttpRequest request;
    request.url = *url;
    QCoro::Task<std::expected<ProfileAnswer, RequestError>> reading =
        call<ProfileAnswer>(http_, std::move(request), *token);
    std::expected<ProfileAnswer, RequestError> answer = co_await std::move(reading);
    if (!answer)
        co_return Result(std::unexpected(std::move(answer.error())));
    if (answer->emailAddress.trimmed().isEmpty())
        co_return Result(std::unexpected(badResponse(QStringLiteral("Gmail's profile has no address"))));
    co_return Result(std::move(answer->emailAddress));
}

} // namespace brx
