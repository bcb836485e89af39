#include "windows/pages/PageBlocks.h"

#include "model/CoreState.h"
#include "model/ListState.h"
#include "tests/support/ModelEnv.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace brx::windows::page_blocks_test {
namespace {

// The one-list look needs the glass look in force (which the simple window
// and the classic look turn off) and the one-list setting.
TEST(PageLooks, OneListOnlyOverTheGlassLook) {
    const struct {
        bool glassSea, simpleWindow, classicLook, oneList;
        bool expectOneList;
    } rows[] = {
        {true, false, false, true, true},   {true, false, false, false, false},
        {false, false, false, true, false}, {true, true, false, true, false},
        {true, false, true, true, false},
    };
    for (const auto& row : rows) {
        AppModel model{test::modelEnv()};
        model.core().mutatePrefs([&](Preferences& p) {
            p.glassSea = row.glassSea;
            p.simpleWindow = row.simpleWindow;
            p.classicLook = row.classicLook;
            p.oneList = row.oneList;
        });
        const PageLook look = pageLook(model);
        SCOPED_TRACE(testing::Message() << row.glassSea << row.simpleWindow << row.classicLook << row.oneList);
        EXPECT_EQ(look.oneList, row.expectOneList);
        EXPECT_EQ(look.headerLeading, row.expectOneList ? 16 : 36);
        EXPECT_EQ(look.showsBack, row.expectOneList);
        EXPECT_EQ(look.showsStatus, row.expectOneList);
        EXPECT_EQ(look.showsNote, !row.expectOneList);
        EXPECT_EQ(look.titleWraps, !row.expectOneList);
    }
}

TEST(PageLooks, TheViewFollowsTheSettingsAndOpensSettingsOnItsTabAfterSettingIt) {
    AppModel model{test::modelEnv()};
    model.core().mutatePrefs([](Preferences& p) { p.glassSea = true; });
    PageLookView view(model);
    EXPECT_FALSE(view.oneList());
    model.core().mutatePrefs([](Preferences& p) { p.oneList = true; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.oneList());
    EXPECT_EQ(view.headerLeading(), 16);

    QString tabWhenOpened;
    view.openSettings = [&] { tabWhenOpened = model.list().settingsTab(); };
    view.openSettingsTab(QStringLiteral("accounts"));
    EXPECT_EQ(tabWhenOpened, QStringLiteral("accounts"));

    model.list().setProductHome(ProductHome::voice);
    view.backToToday();
    EXPECT_EQ(model.list().productHome(), ProductHome::today);
}

} // namespace
} // namespace brx::windows::page_blocks_test
