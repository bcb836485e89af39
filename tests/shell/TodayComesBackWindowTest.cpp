// An item opened from another home (a meeting's brief, a recap's pill)
// brings the main window back to Today, which fades in with the change's
// motion rather than appearing at once.
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "tests/shell/OpenMainWindow.h"
#include "tests/support/LoopFixtures.h"
#include "ui/Theme.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace brx {
namespace {

class TodayComesBack : public test::MainWindowTest {};

TEST_F(TodayComesBack, AnItemOpenedFromAnotherHomeFadesTodayIn) {
    test::useFullLook(model);
    addLoop(model, test::rankedReply(QStringLiteral("gmail:1"), 0.9));
    markPlanStarted(model);
    ASSERT_TRUE(open());
    listState(model).setProductHome(ProductHome::meetings);
    test::settleWindow();
    auto* today = window->findChild<QQuickItem*>(QStringLiteral("todayLayer"));
    ASSERT_TRUE(today);
    EXPECT_EQ(today->opacity(), 0.0);

    // A fade passes through the values between, or, on a machine too busy
    // to draw its frames, takes at least the change's time to arrive.
    std::vector<double> seen;
    QObject::connect(today, &QQuickItem::opacityChanged, today, [&] { seen.push_back(today->opacity()); });
    QElapsedTimer since;
    since.start();
    showItemFromSimpleLook(model, QStringLiteral("gmail:1"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return today->opacity() == 1.0; }, 2000)) << today->opacity();
    EXPECT_EQ(listState(model).productHome(), ProductHome::today);
    const bool between = std::ranges::any_of(seen, [](double o) { return o > 0 && o < 1; });
    EXPECT_TRUE(between || since.elapsed() >= changeAnimation(false).milliseconds) << since.elapsed();

    // Leaving Today hides it at once: the other home's page fades in itself.
    listState(model).setProductHome(ProductHome::meetings);
    test::settleWindow();
    EXPECT_EQ(today->opacity(), 0.0);
}

} // namespace
} // namespace brx
