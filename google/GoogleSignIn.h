#pragma once

// The pieces of Google's browser sign-in for an installed app: the PKCE pair
// and the random state of one sign-in, and the one-shot listener on
// 127.0.0.1 that Google's authorisation page sends the browser back to.

#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace brx {

class Clock;

// A PKCE code verifier and its S256 challenge.
struct Pkce {
    QString verifier;
    QString challenge;
};

// A fresh verifier (base64url of 32 random bytes: 43 characters) with its
// challenge.
Pkce makePkce();
// The S256 challenge of `verifier`: base64url of its SHA-256, no padding.
QString pkceChallenge(const QString& verifier);
// A fresh random `state` value (base64url of 24 random bytes).
QString makeOAuthState();

// The text of the page the browser shows once it is back: off says the
// inbox is being read ("…You can close this tab…"), on only sends the user
// back to the app.
QString signInClosingText(bool returnPage);

// Waits for the browser to come back from Google's authorisation page. It
// listens on 127.0.0.1 on a free port and takes the first request to "/"
// that carries this sign-in's `state`; a request with any other state (or
// none) is refused with 400 and the wait goes on, so a page elsewhere can
// neither finish nor break the sign-in. The browser that came back gets a
// small page with `closingText` (or, when Google sent an error, the one that
// only sends the user back to the app). After the first good redirect, or once
// `limitSeconds` have passed on the clock, it stops listening for good.
class LoopbackRedirect : public QObject {
    Q_OBJECT
  public:
    struct Outcome {
        enum class Kind {
            code,     // `value`: the authorisation code
            error,    // `value`: the "error" Google sent back
            timedOut, // nobody came back in time
        };
        Kind kind = Kind::timedOut;
        QString value;
    };

    LoopbackRedirect(QString state, QString closingText, Clock& clock, double limitSeconds);
    ~LoopbackRedirect() override;

    // Starts listening (and the time limit); false with the reason when no
    // port could be had.
    bool listen(QString* error);
    // "http://127.0.0.1:<port>": the redirect address Google is given.
    QUrl redirectUri() const;
    // How the wait ended; none while it goes on.
    const std::optional<Outcome>& outcome() const { return outcome_; }

  signals:
    // The wait has ended (once).
    void finished();

  private:
    void onConnection();
    void onData(QTcpSocket* socket);
    void finish(Outcome outcome);

    QString state_;
    QString closingText_;
    Clock& clock_;
    double limitSeconds_;
    std::unique_ptr<QTcpServer> server_;
    quint16 port_ = 0;
    std::optional<Outcome> outcome_;
};

} // namespace brx
