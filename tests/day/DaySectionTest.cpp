// The day section: the timeline's height limit and its "more below" edge,
// the running and the closed day around wind-down and its override, the
// rows left (pinned meeting, meetings under way, free stretches, holds whose
// card is gone), the closed day's tally, tomorrow's line and end-of-day
// buttons, and the section following the clock in demo mode.

#include "day/DaySection.h"

#include "day/BookOffer.h"
#include "day/DayBookPages.h"
#include "day/DayReview.h"
#include "day/DoneForTodayView.h"
#include "day/FreeRows.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/records/BusyBlock.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/DayClosed.h"
#include "model/records/HeldTime.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "state/Preferences.h"
#include "tests/day/PlanDay.h"
#include "tests/support/QmlWindow.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::day_section_test {
namespace {

using test::q;
using Kind = day::SectionRow::Kind;

Timestamp at(int h, int mi) { return test::PlanDay::at(h, mi); }

// The plan's day (morning 9:00, wind-down 16:30) at h:mi in Los Angeles.
struct SectionDay : test::PlanDay {
    SectionDay(int h, int mi) : PlanDay("America/Los_Angeles") { test::setNow(model, at(h, mi)); }
    void override(bool closed) {
        dayState(model).setShutdownOverride(closed);
        dayState(model).setShutdownOverrideDay(Calendar::current().dayNumber(coreState(model).exactNow));
    }
    day::DaySectionModel section(const std::optional<Meeting>& pinned = std::nullopt, bool inCard = false,
                                 bool glass = false) {
        return day::daySectionModel(model, pinned, inCard, glass);
    }
};

TEST(DaySection, TimelineLimitAndMoreBelow) {
    const struct {
        double column, bar, wontFit;
        bool nearlyOver;
        double limit;
    } limits[] = {
        {0, 40, 0, false, 150},    {-10, 0, 0, false, 150},  {1000, 60, 0, false, 150},
        {300, 40, 0, false, 52},   {600, 20, 30, true, 130}, {600, 20, 30, false, 150},
    };
    for (const auto& l : limits)
        EXPECT_DOUBLE_EQ(day::timelineLimit(l.column, l.bar, l.wontFit, l.nearlyOver), l.limit) << l.column;

    const struct {
        double offset, visible, content;
        bool more;
    } edges[] = {{0, 100, 101, false}, {0, 100, 101.5, true}, {1.5, 100, 101.5, false}, {0, 100, 50, false}};
    for (const auto& e : edges)
        EXPECT_EQ(day::moreBelow(e.offset, e.visible, e.content), e.more) << e.content << " " << e.offset;
}

TEST(DaySection, RunningOrClosedAroundWindDown) {
    {
        SectionDay d(15, 0);
        d.override(true); // closed early
        EXPECT_TRUE(d.section().closed);
    }
    {
        SectionDay d(17, 0);
        EXPECT_TRUE(d.section().closed);
        d.override(false); // kept running: nearly over, so what won't fit shows
        const day::DaySectionModel s = d.section();
        EXPECT_FALSE(s.closed);
        EXPECT_TRUE(s.nearlyOver);
        EXPECT_TRUE(s.wontFit);
        EXPECT_TRUE(s.bar);
        EXPECT_TRUE(s.rule);
        // In a card: no rule, no bar and no won't-fit row.
        const day::DaySectionModel card = d.section(std::nullopt, true);
        EXPECT_FALSE(card.rule);
        EXPECT_FALSE(card.bar);
        EXPECT_FALSE(card.wontFit);
    }
}

TEST(DaySection, RowsLeftToday) {
    SectionDay d(10, 0);
    const Meeting pinned = test::halfHourMeeting(q("Standup"), at(11, 0));
    coreState(d.model).setMeetings({pinned});
    // Only the pinned meeting: the free stretches, the last until wind-down.
    day::DaySectionModel s = d.section(pinned);
    ASSERT_FALSE(s.rows.empty());
    for (const day::SectionRow& r : s.rows)
        EXPECT_EQ(r.kind, Kind::free);
    EXPECT_EQ(s.rows.back().title, q("Free until wind-down"));
    EXPECT_EQ(s.rows.back().time.contains(q("M")), false); // no AM/PM in the time cell
    EXPECT_EQ(s.rows.back().timeHelp, shortTimeText(at(11, 30)));

    // A meeting under way is listed, one that ended is not; a block ending a
    // minute before wind-down leaves a free stretch named by its time.
    Meeting underWay = test::halfHourMeeting(q("UnderWay"), at(9, 45));
    Meeting ended = test::halfHourMeeting(q("Ended"), at(9, 0));
    coreState(d.model).setMeetings({ended, underWay});
    dayState(d.model).setBusyBlocks({BusyBlock{q("b1"), q("Focus"), at(15, 29), at(16, 30)}});
    s = d.section();
    ASSERT_GE(s.rows.size(), 3u);
    EXPECT_EQ(s.rows[0].kind, Kind::meeting);
    EXPECT_EQ(s.rows[0].title, q("UnderWay"));
    const auto free = std::ranges::find_if(s.rows, [](const day::SectionRow& r) { return r.kind == Kind::free; });
    ASSERT_NE(free, s.rows.end());
    EXPECT_EQ(free->title, q("Free until ") + day::dayCloseClockText(at(15, 29)));
    EXPECT_EQ(s.rows.back().kind, Kind::block);

    // A hold whose card is not active: inert, with its own help.
    Loop snoozed = test::loop(q("c1"), LoopKind::reply);
    snoozed.snoozedUntil = at(18, 0);
    coreState(d.model).setLoops({snoozed});
    dayState(d.model).setHeldTimes({HeldTime{q("h1"), q("Budget"), at(13, 0), at(13, 30), q("c1"), false}});
    s = d.section();
    const auto held = std::ranges::find_if(s.rows, [](const day::SectionRow& r) { return r.kind == Kind::held; });
    ASSERT_NE(held, s.rows.end());
    EXPECT_FALSE(held->opens);
    EXPECT_EQ(held->help, q("Time Brenvix held for you on your calendar"));
    EXPECT_EQ(held->detail, q("held \u00B7 30 min"));

    // Nothing left at all.
    SectionDay late(16, 0);
    coreState(late.model).setMeetings({});
    s = late.section();
    EXPECT_TRUE(s.rows.empty());
    EXPECT_EQ(s.emptyText, q("Nothing else on your calendar today"));
}

TEST(DaySection, Tally) {
    const struct {
        qint64 replies, closed, kept, agents;
        std::vector<std::string> words;
    } cases[] = {
        {0, 3, 0, 0, {"0 sent", "3 closed"}},
        {0, 0, 0, 0, {}},
        {1, 1, 1, 0, {"1 sent", "1 closed", "1 promise kept"}},
        {2, 0, 2, 1, {"2 sent", "0 closed", "1 by agents", "2 promises kept"}},
    };
    for (const auto& c : cases) {
        day::DayReview review;
        review.replies = c.replies;
        review.closed = c.closed;
        review.promisesKept = c.kept;
        review.byAgents = c.agents;
        std::vector<std::string> words;
        for (const day::TallyCount& t : day::tallyCounts(review))
            words.push_back((t.number + q(" ") + t.word).toStdString());
        EXPECT_EQ(words, c.words);
    }
}

TEST(DaySection, TomorrowAndTheEndOfDayButtons) {
    SectionDay d(17, 0);
    Meeting second = test::halfHourMeeting(q("Second"), at(9, 0) + 86400);
    Meeting first = test::halfHourMeeting(q("First"), at(9, 0) + 86400);
    coreState(d.model).setMeetings({first, second});
    day::DaySectionModel s = d.section();
    ASSERT_TRUE(s.closed);
    EXPECT_EQ(s.tomorrow, q("First at ") + shortTimeText(first.start));
    // Nothing left and no glass look: no buttons and no offer of the book.
    EXPECT_TRUE(s.actions.empty());
    EXPECT_FALSE(s.bookOffer);
    // The glass look offers the book even with nothing left.
    EXPECT_TRUE(d.section(std::nullopt, false, true).bookOffer);

    coreState(d.model).setLoops({test::loop(q("c1"), LoopKind::reply)});
    s = d.section(std::nullopt, false, true);
    ASSERT_EQ(s.actions.size(), 1u);
    EXPECT_EQ(s.actions[0].title, q("Done for today\u2026"));
    EXPECT_TRUE(s.bookOffer);
    // The day already closed: leaving the rest is offered instead, and the
    // book still is.
    dayState(d.model).setDayClosed(DayClosed{});
    s = d.section(std::nullopt, false, true);
    ASSERT_EQ(s.actions.size(), 1u);
    EXPECT_EQ(s.actions[0].title, q("Leave the rest for tomorrow"));
    EXPECT_TRUE(s.bookOffer);
    // Outside the glass look the book is not offered here.
    EXPECT_FALSE(d.section().bookOffer);
    // While the day runs the section has no actions row at all.
    EXPECT_FALSE(SectionDay(11, 0).section(std::nullopt, false, true).bookOffer);
}

// The offer in the closed day's actions row opens the book, and its help
// tells of the week once the week's review exists.
TEST(DaySection, TheBookOfferOpensTheBook) {
    SectionDay d(17, 0);
    DaySectionView view(d.model);
    view.setGlassSea(true);
    ASSERT_TRUE(view.section().value(q("bookOffer")).toBool());
    test::QmlWindow w(R"(import QtQuick
import Brenvix
Window {
    id: win
    width: 360; height: 400; visible: true
    required property DaySectionView view
    DaySection { width: 360; view: win.view }
})",
                      {{q("view"), QVariant::fromValue(&view)}});
    ASSERT_TRUE(w.window) << w.error;
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(u'\n').toStdString();
    QQuickItem* offer = w.named("daySectionBookOffer");
    ASSERT_TRUE(offer);
    EXPECT_TRUE(offer->isVisible());
    EXPECT_GT(offer->width(), 0);
    EXPECT_EQ(view.bookOffer()->help(), day::bookOfferHelp(day::bookWeekReview(d.model).has_value()));
    listState(d.model).setPaletteOpen(true);
    QMetaObject::invokeMethod(offer, "clicked");
    EXPECT_TRUE(listState(d.model).historyOpen());
    EXPECT_FALSE(listState(d.model).paletteOpen());
}

// Each part of the day is made the first time it shows: a closed day makes
// none of the running day's (its bar, timeline and won't-fit row, nor their
// places), and the day kept running makes them at once.
TEST(DaySection, MakesThePartsOfTheDayAsTheyFirstShow) {
    SectionDay d(17, 0);
    DaySectionView view(d.model);
    ASSERT_TRUE(view.section().value(q("closed")).toBool());
    test::QmlWindow w(R"(import QtQuick
import Brenvix
Window {
    id: win
    width: 360; height: 500; visible: true
    required property DaySectionView view
    DaySection { width: 360; view: win.view }
})",
                      {{q("view"), QVariant::fromValue(&view)}});
    ASSERT_TRUE(w.window) << w.error;
    const auto made = [&](const char* type) {
        int n = 0;
        for (QObject* o : w.window->findChildren<QObject*>())
            n += QByteArray(o->metaObject()->className()).startsWith(QByteArray(type) + "_QMLTYPE_");
        return n;
    };
    EXPECT_EQ(made("DayBar"), 0);
    EXPECT_EQ(made("WontFitRow"), 0);
    EXPECT_EQ(made("FirstNeedFile"), 0) << "nor the places that would read their files";
    EXPECT_FALSE(w.named("daySectionScroll"));
    ASSERT_TRUE(w.named("daySectionTally"));

    d.override(false); // kept running: nearly over, with its bar and what won't fit
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.section().value(q("closed")).toBool(); }));
    EXPECT_EQ(made("DayBar"), 1);
    EXPECT_EQ(made("WontFitRow"), 1);
    EXPECT_TRUE(w.named("daySectionBar")->isVisible());
    EXPECT_FALSE(w.named("daySectionTally")->isVisible());
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(u'\n').toStdString();
}

// The won't-fit row reads the model only while the section shows it (near
// the end of the day, outside a card); shown again, it catches up.
TEST(DaySection, TheWontFitRowFollowsOnlyWhileShown) {
    SectionDay d(14, 30); // two hours before the wind-down
    std::vector<Loop> reviews;
    for (const char* id : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"})
        reviews.push_back(test::loop(q(id), LoopKind::review, LoopSource::github));
    coreState(d.model).setLoops(reviews);
    DaySectionView view(d.model);
    ASSERT_TRUE(view.model().wontFit);
    WontFitRowView* row = view.wontFit();
    EXPECT_TRUE(row->shown());

    view.setInCard(true); // a card has no won't-fit row
    ASSERT_FALSE(view.model().wontFit);
    QSignalSpy changed(row, &WontFitRowView::changed);
    coreState(d.model).setLoops({});
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 0) << "a row not shown reads nothing";

    view.setInCard(false);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(row->shown(), day::wontFitModel(d.model).shown);
    EXPECT_FALSE(row->shown());
    // Shown, it follows each change again.
    coreState(d.model).setLoops(reviews);
    EXPECT_TRUE(row->shown());
}

// A section made in its look from the start is the one set to that look
// after it was made, its won't-fit row drawn alike.
TEST(DaySection, ALookGivenAtTheStartIsTheLookSetLater) {
    SectionDay d(14, 30);
    std::vector<Loop> reviews;
    for (const char* id : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"})
        reviews.push_back(test::loop(q(id), LoopKind::review, LoopSource::github));
    coreState(d.model).setLoops(reviews);
    for (const bool inCard : {false, true})
        for (const bool glass : {false, true}) {
            DaySectionView later(d.model);
            later.setInCard(inCard);
            later.setGlassSea(glass);
            DaySectionView made(d.model, inCard, glass, nullptr);
            EXPECT_EQ(made.inCard(), inCard);
            EXPECT_EQ(made.glassSea(), glass);
            EXPECT_TRUE(made.model() == later.model()) << inCard << glass;
            EXPECT_EQ(made.wontFit()->shown(), later.wontFit()->shown()) << inCard << glass;
        }
}

TEST(DaySection, FollowsTheClockInDemoMode) {
    SectionDay d(10, 0);
    coreState(d.model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    coreState(d.model).setMeetings({test::halfHourMeeting(q("Standup"), at(10, 0)),
                                    test::halfHourMeeting(q("Offsite"), at(9, 0) + 86400)});
    // A sample reply sent this morning.
    Loop sent = test::loop(q("demo-r1"), LoopKind::reply);
    sent.isDemo = true;
    sent.counterpart = q("Ann Lee");
    sent.status = Loop::Status::done;
    sent.resolution = q("Sent");
    sent.closedAt = at(9, 40);
    coreState(d.model).setLoops({sent});
    DaySectionView view(d.model);
    test::QmlWindow w(R"(import QtQuick
import Brenvix
Window {
    id: win
    width: 360; height: 500; visible: true
    property DaySectionView view
    property Item section: loader.item
    Loader {
        id: loader
        width: 360
        active: win.view !== null
        sourceComponent: DaySection { width: 360; view: win.view }
    }
})");
    ASSERT_TRUE(w.window) << w.error;
    w.window->setProperty("view", QVariant::fromValue(&view));
    ASSERT_TRUE(w.item("section"));
    const auto titles = [&] {
        QStringList out;
        for (const day::SectionRow& r : view.model().rows)
            out.append(r.title);
        return out;
    };
    EXPECT_TRUE(titles().contains(q("Standup")));
    list::advanceClock(d.model, at(10, 30));
    QCoreApplication::processEvents();
    EXPECT_FALSE(titles().contains(q("Standup")));
    list::advanceClock(d.model, at(16, 31));
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.model().closed);
    ASSERT_FALSE(view.model().tally.empty());
    EXPECT_EQ(view.model().tally[0].number + q(" ") + view.model().tally[0].word, q("1 sent"));
    EXPECT_EQ(view.section().value(q("tomorrowLead")).toString(), q("Tomorrow starts with"));
    EXPECT_EQ(view.model().tomorrow, q("Offsite at ") + shortTimeText(at(9, 0) + 86400));
}

} // namespace
} // namespace brx::day_section_test
