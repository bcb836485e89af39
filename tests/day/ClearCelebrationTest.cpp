// The clear list's celebration and the clear day's share button: the words
// by what was put off for later, the clear days and the moment, in both
// looks; the day book's closing blocks that show them after the wind-down;
// and the share button, which shows only for a list that went clear today
// and copies the picture from its menu. A Friday, New York time; wind-down
// 16:30.

#include "day/ClearCelebration.h"

#include "day/BookBeside.h"
#include "day/BookOffer.h"
#include "day/BookToday.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/records/Moment.h"
#include "tests/support/DayWorld.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"
#include "tests/support/QmlWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace clear_celebration_test {
namespace {

const QDate kFriday(2025, 6, 13);
Timestamp on(int offset, int h, int mi = 0) { return test::local(kFriday.addDays(offset), h, mi); }

TEST(ClearCelebration, WordsByLaterStreakMomentAndLook) {
    const struct {
        bool later;
        int lately;
        std::optional<QString> moment;
        bool glass;
        const char* subtitle;
        const char* pill;
    } cases[] = {
        {true, 0, std::nullopt, false, "Everything open has a plan.", ""},
        {true, 0, std::nullopt, true, "Everything open has a plan.", ""},
        {false, 0, std::nullopt, false, "Nothing is open. Enjoy the quiet.", ""},
        // The glass look leaves the quiet line out.
        {false, 0, std::nullopt, true, "", ""},
        {false, 5, std::nullopt, true, "", "Brenvix the last 5 work days"},
        {false, 3, QStringLiteral("Clear since 2:05 PM"), false, "Nothing is open. Enjoy the quiet.",
         "Brenvix 3 of the last 5 work days"},
        {false, 1, std::nullopt, false, "Nothing is open. Enjoy the quiet.", ""},
        {false, -2, std::nullopt, false, "Nothing is open. Enjoy the quiet.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.later << c.lately << c.glass);
        const day::ClearCelebrationText text = day::clearCelebration(c.later, c.lately, c.moment, c.glass);
        EXPECT_EQ(text.title, "You're clear");
        EXPECT_EQ(text.subtitle, QString::fromUtf8(c.subtitle));
        EXPECT_EQ(text.moment, c.moment.value_or(QString()));
        EXPECT_EQ(text.pill, QString::fromUtf8(c.pill));
    }
}

// After the wind-down with nothing left: the side pane's closing block is
// the celebration, and a snoozed card makes it say everything has a plan;
// the page of today shows it too, with the share once the list went clear
// today.
TEST(ClearCelebration, TheBookCelebratesAClearDayAfterTheWindDown) {
    test::DayWorld w("America/New_York");
    w.start(on(0, 17));
    AppModel& m = *w.model;
    {
        day::BookTodayBesideModel pane(m, nullptr);
        ASSERT_EQ(pane.closing(), "celebration");
        EXPECT_EQ(pane.celebration().value("title").toString(), "You're clear");
        EXPECT_EQ(pane.celebration(), day::clearCelebrationMap(day::clearCelebration(m, list::usesGlassSea(m))));
        day::BookTodayModel page(m);
        ASSERT_EQ(page.closing(), "clear");
        EXPECT_EQ(page.celebration(), pane.celebration());
        EXPECT_FALSE(page.shareModel().shown()) << "the list never went clear today";
    }
    Loop later = test::rankedReply(QStringLiteral("g:later"), 0.5, on(0, 9));
    later.snoozedUntil = on(1, 9);
    coreState(m).setLoops({later});
    dayState(m).setClearedAt(on(0, 16, 5));
    day::BookTodayBesideModel pane(m, nullptr);
    EXPECT_EQ(pane.celebration().value("subtitle").toString(), "Everything open has a plan.");
    day::BookTodayModel page(m);
    EXPECT_EQ(page.celebration().value("subtitle").toString(), "Everything open has a plan.");
    EXPECT_TRUE(page.shareModel().shown());

    // A card that needs the user ends the celebration on both.
    coreState(m).setLoops({test::rankedReply(QStringLiteral("g:open"), 0.5, on(0, 9))});
    pane.refresh();
    page.refresh();
    EXPECT_EQ(pane.closing(), "almost");
    EXPECT_EQ(pane.celebration().value("title").toString(), QString());
    EXPECT_EQ(page.closing(), "leave");
    EXPECT_EQ(page.celebration().value("title").toString(), QString());
}

TEST(ClearCelebration, TheShareShowsForADayClearedTodayAndCopiesItsPicture) {
    test::DayWorld w("America/New_York");
    w.start(on(0, 17));
    AppModel& m = *w.model;
    day::ShareClearModel share(m);
    EXPECT_FALSE(share.shown());
    const struct {
        Timestamp cleared;
        bool shown;
    } cases[] = {{on(-1, 16), false}, {on(0, 17) + 30, false}, {on(0, 16, 5), true}};
    for (const auto& c : cases) {
        dayState(m).setClearedAt(c.cleared);
        share.refresh();
        EXPECT_EQ(share.shown(), c.shown) << (c.cleared - on(0, 17));
    }
    QStringList keys;
    for (const QVariant& c : day::ShareClearModel::choices())
        keys << c.toMap().value("key").toString();
    EXPECT_EQ(keys, QStringList({QStringLiteral("savePicture"), QStringLiteral("copyPicture")}));
    QGuiApplication::clipboard()->clear();
    share.share(QStringLiteral("elsewhere"));
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
    share.share(QStringLiteral("copyPicture"));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(2400, 1350));
    // Cleared yesterday: the button goes and its menu copies nothing.
    dayState(m).setClearedAt(on(-1, 16));
    share.refresh();
    EXPECT_FALSE(share.shown());
    QGuiApplication::clipboard()->clear();
    share.share(QStringLiteral("copyPicture"));
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
}

// Both views in a window, in both looks, on a card and standing, with no
// warning.
TEST(ClearCelebration, TheViewsDrawWithoutWarnings) {
    test::DayWorld w("America/New_York");
    w.start(on(0, 17));
    AppModel& m = *w.model;
    dayState(m).setClearedAt(on(0, 16, 5));
    day::ShareClearModel share(m);
    for (const bool glass : {false, true})
        for (const bool card : {false, true}) {
            SCOPED_TRACE(testing::Message() << glass << card);
            test::QmlWindow shown(R"(import QtQuick
import Brenvix
Window {
    id: win
    required property var celebration
    required property var size
    required property var pieces
    required property var share
    required property bool glass
    required property bool card
    width: 400; height: 300; visible: true
    Environment.glassSea: glass
    Column {
        width: 400
        ClearCelebration {
            width: parent.width
            celebration: win.celebration; size: win.size; pieces: win.pieces
            card: win.card
        }
        ShareClearButton { share: win.share }
    }
})",
                                  {{QStringLiteral("celebration"),
                                    day::clearCelebrationMap(day::clearCelebration(false, 3, std::nullopt, glass))},
                                   {QStringLiteral("size"), day::clearCelebrationLayout()},
                                   {QStringLiteral("pieces"), day::bookPiecesLayout()},
                                   {QStringLiteral("share"), QVariant::fromValue(&share)},
                                   {QStringLiteral("glass"), glass},
                                   {QStringLiteral("card"), card}});
            ASSERT_TRUE(shown.window) << shown.error;
            QQuickItem* title = shown.named("clearCelebrationTitle");
            ASSERT_TRUE(title);
            EXPECT_EQ(title->property("text").toString(), "You're clear");
            QQuickItem* button = shown.named("shareClear");
            ASSERT_TRUE(button);
            EXPECT_TRUE(button->isVisible());
            EXPECT_TRUE(shown.warnings.isEmpty()) << shown.warnings.join(u'\n').toStdString();
        }
}

} // namespace
} // namespace clear_celebration_test
} // namespace brx
