// The simple look's notice strip in the real main window on an X server:
// the updated policy's notice counts as seen once the strip shows it on
// screen, and not while another notice stands before it.
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "shell/WindowRegistry.h"
#include "state/Preferences.h"
#include "tests/shell/OpenMainWindow.h"
#include "tests/support/ActingModel.h"
#include "tests/x11/AppWindowsX11.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

namespace brx {
namespace {

using NoticeStripX11 = test::AppWindowsX11;

TEST_F(NoticeStripX11, ThePolicyNoticeCountsAsSeenOnlyOnceTheStripShowsIt) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    coreState(model).mutatePrefs([](Preferences& p) {
        p.hasOnboarded = true;
        p.demoMode = false;
        p.simpleWindow = true;
        p.previousItemViewChoice = true;
        p.dataSharingAgreedAt = Timestamp{1};
        p.dataSharingVersion = 8;
    });
    // A failure that can be fixed stands before the policy notice.
    recordProblem(model,
                  QStringLiteral("Google sign-in needs renewing. Reconnect in Settings \u2192 Accounts."),
                  ErrorSource{ErrorSource::Kind::google, QStringLiteral("me@acme.com")});
    QQmlEngine engine;
    shell::WindowRegistry windows(engine, model);
    const test::OpenedMainWindow opened = test::openMainWindow(engine, windows);
    ASSERT_TRUE(opened.window);
    ASSERT_TRUE(test::pumpUntil([&] {
        const auto* row = opened.window->findChild<QQuickItem*>(QStringLiteral("noticeRow"));
        return row && row->isVisible();
    }));
    test::settleWindow();
    EXPECT_FALSE(coreState(model).prefs().contextNoticeShownAt);

    dismissProblem(model);
    EXPECT_TRUE(test::pumpUntil([&] { return coreState(model).prefs().contextNoticeShownAt.has_value(); }));
}

} // namespace
} // namespace brx
