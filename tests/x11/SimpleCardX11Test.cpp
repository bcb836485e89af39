// The simple look's compact item card in the real main window on an X
// server: Ctrl+Return on a reply with an amount first points at it and
// shows the hint, and a second Ctrl+Return sends it.
#include "model/CoreState.h"
#include "model/LookFirstConfirm.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "shell/WindowRegistry.h"
#include "state/Preferences.h"
#include "tests/shell/OpenMainWindow.h"
#include "tests/support/ActingModel.h"
#include "tests/x11/AppWindowsX11.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace brx {
namespace {

using SimpleCardX11 = test::AppWindowsX11;

TEST_F(SimpleCardX11, CtrlReturnTwiceOnADraftWithAnAmountPointsFirstThenSends) {
    // A model whose actions are wired as the app's are.
    test::ActingModel acting;
    AppModel& model = *acting.model;
    coreState(model).mutatePrefs([](Preferences& p) {
        p.hasOnboarded = true;
        p.demoMode = false;
        p.simpleWindow = true;
        p.previousItemViewChoice = true;
    });
    const Loop item = test::gmailReply(QStringLiteral("gmail:1"), QStringLiteral("We can pay $4,500 on Friday"));
    addLoop(model, item);
    coreState(model).setFocusedLoopID(item.id);
    QQmlEngine engine;
    shell::WindowRegistry windows(engine, model);
    const test::OpenedMainWindow opened = test::openMainWindow(engine, windows);
    ASSERT_TRUE(opened.window);
    ASSERT_TRUE(test::pumpUntil([&] { return opened.window->findChild<QQuickItem*>(QStringLiteral("replyEditor")); }));

    const auto ctrlReturn = [&] {
        press(XK_Control_L, true);
        press(XK_Return, true);
        press(XK_Return, false);
        press(XK_Control_L, false);
    };
    ctrlReturn();
    ASSERT_TRUE(test::pumpUntil([&] { return coreState(model).lookFirstPressed().has_value(); }));
    EXPECT_EQ(findLoop(model, item.id)->status, LoopStatus::open);
    auto* label = opened.window->findChild<QQuickItem*>(QStringLiteral("lookLabel"));
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->isVisible());

    ctrlReturn();
    EXPECT_TRUE(test::pumpUntil([&] { return findLoop(model, item.id)->status != LoopStatus::open; }))
        << (coreState(model).toast() ? coreState(model).toast()->text.toStdString() : std::string("no toast"))
        << " pressed: " << coreState(model).lookFirstPressed().has_value()
        << " focused: " << coreState(model).focusedLoopID().value_or(QStringLiteral("none")).toStdString();
}

} // namespace
} // namespace brx
