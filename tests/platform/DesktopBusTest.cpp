// The probe of the session bus and of the services Qt calls there as the
// first window is made: whatever they do, it comes back within its deadlines
// and tells apart a bus that is not there, one that never answers, services
// that are not there, services that hold every call and services that
// answer.

#include "platform/DesktopBus.h"
#include "tests/support/StartedProgram.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {

using namespace std::chrono_literals;

enum class Desktop { nothing, silentBus, busAlone, heldServices, answeringServices };

TEST(DesktopBusProbe, ComesBackWithinItsDeadlinesAndTellsWhatAnswered) {
    struct Row {
        const char* what;
        Desktop desktop;
        DesktopBusAnswers expected;
    };
    const Row rows[] = {
        {"no bus at the address", Desktop::nothing, {BusAnswer::absent, BusAnswer::unknown, BusAnswer::unknown}},
        {"a bus that never answers", Desktop::silentBus, {BusAnswer::held, BusAnswer::unknown, BusAnswer::unknown}},
        {"a bus without the services", Desktop::busAlone, {BusAnswer::answered, BusAnswer::absent, BusAnswer::absent}},
        {"services that hold every call", Desktop::heldServices,
         {BusAnswer::answered, BusAnswer::held, BusAnswer::held}},
        {"services that answer", Desktop::answeringServices,
         {BusAnswer::answered, BusAnswer::answered, BusAnswer::answered}},
    };
    const DesktopBusDeadlines deadlines{.connect = 300ms, .call = 300ms};
    const QStringList names{QStringLiteral("org.a11y.Bus"), QStringLiteral("org.kde.StatusNotifierWatcher")};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        std::optional<test::SilentBus> silent;
        std::optional<test::TestSessionBus> bus;
        test::HoldingService held(600'000);
        test::HoldingService answering(0);
        QString address = QStringLiteral("unix:path=") + folder.path() + QStringLiteral("/none");
        if (row.desktop == Desktop::silentBus) {
            silent.emplace(folder.path() + QStringLiteral("/silent"));
            address = silent->address();
        } else if (row.desktop != Desktop::nothing) {
            bus.emplace(folder.path(), QStringLiteral("probe-test"));
            address = bus->address();
            if (row.desktop == Desktop::heldServices) {
                ASSERT_TRUE(held.serve(bus->connection(), names));
            }
            if (row.desktop == Desktop::answeringServices) {
                ASSERT_TRUE(answering.serve(bus->connection(), names));
            }
        }
        ASSERT_FALSE(address.isEmpty());

        QElapsedTimer took;
        took.start();
        // On a thread of its own: the services here answer on this one's
        // event loop.
        std::future<DesktopBusAnswers> probe =
            std::async(std::launch::async, [&] { return probeDesktopBus(address.toUtf8(), deadlines); });
        ASSERT_TRUE(test::waitWhileServing(5, [&] { return probe.wait_for(0s) == std::future_status::ready; }));
        EXPECT_EQ(probe.get(), row.expected);
        EXPECT_LT(took.elapsed(), 1000) << "the connection's and one call's deadline, and little more";
        if (row.desktop == Desktop::heldServices) {
            EXPECT_EQ(held.held(), 4) << "each service asked what Qt asks it";
        }
    }
}

} // namespace
} // namespace brx
