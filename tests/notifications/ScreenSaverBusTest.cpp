// The screen lock read from the desktop's screensaver on the test's own
// session bus, where no login manager answers: the freedesktop screensaver
// first, the GNOME one after it, and nothing told where neither serves.

#include "platform/ScreenLock.h"
#include "tests/notifications/TestBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace brx::screen_saver_bus {
namespace {

// A screensaver answering GetActive on `interface` with `active`.
class FakeSaver : public QDBusVirtualObject {
  public:
    FakeSaver(QString interface, bool active) : interface_(std::move(interface)), active_(active) {}
    QString introspect(const QString&) const override { return {}; }
    // Returning false leaves the call unhandled, so Qt answers the caller with an error. A saver
    // registered for one interface therefore cannot stand in for the other.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != interface_ || message.member() != QLatin1String("GetActive"))
            return false;
        return connection.send(message.createReply(QVariant(active_)));
    }

  private:
    QString interface_;
    bool active_;
};

// The screensavers served from a connection and a thread of their own, so
// that the blocking question of the main thread finds them answering.
class Savers {
  public:
    struct Served {
        const char* service;
        const char* path;
        bool active;
    };
    // The connection name is fixed, and connectToBus gives back the existing connection for a name
    // already in use, so only one Savers may be alive at a time.
    explicit Savers(const std::vector<Served>& served)
        : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-screensaver"))) {
        thread_.start();
        for (const Served& s : served) {
            const QString service = QString::fromLatin1(s.service);
            auto saver = std::make_unique<FakeSaver>(service, s.active);
            // Calls to a registered object are delivered in the thread it lives in. The move has
            // to come from the thread that made the saver, and before registration, so that no
            // call is queued for the main thread while it is blocked asking.
            saver->moveToThread(&thread_);
            // The object goes up before the name, so whoever finds the service also finds its
            // path. One failure keeps ok_ false and skips the remaining registrations.
            ok_ = ok_ && bus_.registerVirtualObject(QString::fromLatin1(s.path), saver.get()) &&
                  bus_.registerService(service);
            paths_.push_back(QString::fromLatin1(s.path));
            services_.push_back(service);
            savers_.push_back(std::move(saver));
        }
    }
    // The names and paths go first, while the connection is still open. The thread must have
    // finished before the members are destroyed: a running QThread may not be destroyed, and the
    // savers live in it.
    ~Savers() {
        for (const QString& service : services_)
            bus_.unregisterService(service);
        for (const QString& path : paths_)
            bus_.unregisterObject(path);
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-screensaver"));
        thread_.quit();
        thread_.wait();
    }
    bool ok() const { return ok_; }

  private:
    QDBusConnection bus_;
    QThread thread_;
    bool ok_ = true;
    std::vector<QString> paths_;
    std::vector<QString> services_;
    std::vector<std::unique_ptr<FakeSaver>> savers_;
};

TEST(ScreenSaverOnBus, TheLockComesFromTheScreensaverWhereTheLoginManagerIsSilent) {
    if (!test::onTestBus()) {
        GTEST_SKIP() << "needs tests/run-with-session-bus.sh";
    }
    if (QDBusConnection::systemBus().isConnected()) {
        GTEST_SKIP() << "a login manager may answer on this machine's system bus";
    }
    // The two give opposite answers, so the row serving both shows which one was believed: false
    // can only have come from the freedesktop one.
    const Savers::Served freedesktop{"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", false};
    const Savers::Served gnome{"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", true};
    const struct Row {
        const char* name;
        std::vector<Savers::Served> served;
        std::optional<bool> locked;
    } rows[] = {
        {"no screensaver", {}, std::nullopt},
        {"GNOME's, active", {gnome}, true},
        {"the freedesktop one answers first", {freedesktop, gnome}, false},
        {"the freedesktop one, active", {{"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", true}}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Made inside the loop, so each row's names and connection are gone before the next row
        // claims them again.
        Savers savers(row.served);
        ASSERT_TRUE(savers.ok());
        // The optionals are compared whole: no answer is nullopt, which differs from an answer of
        // false.
        EXPECT_EQ(screenLockedNow(), row.locked);
    }
}

} // namespace
} // namespace brx::screen_saver_bus
