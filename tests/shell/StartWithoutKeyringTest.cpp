// The built program where the desktop's services do not answer: a Secret
// Service that holds every call (as while its prompt waits for a password),
// one that starts only after the program (whose secrets are read then), and
// no session bus at all. In each, the program starts, its hook server
// answers at once, and the first quit signal ends it cleanly within two
// seconds.

#include "tests/support/StartedProgram.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace brx {
namespace {

enum class Desktop { lateKeyring, keyringStartsLater, noBus };

TEST(StartWithoutKeyring, StartsServesHooksAndQuitsOnTheFirstSignal) {
    struct Row {
        const char* what;
        Desktop desktop;
        int signal;
    };
    const Row rows[] = {
        {"a Secret Service that holds every call", Desktop::lateKeyring, SIGTERM},
        {"a Secret Service that starts after the program", Desktop::keyringStartsLater, SIGTERM},
        {"no session bus", Desktop::noBus, SIGTERM},
        {"no session bus", Desktop::noBus, SIGINT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.what) + (row.signal == SIGTERM ? ", SIGTERM" : ", SIGINT"));
        test::StartedProgram program;
        ASSERT_TRUE(program.ready());
        test::HoldingService keyring(30'000);
        std::optional<test::TestSessionBus> bus;
        QProcessEnvironment env = program.environment();
        if (row.desktop != Desktop::noBus) {
            bus.emplace(program.path("bus"), QStringLiteral("late-keyring"));
            ASSERT_FALSE(bus->address().isEmpty());
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus->address());
        }
        if (row.desktop == Desktop::lateKeyring) {
            ASSERT_TRUE(keyring.serve(bus->connection(), {QStringLiteral("org.freedesktop.secrets")}));
        }
        ASSERT_TRUE(program.start(QStringLiteral(BRENVIX_PROGRAM), env));
        const auto output = [&] { return program.output().toStdString(); };
        ASSERT_TRUE(test::waitWhileServing(20, [&] { return program.output().contains(u"tray made, started"); }))
            << output();
        // The hook server listens once the first window has drawn; then it
        // answers within a second, whatever the keyring is doing.
        QByteArray answer;
        ASSERT_TRUE(test::waitWhileServing(10, [&] {
            answer = program.unknownPathAnswer();
            return !answer.isEmpty();
        })) << output();
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer asked;
            asked.start();
            EXPECT_TRUE(program.unknownPathAnswer().startsWith("HTTP/1.1 404")) << output();
            EXPECT_LT(asked.elapsed(), 1000);
            QTest::qWait(300);
        }
        if (row.desktop == Desktop::lateKeyring) {
            EXPECT_GT(keyring.held(), 0) << "the keyring was asked";
        }
        // GNOME Keyring starts on the program's bus, in its folders: the
        // program reads the secrets it could not read at its start.
        test::StartedKeyring startedKeyring;
        if (row.desktop == Desktop::keyringStartsLater) {
            EXPECT_TRUE(output().find("the keyring answered") == std::string::npos) << output();
            ASSERT_TRUE(startedKeyring.start(env, "brenvix-test"));
            EXPECT_TRUE(test::waitWhileServing(
                10, [&] { return program.output().contains(u"the keyring answered for"); }))
                << output();
        }

        ASSERT_TRUE(program.signalAndWait(row.signal, 2)) << output();
        EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit) << "the quit ran, not the signal's default";
        EXPECT_EQ(program.process().exitCode(), 0) << output();
    }
}

} // namespace
} // namespace brx
