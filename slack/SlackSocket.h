#pragma once

// The one live connection to the user's Slack app in Slack's Socket Mode: it
// asks Slack for a socket address with the app-level token, opens a web
// socket there, acknowledges every envelope, keeps the connection alive with
// pings and reconnects after any failure with a growing wait.

#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Timestamp.h"
#include "model/records/SlackMessageEvent.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <expected>
#include <functional>
#include <optional>
#include <utility>

class QWebSocket;

namespace brx {
class AppModel;
class HttpClient;

class SlackSocket {
public:
    // What the socket tells its owner, all on the calling (main) thread and
    // never once the run was stopped.
    struct Notices {
        // None when Slack greets a connection; the failure's sentence when an
        // attempt or a connection fails.
        std::function<void(std::optional<QString>)> onStatus;
        // After each acknowledged envelope and each answered ping.
        std::function<void()> onAlive;
        // Slack's time and this computer's when a socket address came with a
        // readable "Date".
        std::function<void(Timestamp slack, Timestamp here)> onClock;
        // Each message event, right after its envelope was acknowledged; the
        // handler must not wait on anything.
        std::function<void(const SlackMessageEvent&)> onEvent;
    };

    // A socket address and, when Slack's answer said, the clock pair.
    struct Opened {
        QUrl url;
        std::optional<std::pair<Timestamp, Timestamp>> clock;
    };

    // The longest wait between attempts, and the first.
    static constexpr double kLongestBackoff = 60;
    static constexpr double kFirstBackoff = 1;
    // A ping goes out after this long, and its pong must come within the
    // second time.
    static constexpr double kPingAfter = 30;
    static constexpr double kPongWithin = 10;
    // Frames larger than this are dropped: only their envelope id is read,
    // from their first bytes, and acknowledged.
    static constexpr qsizetype kMostFrameBytes = 1 << 20;

    // Addresses are asked for under the Web API base `base` ("…/api") with
    // the app-level token; waits run on `clock`.
    SlackSocket(HttpClient& http, Clock& clock, QUrl base, QString appToken);
    // The socket of the model's services and clock.
    static SlackSocket of(const AppModel& model, QString appToken);

    // Connects, reads and reconnects until `stop` is cancelled; never fails.
    // After the stop it tells the owner nothing more.
    QCoro::Task<> run(Notices notices, CancelToken stop);

    // Asks Slack for a socket address ("apps.connections.open"): no retry on
    // a rate limit; anything but "ok" and a web-socket address fails with an
    // APIError of "Slack", status 200.
    QCoro::Task<std::expected<Opened, RequestError>> openConnection(CancelToken stop = CancelToken()) const;

    // How long the next wait between attempts is (for tests).
    double backoff() const { return backoff_; }

private:
    // Reads one connection's frames until it ends: none when Slack said it
    // would disconnect or the run was stopped, else the failure's sentence.
    QCoro::Task<std::optional<QString>> receiveFrames(QUrl url, const Notices& notices, CancelToken stop);

    HttpClient* http_;
    Clock* clock_;
    QUrl base_;
    QString appToken_;
    double backoff_ = kFirstBackoff;
};

} // namespace brx
