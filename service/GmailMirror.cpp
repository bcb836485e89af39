/*
 * Talks to the service about its Gmail mirror on two levels. The BrenvixServer methods make one
 * call each with a token handed to them and decode the answer into GmailMirror. The functions in
 * `service` take that token from the model, make the call and turn a failure into a sentence to
 * show. They await mirrorSessionToken first, which may renew the session or sign in again, so the
 * model is held through a ModelPointer and tested before it is touched. Nothing is kept here: a
 * read and a change both give the mirror as the service answered it.
 */
#include "service/GmailMirror.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/CodecImpl.h"
#include "foundation/HttpClient.h"
#include "foundation/JSONValue.h"
#include "foundation/JsonReader.h"
#include "foundation/Keychain.h"
#include "foundation/Url.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "platform/LinkOpener.h"
#include "service/ServiceProblem.h"
#include "service/ServiceSession.h"
#include "service/SessionCheck.h"
#include "service/TypedAnswer.h"

#include <QPointer>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

BRX_RECORD_IMPL(GmailLabelColor, BRX_GMAILLABELCOLOR_FIELDS)
BRX_RECORD_IMPL(GmailLabelColors, BRX_GMAILLABELCOLORS_FIELDS)
BRX_RECORD_IMPL(GmailLabelColorsApplied, BRX_GMAILLABELCOLORSAPPLIED_FIELDS)
BRX_RECORD_IMPL(GmailMirrorAddress, BRX_GMAILMIRRORADDRESS_FIELDS)
BRX_RECORD_IMPL_NO_READ(GmailMirror, BRX_GMAILMIRROR_FIELDS)

namespace {

// A member whose value does not read is left absent, and the rest of the
// answer stands.
template <class T> bool readOrDrop(JsonReader& r, std::optional<T>& v, DecodeContext& c) {
    // Read into a local first, so `v` is assigned only from a value that was taken.
    T value{};
    bool taken = false;
    if (!codec::readFieldOrSkip(r, value, c, taken))
        return false;
    if (taken)
        v = std::move(value);
    return true;
}

} // namespace

// Written by hand, which is why the macro above leaves the reader out: the two colour members go
// through readOrDrop, so colours in a form this app can't read don't cost the user the rest of the
// mirror.
bool jsonRead(JsonReader& r, GmailMirror& v, DecodeContext& c) {
    using Self = GmailMirror;
    // The number is the length of the key ("labels" is 6) and must be changed with it. The flag
    // after it is true for the members that may be absent.
    static constexpr codec::FieldDesc<Self> fields[] = {
        {"connected", 9, false,
         [](JsonReader& r, Self& v, DecodeContext& c) { return codec::readField(r, v.connected, c); }},
        {"labels", 6, false, [](JsonReader& r, Self& v, DecodeContext& c) { return codec::readField(r, v.labels, c); }},
        {"drafts", 6, false, [](JsonReader& r, Self& v, DecodeContext& c) { return codec::readField(r, v.drafts, c); }},
        {"labelColors", 11, true,
         [](JsonReader& r, Self& v, DecodeContext& c) { return readOrDrop(r, v.labelColors, c); }},
        {"labelColorsApplied", 18, true,
         [](JsonReader& r, Self& v, DecodeContext& c) { return readOrDrop(r, v.labelColorsApplied, c); }},
    };
    static const codec::KeyIndex index(fields);
    return codec::readRecord(r, v, c, fields, index, DecodePolicy::Strict);
}

// Tests whether each optional is set, not what it holds: `labels` set to false is sent as
// {"labels":false}, while unset it is left out and the service keeps its setting.
JSONValue GmailMirrorChange::json() const {
    JSONValue body = JSONValue::object({});
    if (labels)
        body.setMember(QStringLiteral("labels"), JSONValue::boolean(*labels));
    if (drafts)
        body.setMember(QStringLiteral("drafts"), JSONValue::boolean(*drafts));
    if (labelColors) {
        JSONValue colors = JSONValue::object({});
        if (labelColors->preset)
            colors.setMember(QStringLiteral("preset"), JSONValue::string(*labelColors->preset));
        if (labelColors->labels) {
            JSONValue each = JSONValue::object({});
            // With "1 To respond" mapped to none and no preset, the body becomes
            // {"labelColors":{"labels":{"1 To respond":null}}}. The null has to be sent, since a
            // label left out is one that isn't changed.
            for (const auto& [name, color] : *labelColors->labels)
                each.setMember(name, color ? JSONValue::string(*color) : JSONValue::null());
            colors.setMember(QStringLiteral("labels"), std::move(each));
        }
        body.setMember(QStringLiteral("labelColors"), std::move(colors));
    }
    return body;
}

namespace {

BrenvixServer::Result<GmailMirror> mirrorOf(BrenvixServer::Result<JSONValue> answer) {
    return service::typedAnswer<GmailMirror>(std::move(answer), "Gmail mirror");
}

const QString kMirrorPath = QStringLiteral("api/gmail/mirror");

} // namespace

// The token is taken by value, so it lives in the coroutine while the call is awaited; `http` is
// only a reference and must outlast the call.
QCoro::Task<BrenvixServer::Result<GmailMirror>> BrenvixServer::gmailMirror(HttpClient& http, QString token) const {
    Result<JSONValue> answer = co_await call(http, kMirrorPath, QByteArray(kGet), std::nullopt, std::move(token));
    co_return mirrorOf(std::move(answer));
}

QCoro::Task<BrenvixServer::Result<GmailMirror>>
BrenvixServer::changeGmailMirror(HttpClient& http, GmailMirrorChange change, QString token) const {
    Result<JSONValue> answer = co_await call(http, kMirrorPath, QByteArray(kPut), change.json(), std::move(token));
    co_return mirrorOf(std::move(answer));
}

namespace {

// Renews the session when due and, after a lapse, signs in again; then the
// session token (empty when there is none), or none when the model went.
QCoro::Task<std::optional<QString>> mirrorSessionToken(AppModel& model) {
    ModelPointer self(&model);
    // The renewal comes first because the lapse flag is read after it. Each await may outlive the
    // model, hence the tests of `self` in between.
    co_await service::renewBrenvixSession(model);
    if (self && sourcesState(*self).brenvixLapsed) co_await service::signInAgainAfterLapse(*self);
    if (!self)
        co_return std::nullopt;
    co_return secret(*self, Keychain::brenvixSession).value_or(QString());
}

// Only a lost connection or a timeout leaves it open whether the service acted. Any other failure,
// such as cannotConnect or an answer with an error status, gives false.
service::GmailMirrorResult problemOf(const RequestError& error) {
    const HttpError* lost = std::get_if<HttpError>(&error);
    const bool mayHaveGone =
        lost && (lost->kind == HttpError::Kind::connectionLost || lost->kind == HttpError::Kind::timedOut);
    return std::unexpected(service::GmailMirrorProblem{service::serviceProblemText(error), mayHaveGone});
}

service::GmailMirrorResult signInFirst() {
    return std::unexpected(service::GmailMirrorProblem{service::signInToServiceFirstText()});
}

} // namespace

QCoro::Task<service::GmailMirrorResult> service::gmailMirror(AppModel& model) {
    ModelPointer self(&model);
    const std::optional<QString> token = co_await mirrorSessionToken(model);
    // A read also asks for the stored renewal record; the two functions below do with the token
    // alone.
    if (!self || !token || token->isEmpty() || !BrenvixSession::Renewal::loadStored(*self))
        co_return signInFirst();
    // A copy held by this coroutine: the awaited method runs on `server`, which must stay alive
    // even if the model goes meanwhile.
    const BrenvixServer server = sourcesState(*self).brenvixServer;
    BrenvixServer::Result<GmailMirror> mirror = co_await server.gmailMirror(serviceHttp(*self), *token);
    if (!mirror)
        co_return problemOf(mirror.error());
    co_return GmailMirrorResult(std::move(*mirror));
}

QCoro::Task<service::GmailMirrorResult> service::changeGmailMirror(AppModel& model, std::optional<bool> labels,
                                                                   std::optional<bool> drafts,
                                                                   std::optional<GmailLabelColorsChange> labelColors) {
    ModelPointer self(&model);
    const std::optional<QString> token = co_await mirrorSessionToken(model);
    if (!self || !token || token->isEmpty())
        co_return signInFirst();
    const BrenvixServer server = sourcesState(*self).brenvixServer;
    GmailMirrorChange change{labels, drafts, std::move(labelColors)};
    BrenvixServer::Result<GmailMirror> mirror =
        co_await server.changeGmailMirror(serviceHttp(*self), std::move(change), *token);
    if (!mirror)
        co_return problemOf(mirror.error());
    co_return GmailMirrorResult(std::move(*mirror));
}

// The result is the reverse of the usual: none means success, and a text is the problem to show.
QCoro::Task<std::optional<QString>> service::connectGmailForMirror(AppModel& model) {
    ModelPointer self(&model);
    const std::optional<QString> token = co_await mirrorSessionToken(model);
    if (!self || !token || token->isEmpty())
        co_return signInToServiceFirstText();
    const BrenvixServer server = sourcesState(*self).brenvixServer;
    BrenvixServer::Result<QUrl> page = co_await server.gmailConnectPage(serviceHttp(*self), *token);
    if (!page)
        co_return serviceProblemText(page.error());
    // Whether the browser took it is not known here.
    openLink(Url(page->toString(QUrl::FullyEncoded)));
    co_return std::nullopt;
}

} // namespace brx
