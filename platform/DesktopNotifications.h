#pragma once

// The desktop's notification server (org.freedesktop.Notifications at
// /org/freedesktop/Notifications on the session bus), as a small client.
//
// Every call is asynchronous: the main thread never waits for the server. A
// notification's number arrives later, through the callback given with it.
// Without a session bus or a server, notifications are dropped without a word
// (their callback gets 0) and nothing blocks.
//
// The server's signals are taken only from the bus name that owns the
// service: the signals are connected with that name, so the bus and Qt check
// the sender, and each report still carries the sender's unique name for the
// caller's own check. Other programs can emit signals that look the same.

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

class QDBusConnection;

namespace brx {

class DesktopNotifications {
  public:
    // One notification as the server takes it. The server reads markup in
    // the body (when it offers "body-markup"): escape outside text first.
    struct Request {
        quint32 replacesId = 0; // the number of the notification this one replaces, or 0
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions; // pairs of action key and label
        QVariantMap hints;
    };

    // A client on the user's session bus.
    DesktopNotifications();
    // A client on `bus` (tests use a private bus).
    explicit DesktopNotifications(const QDBusConnection& bus);
    ~DesktopNotifications();
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    // Sends the notification ("Brenvix" as the app's name, the server's own
    // expiry). `done` later gets the server's number for it, or 0 when there
    // is no bus or server or the server refused; it is never called once
    // this client is gone.
    void notify(const Request& request, std::function<void(quint32 number)> done);
    // Asks the server to close notification `number`.
    void close(quint32 number);

    // Whether a notification server answers on the bus (GetServerInformation)
    // within a second.
    QCoro::Task<bool> serverAnswers() const;
    // The server's capabilities (GetCapabilities); empty when none answers.
    QCoro::Task<QStringList> capabilities() const;

    // The unique bus name (":1.42") that owns the service now; empty while
    // none does or it is not known yet.
    QString serverName() const;
    // Whether the server reads markup in bodies: false only once the server
    // has told its capabilities without "body-markup".
    bool mayReadMarkup() const;

    // The server's reports, on the main thread: an action on a notification
    // (with the sender's unique name), a notification closed (reason: 1
    // expired, 2 dismissed, 3 closed by a call, 4 other), and a new owner of
    // the service (empty when it went away).
    std::function<void(const QString& sender, quint32 number, const QString& actionKey)> onActionInvoked;
    std::function<void(quint32 number, quint32 reason)> onClosed;
    // The text the user typed into a notification's reply field (the
    // "inline-reply" action, where the server offers one).
    std::function<void(const QString& sender, quint32 number, const QString& text)> onReplied;
    std::function<void(const QString& owner)> onServerChanged;

  private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace brx
