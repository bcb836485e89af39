// The day review card: its sentences, which parts show with which dividers,
// the closed list's five rows, and the card drawn offscreen with a stat
// label that shrinks before it is cut.

#include "day/DayReviewCard.h"
#include "foundation/SystemZone.h"
#include "foundation/ZonedDateText.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/records/ClosedItem.h"
#include "model/records/Meeting.h"
#include "tests/support/ActingModel.h"
#include "tests/support/Async.h"
#include "tests/support/DayWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace dayreviewcardtest {
namespace {

using day::DayReview;
using test::q;

// Sets just the three counts behind the traffic line and leaves the rest of the review at its
// defaults, so a test adds the parts it needs on top.
DayReview traffic(qint64 cameIn, qint64 wentOut, qint64 stillOut) {
    DayReview r;
    r.cameIn = cameIn;
    r.wentOut = wentOut;
    r.stillOut = stillOut;
    return r;
}

// The index goes into the id and both texts, so a check can tell which closing a row came from:
// closing(4, …) gives "c4" and "Replied to person 4".
ClosedItem closing(int i, bool onItsOwn) {
    ClosedItem item;
    item.id = QStringLiteral("c%1").arg(i);
    item.line = QStringLiteral("Replied to person %1").arg(i);
    item.detail = QStringLiteral("Subject %1").arg(i);
    item.onItsOwn = onItsOwn;
    return item;
}

// The flagged closings come first: closings(7, 2) marks c0 and c1 and leaves c2 to c6 unmarked. A
// test that needs a later one marked sets it by hand.
std::vector<ClosedItem> closings(int count, int onTheirOwn) {
    std::vector<ClosedItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back(closing(i, i < onTheirOwn));
    return items;
}

TEST(DayReviewCardTexts, TrafficLineCountsWhatIsStillOut) {
    // The third argument picks the ending: 0 gives "nothing left", 1 the singular "needs", 4 the
    // plural "need". One nonzero count of the first two is enough for a line, as the 0 and 1 case
    // shows.
    EXPECT_EQ(day::dayTrafficLine(traffic(3, 5, 0)), q("3 came in · 5 went out · nothing left"));
    EXPECT_EQ(day::dayTrafficLine(traffic(3, 5, 1)), q("3 came in · 5 went out · 1 still needs you"));
    EXPECT_EQ(day::dayTrafficLine(traffic(3, 5, 4)), q("3 came in · 5 went out · 4 still need you"));
    EXPECT_EQ(day::dayTrafficLine(traffic(0, 1, 0)), q("0 came in · 1 went out · nothing left"));
    // Nothing moved: no line, however much is still open.
    EXPECT_EQ(day::dayTrafficLine(traffic(0, 0, 6)), std::nullopt);
}

TEST(DayReviewCardTexts, StatsShowOnlyCountsAboveZeroInTheirOrder) {
    using Stats = std::vector<day::ReviewStatText>;
    // The arguments are replies, promises kept and answers heard back, in that order. The first
    // two labels change between singular and plural, while "replied to you" reads the same for 1
    // and 4.
    EXPECT_EQ(day::reviewStats(1, 0, 0), (Stats{{q("1"), q("reply")}}));
    EXPECT_EQ(day::reviewStats(2, 1, 1),
              (Stats{{q("2"), q("replies")}, {q("1"), q("promise kept")}, {q("1"), q("replied to you")}}));
    EXPECT_EQ(day::reviewStats(0, 3, 4), (Stats{{q("3"), q("promises kept")}, {q("4"), q("replied to you")}}));
    EXPECT_TRUE(day::reviewStats(0, 0, 0).empty());
}

TEST(DayReviewCardTexts, OnItsOwnSentenceCountsAllClosings) {
    // Three wordings by count: a single closing that closed itself, several that all did, and a
    // mix, which names the number. With none flagged there is no sentence.
    EXPECT_EQ(day::closedOnItsOwnLine(closings(1, 1)), q("It closed on its own."));
    EXPECT_EQ(day::closedOnItsOwnLine(closings(3, 3)), q("All of them closed on their own."));
    EXPECT_EQ(day::closedOnItsOwnLine(closings(3, 2)), q("2 of these closed on their own."));
    // Counted over every closing, also the ones past the five shown.
    std::vector<ClosedItem> seven = closings(7, 0);
    // Index 6 is the seventh closing, past the five rows the card lists. Counting over the listed
    // rows would find 0 here and give no sentence instead of "1 of these".
    seven[6].onItsOwn = true;
    EXPECT_EQ(day::closedOnItsOwnLine(seven), q("1 of these closed on their own."));
    EXPECT_EQ(day::closedOnItsOwnLine(closings(4, 0)), std::nullopt);
}

TEST(DayReviewCardTexts, TomorrowNamesTheEarliestMeetingAndWhatIsDue) {
    // The expected clock text depends on both zone and locale, so they are fixed before a time is
    // built or formatted.
    const test::ScopedTimeZone zone("America/New_York");
    const test::ScopedLocale locale;
    Meeting late;
    late.title = q("Pricing review");
    late.start = test::local(QDate(2025, 3, 6), 14, 0);
    Meeting early;
    early.title = q("Standup");
    early.start = test::local(QDate(2025, 3, 6), 9, 30);
    const QString at = timeOfDayText(early.start, QLocale(), systemZone());
    // The character before AM is U+202F, a narrow no-break space, so an ordinary space would fail.
    // Checking the literal here also anchors the sentences below, which are built from the same
    // text.
    EXPECT_EQ(at, QStringLiteral("9:30\u202FAM"));
    // The later meeting is passed first on purpose: the sentence has to pick the earliest start,
    // 9:30, and not the first element.
    EXPECT_EQ(day::tomorrowMeetingLine({late, early}), q("2 meetings, the first at ") + at + q(": Standup"));
    EXPECT_EQ(day::tomorrowMeetingLine({early}), q("One meeting, at ") + at + q(": Standup"));
    EXPECT_EQ(day::tomorrowMeetingLine({}), std::nullopt);

    EXPECT_EQ(day::dueTomorrowLine({q("Send the deck")}), q("Due: Send the deck"));
    EXPECT_EQ(day::dueTomorrowLine({q("A"), q("B"), q("C")}), q("Due: A, B, and C"));
    EXPECT_EQ(day::dueTomorrowLine({}), std::nullopt);
}

TEST(DayReviewCardParts, DividersComeOnlyUnderAPartAbove) {
    // Each row gives the inputs and the parts they must lead to. No row sets arrivals or sends, so
    // traffic is false throughout. The "no numbers" row has no reply but two closings: the
    // closings get no divider, yet tomorrow does, because the closings stand above it. In
    // "tomorrow alone" the left-out line shows and still earns tomorrow no divider.
    struct Case {
        const char* name;
        qint64 replies;
        int closed;
        bool meetingTomorrow;
        bool toSettle;
        day::DayReviewCardParts parts;
    };
    // {traffic, leftOut, today, closed, closedDivider, tomorrow, tomorrowDivider}
    const Case cases[] = {
        {"everything", 1, 2, true, false, {false, true, true, true, true, true, true}},
        {"no numbers: no divider before the closings", 0, 2, true, false, {false, true, false, true, false, true, true}},
        {"tomorrow alone has no divider", 0, 0, true, false, {false, true, false, false, false, true, false}},
        {"a first thing to pick brings tomorrow", 1, 0, false, true, {false, true, true, false, false, true, true}},
        {"nothing for tomorrow", 1, 3, false, false, {false, true, true, true, true, false, false}},
    };
    for (const Case& c : cases) {
        DayReview r;
        r.replies = c.replies;
        r.closedItems = closings(c.closed, 0);
        // An empty meeting is enough, since what matters here is that the list has an entry, not
        // what the entry says.
        if (c.meetingTomorrow)
            r.tomorrow.push_back(Meeting{});
        EXPECT_EQ(day::dayReviewCardParts(r, /*allClear=*/false, c.toSettle), c.parts) << c.name;
    }
    // Due lines alone bring the tomorrow section; an all-clear list has no
    // left-out line; a day with traffic has its line.
    DayReview due = traffic(2, 0, 1);
    due.dueTomorrow = {q("Invoice")};
    const day::DayReviewCardParts parts = day::dayReviewCardParts(due, /*allClear=*/true, false);
    EXPECT_TRUE(parts.traffic);
    EXPECT_FALSE(parts.leftOut);
    EXPECT_TRUE(parts.tomorrow);
    // The traffic line shows, but this review has no stats or closings, so nothing above calls for
    // a divider.
    EXPECT_FALSE(parts.tomorrowDivider);
}

TEST(DayReviewCardModel, ListsFiveClosingsThenCountsTheRest) {
    test::ActingModel acting;
    day::DayReviewCardModel card(*acting.model);
    EXPECT_FALSE(card.hasReview()); // the day is still running
    DayReview r = traffic(4, 7, 0);
    r.closedItems = closings(7, 2);
    r.replies = 1;
    // Handing the card a review makes it show that one, even though the model itself has none to
    // give yet.
    card.setReview(r);
    EXPECT_TRUE(card.hasReview());
    // The count covers all seven closings and is text, while the rows stop at five. The remainder
    // line is 7 - 5 = 2.
    EXPECT_EQ(card.closedCount(), q("7"));
    ASSERT_EQ(card.closedRows().size(), 5);
    // Rows reach QML as variant maps, so values are looked up by key. The fifth row is index 4,
    // hence "person 4" below.
    EXPECT_EQ(card.closedRows().front().toMap().value(q("id")).toString(), q("c0"));
    EXPECT_EQ(card.closedRows().back().toMap().value(q("line")).toString(), q("Replied to person 4"));
    EXPECT_EQ(card.moreLine(), q("and 2 more"));
    EXPECT_EQ(card.onItsOwnLine(), q("2 of these closed on their own."));
    EXPECT_EQ(card.trafficText(), q("4 came in · 7 went out · nothing left"));
    ASSERT_EQ(card.stats().size(), 1);
    EXPECT_EQ(card.stats().front().toMap().value(q("label")).toString(), q("reply"));

    // Exactly five closings is the boundary: 5 - 5 leaves nothing to count, so the line is an
    // empty string. The second review must also clear the "on their own" sentence left from the
    // first.
    r.closedItems = closings(5, 0);
    card.setReview(r);
    EXPECT_EQ(card.closedRows().size(), 5);
    EXPECT_EQ(card.moreLine(), QString());
    EXPECT_EQ(card.onItsOwnLine(), QString());
}

// Unpinned, the card shows the app model's own review once the work day is
// over, and reads it again after the cards change.
TEST(DayReviewCardModel, FollowsTheAppModelsReview) {
    test::DayWorld w("Europe/Berlin");
    const QDate day(2025, 6, 11);
    w.start(test::local(day, 15, 0));
    // Builds a reply received at 9:00 and closed at 10:00 on the test's day, so it counts as one
    // of that day's closings.
    const auto closed = [&](const char* id) {
        Loop l = test::loop(q(id), LoopKind::reply);
        l.status = Loop::Status::done;
        l.closedAt = test::local(day, 10, 0);
        l.resolution = q("Sent");
        l.counterpart = q("Ann Lee");
        l.title = q(id);
        l.receivedAt = test::local(day, 9, 0);
        return l;
    };
    coreState(*w.model).setLoops({closed("one")});
    day::DayReviewCardModel card(*w.model);
    EXPECT_FALSE(card.hasReview()); // the day still runs
    test::setNow(*w.model, test::local(day, 17, 0));
    // Waits for the card instead of reading it at once, so the test does not depend on the update
    // arriving within the setNow call.
    ASSERT_TRUE(test::spinUntil([&] { return card.hasReview(); }));
    EXPECT_EQ(card.closedCount(), q("1"));
    // The whole list is set anew, so "one" has to be passed again for the count to reach 2.
    coreState(*w.model).setLoops({closed("one"), closed("two")});
    EXPECT_TRUE(test::spinUntil([&] { return card.closedCount() == q("2"); })) << card.closedCount().toStdString();
}

// The card and a stat drawn offscreen, with no QML warning.
using CardWindow = test::QmlWindow;

TEST(DayReviewCardView, DrawsItsPartsWithoutWarnings) {
    // Declared first so that it is listening before the model, card and window are built, and is
    // destroyed after them.
    const test::LogCapture log;
    test::ActingModel acting;
    // The card must outlive the window, whose QML holds a plain pointer to it. Declaring it
    // earlier means it is destroyed later.
    day::DayReviewCardModel card(*acting.model);
    DayReview r = traffic(3, 2, 1);
    r.replies = 2;
    r.heardBack = 1;
    // One of the two closings closed on its own, which is what makes the sentence checked below
    // visible.
    r.closedItems = closings(2, 1);
    r.dueTomorrow = {q("<b>Invoice</b> 2291")};
    card.setReview(r);
    CardWindow w(R"(import QtQuick
import Brenvix
Window {
    id: win
    required property var card
    width: 400; height: 500; visible: true
    DayReviewCard { width: 380; card: win.card }
})",
                 {{q("card"), QVariant::fromValue(static_cast<QObject*>(&card))}});
    ASSERT_TRUE(w.window) << w.error;
    EXPECT_TRUE(w.named("dayReviewTraffic")->isVisible());
    EXPECT_TRUE(w.named("dayReviewClosedDivider")->isVisible());
    EXPECT_TRUE(w.named("dayReviewOnItsOwn")->isVisible());
    EXPECT_TRUE(w.named("dayReviewTomorrowDivider")->isVisible());
    // Two stats, each half the row (less the gap).
    const QList<QQuickItem*> stats = w.named("dayReviewStats")->childItems();
    // The row may hold children that are not stats, so they are picked by object name. Replies and
    // heard back are set and promises kept is not, which leaves two.
    std::vector<QQuickItem*> columns;
    for (QQuickItem* item : stats)
        if (item->objectName() == q("reviewStat"))
            columns.push_back(item);
    ASSERT_EQ(columns.size(), 2U);
    // The card is 380 wide and the row 356, so 24 goes to the sides. Less the gap of 8, each stat
    // gets 348 / 2 = 174.
    EXPECT_NEAR(columns[0]->width(), (356 - 8) / 2.0, 0.01);
    EXPECT_TRUE(log.empty()) << log.all().toStdString();
}

TEST(DayReviewCardView, StatLabelShrinksToFourFifthsBeforeItIsCut) {
    const test::LogCapture log;
    // The three stats share number, label and size values and differ in width alone (200, 68 and
    // 30), so a difference in the label comes from the room it has.
    CardWindow w(R"(import QtQuick
import Brenvix
Window {
    id: win
    required property var size
    width: 300; height: 200; visible: true
    ReviewStat { objectName: "wide"; width: 200; size: win.size; number: "4"; label: "replied to you" }
    ReviewStat { objectName: "snug"; y: 60; width: 68; size: win.size; number: "4"; label: "replied to you" }
    ReviewStat { objectName: "narrow"; y: 120; width: 30; size: win.size; number: "4"; label: "replied to you" }
})",
                 {{q("size"), day::reviewCardLayout()}});
    ASSERT_TRUE(w.window) << w.error;
    // Looks through the stat's direct children and gives null if no label is found. The cast gives
    // both returns the same type, which the lambda's deduced return type requires.
    const auto label = [&](const char* stat) {
        for (QQuickItem* item : w.named(stat)->childItems())
            if (item->objectName() == q("reviewStatLabel"))
                return item;
        return static_cast<QQuickItem*>(nullptr);
    };
    QQuickItem* wide = label("wide");
    ASSERT_TRUE(wide);
    EXPECT_FALSE(wide->property("truncated").toBool());
    // This label is the yardstick for the others, so it must first be shown to fit its 200 uncut.
    EXPECT_LE(wide->property("contentWidth").toDouble(), 200);
    // Somewhat short of room: smaller, not below four fifths, not cut.
    QQuickItem* snug = label("snug");
    const double snugWidth = snug->property("contentWidth").toDouble();
    EXPECT_LT(snugWidth, wide->property("contentWidth").toDouble());
    // Measured against the full-size label: if that were 80 wide, this one would have to be at
    // least 64 and under 80.
    EXPECT_GE(snugWidth, 0.8 * wide->property("contentWidth").toDouble());
    EXPECT_FALSE(snug->property("truncated").toBool());
    // Far too short: four fifths and cut.
    QQuickItem* narrow = label("narrow");
    EXPECT_TRUE(narrow->property("truncated").toBool());
    // The half unit over the stat's width of 30 leaves room for rounding in the text measurement.
    EXPECT_LE(narrow->property("contentWidth").toDouble(), 30.5);
    EXPECT_TRUE(log.empty()) << log.all().toStdString();
}

} // namespace
} // namespace dayreviewcardtest
} // namespace brx
