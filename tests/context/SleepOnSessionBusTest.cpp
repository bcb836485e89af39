// The index holds back the machine's sleep through logind's delay lock, here
// a logind of the test's own that owns its name on a private session bus:
// the sleep coming gives one save of the index, and the lock is let go only
// once that save has returned; after waking it is taken again.
#include "context/ContextIndexState.h"
#include "context/ContextIndexing.h"
#include "foundation/LocalCipher.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "platform/SleepDelay.h"
#include "tests/context/IndexedModel.h"
#include "tests/platform/PrivateSession.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/LoopFixtures.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QFileInfo>
#include <QThread>

#include <fcntl.h>
#include <mutex>
#include <optional>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace brx {
namespace {

using test::finish;

const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

// logind's manager: Inhibit hands out the write end of a pipe and keeps the
// read end, which reads end-of-file once every copy of the lock is closed.
// It answers on a thread of its own, as the caller waits for the answer.
class FakeLogind final : public QDBusVirtualObject {
  public:
    ~FakeLogind() override {
        for (int fd : readEnds_)
            ::close(fd);
    }
    QString introspect(const QString&) const override {
        return QStringLiteral("<interface name=\"org.freedesktop.login1.Manager\">"
                              "<method name=\"Inhibit\"><arg type=\"s\" direction=\"in\"/>"
                              "<arg type=\"s\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/>"
                              "<arg type=\"s\" direction=\"in\"/><arg type=\"h\" direction=\"out\"/></method>"
                              "<signal name=\"PrepareForSleep\"><arg type=\"b\"/></signal></interface>");
    }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != kManager || message.member() != QStringLiteral("Inhibit")) return false;
        int ends[2] = {-1, -1};
        if (::pipe2(ends, O_CLOEXEC) != 0) return false;
        {
            std::lock_guard held(lock_);
            readEnds_.push_back(ends[0]);
            whats_.push_back(message.arguments().value(0).toString() + u'/' +
                             message.arguments().value(3).toString());
        }
        QDBusUnixFileDescriptor descriptor(ends[1]); // keeps a copy of its own
        ::close(ends[1]);
        return connection.send(message.createReply(QVariant::fromValue(descriptor)));
    }

    std::size_t taken() const {
        std::lock_guard held(lock_);
        return readEnds_.size();
    }
    QString what(std::size_t index) const {
        std::lock_guard held(lock_);
        return whats_.at(index);
    }
    bool released(std::size_t index) const {
        std::lock_guard held(lock_);
        pollfd fd{readEnds_.at(index), POLLIN, 0};
        return ::poll(&fd, 1, 0) == 1 && (fd.revents & (POLLIN | POLLHUP));
    }

  private:
    mutable std::mutex lock_;
    std::vector<int> readEnds_;
    QStringList whats_;
};

class SleepOnSessionBusTest : public test::IndexedModel {
  protected:
    void SetUp() override {
        if (!session_.running()) GTEST_SKIP() << "no private session bus could be started (dbus-daemon)";
        ASSERT_TRUE(files_.isValid());
        LocalCipher::resetKeyCacheForTesting();
        secrets_.install();
        IndexedModel::SetUp();
        const QString address = QString::fromUtf8(qgetenv("DBUS_SESSION_BUS_ADDRESS"));
        logindThread_.start();
        logind_.moveToThread(&logindThread_);
        logindBus_ = QDBusConnection::connectToBus(address, QStringLiteral("fake-logind"));
        ASSERT_TRUE(logindBus_.isConnected());
        ASSERT_TRUE(logindBus_.registerVirtualObject(kPath, &logind_));
        ASSERT_TRUE(logindBus_.registerService(QStringLiteral("org.freedesktop.login1")));
        appBus_ = QDBusConnection::connectToBus(address, QStringLiteral("app"));
        ASSERT_TRUE(appBus_.isConnected());
        delays_.emplace(appBus_);
    }
    void TearDown() override {
        if (!session_.running()) return;
        delays_.reset();
        logindBus_.unregisterObject(kPath);
        QDBusConnection::disconnectFromBus(QStringLiteral("app"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind"));
        logindThread_.quit();
        logindThread_.wait();
        LocalCipher::resetKeyCacheForTesting();
    }
    std::optional<QString> storePath() const override {
        return files_.path() + QStringLiteral("/context-index");
    }
    void prepareForSleep(bool sleeping) {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kManager, QStringLiteral("PrepareForSleep"));
        signal << sleeping;
        ASSERT_TRUE(logindBus_.send(signal));
    }

    test::PrivateSession session_;
    QTemporaryDir files_;
    test::FakeSecretStore secrets_;
    QThread logindThread_;
    FakeLogind logind_;
    QDBusConnection logindBus_{QString()};
    QDBusConnection appBus_{QString()};
    std::optional<LogindSleepDelays> delays_;
};

TEST_F(SleepOnSessionBusTest, TheSleepComingSavesOnceThenLetsTheLockGoAndWakingTakesItAgain) {
    const QString saved = *storePath();
    index_->sleepDelays = &*delays_;
    coreState(*model_).setLoops({test::loop(QStringLiteral("a"))});
    context::startContextIndexing(*model_);
    settle();
    ASSERT_TRUE(index_->running);
    finish(context::refreshContextIndex(*model_));
    ASSERT_TRUE(holds(QStringLiteral("card:a")));
    // The lock is asked for without waiting; the fake logind answers on its own thread.
    ASSERT_TRUE(test::spinUntil([&] { return logind_.taken() == 1u; }));
    EXPECT_EQ(logind_.what(0), QStringLiteral("sleep/delay"));
    EXPECT_FALSE(logind_.released(0));
    ASSERT_FALSE(QFileInfo::exists(saved)) << "nothing saves the index before the sleep";

    prepareForSleep(true);
    ASSERT_TRUE(test::spinUntil([&] { return logind_.released(0); }));
    // The lock went only after the save had returned.
    EXPECT_TRUE(QFileInfo::exists(saved));
    const QDateTime first = QFileInfo(saved).lastModified();
    EXPECT_EQ(logind_.taken(), 1u);

    prepareForSleep(false);
    ASSERT_TRUE(test::spinUntil([&] { return logind_.taken() == 2u; }));
    EXPECT_FALSE(logind_.released(1));
    EXPECT_EQ(QFileInfo(saved).lastModified(), first) << "waking saves nothing";

    finish(context::stopIndexRun(*model_, false));
    // The bus's own copy of the lock may outlive the run's for a moment.
    EXPECT_TRUE(test::spinUntil([&] { return logind_.released(1); }));
    index_->watch->cancel();
}

} // namespace
} // namespace brx
