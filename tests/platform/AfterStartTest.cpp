#include "platform/AfterStart.h"

#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace brx {
namespace {

// Work handed while the start is held waits for its end and then runs in
// order, once, unless its context went meanwhile; work handed when nothing
// holds the start, or after it ended, runs at once.
TEST(AfterStart, HeldWorkRunsInOrderOnceTheStartIsOverUnlessItsContextWent) {
    QObject kept;
    auto gone = std::make_unique<QObject>();
    QStringList ran;

    afterStart(&kept, [&] { ran << QStringLiteral("not held"); });
    EXPECT_EQ(ran, QStringList{QStringLiteral("not held")});

    ran.clear();
    holdWhileStarting();
    afterStart(&kept, [&] { ran << QStringLiteral("first"); });
    afterStart(gone.get(), [&] { ran << QStringLiteral("context gone"); });
    afterStart(&kept, [&] {
        ran << QStringLiteral("second");
        afterStart(&kept, [&] { ran << QStringLiteral("handed while ending"); });
    });
    gone.reset();
    EXPECT_TRUE(ran.isEmpty());

    startIsOver();
    EXPECT_EQ(ran, (QStringList{QStringLiteral("first"), QStringLiteral("second"),
                                QStringLiteral("handed while ending")}));

    ran.clear();
    startIsOver();
    afterStart(&kept, [&] { ran << QStringLiteral("after"); });
    EXPECT_EQ(ran, QStringList{QStringLiteral("after")});
}

} // namespace
} // namespace brx
