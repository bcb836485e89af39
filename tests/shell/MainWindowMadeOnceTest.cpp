// The main window's view is made from its state once: the state is laid out
// for the width the window is made at before the window's items are made,
// so nothing the view was made with changes while it is made, and what it
// was made with is what the window keeps once it has settled.

#include "shell/WindowRegistry.h"

#include "model/CoreState.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "panel/PanelView.h"
#include "panel/PanelViewState.h"
#include "platform/UserDefaults.h"
#include "shell/MainWindowState.h"
#include "state/Preferences.h"
#include "tests/shell/OpenMainWindow.h"
#include "tests/support/LoopFixtures.h"

#include <QQmlError>
#include <QQuickWindow>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <functional>
#include <gtest/gtest.h>

namespace brx {
namespace mainwindowmadeoncetest {

// What the window's view reads from its state to lay itself out, by name.
QString layoutOf(const shell::MainWindowState& s) {
    const QVariantList values{s.width(),          s.look(),          s.glass(),        s.sidebarShown(),
                              s.sidebarCompact(), s.sidebarWidth(),  s.oneListSidebar(), s.contentWidth(),
                              s.showsToday(),     s.dayBeside(),     s.detailBeside(), s.twoPanes(),
                              s.dayColumn(),      s.listPanelWidth(), s.sidePaneWidth(), s.itemPanel(),
                              s.paneShows(),      s.paneIdentity(),  s.seaShown()};
    QStringList texts;
    for (const QVariant& value : values)
        texts << value.toString();
    return texts.join(u' ');
}

struct LookCase {
    const char* name;
    std::function<void(AppModel&)> setUp;
    // Once shown, the sky draws its beach, and the list panel carries the
    // one-list window's chrome.
    bool beach = false;
    bool oneListChrome = false;
    friend void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }
};

class MainWindowMadeOnce : public test::MainWindowTest, public testing::WithParamInterface<LookCase> {};

TEST_P(MainWindowMadeOnce, ItsStateIsLaidOutForItsWidthBeforeItsItemsAreMadeAndKeepsThatLayout) {
    GetParam().setUp(model);
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
    Preferences stored;
    stored.hasOnboarded = true;
    ASSERT_TRUE(stored.save(defaults));
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // What the test listens to with it goes with it.
    QObject listening;
    QStringList warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, &listening, [&](const QList<QQmlError>& list) {
        for (const QQmlError& w : list)
            warnings << w.toString();
    });

    shell::MainWindowState* made = nullptr;
    double widthAtItems = 0;
    QString layoutAtItems;
    bool beachAtItems = true;
    int changesWhileMade = 0;
    QQuickWindow* window = windows.openAtLaunch(defaults, [&] {
        made = windows.findChild<shell::MainWindowState*>();
        ASSERT_NE(made, nullptr);
        widthAtItems = made->width();
        layoutAtItems = layoutOf(*made);
        beachAtItems = made->beach();
        QObject::connect(made, &shell::MainWindowState::changed, &listening, [&] { ++changesWhileMade; });
    });
    ASSERT_NE(window, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(qvariant_cast<shell::MainWindowState*>(window->property("view")), made);
    // Made at its size, and its state already at that width: the view's
    // bindings and parts were made for values that no write of the window
    // then changes.
    EXPECT_EQ(window->width(), 1240);
    EXPECT_EQ(widthAtItems, 1240.0);
    EXPECT_EQ(changesWhileMade, 0);
    // The beach comes in over the first frame's sky, with its fade.
    EXPECT_FALSE(beachAtItems);
    // Its items are drawn inside one clip, so that clipped and unclipped
    // parts draw alike.
    EXPECT_TRUE(window->contentItem()->clip());

    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    test::settleWindow();
    EXPECT_EQ(layoutOf(*made), layoutAtItems);
    EXPECT_EQ(made->beach(), GetParam().beach);
    EXPECT_EQ(made->listPanel()->state().oneListChrome, GetParam().oneListChrome);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

void sampleDay(AppModel& model) { test::useSampleDay(model); }

void paperItems(AppModel& model) {
    test::useFullLook(model);
    coreState(model).mutatePrefs([](Preferences& p) { p.glassSea = false; });
    for (const char* id : {"gmail:1", "gmail:2"})
        addLoop(model, test::rankedReply(QString::fromLatin1(id)));
    coreState(model).setFocusedLoopID(QStringLiteral("gmail:1"));
}

void oneList(AppModel& model) {
    test::useSampleDay(model);
    coreState(model).mutatePrefs([](Preferences& p) { p.oneList = true; });
}

INSTANTIATE_TEST_SUITE_P(Looks, MainWindowMadeOnce,
                         testing::Values(LookCase{"GlassSampleDay", sampleDay, true},
                                         LookCase{"PaperItemOpen", paperItems},
                                         LookCase{"OneList", oneList, true, true}),
                         [](const testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

} // namespace mainwindowmadeoncetest
} // namespace brx
