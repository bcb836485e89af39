// Send claims: a reply is claimed at the service before it is sent, the end
// of each send is reported, and a send made by the service is read back, so
// that no reply goes out twice.

#include "service/BrenvixServer.h"

#include "foundation/CodecImpl.h"
#include "foundation/Enum.h"
#include "foundation/HttpClient.h"
#include "model/records/SendReport.h"

#include <algorithm>
#include <cmath>

namespace brx {

namespace {

// How long a claim lasts when the answer gives no number.
constexpr double kDefaultClaimSeconds = 120;
// The longest claim taken from an answer.
constexpr double kLongestClaimSeconds = 86400;

// A refusal's body: its "error" text (the reason) and its members.
struct Refusal {
    std::optional<QString> reason;
    JSONValue body;

    // A body that is not a JSON object leaves the reason empty, so is() answers false for every
    // name and the callers fall back to what the status alone tells them.
    explicit Refusal(const QString& text) {
        std::expected<JSONValue, DecodeError> parsed = JSONValue::parse(text.toUtf8());
        if (!parsed || !parsed->asObject())
            return;
        body = std::move(*parsed);
        if (const JSONValue* error = body.find(QStringLiteral("error")))
            reason = error->asString();
    }
    bool is(const char* r) const { return reason && *reason == QLatin1String(r); }
    std::optional<QString> text(const char* key) const {
        const JSONValue* m = body.find(QLatin1String(key));
        return m ? m->asString() : std::nullopt;
    }
    std::optional<double> number(const char* key) const {
        const JSONValue* m = body.find(QLatin1String(key));
        return m ? m->asNumber() : std::nullopt;
    }
};

// A value that is not set is left out of the request altogether; it is not sent as null or as
// empty text.
void setText(std::vector<JSONValue::Member>& members, const char* key, const std::optional<QString>& value) {
    if (value)
        members.push_back({QLatin1String(key), JSONValue::string(*value)});
}

std::optional<QString> textOf(const JSONValue& v, const char* key) {
    const JSONValue* m = v.find(QLatin1String(key));
    return m ? m->asString() : std::nullopt;
}

// The error for a card id that cardPath can make no path from. It is given before any request is
// made.
RequestError refusedPath() {
    return HttpError{HttpError::Kind::refused, QStringLiteral("That card's id can't be sent to Brenvix.")};
}

} // namespace

// Gives an answer for every status, with Unsure as the last resort. 404 and 401 count whatever the
// body says, while 409, 502 and 503 need a known reason as well: a bare 502 is Unsure, not
// Unconfirmed.
BrenvixServer::SendClaim BrenvixServer::claimAnswer(int status, const QString& body) {
    const Refusal refusal(body);
    if (status == 404)
        return {SendClaim::NotTheServers{}};
    if (status == 502 && refusal.is("unconfirmed")) {
        SendClaim::Unconfirmed u;
        u.lookFor = refusal.text("rfcMessageId");
        // True only for exactly "mac"; an answer without "by" gives false.
        u.byMac = refusal.text("by") == QStringLiteral("mac");
        u.op = refusal.text("op");
        u.freesIn = refusal.number("freesIn");
        return {u};
    }
    // A 409 with a reason not listed here leaves the block without returning, matches none of the
    // later statuses and ends as Unsure.
    if (status == 409) {
        if (refusal.is("already_sent"))
            return {SendClaim::AlreadySent{}};
        if (refusal.is("in_flight") || refusal.is("queued"))
            return {SendClaim::InFlight{}};
        if (refusal.is("card_changed"))
            return {SendClaim::CardChanged{refusal.text("from")}};
    }
    if (status == 503 && refusal.is("not_set_up"))
        return {SendClaim::HoldsNone{}};
    if (status == 401)
        return {SendClaim::SignedOut{}};
    return {SendClaim::Unsure{}};
}

// Unlike claimAnswer, this gives none for a refusal it does not know, and serverSend then passes
// the original error on. Three refusals mean MacSends: 409 "device_sends", 404 "not_found" and 403
// "needs_send".
std::optional<BrenvixServer::ServerSend> BrenvixServer::serverSendAnswer(int status, const QString& body) {
    const Refusal refusal(body);
    // Without a readable reason no status is interpreted, so a 404 with a plain web page as its
    // body is not taken for "not_found".
    if (!refusal.reason)
        return std::nullopt;
    switch (status) {
    case 409:
        if (refusal.is("already_sent"))
            return ServerSend{ServerSend::AlreadySent{}};
        if (refusal.is("in_flight") || refusal.is("queued"))
            return ServerSend{ServerSend::InFlight{}};
        if (refusal.is("card_changed"))
            return ServerSend{ServerSend::CardChanged{refusal.text("from")}};
        if (refusal.is("device_sends"))
            return ServerSend{ServerSend::MacSends{}};
        return std::nullopt;
    case 502:
        if (refusal.is("unconfirmed"))
            return ServerSend{ServerSend::Unconfirmed{refusal.text("op")}};
        return std::nullopt;
    case 404:
        return refusal.is("not_found") ? std::optional(ServerSend{ServerSend::MacSends{}}) : std::nullopt;
    case 403:
        return refusal.is("needs_send") ? std::optional(ServerSend{ServerSend::MacSends{}}) : std::nullopt;
    default:
        return std::nullopt;
    }
}

// An HTTP refusal comes back as a SendClaim value through claimAnswer. The error side of the
// result is left for a card without a path and for failures that are not HTTP refusals, so callers
// have to look at both.
QCoro::Task<BrenvixServer::Result<BrenvixServer::SendClaim>>
BrenvixServer::claim(HttpClient& http, QString card, ClaimRequest request, QString token) const {
    const std::optional<QString> path = cardPath(card, QStringLiteral("claim"));
    if (!path)
        co_return Result<SendClaim>(std::unexpected(refusedPath()));
    std::vector<JSONValue::Member> members = {{QStringLiteral("step"), JSONValue::string(QStringLiteral("claim"))},
                                              {QStringLiteral("attempt"), JSONValue::string(request.attempt)}};
    setText(members, "messageId", request.messageId);
    setText(members, "rfcMessageId", request.rfcMessageId);
    setText(members, "sendAnyway", request.sendAnyway);
    setText(members, "looked", request.looked);
    Result<JSONValue> answer =
        co_await call(http, *path, QByteArray(kPost), JSONValue::object(std::move(members)), std::move(token));
    if (!answer) {
        const APIError* refused = std::get_if<APIError>(&answer.error());
        if (refused && refused->kind == APIError::Kind::http)
            co_return Result<SendClaim>(claimAnswer(refused->status, refused->body));
        co_return Result<SendClaim>(std::unexpected(std::move(answer.error())));
    }
    SendClaim::Claimed claimed;
    // An accepted claim without a "send" text is still Claimed, but carries no name; users of the
    // result must check for the name before reading it.
    if (std::optional<QString> send = textOf(*answer, "send")) {
        ClaimName name;
        name.send = *send;
        // The attempt is the caller's own, not read from the answer. reportSendStep sends it
        // together with "send", so the two have to stay paired.
        name.attempt = request.attempt;
        const JSONValue* expires = answer->find(QStringLiteral("expiresIn"));
        // For example, 600 stays 600, 90000 becomes 86400, -5 becomes 0, and an answer without
        // "expiresIn" gives 120.
        const std::optional<double> seconds = expires ? expires->asNumber() : std::nullopt;
        // A length from outside is kept within a day; one that is no finite
        // number counts as none.
        name.expiresIn = seconds && std::isfinite(*seconds) ? std::clamp(*seconds, 0.0, kLongestClaimSeconds)
                                                            : kDefaultClaimSeconds;
        name.op = textOf(*answer, "op");
        claimed.name = std::move(name);
    }
    co_return Result<SendClaim>(SendClaim{std::move(claimed)});
}

QCoro::Task<BrenvixServer::Result<BrenvixServer::ServerSend>>
BrenvixServer::serverSend(HttpClient& http, QString card, ServerSendRequest request, QString token) const {
    const std::optional<QString> path = cardPath(card, QStringLiteral("send"));
    if (!path)
        co_return Result<ServerSend>(std::unexpected(refusedPath()));
    // The list goes into the request even when it is empty, unlike the optional members set below.
    std::vector<JSONValue> dropped;
    for (const QString& address : request.dropped)
        dropped.push_back(JSONValue::string(address));
    std::vector<JSONValue::Member> members = {{QStringLiteral("draft"), JSONValue::string(request.draft)},
                                              {QStringLiteral("dropped"), JSONValue::array(std::move(dropped))}};
    setText(members, "sendAnyway", request.sendAnyway);
    // Three states: unset is left out, while true and false are both sent, so an explicit false
    // differs from no choice.
    if (request.bccSender)
        members.push_back({QStringLiteral("bccSender"), JSONValue::boolean(*request.bccSender)});
    setText(members, "messageId", request.messageId);
    Result<JSONValue> answer =
        co_await call(http, *path, QByteArray(kPost), JSONValue::object(std::move(members)), std::move(token));
    if (!answer) {
        const APIError* refused = std::get_if<APIError>(&answer.error());
        // When the refusal is not a known one, control falls through to the return below, which
        // keeps the status and body for the caller.
        if (refused && refused->kind == APIError::Kind::http)
            if (std::optional<ServerSend> known = serverSendAnswer(refused->status, refused->body))
                co_return Result<ServerSend>(std::move(*known));
        co_return Result<ServerSend>(std::unexpected(std::move(answer.error())));
    }
    const std::optional<QString> sent = textOf(*answer, "sent");
    const std::optional<QString> resolution = textOf(*answer, "resolution");
    // Both texts are required before the reply counts as sent. If either is missing, the accepted
    // request is reported as badResponse and not as a Sent with a gap in it.
    if (!sent || !resolution)
        co_return Result<ServerSend>(std::unexpected(
            RequestError(APIError::of(APIError::Kind::badResponse, QStringLiteral("no send from Brenvix")))));
    co_return Result<ServerSend>(ServerSend{ServerSend::Sent{*sent, *resolution}});
}

// True means the report is done with, either taken or impossible to deliver; false means the
// service refused it in a way that does not settle it. An error means the request failed without
// an HTTP refusal.
QCoro::Task<BrenvixServer::Result<bool>> BrenvixServer::reportSendStep(HttpClient& http, const SendReport& report,
                                                                       std::optional<QString> token) const {
    // Reports go to the same path as claim(); the "step" member tells them apart, being "claim"
    // there and the name of the report's step here.
    const std::optional<QString> path = cardPath(report.card, QStringLiteral("claim"));
    // A report no path can carry would never be taken: it is dropped.
    if (!path)
        co_return Result<bool>(true);
    std::vector<JSONValue::Member> members = {
        {QStringLiteral("step"), JSONValue::string(QLatin1String(enumName(report.step)))}};
    if (report.name) {
        members.push_back({QStringLiteral("send"), JSONValue::string(report.name->send)});
        members.push_back({QStringLiteral("attempt"), JSONValue::string(report.name->attempt)});
    }
    setText(members, "sentId", report.sentId);
    setText(members, "rfcMessageId", report.rfcMessageId);
    auto encoded = encodeJson(JSONValue::object(std::move(members)));
    if (!encoded)
        co_return Result<bool>(true); // never takeable: dropped like a report without a path
    // Any 2xx answer means the service has the report; its body is not read.
    Result<HttpResponse> answer =
        co_await request(http, endpoint(*path), QByteArray(kPost), std::move(*encoded), std::move(token));
    if (answer)
        co_return Result<bool>(true);
    const APIError* refused = std::get_if<APIError>(&answer.error());
    if (!refused || refused->kind != APIError::Kind::http)
        co_return Result<bool>(std::unexpected(std::move(answer.error())));
    // A 503 settles the report only when its body contains "not_set_up"; any other 503 gives
    // false. The body is searched as plain text, so it need not be valid JSON.
    if (refused->status == 503)
        co_return Result<bool>(refused->body.contains(QLatin1String("not_set_up")));
    // 404 and 400 settle the report, as sending the same one again would not help. Other refusals,
    // such as 401 or 500, give false.
    co_return Result<bool>(refused->status == 404 || refused->status == 400);
}

} // namespace brx
