#pragma once

// The OAuth state of one remote MCP server: its client registration and
// tokens, kept as JSON in one secret-store item, handed out as a bearer
// token that is still good and renewed at the token endpoint. One per
// server, owned with that server's MCP client. No token ever goes into a log
// line or an error text.

#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/HttpClient.h"
#include "foundation/TaskHandle.h"
#include "foundation/Timestamp.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <expected>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

class MCPAuth : public std::enable_shared_from_this<MCPAuth> {
  public:
    // What sign-in found and the server gave; stored as one JSON object with
    // members of these names (absent optionals left out, the expiry in
    // seconds since 2001-01-01).
    struct Credentials {
        QString clientID;
        std::optional<QString> clientSecret;
        QString tokenEndpoint;
        QString resource;
        QString accessToken;
        std::optional<QString> refreshToken;
        std::optional<Timestamp> expiry;
        bool operator==(const Credentials&) const = default;
    };

    // The token endpoint's answer.
    struct TokenResponse {
        QString accessToken;
        std::optional<QString> refreshToken;
        std::optional<double> expiresIn;
    };

    using TokenAnswer = std::expected<QString, RequestError>;

    // A client registered at the authorization server.
    struct Registration {
        QString clientID;
        std::optional<QString> clientSecret;
    };

    // The credentials are kept under `secretKey` and read by `load`. A
    // missing or undecodable item leaves the server not signed in; a store
    // that cannot answer (locked, absent) is read again on the next `load`.
    MCPAuth(QString server, QString service, QString secretKey, HttpClient& http = HttpClient::shared(),
            Clock& clock = Clock::system());
    MCPAuth(const MCPAuth&) = delete;
    MCPAuth& operator=(const MCPAuth&) = delete;

    const QString& server() const { return server_; }
    const QString& service() const { return service_; }
    const QString& secretKey() const { return secretKey_; }
    // Reads the credentials from the store on its worker, so that the main
    // thread never waits for the keyring (nor its unlock prompt): once, and
    // again while the last read could not answer and nothing is known. A
    // load asked for while one runs ends with it. A save or a sign-out made
    // meanwhile wins over what the read brings.
    QCoro::Task<> load();
    // What the last read found, or what a save or a sign-out set since; none
    // until the first `load` has ended.
    const std::optional<Credentials>& credentials() const { return credentials_; }
    bool hasCredentials() const { return credentials_.has_value(); }
    // The last read of the store could not answer: not signed out, only out
    // of reach for now (for tests: the program meets it as the error of
    // accessToken).
    bool storeUnavailable() const { return unavailable_; }

    // Forgets the credentials at once and deletes the item on the store's
    // worker, after any write of it handed there before; the task ends with
    // whether the store removed it. Callers need not await it.
    QCoro::Task<bool> signOut();
    // The bearer token to send, after a `load`; renewed first when it runs
    // out within a minute.
    QCoro::Task<TokenAnswer> accessToken();
    // Renews the access token. One renewal runs at a time; callers that come
    // while it runs get its outcome.
    QCoro::Task<TokenAnswer> refresh();
    // Signs in to the server in the browser, from its address alone: finds
    // its authorization server, registers a new client there, opens the
    // authorization page (PKCE, a loopback redirect), exchanges the code and
    // saves the credentials in one write. `doneText` is the line the browser
    // tab shows once the user is back. On any failure nothing is saved and
    // the earlier credentials stay in force.
    QCoro::Task<std::expected<void, RequestError>> signIn(QString doneText);
    // Registers a public client for `redirectURI` at `endpoint`, failures
    // named `service` + " sign-in".
    static QCoro::Task<std::expected<Registration, RequestError>>
    registerClient(HttpClient& http, QUrl endpoint, QString redirectURI, QString service);

    // Makes these the credentials at once and stores them in one write on
    // the store's worker, after the changes handed there before; the task
    // ends false when the store did not take them (the in-memory value
    // serves anyway). Callers need not await it.
    QCoro::Task<bool> save(Credentials credentials);

    // One form post to a token endpoint (https only; http only to this
    // machine), failures named `service` + " sign-in".
    static QCoro::Task<std::expected<TokenResponse, RequestError>>
    requestToken(HttpClient& http, QUrl endpoint, QList<QPair<QString, QString>> form, QString service);
    // The form's pairs sorted by name, percent-encoded ("+" as "%2B").
    static QByteArray formBody(QList<QPair<QString, QString>> form);

    static QByteArray encode(const Credentials& credentials);
    static std::optional<Credentials> decode(const QByteArray& json);
    static std::optional<TokenResponse> decodeTokenResponse(const QByteArray& json);

  private:
    QCoro::Task<TokenAnswer> renew();

    QString server_;
    QString service_;
    QString secretKey_;
    HttpClient& http_;
    Clock& clock_;
    std::optional<Credentials> credentials_;
    bool unavailable_ = false;
    bool loaded_ = false;
    // Counts saves and sign-outs: a read that began before one is stale.
    int changes_ = 0;
    std::optional<TaskHandle> reading_;
    std::optional<TaskHandleOf<TokenAnswer>> renewal_;
};

} // namespace brx
