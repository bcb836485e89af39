// What the main window's first frame does not show is not made with it: the
// today chat's sheet and the sign-in dialog come from their files the first
// time they are asked for, and then show.
#include "shell/WindowRegistry.h"

#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "state/Preferences.h"
#include "tests/support/ServedModel.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace brx {
namespace {

// The objects of the view `type` (a file's name) in `window`.
std::vector<QObject*> madeOf(QQuickWindow* window, const char* type) {
    const QByteArray prefix = QByteArray(type) + "_QMLTYPE_";
    std::vector<QObject*> found;
    for (QObject* o : window->findChildren<QObject*>())
        if (QByteArray(o->metaObject()->className()).startsWith(prefix))
            found.push_back(o);
    return found;
}

TEST(FirstFrameViews, TheChatSheetComesWhenFirstAskedFor) {
    test::ServedModelWithSecrets served;
    AppModel& model = *served.model;
    coreState(model).mutatePrefs([](Preferences& p) {
        p.glassSea = true;
        p.hasOnboarded = true;
    });
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    shell::WindowRegistry windows{engine, model};
    QQuickWindow* window = windows.open(QStringLiteral("main"));
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    EXPECT_TRUE(madeOf(window, "ChatSheet").empty());
    EXPECT_TRUE(madeOf(window, "SignInHandoffDialog").empty());

    auto* square = window->findChild<QQuickItem*>(QStringLiteral("todayChatSquare"));
    ASSERT_TRUE(square);
    QMetaObject::invokeMethod(square, "clicked");
    EXPECT_TRUE(QTest::qWaitFor([&] { return madeOf(window, "ChatSheet").size() == 1; }, 2000));
    const std::vector<QObject*> sheets = madeOf(window, "ChatSheet");
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheets.front()->property("visible").toBool(); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !madeOf(window, "ChatPane").empty(); }, 2000));

    // Closed, the sheet is kept and hides.
    QMetaObject::invokeMethod(sheets.front(), "close");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheets.front()->property("visible").toBool(); }, 2000));
    EXPECT_EQ(madeOf(window, "ChatSheet").size(), 1u);
}

} // namespace
} // namespace brx
