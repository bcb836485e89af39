// The browser sign-in of MCPAuth: discovery, a new client registration,
// the authorization page with PKCE and a loopback redirect, the code
// exchange, and the credentials saved in one write.

#include "connectors/MCPAuth.h"
#include "connectors/MCPDiscovery.h"
#include "service/LoopbackSignIn.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace brx {

namespace {

using namespace Qt::StringLiterals;

RequestError refusedSignIn(const QString& text) { return APIError::of(APIError::Kind::badResponse, text); }

// The authorization endpoint's own query items first, then ours.
std::optional<QUrl> authorizationPage(const MCPDiscovery& found, const QString& clientID, const QString& redirectURI,
                                      const Pkce& pkce, const QString& state) {
    // The endpoint travels as a string in MCPDiscovery, so it is parsed and put to the https rule
    // again before a browser is sent there.
    const QUrl endpoint(found.authorizationEndpoint, QUrl::StrictMode);
    if (!endpoint.isValid() || endpoint.host().isEmpty() || !isSignInAddress(endpoint))
        return std::nullopt;
    QList<QPair<QString, QString>> items = QUrlQuery(endpoint).queryItems(QUrl::FullyDecoded);
    // Only the PKCE challenge goes through the browser; its verifier stays in signIn() until the
    // code exchange. The state is the listener's own, which ties the redirect to this attempt.
    items += QList<QPair<QString, QString>>{
        {u"response_type"_s, u"code"_s},       {u"client_id"_s, clientID},
        {u"redirect_uri"_s, redirectURI},      {u"code_challenge"_s, pkce.challenge},
        {u"code_challenge_method"_s, u"S256"_s}, {u"state"_s, state},
        {u"resource"_s, found.resource},
    };
    // With no scopes known the parameter is left out rather than sent empty, which leaves the
    // choice to the server.
    if (!found.scopes.isEmpty())
        items.append({u"scope"_s, found.scopes.join(u' ')});
    const QUrl page = withQuery(endpoint, items);
    if (!page.isValid())
        return std::nullopt;
    return page;
}

} // namespace

QCoro::Task<std::expected<MCPAuth::Registration, RequestError>>
MCPAuth::registerClient(HttpClient& http, QUrl endpoint, QString redirectURI, QString service) {
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(endpoint);
    request.timeoutSeconds = 30;
    // The answer may carry a client secret.
    request.carriesSecret = true;
    request.header("Content-Type", "application/json");
    // Registers a public client: "none" says it will authenticate at the token endpoint without a
    // secret. The redirect address must be the one the running listener has, as the server holds
    // later requests to it.
    const QJsonObject body{
        {u"client_name"_s, u"Brenvix"_s},
        {u"redirect_uris"_s, QJsonArray{redirectURI}},
        {u"grant_types"_s, QJsonArray{u"authorization_code"_s, u"refresh_token"_s}},
        {u"response_types"_s, QJsonArray{u"code"_s}},
        {u"token_endpoint_auth_method"_s, u"none"_s},
    };
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    QCoro::Task<JSONAnswer> fetching = fetchJSON(http, std::move(request), service + u" sign-in"_s);
    const JSONAnswer answer = co_await std::move(fetching);
    if (!answer)
        co_return std::unexpected(answer.error());
    const QJsonObject o = answer->toObject();
    const QJsonValue id = o.value("client_id"_L1);
    // Also catches an answer that is a JSON array, which toObject() turned into an empty object.
    if (!id.isString())
        co_return std::unexpected(refusedSignIn(service + u" didn't register Brenvix"_s));
    Registration registered{id.toString(), std::nullopt};
    // A server may issue a secret although none was asked for; it is kept because the token
    // request then has to send it.
    if (const QJsonValue secret = o.value("client_secret"_L1); secret.isString())
        registered.clientSecret = secret.toString();
    co_return registered;
}

// The steps depend on each other: the listener must run before its redirect address can be
// registered, registration gives the client id the page needs, and the page leads to the code that
// is exchanged for tokens. A failure at any step returns before save(), so credentials already
// held stay as they were.
QCoro::Task<std::expected<void, RequestError>> MCPAuth::signIn(QString doneText) {
    // Holds a share of this object for the life of the coroutine, since its members are used after
    // each wait and the caller may let go meanwhile. It is null when no shared_ptr owns the
    // object.
    const std::shared_ptr<MCPAuth> keep = weak_from_this().lock();
    QCoro::Task<std::expected<MCPDiscovery, RequestError>> discovering = discover(http_, QUrl(server_));
    const auto found = co_await std::move(discovering);
    if (!found)
        co_return std::unexpected(found.error());
    // Checked before the listener starts, as there is no preset client id to fall back on.
    if (!found->registrationEndpoint)
        co_return std::unexpected(refusedSignIn(service_ + u" doesn't let apps register to sign in"_s));

    // Stopped on every way out, and deleted through the event loop: the
    // listener may be the one that resumed this coroutine.
    const std::unique_ptr<LoopbackSignIn, void (*)(LoopbackSignIn*)> listener(
        new LoopbackSignIn(service_, doneText, clock_), [](LoopbackSignIn* l) {
            l->stop();
            l->deleteLater();
        });
    if (const std::expected<void, QString> listening = listener->start(); !listening)
        co_return std::unexpected(RequestError{HttpError{
            HttpError::Kind::cannotConnect,
            u"Brenvix couldn't wait for %1's answer on this computer: "_s.arg(service_) + listening.error()}});
    const QString redirectURI = listener->redirectURI();

    // A new client every time: an earlier registration is never reused.
    QCoro::Task<std::expected<Registration, RequestError>> registering =
        registerClient(http_, QUrl(*found->registrationEndpoint), redirectURI, service_);
    const auto registered = co_await std::move(registering);
    if (!registered)
        co_return std::unexpected(registered.error());

    // One pair for each attempt: the challenge goes into the page's address, the verifier into the
    // token request, and the server accepts the code only if the two match.
    const Pkce pkce = LoopbackSignIn::pkce();
    const std::optional<QUrl> page =
        authorizationPage(*found, registered->clientID, redirectURI, pkce, listener->state());
    if (!page)
        co_return std::unexpected(refusedSignIn(service_ + u" sign-in: the authorization page's address couldn't be used"_s));
    QCoro::Task<std::expected<QString, APIError>> waiting = listener->waitForCode(*page);
    const std::expected<QString, APIError> code = co_await std::move(waiting);
    if (!code)
        co_return std::unexpected(RequestError{code.error()});

    // The redirect address and client id must equal those of the authorization request, or the
    // server rejects the code.
    QList<QPair<QString, QString>> form{
        {u"grant_type"_s, u"authorization_code"_s}, {u"code"_s, *code},
        {u"redirect_uri"_s, redirectURI},           {u"code_verifier"_s, pkce.verifier},
        {u"client_id"_s, registered->clientID},     {u"resource"_s, found->resource},
    };
    if (registered->clientSecret)
        form.append({u"client_secret"_s, *registered->clientSecret});
    QCoro::Task<std::expected<TokenResponse, RequestError>> exchanging =
        requestToken(http_, QUrl(found->tokenEndpoint), std::move(form), service_);
    const auto tokens = co_await std::move(exchanging);
    if (!tokens)
        co_return std::unexpected(tokens.error());

    // Client, endpoint and tokens are replaced as one set, because a refresh token is bound to the
    // client it was issued to and this sign-in has just registered a new one.
    Credentials signedIn;
    signedIn.clientID = registered->clientID;
    signedIn.clientSecret = registered->clientSecret;
    signedIn.tokenEndpoint = found->tokenEndpoint;
    signedIn.resource = found->resource;
    signedIn.accessToken = tokens->accessToken;
    signedIn.refreshToken = tokens->refreshToken;
    // Turns a lifetime into a point in time, counted from when the answer is handled: 3600 at a
    // clock reading of 1000 gives 4600. When the server names no lifetime, the expiry isn't set
    // here.
    if (tokens->expiresIn)
        signedIn.expiry = clock_.now() + *tokens->expiresIn;
    // In force at once; the keyring stores it on its worker, and the sign-in
    // does not wait for that.
    save(std::move(signedIn));
    co_return {};
}

} // namespace brx
