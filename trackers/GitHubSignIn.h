#pragma once

// Signing in to GitHub with a device code, for the system's own GitHub App:
// ask for a code, let the user type it on GitHub, poll until GitHub hands
// out the token. Also the App's installation page and how many installations
// the signed-in user has. Nothing here is kept; the connecting flow
// (trackers/GitHubConnect.h) drives it and stores the token.
//
// Every value GitHub sends back is bounded before it is used: the pause
// between polls stays within 1 to 60 seconds, a code lives at most 30
// minutes, and the page the user is sent to must be https on the configured
// GitHub web host.

#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/HttpClient.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <expected>
#include <map>
#include <variant>
#include <qcoro/qcorotask.h>

namespace brx {

class HttpClient;

class GitHubSignIn {
  public:
    static constexpr qint64 kShortestInterval = 1;
    static constexpr qint64 kLongestInterval = 60;
    static constexpr qint64 kLongestExpiry = 1800;
    // The pause added on each "slow_down" that names none.
    static constexpr qint64 kSlowDownStep = 5;
    static constexpr double kTimeoutSeconds = 30;

    // The answer to a code request, with its numbers already bounded.
    struct DeviceCode {
        QString deviceCode;
        QString userCode;
        QUrl verificationURI;
        qint64 expiresIn = 0; // seconds, counted from the start of the polling
        qint64 interval = 0;  // seconds before each poll
        friend bool operator==(const DeviceCode&, const DeviceCode&) = default;
    };

    // A sign-in of the App `clientID` whose device and token endpoints are on
    // `webHost`, through `http`, pausing on `clock`.
    GitHubSignIn(HttpClient& http, Clock& clock, QUrl webHost, QString clientID);

    // The App's installation page on `webHost`: "/apps/<slug>/installations/new".
    static QUrl installURL(const QUrl& webHost, const QString& slug);

    QCoro::Task<std::expected<DeviceCode, RequestError>> requestDeviceCode(CancelToken cancel = {}) const;
    // Polls for the token of `code` until GitHub gives it, refuses, or the
    // code expires. The first poll goes one interval after the start;
    // cancelling ends the wait at once with a cancelled HTTP error.
    QCoro::Task<std::expected<QString, RequestError>> waitForToken(DeviceCode code, CancelToken cancel = {}) const;

    // The number of the App's installations that GitHub lists for the
    // token's user ("total_count"; 0 when the answer has none).
    static QCoro::Task<std::expected<qint64, RequestError>> installationCount(HttpClient& http, QUrl apiBase,
                                                                              QString token);

    // Reading GitHub's answers (also for the fuzz target).
    // A code answer; the bad-response text when a key is missing or
    // mistyped, or the page is not https on `webHost`'s host.
    static std::expected<DeviceCode, APIError> readDeviceCode(const QByteArray& body, const QUrl& webHost);
    // What one poll's answer says: the token, poll again after `interval`
    // seconds, or the failure that ends the polling.
    struct PollAgain {
        qint64 interval;
    };
    using PollOutcome = std::variant<QString, PollAgain, RequestError>;
    static PollOutcome readPollAnswer(const QByteArray& body, qint64 interval);

    // The form body of `fields`: sorted by key, values percent-encoded so
    // that only letters, digits and "-._~" stay as they are.
    static QByteArray formBody(const std::map<QString, QString>& fields);

  private:
    QCoro::Task<std::expected<HttpResponse, RequestError>> postForm(QString path, std::map<QString, QString> fields,
                                                                  CancelToken cancel) const;

    // The answer of a 200 to 299; any other status is GitHub's refusal.
    HttpClient* http_;
    Clock* clock_;
    QUrl webHost_;
    QString clientID_;
};

} // namespace brx
