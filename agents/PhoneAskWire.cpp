// Phone asks on the wire: the records' JSON and the service's three calls.

#include "agents/PhoneAskWire.h"

#include "foundation/CodecImpl.h"
#include "foundation/HttpClient.h"
#include "foundation/Iso8601.h"
#include "foundation/JSONValue.h"
#include "service/BrenvixServer.h"
#include "service/BundleValues.h"

#include <cmath>

namespace brx {

// These expand the field lists from the header, so a field is added or renamed there and the JSON
// follows. Inner records come before the records that hold them.
BRX_RECORD_IMPL(PhoneAsk::Question::Option, BRX_PHONEASK_OPTION_FIELDS)
BRX_RECORD_IMPL(PhoneAsk::Question, BRX_PHONEASK_QUESTION_FIELDS)
BRX_RECORD_IMPL(PhoneAsk::Work, BRX_PHONEASK_WORK_FIELDS)
BRX_RECORD_IMPL(PhoneAsk, BRX_PHONEASK_FIELDS)
BRX_RECORD_IMPL(PhoneAnswer, BRX_PHONEANSWER_FIELDS)
BRX_RECORD_IMPL(TakenPhoneAnswer, BRX_TAKENPHONEANSWER_FIELDS)

namespace phonewire {

// The body of the ask call; encoded only.
struct Put {
// The expiry is already text here, because the service takes whole-second dates and phoneDateText
// does the rounding. An unknown `atMac` is left out of the JSON, which keeps "unknown" distinct
// from false.
#define BRX_PHONEPUT_FIELDS(F) F(PhoneAsk, ask) F(QString, expiresAt) F(std::optional<bool>, atMac)
    BRX_FIELDS(BRX_PHONEPUT_FIELDS)
};
BRX_RECORD(Put)
BRX_RECORD_IMPL(Put, BRX_PHONEPUT_FIELDS)

} // namespace phonewire

namespace {

// Wraps a local complaint as a bad-response error, so callers handle a body that could not be
// built or read in the same way as a failed request.
RequestError phoneCallError(const QString& text) { return RequestError(APIError::of(APIError::Kind::badResponse, text)); }

// "api/agents/asks/<id>/settle", the id as one path segment; none for an id
// that would name another resource.
std::optional<QString> settlePath(const QString& id) {
    // An empty id would leave an empty segment, "." and ".." are resolved away as path steps, and
    // a slash would split the id into two segments.
    if (id.isEmpty() || id == u"." || id == u".." || id.contains(u'/'))
        return std::nullopt;
    return QStringLiteral("api/agents/asks/") + pathSegment(id) + QStringLiteral("/settle");
}

} // namespace

// Rounds down rather than to the nearest second, so 30.9 s gives 30; before the epoch, floor still
// moves to the earlier second. An empty result is the failure signal that phoneAskPutBody tests
// for.
QString phoneDateText(Timestamp t) {
    if (!std::isfinite(t.seconds))
        return {};
    // The millisecond form of a whole second, its ".000" taken out.
    const QString text = formatISO8601Date(Timestamp{std::floor(t.seconds)});
    if (text.size() < 5)
        return {};
    // Takes off the five characters ".000Z" and puts the zone back: "2025-03-04T09:15:30.000Z"
    // becomes "2025-03-04T09:15:30Z". This relies on the formatter's fixed three-digit fraction,
    // which the floor above makes zero.
    return text.chopped(5) + QLatin1Char('Z');
}

std::expected<QByteArray, QString> phoneAskPutBody(const PhoneAsk& ask, Timestamp expiresAt,
                                                   std::optional<bool> atMac) {
    const QString expiry = phoneDateText(expiresAt);
    // An ask without a valid expiry is refused here, before anything is encoded or sent.
    if (expiry.isEmpty())
        return std::unexpected(QStringLiteral("not a finite date"));
    std::expected<QByteArray, EncodeError> body = encodeJson(phonewire::Put{ask, expiry, atMac});
    if (!body)
        return std::unexpected(body.error().message);
    return std::move(*body);
}

std::expected<TakenPhoneAnswers, QString> readTakenPhoneAnswers(QByteArrayView body) {
    std::expected<JSONValue, DecodeError> value = JSONValue::parse(body);
    if (!value)
        return std::unexpected(value.error().message());
    const JSONValue* answers = value->find(QStringLiteral("answers"));
    const std::vector<JSONValue>* entries = answers ? answers->asArray() : nullptr;
    // A missing `answers` and one that is not an array fail alike. An empty array is a valid
    // result with no answers and nothing skipped.
    if (!entries)
        return std::unexpected(QStringLiteral("answers: missing"));
    TakenPhoneAnswers taken;
    for (const JSONValue& entry : *entries) {
        // Each entry is written back to JSON and decoded on its own, so a failure stays with that
        // entry. With three entries of which the second lacks its id, the result holds two answers
        // and `skipped` is 1.
        std::expected<TakenPhoneAnswer, DecodeError> one = decodeJson<TakenPhoneAnswer>(entry.toJson());
        if (one)
            taken.answers.push_back(std::move(*one));
        else
            ++taken.skipped;
    }
    return taken;
}

// ---- the calls -----------------------------------------------------------------

QCoro::Task<BrenvixServer::Result<bool>> BrenvixServer::putAsk(HttpClient& http, PhoneAsk ask, Timestamp expiresAt,
                                                               std::optional<bool> atMac, QString token) const {
    // Encoded before the request is made, so an ask that cannot be written costs no network call.
    std::expected<QByteArray, QString> body = phoneAskPutBody(ask, expiresAt, atMac);
    if (!body)
        co_return Result<bool>(std::unexpected(phoneCallError(QStringLiteral("no ask for Brenvix: ") + body.error())));
    Result<HttpResponse> answer = co_await request(http, endpoint(QStringLiteral("api/agents/asks")),
                                                   QByteArray(kPost), std::move(*body), std::move(token));
    if (!answer)
        co_return Result<bool>(std::unexpected(std::move(answer.error())));
    const std::expected<JSONValue, DecodeError> value = JSONValue::parse(answer->body);
    const JSONValue* relayed = value ? value->find(QStringLiteral("relayed")) : nullptr;
    // A missing or non-boolean `relayed` becomes an error, not false. The caller treats them
    // differently: false means the service answered but did not relay the ask, while an error
    // marks the card as not reaching the phone.
    const std::optional<bool> flag = relayed ? relayed->asBool() : std::nullopt;
    if (!flag)
        co_return Result<bool>(std::unexpected(phoneCallError(QStringLiteral("no relay from Brenvix"))));
    co_return Result<bool>(*flag);
}

QCoro::Task<BrenvixServer::Result<TakenPhoneAnswers>> BrenvixServer::takeAnswers(HttpClient& http,
                                                                                 QString token) const {
    Result<HttpResponse> answer = co_await request(http, endpoint(QStringLiteral("api/agents/answers")),
                                                   QByteArray(kGet), std::nullopt, std::move(token));
    if (!answer)
        co_return Result<TakenPhoneAnswers>(std::unexpected(std::move(answer.error())));
    // Only a body unreadable as a whole is an error here; single bad entries travel on in the
    // `skipped` count.
    std::expected<TakenPhoneAnswers, QString> taken = readTakenPhoneAnswers(answer->body);
    if (!taken)
        co_return Result<TakenPhoneAnswers>(
            std::unexpected(phoneCallError(QStringLiteral("Brenvix's phone answers: ") + taken.error())));
    co_return Result<TakenPhoneAnswers>(std::move(*taken));
}

QCoro::Task<BrenvixServer::Result<void>> BrenvixServer::settleAsk(HttpClient& http, QString id, QString resolution,
                                                                  bool byPhone, QString token) const {
    // Checked first, so an id that cannot form a path never reaches the network.
    const std::optional<QString> path = settlePath(id);
    if (!path)
        co_return Result<void>(std::unexpected(phoneCallError(QStringLiteral("no ask for Brenvix"))));
    const JSONValue body = JSONValue::object({{QStringLiteral("resolution"), JSONValue::string(std::move(resolution))},
                                              {QStringLiteral("byPhone"), JSONValue::boolean(byPhone)}});
    // The answer's body is not read.
    Result<HttpResponse> answer =
        co_await request(http, endpoint(*path), QByteArray(kPost), body.toJson(), std::move(token));
    if (!answer)
        co_return Result<void>(std::unexpected(std::move(answer.error())));
    co_return Result<void>();
}

} // namespace brx
