// An item opened from another home (a meeting's brief, a recap's pill)
// brings the main window back to Today, which fades in with the change's
// motion rather than appearing at once.
#include "model/AppModel.h"
#include "model/ListState.h"
#include "tests/shell/OpenMainWindow.h"
#include "tests/support/LoopFixtures.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace brx {
namespace {

class TodayComesBack : public test::MainWindowTest {};

TEST_F(TodayComesBack, AnItemOpenedFromAnotherHomeFadesTodayIn) {
    test::useFullLook(model);
    model.addLoop(test::rankedReply(QStringLiteral("gmail:1"), 0.9));
    model.markPlanStarted();
    ASSERT_TRUE(open());
    model.list().setProductHome(ProductHome::meetings);
    test::settleWindow();
    auto* today = window->findChild<QQuickItem*>(QStringLiteral("todayLayer"));
    ASSERT_TRUE(today);
    EXPECT_EQ(today->opacity(), 0.0);

    model.showItemFromSimpleLook(QStringLiteral("gmail:1"));
    test::settleWindow();
    EXPECT_EQ(model.list().productHome(), ProductHome::today);
    EXPECT_LT(today->opacity(), 1.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return today->opacity() == 1.0; }, 2000)) << today->opacity();

    // Leaving Today hides it at once: the other home's page fades in itself.
    model.list().setProductHome(ProductHome::meetings);
    test::settleWindow();
    EXPECT_EQ(today->opacity(), 0.0);
}

} // namespace
} // namespace brx
