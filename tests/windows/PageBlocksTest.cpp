#include "windows/pages/PageBlocks.h"
#include "foundation/Timestamp.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"

#include "model/CoreState.h"
#include "model/ListState.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedTimeZone.h"
#include "ui/DayLight.h"
#include "ui/Paper.h"
#include "ui/PaperColors.h"
#include "ui/PaperSky.h"
#include "ui/Sky.h"
#include "ui/SkyHaze.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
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
        OwnedModel modelOwned{test::modelEnv()};
        AppModel& model = *modelOwned;
        coreState(model).mutatePrefs([&](Preferences& p) {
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

Paper::RGBA rgba(const QColor& c) { return {c.redF(), c.greenF(), c.blueF(), c.alphaF()}; }

// Every hour of a summer day in the glass look: a list that reaches down the
// whole sky lies on a wash that keeps the soft ink of the sky's phase
// readable on all of it (the lightest stretch between the stops too), and
// nothing is washed where the bare sky reads; off the glass look there is
// no wash, and the ink is the paper's.
TEST(PageLooks, TheWashUnderAColumnOnTheSkyKeepsItsSoftInkReadable) {
    test::ScopedTimeZone zone("UTC");
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    coreState(model).mutatePrefs([](Preferences& p) { p.glassSea = true; });
    PageLookView view(model);
    const Sky::Place place = Sky::place();
    int washed = 0;
    for (int hour = 0; hour < 24; ++hour) {
        const QDateTime at(QDate(2026, 6, 10), QTime(hour, 20), QTimeZone::utc());
        const Timestamp now = Timestamp::fromUnixSeconds(double(at.toSecsSinceEpoch()));
        coreState(model).setShownNow(now);
        QCoreApplication::processEvents();
        const Paper::RGBA wash = rgba(view.skyWash());
        washed += wash.alpha > 0 ? 1 : 0;
        const Paper::RGBA ink = rgba(view.headerInkSoft());
        double least = 21;
        for (const SkyComponents& c :
             sampleSky(Paper::skyGradient(now.flooredToMinute(), false, place.latitude, place.longitude), 0, 1, 0.005)) {
            const Paper::RGBA under = Paper::over(wash, {c[0], c[1], c[2], 1});
            least = std::min(least, Paper::contrastRatio(Paper::over(ink, under), under));
        }
        EXPECT_GE(least, 4.5) << hour;
    }
    EXPECT_GT(washed, 0);
    EXPECT_LT(washed, 24);

    coreState(model).mutatePrefs([](Preferences& p) { p.glassSea = false; });
    QCoreApplication::processEvents();
    EXPECT_EQ(view.skyWash().alpha(), 0);
    EXPECT_EQ(view.headerInk(), toQColor(Paper::resolve(Paper::Role::ink, {})));
}

TEST(PageLooks, TheViewFollowsTheSettingsAndOpensSettingsOnItsTabAfterSettingIt) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    coreState(model).mutatePrefs([](Preferences& p) { p.glassSea = true; });
    PageLookView view(model);
    EXPECT_FALSE(view.oneList());
    coreState(model).mutatePrefs([](Preferences& p) { p.oneList = true; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.oneList());
    EXPECT_EQ(view.headerLeading(), 16);

    QString tabWhenOpened;
    view.openSettings = [&] { tabWhenOpened = listState(model).settingsTab(); };
    view.openSettingsTab(QStringLiteral("accounts"));
    EXPECT_EQ(tabWhenOpened, QStringLiteral("accounts"));

    listState(model).setProductHome(ProductHome::voice);
    view.backToToday();
    EXPECT_EQ(listState(model).productHome(), ProductHome::today);
}

} // namespace
} // namespace brx::windows::page_blocks_test
