// The week review card: the walk button's count and when it shows, when the
// strip shows, copying the week with its toast, and the card drawn
// offscreen.

#include "day/WeekReviewCard.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "state/Preferences.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/Text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace brx {
namespace weekreviewcardtest {
namespace {

using day::WeekReview;
using test::q;

// The reference binds to what acting holds, and members are initialised in the order they are
// declared, so acting has to stay above model.
struct WeekCardWorld {
    test::ActingModel acting;
    AppModel& model = *acting.model;

    // `count` open replies that came more than a week ago.
    void oldCards(int count) {
        std::vector<Loop> loops;
        for (int i = 0; i < count; ++i) {
            Loop l = test::loop(QStringLiteral("old%1").arg(i), LoopKind::reply, LoopSource::gmail);
            l.counterpart = q("Ana Lima");
            // Nine days is clear of the one-week limit. The age is taken from the model's own
            // clock, so the result does not depend on when the test runs.
            l.receivedAt = coreState(model).exactNow - 9 * 86400.0;
            loops.push_back(l);
        }
        coreState(model).setLoops(loops);
    }
};

// The days all carry the same date, the Unix epoch. The tests here look at what went out and
// whether the day was clear, so the date plays no part in them.
WeekReview::VeskDay veskDay(qint64 wentOut, bool allClear) { return {Timestamp::fromUnixSeconds(0), wentOut, allClear}; }

TEST(WeekReviewCard, WalkShowsTheCountUnlessClassicOrNothingIsOld) {
    EXPECT_EQ(day::waitedOverAWeekText(12), q("12 waited over a week"));
    WeekCardWorld w;
    w.oldCards(12);
    day::WeekReviewCardModel card(w.model);
    card.setReview(WeekReview{});
    EXPECT_TRUE(card.showsWalk());
    EXPECT_EQ(card.walkText(), q("12 waited over a week"));

    coreState(w.model).mutatePrefs([](Preferences& p) { p.classicLook = true; });
    card.setReview(WeekReview{});
    EXPECT_FALSE(card.showsWalk());
    // The button is hidden in the classic look, but walk is called all the same: hiding it is not
    // the only guard, and the call must leave no deck behind.
    card.walk();
    EXPECT_FALSE(listState(w.model).deck().has_value());

    coreState(w.model).mutatePrefs([](Preferences& p) { p.classicLook = false; });
    card.setReview(WeekReview{});
    card.walk();
    // An assertion and not an expectation, because the next line reads through the optional. All
    // 12 old cards are expected in the queue, the same number the button showed.
    ASSERT_TRUE(listState(w.model).deck().has_value());
    EXPECT_EQ(listState(w.model).deck()->queue.size(), 12U);

    WeekCardWorld none;
    day::WeekReviewCardModel empty(none.model);
    empty.setReview(WeekReview{});
    EXPECT_FALSE(empty.showsWalk());
}

TEST(WeekReviewCard, StripOnlyWhenSomeDaySentSomething) {
    WeekReview r;
    // Two clear days on which nothing went out do not bring up the strip. One day with a single
    // item sent is enough, clear or not.
    r.vesk = {veskDay(0, true), veskDay(0, true)};
    EXPECT_FALSE(day::weekStripShows(r));
    r.vesk.push_back(veskDay(1, false));
    EXPECT_TRUE(day::weekStripShows(r));
    EXPECT_FALSE(day::weekStripShows(WeekReview{}));
}

TEST(WeekReviewCard, CopyPutsThePlainSummaryOnTheClipboardAndToasts) {
    WeekCardWorld w;
    // Puts a known other text on the clipboard first, so the check after the copy cannot pass on
    // what was there before.
    QGuiApplication::clipboard()->setText(q("before"));
    // What was caught is not part of the copied text, so a review with nothing else gives the
    // heading alone. The copy still happens and still shows its toast.
    WeekReview caughtOnly;
    caughtOnly.caught = 3;
    day::WeekReviewCardModel card(w.model);
    card.setReview(caughtOnly);
    card.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), q("What I closed this week:"));
    ASSERT_TRUE(coreState(w.model).toast().has_value());
    EXPECT_EQ(coreState(w.model).toast()->text, q("Copied. Paste it into Slack or an email."));
    EXPECT_EQ(coreState(w.model).toast()->at, coreState(w.model).exactNow);
    EXPECT_FALSE(coreState(w.model).toast()->canUndo());
    // Kept before the second copy, which replaces the toast. The wording is the same both times,
    // so the id is what tells the two apart.
    const QString first = coreState(w.model).toast()->id;

    WeekReview counted;
    counted.replies = 2;
    card.setReview(counted);
    card.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), counted.copyText());
    EXPECT_NE(coreState(w.model).toast()->id, first); // a fresh toast each time
}

TEST(WeekReviewCardView, DrawsTheStatsStripAndActionsWithoutWarnings) {
    // Created before the card and the window, so warnings raised while the QML loads are caught as
    // well as those from later changes.
    const test::LogCapture log;
    WeekCardWorld w;
    // Declared before the window, which is therefore destroyed first. The QML holds a plain
    // pointer to this card, so the card has to outlive it.
    day::WeekReviewCardModel card(w.model);
    WeekReview r;
    r.replies = 1;
    r.heardBack = 4;
    r.vesk = {veskDay(0, true), veskDay(0, false)};
    card.setReview(r);
    test::QmlWindow shown(R"(import QtQuick
import Brenvix
Window {
    id: win
    required property var card
    width: 400; height: 400; visible: true
    WeekReviewCard { width: 380; card: win.card }
})",
                           {{q("card"), QVariant::fromValue(static_cast<QObject*>(&card))}});
    ASSERT_TRUE(shown.window) << shown.error;
    QQuickWindow* window = shown.window;
    // The object names tie this test to the QML. findChild gives null for an unknown name, so
    // renaming an item there means renaming it here.
    const auto named = [&](const char* name) { return window->findChild<QQuickItem*>(q(name)); };
    // No day sent anything: no strip; no caught line, no habits line.
    EXPECT_FALSE(named("weekReviewStrip")->isVisible());
    EXPECT_FALSE(named("weekReviewCaught")->isVisible());
    EXPECT_FALSE(named("weekReviewHabits")->isVisible());
    // Nothing older than a week: the copy button alone, at the trailing edge.
    EXPECT_FALSE(named("weekReviewWalk")->isVisible());
    QQuickItem* copy = named("weekReviewCopy");
    // The right edge is the card's width of 380 less an inset of 12, so 368 in scene coordinates.
    // With the walk button hidden, the copy button still has to sit there.
    EXPECT_NEAR(copy->mapToScene(QPointF(copy->width(), 0)).x(), 380 - 12, 0.5);
    // Two stats, each half the row.
    std::vector<QQuickItem*> stats;
    // The children are filtered by object name, as a row may also hold items that are not stats.
    // Replies and heard back are the two counts above zero, hence two.
    for (QQuickItem* item : named("weekReviewStats")->childItems())
        if (item->objectName() == q("reviewStat"))
            stats.push_back(item);
    ASSERT_EQ(stats.size(), 2U);
    // The inner width is 380 - 2 * 12 = 356. Less the gap of 8 and split in two, each stat is 174
    // wide.
    EXPECT_NEAR(stats[1]->width(), (356 - 8) / 2.0, 0.01);

    r.vesk.push_back(veskDay(2, false));
    // The window stays open while the card gets the new review, so the strip can only appear if
    // the change reaches the QML bindings.
    card.setReview(r);
    EXPECT_TRUE(named("weekReviewStrip")->isVisible());
    EXPECT_TRUE(log.empty()) << log.all().toStdString();
}

} // namespace
} // namespace weekreviewcardtest
} // namespace brx
