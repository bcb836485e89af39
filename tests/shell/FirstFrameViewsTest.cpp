// What the main window's first frame does not show is not made with it: the
// today chat's sheet, the sign-in dialog, the hosts of the day's close and
// of the survey and the bottle's note come from their files the first time
// they are asked for, and then show; the menus, the menu bar's entries and
// the list's scroll bar come with their first opening or showing; the menu
// bar and the sidebar make none of the style's controls. The sample day's
// first frame does not even read the files of what it does not show.
#include "shell/WindowRegistry.h"

#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "platform/DesktopAppearance.h"
#include "state/Preferences.h"
#include "tests/shell/OpenMainWindow.h"
#include "tests/support/FilesAskedFor.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ServedModel.h"
#include "ui/Appearance.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace brx {
namespace {

using test::madeOf;

// The main window in the glass look, shown.
struct GlassWindow : ::testing::Test {
    void SetUp() override { open(); }
    void open() {
        coreState(model).mutatePrefs([](Preferences& p) {
            p.glassSea = true;
            p.hasOnboarded = true;
        });
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        window = windows.open(QStringLiteral("main"));
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    test::ServedModelWithSecrets served;
    AppModel& model = *served.model;
    QQmlEngine engine;
    shell::WindowRegistry windows{engine, model};
    QQuickWindow* window = nullptr;
};

using FirstFrameViews = GlassWindow;

TEST_F(FirstFrameViews, NothingItDoesNotShowIsMade) {
    // Ours, the menus and their entries, and the style's menu bar, its
    // titles, its menus, its scroll bar and its tool tip.
    for (const char* type : {"ChatSheet", "SignInHandoffDialog", "DoneForTodayHost", "SurveyHost", "PlainToolTip",
                             "PopUpMenu", "RowMenu", "SettingsMenuPopup", "MainMenuEntry", "MainMenuCommand",
                             "ListScrollBar", "MenuBar", "MenuBarItem", "Menu", "MenuItem", "MenuSeparator",
                             "ScrollBar", "ToolTip"})
        EXPECT_TRUE(madeOf(window, type).empty()) << type;
    int notes = 0;
    for (QObject* o : window->findChildren<QObject*>())
        notes += QByteArray(o->metaObject()->className()).endsWith("BottleNote");
    EXPECT_EQ(notes, 0) << "the bottle's note";
}

TEST(FirstFrameFiles, TheSampleDayReadsNoneOfWhatItDoesNotShow) {
    test::ServedModelWithSecrets served;
    AppModel& model = *served.model;
    test::useSampleDay(model);
    QQmlEngine engine;
    test::FilesAskedFor files;
    engine.addUrlInterceptor(&files);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    shell::WindowRegistry windows(engine, model);
    QQuickWindow* window = windows.open(QString::fromLatin1(shell::kMainWindow));
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(files.asked(QStringLiteral("PanelMainArea.qml"))) << "the engine tells the files it reads";
    // The compact list's row, the one-list window's source chips, the
    // header's sky and its still water, the page card.
    for (const char* file : {"PanelSimpleRow.qml", "SourceChips.qml", "HorizonSky.qml", "HorizonHaze.qml",
                             "HorizonShore.qml", "ShoreScene.qml", "PanelPageCard.qml", "PageCard.qml"})
        EXPECT_FALSE(files.asked(QString::fromLatin1(file))) << file;
}

// The survey's host comes with the first survey, and its sheet comes in
// as it would have with the host made before: sliding up from below and
// fading in, or under reduced motion only fading in, at its place.
struct SurveyComing : GlassWindow, testing::WithParamInterface<bool> {
    void SetUp() override {
        Appearance::shared().setSource(
            std::make_unique<FixedAppearance>(AppearanceSettings{.reduceMotion = GetParam()}));
        open();
    }
    void TearDown() override { Appearance::shared().setSource(std::make_unique<FixedAppearance>()); }
};

TEST_P(SurveyComing, ItsHostComesWithItAndItsSheetComesIn) {
    const bool slides = !GetParam();
    listState(model).setSurveyShown(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return madeOf(window, "SurveyHost").size() == 1; }, 2000));
    auto* host = qobject_cast<QQuickItem*>(madeOf(window, "SurveyHost").front());
    ASSERT_TRUE(host);
    auto* sheet = host->findChild<QQuickItem*>(QStringLiteral("surveySheetPlace"));
    ASSERT_TRUE(sheet);
    const double top = host->property("host").value<QObject*>()->property("top").toDouble();
    EXPECT_EQ(sheet->y() > top + 1, slides) << sheet->y();
    EXPECT_LT(sheet->opacity(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet->y() == top && sheet->opacity() == 1; }, 3000));
    EXPECT_TRUE(sheet->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Motion, SurveyComing, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Reduced" : "Full");
                         });

TEST_F(FirstFrameViews, TheChatSheetComesWhenFirstAskedFor) {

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
