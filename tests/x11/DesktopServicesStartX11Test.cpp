// The built program, drawing on the X server, where the desktop's session bus
// or the services Qt itself calls on it do not answer: a bus that accepts the
// connection and never says a word, and a bus whose accessibility bus, tray
// watcher and settings portal hold every call. In each, the first window
// draws and the hook server answers within a few seconds, the log says what
// the run goes without, and a quit signal at any moment of the start ends
// the program within two seconds.

#include "tests/support/StartedProgram.h"

#include <QElapsedTimer>

#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace brx {
namespace {

enum class Desktop { silentBus, heldServices };

// One start on the X server of the test, against `desktop`.
struct Start {
    test::StartedProgram program;
    std::optional<test::SilentBus> silent;
    std::optional<test::TestSessionBus> bus;
    test::HoldingService services{600'000};

    bool begin(Desktop desktop) {
        if (!program.ready()) return false;
        QProcessEnvironment env = program.environment();
        env.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        if (desktop == Desktop::silentBus) {
            silent.emplace(program.path("bus") + QStringLiteral("/silent"));
            if (silent->address().isEmpty()) return false;
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), silent->address());
        } else {
            bus.emplace(program.path("bus"), QStringLiteral("held-services"));
            if (bus->address().isEmpty() ||
                !services.serve(bus->connection(),
                                {QStringLiteral("org.a11y.Bus"), QStringLiteral("org.kde.StatusNotifierWatcher"),
                                 QStringLiteral("org.freedesktop.portal.Desktop")}))
                return false;
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus->address());
        }
        return program.start(QStringLiteral(BRENVIX_PROGRAM), env);
    }
    std::string output() const { return program.output().toStdString(); }
};

const char* nameOf(Desktop desktop) {
    return desktop == Desktop::silentBus ? "a bus that never answers" : "services that hold every call";
}

TEST(DesktopServicesStartX11, TheFirstWindowDrawsAndTheHooksAnswerWithinSecondsThenASignalQuits) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X server";
    struct Row {
        Desktop desktop;
        int signal;
        // What the log says the run goes without.
        std::vector<const char*> without;
    };
    const Row rows[] = {
        {Desktop::silentBus, SIGTERM, {"the session bus did not answer"}},
        {Desktop::heldServices, SIGTERM, {"accessibility bus (org.a11y.Bus) did not answer", "this run has no tray icon"}},
        {Desktop::heldServices, SIGINT, {"accessibility bus (org.a11y.Bus) did not answer", "this run has no tray icon"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(nameOf(row.desktop)) + (row.signal == SIGTERM ? ", SIGTERM" : ", SIGINT"));
        Start start;
        QElapsedTimer since;
        since.start();
        ASSERT_TRUE(start.begin(row.desktop));
        ASSERT_TRUE(test::waitWhileServing(5, [&] { return start.program.output().contains(u"first frame swapped"); }))
            << start.output();
        QByteArray answer;
        EXPECT_TRUE(test::waitWhileServing(5, [&] {
            answer = start.program.unknownPathAnswer();
            return !answer.isEmpty();
        })) << start.output();
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 404")) << answer.toStdString();
        EXPECT_LT(since.elapsed(), 6000) << "window and hooks within seconds";
        for (const char* line : row.without)
            EXPECT_TRUE(start.program.output().contains(QLatin1String(line))) << line << "\n" << start.output();
        if (row.desktop == Desktop::heldServices) {
            EXPECT_GT(start.services.held(), 0) << "the services were asked";
        }

        ASSERT_TRUE(start.program.signalAndWait(row.signal, 2)) << start.output();
        EXPECT_EQ(start.program.process().exitStatus(), QProcess::NormalExit) << "the quit ran, not the signal's default";
        EXPECT_EQ(start.program.process().exitCode(), 0) << start.output();
    }
}

TEST(DesktopServicesStartX11, ASignalAtAnyStepOfTheStartQuitsWithinTwoSeconds) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X server";
    // The steps of the start's log, from the application's making to the
    // first frame.
    const char* const steps[] = {"application made", "views' modules loaded", "model made",
                                 "first window made and shown", "first frame swapped"};
    for (const Desktop desktop : {Desktop::silentBus, Desktop::heldServices}) {
        for (const char* step : steps) {
            SCOPED_TRACE(std::string(nameOf(desktop)) + ", after " + step);
            Start start;
            ASSERT_TRUE(start.begin(desktop));
            // Reaching the step may take long on a loaded machine; the quit
            // after it is what is timed.
            ASSERT_TRUE(test::waitWhileServing(30, [&] { return start.program.output().contains(QLatin1String(step)); }))
                << start.output();
            EXPECT_TRUE(start.program.signalAndWait(SIGTERM, 2)) << start.output();
        }
    }
}

} // namespace
} // namespace brx
