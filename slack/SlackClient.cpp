#include "slack/SlackClient.h"

#include "foundation/CodecImpl.h"
#include "foundation/HttpClient.h"
#include "foundation/Text.h"

namespace brx {

BRX_RECORD_IMPL(SlackClient::Identity, BRX_SLACKCLIENT_IDENTITY_FIELDS)
BRX_RECORD_IMPL(SlackClient::Channel, BRX_SLACKCLIENT_CHANNEL_FIELDS)
BRX_RECORD_IMPL(SlackClient::Person, BRX_SLACKCLIENT_PERSON_FIELDS)

namespace {

const QString kService = QStringLiteral("Slack");

// The member `key` of `object` when it is a string.
std::optional<QString> stringAt(const std::optional<JSONValue>& object, const QString& key) {
    if (!object)
        return std::nullopt;
    const JSONValue* v = object->find(key);
    return v ? v->asString() : std::nullopt;
}

// The member `key` of `object` when it is a string that is not blank, trimmed.
std::optional<QString> filledAt(const std::optional<JSONValue>& object, const QString& key) {
    const std::optional<QString> s = stringAt(object, key);
    if (!s)
        return std::nullopt;
    QString trimmed = trimmedText(*s);
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

SlackClient::SlackClient(HttpClient& http, QUrl base) : http_(&http), base_(std::move(base)) {}

SlackClient::Result<JSONValue> SlackClient::get(QString token, QString method, Parameters parameters) const {
    const std::optional<QUrl> address = appendingPathSegments(base_, {method});
    if (!address)
        co_return std::unexpected(RequestError(APIError::of(APIError::Kind::refused, kService)));
    HttpRequest request;
    request.url = withQuery(*address, parameters);
    request.timeoutSeconds = 30;
    request.header("Authorization", "Bearer " + token.toUtf8());
    request.carriesSecret = true;

    const HttpResult result = co_await http_->send(std::move(request));
    if (!result)
        co_return std::unexpected(RequestError(result.error()));

    const std::expected<JSONValue, DecodeError> answer = JSONValue::parse(result->body);
    if (!answer) {
        // A page that is not JSON (a proxy's error page, say): a refusal
        // keeps its status so a server error still reads as one.
        if (std::optional<APIError> refused = errorOfAnswer(kService, *result, token))
            co_return std::unexpected(RequestError(std::move(*refused)));
        co_return std::unexpected(RequestError(APIError::of(APIError::Kind::badResponse, kService)));
    }
    const JSONValue* ok = answer->find(QStringLiteral("ok"));
    if (result->isSuccess() && ok && ok->asBool() == true)
        co_return *answer;

    // Slack says what went wrong in "error" ("ratelimited", "channel_not_found").
    const std::optional<QString> error = stringAt(*answer, QStringLiteral("error"));
    co_return std::unexpected(
        RequestError(APIError::http(kService, result->status, error ? *error : QString::fromUtf8(result->body))));
}

SlackClient::Result<std::optional<QString>> SlackClient::channelUser(QString token, QString channel) const {
    // Arguments built before the await: GCC 12 miscompiles string literals
    // inside a co_await expression.
    Parameters parameters{{QString::fromLatin1("channel"), std::move(channel)}};
    auto answer = co_await get(std::move(token), QString::fromLatin1("conversations.info"), std::move(parameters));
    if (!answer)
        co_return std::unexpected(std::move(answer.error()));
    co_return stringAt(answer->member(QString::fromLatin1("channel")), QString::fromLatin1("user"));
}

SlackClient::Result<SlackClient::Person> SlackClient::person(QString token, QString userId) const {
    Parameters parameters{{QString::fromLatin1("user"), userId}};
    auto answer = co_await get(std::move(token), QString::fromLatin1("users.info"), std::move(parameters));
    if (!answer)
        co_return std::unexpected(std::move(answer.error()));
    co_return personFrom(*answer, userId);
}

SlackClient::Person SlackClient::personFrom(const JSONValue& answer, const QString& userId) {
    const std::optional<JSONValue> user = answer.member(QStringLiteral("user"));
    std::optional<JSONValue> profile = user ? user->member(QStringLiteral("profile")) : std::nullopt;

    Person p;
    std::optional<QString> name = filledAt(profile, QStringLiteral("display_name"));
    if (!name)
        name = filledAt(profile, QStringLiteral("real_name"));
    if (!name)
        name = filledAt(user, QStringLiteral("name"));
    p.name = name ? *name : userId;
    p.email = stringAt(profile, QStringLiteral("email"));
    p.timeZone = stringAt(user, QStringLiteral("tz"));
    if (const std::optional<QString> image = stringAt(profile, QStringLiteral("image_72")); image && Url::isValidText(*image))
        p.photo = Url(*image);
    p.realName = filledAt(profile, QStringLiteral("real_name"));
    return p;
}

} // namespace brx
