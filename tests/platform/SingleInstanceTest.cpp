// One running copy per user, with real processes: starts that come while
// the copy is stopped, or all at once, never make a second copy, and each
// start's link reaches the copy once. The copy's socket keeps its limits
// under a flood of connections.

#include "platform/SingleInstance.h"

#include "platform/AtomicFile.h"
#include "tests/support/Async.h"
#include "tests/support/ConnectionFlood.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LogCapture.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace brx {
namespace {

void say(const QString& line) {
    std::printf("copy: %s\n", qPrintable(line));
    std::fflush(stdout);
}

// Run by the tests below as a start of the program (this test program run
// again): it claims the copy on the socket BRX_COPY_SOCKET with the link
// BRX_COPY_LINK, and, when it is the copy, prints each line it receives
// until it is ended.
TEST(OneCopy, DISABLED_Start) {
    const QString socket = qEnvironmentVariable("BRX_COPY_SOCKET");
    if (socket.isEmpty()) GTEST_SKIP() << "run by the tests of one copy";
    // Starts at the same moment: each waits for the file BRX_COPY_GO.
    if (const QString go = qEnvironmentVariable("BRX_COPY_GO"); !go.isEmpty()) {
        say(QStringLiteral("ready"));
        while (!QFile::exists(go)) ::usleep(200);
    }
    SingleInstance instance(socket);
    if (!instance.claim(qEnvironmentVariable("BRX_COPY_LINK"))) {
        say(QStringLiteral("handed over"));
        return;
    }
    QObject::connect(&instance, &SingleInstance::received,
                     [](const QString& link) { say(QStringLiteral("received ") + link); });
    ASSERT_TRUE(instance.listen());
    say(QStringLiteral("running"));
    // Runs until the test that started this process ends it.
    test::spinUntil([] { return false; }, 120000);
}

// One start of the program, and what it printed.
struct ProgramStart {
    ProgramStart(const QString& socket, const QString& link, const QString& go = QString()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BRX_COPY_SOCKET"), socket);
        env.insert(QStringLiteral("BRX_COPY_LINK"), link);
        env.insert(QStringLiteral("BRX_COPY_GO"), go);
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=OneCopy.DISABLED_Start"),
                       QStringLiteral("--gtest_also_run_disabled_tests")});
    }
    // How many times it printed `line`.
    qsizetype said(const QString& line) {
        out += process.readAllStandardOutput();
        return out.count("copy: " + line.toUtf8() + '\n');
    }
    bool ended() const { return process.state() == QProcess::NotRunning; }

    QProcess process; // ended when the test ends
    QByteArray out;
};

TEST(OneCopy, AStartWhileTheCopyIsStoppedWaitsAndHandsItsLinkOverOnce) {
    QTemporaryDir dir;
    const QString socket = dir.filePath(QStringLiteral("brenvix"));
    ProgramStart first(socket, QString());
    ASSERT_TRUE(test::spinUntil([&] { return first.said(QStringLiteral("running")) == 1; }, 30000)) << first.out.data();
    const pid_t copy = pid_t(first.process.processId());
    ASSERT_EQ(::kill(copy, SIGSTOP), 0);

    ProgramStart second(socket, QStringLiteral("brenvix://card/x"));
    // Stopped for longer than a start once waited for an answer.
    QTest::qWait(3000);
    EXPECT_FALSE(second.ended());
    EXPECT_EQ(second.said(QStringLiteral("running")), 0);
    ASSERT_EQ(::kill(copy, SIGCONT), 0);

    ASSERT_TRUE(test::spinUntil([&] { return second.ended(); }, 30000));
    EXPECT_EQ(second.said(QStringLiteral("handed over")), 1) << second.out.data();
    EXPECT_TRUE(test::spinUntil([&] { return first.said(QStringLiteral("received brenvix://card/x")) == 1; }));
    QTest::qWait(100);
    EXPECT_EQ(first.said(QStringLiteral("received brenvix://card/x")), 1) << first.out.data();
}

TEST(OneCopy, TwentyStartsAtOnceMakeOneCopyThatGetsEveryOtherLink) {
    QTemporaryDir dir;
    const QString socket = dir.filePath(QStringLiteral("brenvix"));
    constexpr int kStarts = 20;
    const QString go = dir.filePath(QStringLiteral("go"));
    std::vector<std::unique_ptr<ProgramStart>> starts;
    for (int i = 0; i < kStarts; ++i)
        starts.push_back(std::make_unique<ProgramStart>(socket, QStringLiteral("brenvix://card/%1").arg(i), go));
    ASSERT_TRUE(test::spinUntil(
        [&] {
            return std::all_of(starts.begin(), starts.end(),
                               [](const auto& s) { return s->said(QStringLiteral("ready")) == 1; });
        },
        60000));
    QFile(go).open(QIODevice::WriteOnly);

    const auto endedCount = [&] {
        return std::count_if(starts.begin(), starts.end(), [](const auto& s) { return s->ended(); });
    };
    const auto copies = [&] {
        return std::count_if(starts.begin(), starts.end(),
                             [](const auto& s) { return s->said(QStringLiteral("running")) == 1; });
    };
    ASSERT_TRUE(test::spinUntil([&] { return endedCount() == kStarts - 1 || copies() > 1; }, 60000))
        << endedCount();
    QTest::qWait(200);
    ASSERT_EQ(copies(), 1);
    ASSERT_EQ(endedCount(), kStarts - 1);
    for (int i = 0; i < kStarts; ++i) {
        ProgramStart& start = *starts[i];
        if (start.ended()) {
            EXPECT_EQ(start.said(QStringLiteral("handed over")), 1) << i << start.out.data();
            continue;
        }
        EXPECT_EQ(start.said(QStringLiteral("running")), 1);
        for (int other = 0; other < kStarts; ++other)
            EXPECT_EQ(start.said(QStringLiteral("received brenvix://card/%1").arg(other)), other == i ? 0 : 1)
                << other;
    }
}

// A later start on a thread of its own: its waits block, and the copy
// answers on this thread's event loop.
bool handOver(const QString& socket, const QString& link) {
    std::atomic<int> result = -1;
    std::thread start([&] { result = SingleInstance(socket).forward(link) ? 1 : 0; });
    const bool ended = test::spinUntil([&] { return result >= 0; });
    start.join();
    return ended && result == 1;
}

// The copy on a fake clock, serving a socket in a folder of its own.
class CopySocket : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(copy.listen());
        QObject::connect(&copy, &SingleInstance::received, [this](const QString& link) { links.append(link); });
    }
    QTemporaryDir dir;
    test::FakeClock clock;
    SingleInstance copy{dir.filePath(QStringLiteral("brenvix")), clock, SingleInstance::kLimits};
    QStringList links;
};

TEST_F(CopySocket, IdleConnectionsPastTheOpenFilesLimitLeaveRoomForALinkAndASave) {
    if (test::ScopedOpenFilesLimit::hard() < 4096) GTEST_SKIP() << "the hard limit leaves no room for the flood";
    const test::ScopedOpenFilesLimit desktop(1024);
    test::ConnectionFlood flood = test::ConnectionFlood::toSocket(copy.socketPath(), 1100, SingleInstance::kLimits.connections);
    ASSERT_TRUE(flood.made());
    // Those let in sent nothing by the read deadline. The copy's next turn
    // lets them go (a count of open connections ends with its socket); the
    // later start comes after it, not in a race with it.
    clock.advance(SingleInstance::kLimits.readSeconds);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(handOver(copy.socketPath(), QStringLiteral("brenvix://open")));
    EXPECT_TRUE(test::spinUntil([&] { return links == QStringList{QStringLiteral("brenvix://open")}; }));
    QString error;
    EXPECT_TRUE(writeFileAtomically(dir.filePath(QStringLiteral("state.json")), "{}", {}, &error))
        << error.toStdString();
}

TEST_F(CopySocket, ASocketClosedForWantOfDescriptorsListensAgain) {
    test::LogCapture log;
    // The start's end of the connection is made while descriptors are left.
    const int start = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(start, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(copy.socketPath());
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    // What the tests before left queued runs first: a sound server of
    // theirs that went lets the audio library close its descriptors, which
    // the server would then accept with.
    QCoreApplication::processEvents();
    {
        const test::ScopedOpenFilesLimit low(512);
        std::vector<int> taken;
        // Every descriptor left is taken, also one other work in the process
        // gives back meanwhile.
        const auto takeAll = [&taken] {
            for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken.push_back(fd);
        };
        takeAll();
        ASSERT_EQ(::connect(start, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // The server cannot accept it, and closes.
        EXPECT_TRUE(test::spinUntil([&] {
            takeAll();
            return !QFile::exists(copy.socketPath());
        }));
        for (const int fd : taken) ::close(fd);
    }
    ::close(start);
    clock.advance(SingleInstance::kWatchSeconds);
    EXPECT_TRUE(log.all().contains(QStringLiteral("listening again"))) << log.all().toStdString();
    EXPECT_TRUE(handOver(copy.socketPath(), QStringLiteral("brenvix://open")));
    EXPECT_TRUE(test::spinUntil([&] { return links.size() == 1; }));
}

} // namespace
} // namespace brx
