// The logind power assertions against a logind of the test's own, served on a
// private peer-to-peer D-Bus connection: nothing reaches the system bus.
#include "platform/PowerAssertion.h"
#include "platform/SleepDelay.h"

#include "tests/support/Async.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusServer>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace brx {
namespace {

// logind's manager object, recording each Inhibit call. It hands out the write
// end of a pipe and keeps the read end, which reads end-of-file once every
// copy of the inhibitor's descriptor is closed.
class FakeLogind : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

  public:
    ~FakeLogind() override {
        for (int fd : readEnds)
            ::close(fd);
    }

    // The four arguments of an Inhibit call as received, refused calls included.
    struct Inhibitor {
        QString what, who, why, mode;
    };
    std::vector<Inhibitor> inhibitors;
    std::vector<int> readEnds;
    bool refusing = false;

    // Polls without waiting. Nothing is written into the pipe, so an event means that its last
    // write end was closed. The index counts granted inhibitors, as a refused call adds no read
    // end; at() throws if there is none yet, so the tests first wait for the call to be recorded.
    bool released(std::size_t index) const {
        pollfd fd{readEnds.at(index), POLLIN, 0};
        return ::poll(&fd, 1, 0) == 1 && (fd.revents & (POLLIN | POLLHUP));
    }

  public slots:
    // Exported as a D-Bus method, so the slot's name and its parameter types are the interface the
    // client calls.
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why,
                                    const QString& mode) {
        inhibitors.push_back({what, who, why, mode});
        if (refusing) {
            // The error takes the place of the normal reply, so the empty descriptor returned next
            // is not sent.
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Permission denied"));
            return {};
        }
        int ends[2] = {-1, -1};
        // Close-on-exec keeps a child process from inheriting the write end, which would hold the
        // pipe open after the client let go.
        if (::pipe2(ends, O_CLOEXEC) != 0) return {};
        readEnds.push_back(ends[0]);
        QDBusUnixFileDescriptor descriptor(ends[1]); // keeps a copy of its own
        ::close(ends[1]);
        return descriptor;
    }
};

class LogindPowerAssertionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Runs when the client's connection reaches the server. The peer is kept because the sleep
        // test later sends a signal through it, and a copy is registered on because
        // registerObject() needs a connection that is not const.
        QObject::connect(&server, &QDBusServer::newConnection, &logind, [this](const QDBusConnection& peer) {
            logindSide = peer;
            served = QDBusConnection(peer).registerObject(QStringLiteral("/org/freedesktop/login1"), &logind,
                                                          QDBusConnection::ExportAllSlots);
        });
        ASSERT_TRUE(server.isConnected());
        client = QDBusConnection::connectToPeer(server.address(), QStringLiteral("fake-logind"));
        ASSERT_TRUE(client.isConnected());
        // The server accepts the peer through the event loop, so a test must not call Inhibit
        // before the object has been registered.
        ASSERT_TRUE(test::spinUntil([this] { return served; }));
    }
    void TearDown() override { QDBusConnection::disconnectFromPeer(QStringLiteral("fake-logind")); }

    QDBusServer server;
    FakeLogind logind;
    QDBusConnection client{QString()};
    QDBusConnection logindSide{QString()};
    bool served = false;
};

// The tick takes the assertion on the main thread, which also serves the fake
// logind here: a take that waited for the answer would wait out its deadline.
TEST_F(LogindPowerAssertionsTest, HoldsBackIdleSleepOnlyUntilReleasedWithoutWaitingForLogind) {
    LogindPowerAssertions assertions(client);
    QElapsedTimer clock;
    clock.start();
    // The id comes back before any answer, and the assertion counts as held from then on.
    const std::optional<quint32> id = assertions.take(QStringLiteral("Brenvix: a coding agent is working"));
    EXPECT_LT(clock.elapsed(), 500);
    ASSERT_TRUE(id);
    EXPECT_TRUE(assertions.holds(*id));
    ASSERT_TRUE(test::spinUntil([&] { return logind.inhibitors.size() == 1; }));
    // "idle", not "sleep": a suspend the user asks for still goes ahead.
    EXPECT_EQ(logind.inhibitors[0].what, QStringLiteral("idle"));
    EXPECT_EQ(logind.inhibitors[0].who, QStringLiteral("Brenvix"));
    EXPECT_EQ(logind.inhibitors[0].why, QStringLiteral("Brenvix: a coding agent is working"));
    EXPECT_EQ(logind.inhibitors[0].mode, QStringLiteral("block"));

    // The fake records the call before its reply has travelled back, so a recorded call does not
    // yet mean that the client has the descriptor.
    QTest::qWait(100); // the answer is taken in
    EXPECT_FALSE(logind.released(0));
    EXPECT_TRUE(assertions.holds(*id));
    assertions.release(*id);
    EXPECT_FALSE(assertions.holds(*id));
    EXPECT_TRUE(test::spinUntil([&] { return logind.released(0); }));
}

TEST_F(LogindPowerAssertionsTest, ReleasedBeforeTheAnswerTheInhibitorIsLetGo) {
    LogindPowerAssertions assertions(client);
    const std::optional<quint32> id = assertions.take(QStringLiteral("Brenvix: a coding agent is working"));
    ASSERT_TRUE(id);
    // No event loop has run since take(), so the fake on this same thread cannot have answered.
    // The descriptor arrives for an id already released, and it must be closed then or the
    // inhibitor would stay in force.
    assertions.release(*id);
    EXPECT_FALSE(assertions.holds(*id));
    ASSERT_TRUE(test::spinUntil([&] { return logind.inhibitors.size() == 1; }));
    EXPECT_TRUE(test::spinUntil([&] { return logind.released(0); }));
}

TEST_F(LogindPowerAssertionsTest, ARefusedAssertionNoLongerHolds) {
    logind.refusing = true;
    LogindPowerAssertions assertions(client);
    const std::optional<quint32> id = assertions.take(QStringLiteral("Brenvix: a coding agent is working"));
    // An id is given even here, as the refusal is not known yet; it shows only later, when holds()
    // turns false.
    ASSERT_TRUE(id);
    EXPECT_TRUE(test::spinUntil([&] { return !assertions.holds(*id); }));
    // The refused call is recorded too, so a count of one shows that it was not repeated up to
    // this point.
    EXPECT_EQ(logind.inhibitors.size(), 1u);
}

TEST_F(LogindPowerAssertionsTest, ASleepDelayIsHeldUntilReleasedAndHearsTheSleepComing) {
    LogindSleepDelays delays(client);
    QSignalSpy preparing(&delays, &SleepDelays::prepareForSleep);
    const std::optional<quint32> id = delays.take(QStringLiteral("Saving the context index"));
    ASSERT_TRUE(id);
    ASSERT_TRUE(test::spinUntil([&] { return logind.inhibitors.size() == 1; }));
    EXPECT_EQ(logind.inhibitors[0].what, QStringLiteral("sleep"));
    EXPECT_EQ(logind.inhibitors[0].mode, QStringLiteral("delay"));

    // Sent from the server's end of the connection, as logind announces a sleep; true means that
    // the sleep is about to begin, false that it is over.
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                     QStringLiteral("org.freedesktop.login1.Manager"),
                                                     QStringLiteral("PrepareForSleep"));
    signal << true;
    ASSERT_TRUE(logindSide.send(signal));
    ASSERT_TRUE(test::spinUntil([&] { return preparing.count() == 1; }));
    EXPECT_TRUE(preparing.at(0).at(0).toBool());
    // Hearing of the sleep does not give up the delay by itself: the descriptor stays open until
    // release(), which leaves the holder time to finish its work.
    EXPECT_FALSE(logind.released(0));
    delays.release(*id);
    EXPECT_TRUE(test::spinUntil([&] { return logind.released(0); }));
}

} // namespace
} // namespace brx

#include "PowerAssertionTest.moc"
