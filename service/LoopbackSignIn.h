#pragma once

// The browser sign-in of an installed app, the same for every party the
// system signs in to (Google, the service through Google, remote MCP
// servers): a one-shot listener on 127.0.0.1 that the authorisation page
// sends the browser back to, the random `state` of the sign-in, the PKCE pair
// sent with the authorisation request, and the small page the browser tab
// shows once it is back. The caller builds its own authorisation URL from
// `redirectURI()` and `state()` and exchanges the code itself.

#include "foundation/APIError.h"
#include "platform/LocalListener.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <expected>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QTcpServer;
class QTcpSocket;

namespace brx {

class Clock;

// A PKCE code verifier and its S256 challenge.
struct Pkce {
    QString verifier;
    QString challenge;
};

// One browser sign-in. It listens on 127.0.0.1 at a port the system picks
// and reads only the query of each request: the first request carrying this
// sign-in's `state` exactly and a "code" (or an "error") ends the wait, gets
// its page and closes the listener for good. Any other request (a site icon,
// another state, the state without code or error) gets 404 and the wait
// goes on, so a page elsewhere can neither finish nor break the sign-in.
// Nobody coming back within `kWaitSeconds` on the clock ends it too.
// The listener keeps the limits of every local listener: a request whose
// Host is not 127.0.0.1 or localhost with its port is refused (403) unread,
// as is one past the caps; a connection that sent no whole request within
// the read deadline is closed, and one past the connection cap at once.
// A newer sign-in to the same party abandons this one: the wait ends and
// the listener closes at once, as when the caller calls `abandon()`.
class LoopbackSignIn : public QObject {
    Q_OBJECT
  public:
    static constexpr double kWaitSeconds = 300;
    // A browser's request is one short head and no body; it comes at once,
    // and one tab opens a few connections at most.
    static constexpr ListenerLimits kLimits{
        .connections = 16, .readSeconds = 10, .headBytes = 16 * 1024, .bodyBytes = 16 * 1024};

    // `service` names the party signed in to in error texts; `message` is the
    // line of the page shown when the code came back.
    LoopbackSignIn(QString service, QString message, Clock& clock);
    ~LoopbackSignIn() override;

    // Starts listening; the reason when no port could be had.
    std::expected<void, QString> start();
    // "http://127.0.0.1:<port>", no path and no trailing slash.
    QString redirectURI() const;
    // A new random UUID, upper-case with hyphens.
    const QString& state() const { return state_; }

    // Opens `page` in the default browser and waits for the code: the
    // refusal (`signInDeclined`), another error (`badResponse`) or the time
    // limit (`timedOut`) otherwise, each carrying the service's name.
    QCoro::Task<std::expected<QString, APIError>> waitForCode(QUrl page);
    // Stops listening and closes the connections not answered yet (also
    // done once the wait has ended).
    void stop();
    // Gives the sign-in up: the wait ends (`badResponse`, "<service> sign-in
    // was started again") and the listener closes at once.
    void abandon();
    // The failure of a sign-in to `service` that a newer one took the place
    // of, and whether `error` is one. The user pressed again, perhaps after
    // closing the first tab: such a failure is no problem of theirs, and the
    // newer sign-in says how it went.
    static APIError startedAgain(const QString& service);
    static bool wasStartedAgain(const RequestError& error);

    // A PKCE pair for the S256 method: a 64-character verifier and its
    // 43-character challenge.
    static Pkce pkce();
    // The S256 challenge of `verifier`: base64url of its SHA-256, no padding.
    static QString pkceChallenge(const QString& verifier);
    // `length` characters drawn uniformly from the unreserved URL characters.
    static QString randomString(int length);
    // The HTML page shown in the browser tab; `title` and `text` are escaped.
    static QString page(const QString& title, const QString& text);

  signals:
    // The wait has ended (once).
    void finished();

  private:
    void onConnection();
    void onData(QTcpSocket* socket, LocalRequest& request);
    void finish(std::expected<QString, APIError> result);

    QString service_;
    QString message_;
    Clock& clock_;
    QString state_;
    ConnectionGate gate_;
    std::unique_ptr<QTcpServer> server_;
    quint16 port_ = 0;
    bool timing_ = false;
    std::optional<std::expected<QString, APIError>> result_;
};

} // namespace brx
