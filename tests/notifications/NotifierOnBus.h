#pragma once

// The notifier's bus tests' fixture: a connection of the test's own to its
// session bus, a fake notification server on it recording what it is asked,
// and a notifier posting there. Run anywhere but on the script's bus
// (tests/run-with-session-bus.sh), the fixture's tests skip.

#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "platform/DesktopNotifications.h"
#include "platform/LinkOpener.h"
#include "tests/notifications/TestBus.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"
#include "ui/NotificationDelegate.h"
#include "ui/Notifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx::test {

using Weight = Notifier::Weight;

inline const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// A connection of its own to the test's bus (or to `address`), closed at the
// end.
class Connection {
  public:
    explicit Connection(const char* role, const QString& address = {})
        : name_(QStringLiteral("%1-%2").arg(QLatin1String(role)).arg(++made_)),
          bus_(address.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, name_)
                                 : QDBusConnection::connectToBus(address, name_)) {}
    ~Connection() { QDBusConnection::disconnectFromBus(name_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QDBusConnection& bus() { return bus_; }
    QString uniqueName() const { return bus_.baseService(); }

    // Sends the notification server's signal `name` from this connection, to
    // every listener or, with `to`, to that bus name alone.
    void emitSignal(const QString& name, const QVariantList& arguments, const QString& to = {}) {
        QDBusMessage signal = to.isEmpty() ? QDBusMessage::createSignal(kNotificationPath, kInterface, name)
                                           : QDBusMessage::createTargetedSignal(to, kNotificationPath, kInterface, name);
        signal.setArguments(arguments);
        bus_.send(signal);
    }
    // A round trip to the bus: whatever this connection sent before has been
    // routed once it returns.
    void flush() { bus_.interface()->isServiceRegistered(kNotificationService); }

  private:
    static inline int made_ = 0;
    QString name_;
    QDBusConnection bus_;
};

// A notification server on its own connection, recording what it is asked.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

  public:
    struct Notified {
        QString appName;
        uint replacesId;
        QString appIcon, summary, body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout;
        uint number; // what the server answered
    };

    FakeNotificationServer() : connection_("fake-server") {
        serving = connection_.bus().registerObject(kNotificationPath, this, QDBusConnection::ExportAllSlots) &&
                  connection_.bus().registerService(kNotificationService);
    }
    ~FakeNotificationServer() override {
        connection_.bus().unregisterService(kNotificationService);
        connection_.bus().unregisterObject(kNotificationPath);
    }

    QString uniqueName() const { return connection_.uniqueName(); }
    void invoke(uint number, const QString& actionKey) {
        connection_.emitSignal(QStringLiteral("ActionInvoked"), {number, actionKey});
    }
    void replied(uint number, const QString& text) {
        connection_.emitSignal(QStringLiteral("NotificationReplied"), {number, text});
    }
    void closed(uint number, uint reason) {
        connection_.emitSignal(QStringLiteral("NotificationClosed"), {number, reason});
    }

    bool serving = false;
    std::vector<Notified> notified;
    std::vector<uint> closeCalls;

  public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints,
                int expireTimeout) {
        const uint number = replacesId != 0 ? replacesId : next_++;
        notified.push_back(
            {appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout, number});
        return number;
    }
    void CloseNotification(uint number) { closeCalls.push_back(number); }
    QStringList GetCapabilities() {
        return {QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup")};
    }
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
        vendor = QStringLiteral("tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake");
    }

  private:
    Connection connection_;
    uint next_ = 40;
};

// The notifier posting to a fake server, its answers recording which cards
// and links a click opens.
class NotifierOnBus : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!onTestBus() || withRealDaemon())
            GTEST_SKIP() << "runs on a bus of its own: tests/run-with-session-bus.sh";
        client.emplace("client");
        server = std::make_unique<FakeNotificationServer>();
        ASSERT_TRUE(server->serving);
        answers->onOpenLoop = [this](const QString& id) { opened.push_back(id); };
        previousLinkHandler = linkHandler();
        linkHandler() = [this](const QUrl& url) {
            links.push_back(url.toString());
            return true;
        };
        notifier.setAnswers(answers);
        notifier.setDesktop(std::make_unique<DesktopNotifications>(client->bus()));
        ASSERT_TRUE(test::spinUntil([&] { return answers->serverName() == server->uniqueName(); }));
    }
    void TearDown() override {
        if (previousLinkHandler) linkHandler() = previousLinkHandler;
        notifier.setDesktop(nullptr);
    }

    // A `deliver` for another notifier (the model's) that posts here.
    std::function<void(const Notifier::Notification&)> postHere() {
        return [this](const Notifier::Notification& n) {
            notifier.post(n.identifier, n.group, n.title, n.body, n.weight, n.kind, n.link, n.category);
        };
    }

    // Runs `act` (which posts through postHere) and gives what the server
    // got, once the server's number is known for it; none when nothing came.
    std::optional<FakeNotificationServer::Notified> nextNotified(const std::function<void()>& act) {
        const std::size_t before = server->notified.size();
        act();
        if (!test::spinUntil([&] {
                return server->notified.size() > before &&
                       !answers->identifierOf(server->notified.back().number).isEmpty();
            }))
            return std::nullopt;
        return server->notified.back();
    }

    // Posts and waits until the answer is back; the server's number.
    uint postAndWait(const QString& id, Weight weight = Weight::needsYou, std::optional<Url> link = {}) {
        const std::size_t before = server->notified.size();
        notifier.post(id, {}, QStringLiteral("Title"), QStringLiteral("Body"), weight, std::nullopt,
                      std::move(link));
        const bool numbered = test::spinUntil([&] {
            return server->notified.size() > before &&
                   answers->identifierOf(server->notified.back().number) == id;
        });
        return numbered ? server->notified.back().number : 0;
    }

    std::optional<Connection> client;
    std::unique_ptr<FakeNotificationServer> server;
    std::shared_ptr<NotificationDelegate> answers = std::make_shared<NotificationDelegate>();
    Notifier notifier;
    std::vector<QString> opened;
    std::vector<QString> links;
    LinkHandler previousLinkHandler;
};

// The same with an app model (on the shared fake clock, saving nothing)
// whose notifier posts to the test's server.
struct ModelOnBus : NotifierOnBus {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;

    void SetUp() override {
        NotifierOnBus::SetUp();
        if (IsSkipped())
            return;
        coreState(model).savingStopped = true;
        listState(model).notifier->deliver = postHere();
    }
};

} // namespace brx::test
