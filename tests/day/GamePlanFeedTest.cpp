// The game plan feed: which rows each section shows and how many wait
// behind "Show N more", the leave button and the review once the day is
// over, the people waited on behind the toggle, the meeting buttons with
// Join from 15 minutes before the start, and which links Join opens. Berlin
// time on a fake clock; wind-down 16:30.

#include "day/GamePlanFeed.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "platform/LinkOpener.h"
#include "tests/support/DayWorld.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/OpenedLinks.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ScopedLocale.h"

#include <QTest>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::game_plan_feed_test {
namespace {

using Tone = GamePlan::Tone;

// Builds game plans by hand, puts their items on a model's list and checks the feed made from the
// two. Some tests ask gamePlanFeedParts for one result; others keep a GamePlanFeedModel, whose
// toggles and buttons change what it shows or act on the model. FeedWorld holds the clock, the
// day's override and the list, and MeetingWorld adds a meeting that a section can point to. A plan
// is listed before its feed is built, so that the feed finds the items on the model. The last test
// drives the same feed model through its drawn controls.
Timestamp at(int h, int mi) { return test::local(test::kWednesday, h, mi); }

// The item arrived at 8:00 today and has no asking time, so it does not count as overdue and
// sections are judged by their tone alone.
Loop feedItem(const QString& id, const QString& who) {
    Loop l = test::loop(id);
    l.counterpart = who;
    l.receivedAt = at(8, 0);
    l.askedBy.reset();
    return l;
}

// feedItems("d", 2) gives d0 from PersonA Lastname and d1 from PersonB Lastname. Sections listed
// together need different prefixes, or their ids would clash. The letters run out after 26 items.
std::vector<Loop> feedItems(const char* prefix, int count) {
    std::vector<Loop> loops;
    for (int i = 0; i < count; ++i)
        loops.push_back(feedItem(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i),
                                 QStringLiteral("Person%1 Lastname").arg(QChar(u'A' + i))));
    return loops;
}

// The id is also used to find the section again through sectionOf, so it must be unique within a
// plan.
GamePlan::Section feedSection(const char* id, Tone tone, std::vector<Loop> loops) {
    GamePlan::Section s;
    s.id = QString::fromLatin1(id);
    s.title = QStringLiteral("Title of ") + s.id;
    s.tone = tone;
    s.loops = std::move(loops);
    return s;
}

// The headline is the same for all plans, as no test here looks at it.
GamePlan feedPlan(std::vector<GamePlan::Section> sections) {
    GamePlan plan;
    plan.sections = std::move(sections);
    plan.headline = QStringLiteral("A clear morning");
    return plan;
}

// The day starts at 10:00 in Berlin, well before the 16:30 wind-down, so a test that does not move
// the clock sees a day still running.
struct FeedWorld : test::DayWorld {
    FeedWorld() : DayWorld("Europe/Berlin") { start(at(10, 0)); }
    void now(Timestamp t) { test::setNow(*model, t); }
    // True closes the day and false keeps it open past the wind-down; not calling this leaves the
    // clock to decide. The override is stored for the day of the model's own clock, so a test that
    // changes the time calls now first.
    void dayEndedByUser(bool ended) {
        dayState(*model).setShutdownOverride(ended);
        dayState(*model).setShutdownOverrideDay(Calendar::current().dayNumber(coreState(*model).exactNow));
    }
    // Puts every section's items on the list, open, plus one closed today so
    // the day has something to review.
    void listPlan(const GamePlan& plan) {
        // The items are copied, so the plan keeps its own loops. The list is replaced as a whole,
        // which lets a test list a second plan on the same world.
        std::vector<Loop> loops;
        for (const GamePlan::Section& s : plan.sections)
            loops.insert(loops.end(), s.loops.begin(), s.loops.end());
        Loop closed = feedItem(QStringLiteral("closed"), QStringLiteral("Zed Quinn"));
        // Status, closing time and resolution together make an item finished at 9:30 today.
        // Without it the review could be missing just because there was nothing to look back on.
        closed.status = Loop::Status::done;
        closed.closedAt = at(9, 30);
        closed.resolution = QStringLiteral("Sent");
        loops.push_back(closed);
        coreState(*model).setLoops(loops);
    }
};

// Gives a reference into parts, valid for as long as those parts are unchanged, so tests look a
// section up again after a toggle.
const day::FeedSection& sectionOf(const day::GamePlanFeedParts& parts, const char* id) {
    for (const day::FeedSection& s : parts.sections)
        if (s.id == QLatin1String(id))
            return s;
    // The function must return something even when the id is missing. It records the failure and
    // hands back an empty section that lives for the whole run, so the caller's later checks can
    // go on.
    static const day::FeedSection none;
    ADD_FAILURE() << "no section " << id;
    return none;
}

// Hiding a single row would save no space, so six are all shown. Seven become five and "Show 2
// more", and eight become five and "Show 3 more". A due section shows all its seven rows whatever
// the count.
TEST(GamePlanFeed, ThingsThatCanWaitShowFiveOfSevenUntilTheUserAsksForAll) {
    FeedWorld w;
    const GamePlan plan = feedPlan({feedSection("due", Tone::due, feedItems("d", 7)),
                                    feedSection("later-six", Tone::later, feedItems("s", 6)),
                                    feedSection("later-seven", Tone::later, feedItems("v", 7)),
                                    feedSection("later-eight", Tone::later, feedItems("e", 8))});
    w.listPlan(plan);
    day::GamePlanFeedModel feed(*w.model, plan);
    struct Expect {
        const char* id;
        size_t rows;
        const char* more; // "" for none
    };
    // Reads the sections from the feed on each call, so the same check serves before and after all
    // are shown.
    const auto check = [&](const std::vector<Expect>& expects) {
        for (const Expect& e : expects) {
            SCOPED_TRACE(e.id);
            const day::FeedSection& s = sectionOf(feed.parts(), e.id);
            EXPECT_EQ(s.rows.size(), e.rows);
            EXPECT_EQ(s.showMore.value_or(QString()), QString::fromLatin1(e.more));
            // The ids of the sections that can wait start with "later", which lets the id tell
            // whether a row should be quiet.
            for (const day::PlanRowModel& row : s.rows)
                EXPECT_EQ(row.quiet, s.id.startsWith(u"later"));
        }
    };
    check({{"due", 7, ""},
           {"later-six", 6, ""},
           {"later-seven", 5, "Show 2 more that can wait"},
           {"later-eight", 5, "Show 3 more that can wait"}});
    feed.showAllLater();
    check({{"due", 7, ""}, {"later-six", 6, ""}, {"later-seven", 7, ""}, {"later-eight", 8, ""}});
    EXPECT_TRUE(feed.state().showAllLater);
}

// Leave and review both depend on the day being over, but leave also needs an item that may be
// moved. The last case separates them: the review comes, the button does not.
TEST(GamePlanFeed, LeaveAndReviewOnlyOnceTheDayIsOver) {
    struct Case {
        const char* name;
        int h, mi;
        std::optional<bool> ended;
        bool editingTheOnlyItem;
        bool leave;
        bool review;
    };
    // One minute decides between the first two cases, as the day is over from 16:30 itself. The
    // user's override wins in both directions: ended at 11:00 counts as over, and reopened at
    // 18:00 does not.
    const std::vector<Case> cases{
        {"before wind-down", 16, 29, {}, false, false, false},
        {"at wind-down", 16, 30, {}, false, true, true},
        {"ended early by the user", 11, 0, true, false, true, true},
        {"reopened after wind-down", 18, 0, false, false, false, false},
        {"only the item being edited is left", 18, 0, {}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeedWorld w;
        const std::vector<Loop> one{feedItem(QStringLiteral("only"), QStringLiteral("Ana Ruiz"))};
        const GamePlan plan = feedPlan({feedSection("due", Tone::due, feedItems("d", 1)),
                                        feedSection("later", Tone::later, c.editingTheOnlyItem ? one : feedItems("l", 2))});
        // The feed is still given both sections, but for the editing case the due one is kept off
        // the model's list. The item being edited is then the one open item left.
        GamePlan listed = plan;
        if (c.editingTheOnlyItem)
            listed.sections.erase(listed.sections.begin());
        w.listPlan(listed);
        // The clock moves before the override is set, because the override takes its day from the
        // clock.
        w.now(at(c.h, c.mi));
        if (c.ended)
            w.dayEndedByUser(*c.ended);
        if (c.editingTheOnlyItem) coreState(*w.model).setEditingLoopID(QStringLiteral("only"));
        const day::GamePlanFeedParts parts = day::gamePlanFeedParts(*w.model, plan, {});
        EXPECT_EQ(parts.review, c.review);
        // Things that are due are never offered for tomorrow, even when the day is over.
        EXPECT_FALSE(sectionOf(parts, "due").leave.has_value());
        const day::FeedSection& later = sectionOf(parts, "later");
        EXPECT_EQ(later.leave.has_value(), c.leave);
        if (c.leave) {
            EXPECT_EQ(*later.leave, u"Leave these for tomorrow");
            EXPECT_EQ(*later.leaveHelp, u"They come back with tomorrow's plan, with Undo");
        }
    }
}

// A feed on screen follows the end of the day as the user sets it: the
// review and the leave button come at once, without another change.
TEST(GamePlanFeed, AFeedShownFollowsTheUserEndingTheDay) {
    FeedWorld w;
    const GamePlan plan = feedPlan({feedSection("later", Tone::later, feedItems("l", 2))});
    w.listPlan(plan);
    w.now(at(11, 0));
    day::GamePlanFeedModel feed(*w.model, plan);
    // Has to be false first, or the wait below would succeed without the feed having followed
    // anything.
    ASSERT_FALSE(feed.reviewVisible());
    w.dayEndedByUser(true);
    // The feed is given up to a second to notice the change through the event loop. Nothing in the
    // test asks it to refresh.
    EXPECT_TRUE(QTest::qWaitFor([&] { return feed.reviewVisible(); }, 1000));
    EXPECT_TRUE(sectionOf(feed.parts(), "later").leave.has_value());
}

// Names are counted by person and rows by item: three items from two people read "Ana and Bo", yet
// open into three rows. From five people two are named and 3 are counted.
TEST(GamePlanFeed, NamesWhoTheUserWaitsOnAndShowsThemBehindTheToggle) {
    const test::ScopedLocale locale;
    std::vector<Loop> twoPeople{feedItem(QStringLiteral("w1"), QStringLiteral("Ana Ruiz")),
                                feedItem(QStringLiteral("w2"), QStringLiteral("Bo Lind")),
                                feedItem(QStringLiteral("w3"), QStringLiteral("Ana Ruiz"))};
    EXPECT_EQ(day::waitingNames(twoPeople), u"Ana and Bo");
    std::vector<Loop> five;
    // The full name doubles as the id, which keeps the five items distinct.
    for (const char* who : {"Ana Ruiz", "Bo Lind", "Cy Moss", "Dee Ward", "Eli Park"})
        five.push_back(feedItem(QString::fromLatin1(who), QString::fromLatin1(who)));
    EXPECT_EQ(day::waitingNames(five), u"Ana, Bo and 3 more");

    FeedWorld w;
    // The waiting section placed first leaves no section marked first.
    const GamePlan plan = feedPlan(
        {feedSection("waiting", Tone::waiting, twoPeople), feedSection("due", Tone::due, feedItems("d", 2))});
    w.listPlan(plan);
    day::GamePlanFeedModel feed(*w.model, plan);
    const auto& closed = sectionOf(feed.parts(), "waiting");
    EXPECT_TRUE(closed.waiting);
    EXPECT_EQ(closed.waitingText, u"Waiting on Ana and Bo");
    EXPECT_EQ(closed.waitingHelp, u"Show who you're waiting on");
    // While closed the section has its text but no rows at all, so the people are not merely
    // hidden by the view.
    EXPECT_TRUE(closed.rows.empty());
    const day::FeedSection& due = sectionOf(feed.parts(), "due");
    // The due section comes second in the plan, so it gets the plain title colour and no
    // explaining row, though the section before it is just the waiting one.
    EXPECT_EQ(due.titleRole, day::FeedTitleRole::secondary);
    EXPECT_FALSE(due.rows.front().explains);

    feed.toggleWaiting();
    const auto& open = sectionOf(feed.parts(), "waiting");
    EXPECT_EQ(open.waitingHelp, u"Hide who you're waiting on");
    ASSERT_EQ(open.rows.size(), 3u);
    for (const day::PlanRowModel& row : open.rows) {
        EXPECT_TRUE(row.quiet);
        EXPECT_FALSE(row.explains);
    }
    feed.toggleWaiting();
    EXPECT_TRUE(sectionOf(feed.parts(), "waiting").rows.empty());
}

// Colour comes from tone and position together. A due section is coral when first and secondary
// when second. A section for later is secondary even in first place.
TEST(GamePlanFeed, TheFirstSectionIsColouredByItsToneAndItsFirstRowExplains) {
    FeedWorld w;
    const std::vector<std::pair<Tone, day::FeedTitleRole>> tones{
        {Tone::agents, day::FeedTitleRole::sea},   {Tone::meeting, day::FeedTitleRole::coral},
        {Tone::free, day::FeedTitleRole::sea},     {Tone::due, day::FeedTitleRole::coral},
        {Tone::life, day::FeedTitleRole::purple},  {Tone::later, day::FeedTitleRole::secondary},
    };
    for (const auto& [tone, role] : tones) {
        SCOPED_TRACE(int(tone));
        // The second section has the due tone throughout, a tone that would be coral if position
        // were ignored.
        const GamePlan plan =
            feedPlan({feedSection("first", tone, feedItems("f", 2)), feedSection("second", Tone::due, feedItems("s", 2))});
        // The world is shared by all tones, and listing the new plan replaces the items of the one
        // before.
        w.listPlan(plan);
        const day::GamePlanFeedParts parts = day::gamePlanFeedParts(*w.model, plan, {});
        const day::FeedSection& first = sectionOf(parts, "first");
        EXPECT_EQ(first.titleRole, role);
        EXPECT_TRUE(first.rows[0].explains);
        EXPECT_FALSE(first.rows[1].explains);
        EXPECT_EQ(sectionOf(parts, "second").titleRole, day::FeedTitleRole::secondary);
        EXPECT_FALSE(sectionOf(parts, "second").rows[0].explains);
    }
    // A plan without sections must give an empty feed rather than fail on a missing first section.
    // It is still 10:00, so there is no review either.
    const day::GamePlanFeedParts empty = day::gamePlanFeedParts(*w.model, feedPlan({}), {});
    EXPECT_TRUE(empty.sections.empty());
    EXPECT_FALSE(empty.review);
}

// The base sets up the clock and model first, then the plan member is built, and the constructor
// body adds the meeting ids and lists the items. The second section points to a meeting that does
// not exist, to show that such a section gets no meeting buttons.
struct MeetingWorld : FeedWorld {
    // Replaces the model's meetings with one half-hour meeting. Its id matches the first section
    // of the plan, and without a link no join address is set.
    void meet(Timestamp start, std::optional<QString> link) {
        Meeting m = test::halfHourMeeting(QStringLiteral("Design review"), start);
        m.id = QStringLiteral("design");
        if (link)
            m.joinURL = Url(*link);
        coreState(*model).setMeetings({m});
    }
    GamePlan plan = feedPlan({feedSection("meeting", Tone::meeting, feedItems("m", 1)),
                              feedSection("lost", Tone::due, feedItems("d", 1))});
    MeetingWorld() {
        plan.sections[0].meetingID = QStringLiteral("design");
        plan.sections[1].meetingID = QStringLiteral("no-such-meeting");
        listPlan(plan);
    }
};

// Two rules are checked at once: when Join appears, and which addresses it accepts. The address
// must be http or https and name a host.
TEST(GamePlanFeed, JoinShowsFromFifteenMinutesBeforeAndOpensOnlyWebLinks) {
    const QString https = QStringLiteral("https://meet.example.com/abc-defg");
    struct Case {
        const char* name;
        double ahead; // seconds from now to the start
        std::optional<QString> link;
        bool join;
    };
    // 15 minutes ahead is included and 16 is not. The meeting that started an hour ago lasted half
    // an hour, so Join stays even after its end. The cases after that start now, so time allows
    // Join and the link alone decides.
    const std::vector<Case> cases{
        {"in 16 minutes", 16 * 60, https, false},
        {"in 15 minutes", 15 * 60, https, true},
        {"started an hour ago", -3600, https, true},
        {"plain http", 0, QStringLiteral("http://meet.example.com/x"), true},
        {"no link", 0, std::nullopt, false},
        {"a local file", 0, QStringLiteral("file:///etc/passwd"), false},
        {"script", 0, QStringLiteral("javascript:alert(1)"), false},
        {"an app's own scheme", 0, QStringLiteral("zoommtg://zoom.us/join?confno=1"), false},
        {"a web scheme without a host", 0, QStringLiteral("https:///nohost"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeetingWorld w;
        const test::OpenedLinks links;
        // A negative number of seconds puts the start before 10:00, so -3600 gives 9:00.
        w.meet(at(10, 0) + c.ahead, c.link);
        day::GamePlanFeedModel feed(*w.model, w.plan);
        const day::FeedSection& meeting = sectionOf(feed.parts(), "meeting");
        ASSERT_TRUE(meeting.meeting.has_value());
        EXPECT_EQ(meeting.meeting->join, c.join);
        EXPECT_EQ(meeting.meeting->openHelp, u"Everything for Design review: what to clear first, what to talk "
                                             u"about, and what was promised");
        EXPECT_FALSE(sectionOf(feed.parts(), "lost").meeting.has_value());
        // join is called even where the button is not shown, so the model itself has to refuse.
        // Nothing may be opened for a bad address, nor for a good one that is still 16 minutes
        // away.
        feed.join(QStringLiteral("design"));
        EXPECT_EQ(links.opened, c.join ? QStringList{*c.link} : QStringList{});
    }
}

// The palette, the history and a focused item are set up first, so that closing them can be seen.
TEST(GamePlanFeed, OpenMeetingClosesWhatCoversItAndOpensTheMeetingsPage) {
    MeetingWorld w;
    w.meet(at(11, 0), std::nullopt);
    listState(*w.model).setPaletteOpen(true);
    listState(*w.model).setHistoryOpen(true);
    coreState(*w.model).setFocusedLoopID(QStringLiteral("m0"));
    day::GamePlanFeedModel feed(*w.model, w.plan);
    // An unknown id must not be stored as the open meeting, which would leave the day pointing at
    // a page with nothing to show.
    feed.openMeeting(QStringLiteral("no-such-meeting"));
    EXPECT_FALSE(dayState(*w.model).openMeetingID().has_value());
    feed.openMeeting(QStringLiteral("design"));
    EXPECT_FALSE(listState(*w.model).paletteOpen());
    EXPECT_FALSE(listState(*w.model).historyOpen());
    EXPECT_FALSE(listState(*w.model).personOpen().has_value());
    EXPECT_FALSE(coreState(*w.model).focusedLoopID().has_value());
    EXPECT_EQ(dayState(*w.model).openMeetingID(), QStringLiteral("design"));
}

// The drawn feed's controls reach the model: show more, the toggle (whose
// card comes and goes in a fade), a row and Join.
TEST(GamePlanFeedView, ItsButtonsAndRowsActOnTheFeed) {
    MeetingWorld w;
    const test::OpenedLinks links;
    // The meeting starts five minutes from now, within the 15 minutes, so the Join button is there
    // to press.
    w.meet(at(10, 5), QStringLiteral("https://meet.example.com/abc"));
    GamePlan plan = w.plan;
    plan.sections.push_back(feedSection("waiting", Tone::waiting, feedItems("w", 2)));
    plan.sections.push_back(feedSection("later", Tone::later, feedItems("l", 7)));
    // The constructor listed the smaller plan, so the list is set again with the two added
    // sections before the feed is built.
    w.listPlan(plan);
    day::GamePlanFeedModel feed(*w.model, plan);
    // The loader waits until the feed property is set, so the drawn feed never starts with a null
    // one. The window is declared after the feed and is therefore destroyed before it, which keeps
    // the feed alive for as long as QML uses it.
    test::QmlWindow win(R"(import QtQuick
import Brenvix
Window {
    id: win
    width: 420; height: 900; visible: true
    property GamePlanFeedModel feed
    property Item shown: loader.item
    Loader {
        id: loader
        width: 420
        active: win.feed !== null
        sourceComponent: GamePlanFeed { width: 420; feed: win.feed }
    }
})");
    ASSERT_TRUE(win.window) << win.error;
    win.window->setProperty("feed", QVariant::fromValue(&feed));
    QQuickItem* shown = win.item("shown");
    ASSERT_TRUE(shown);
    // The visible items of that name, in the order they are drawn.
    const auto visibleNamed = [&](const char* name) {
        std::vector<QQuickItem*> found;
        // Stops at an invisible item, so the children of a hidden card are not counted either. It
        // is a std::function because the walk has to call itself by name.
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (!item->isVisible())
                return;
            if (item->objectName() == QLatin1String(name))
                found.push_back(item);
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(shown);
        return found;
    };
    // Sends the clicked signal straight to the item, so neither its position nor scrolling
    // matters.
    const auto click = [](QQuickItem* item) { QMetaObject::invokeMethod(item, "clicked"); };
    // 1 + 1 + 5 rows; the waiting section is closed.
    EXPECT_EQ(visibleNamed("feedRow").size(), 7u);
    ASSERT_EQ(visibleNamed("feedShowMore").size(), 1u);
    // Items are looked up again for each press, since a press can create or remove them.
    click(visibleNamed("feedShowMore").front());
    EXPECT_TRUE(feed.state().showAllLater);
    ASSERT_EQ(visibleNamed("feedWaitingToggle").size(), 1u);
    click(visibleNamed("feedWaitingToggle").front());
    EXPECT_TRUE(feed.state().showsWaiting);
    // Showing all brings the later section from 5 rows to 7, so 1 + 1 + 7 and the 2 people waited
    // on make 11. The wait gives the drawn rows time to appear.
    EXPECT_TRUE(QTest::qWaitFor([&] { return visibleNamed("feedRow").size() == 11u; }));
    // Closed again, the people waited on stay while their card fades out.
    click(visibleNamed("feedWaitingToggle").front());
    EXPECT_FALSE(feed.state().showsWaiting);
    // Checked at once, before events are processed: the state is already closed, but the two rows
    // must still be drawn or the fade would show an empty card.
    EXPECT_EQ(visibleNamed("feedRow").size(), 11u);
    // After the fade the two waiting rows are gone, and 1 + 1 + 7 remain.
    EXPECT_TRUE(QTest::qWaitFor([&] { return visibleNamed("feedRow").size() == 9u; }));
    // The meeting section is first in the plan, so the front row is its single item, m0.
    click(visibleNamed("feedRow").front());
    EXPECT_EQ(coreState(*w.model).focusedLoopID(), QStringLiteral("m0"));
    ASSERT_EQ(visibleNamed("feedJoin").size(), 1u);
    click(visibleNamed("feedJoin").front());
    EXPECT_EQ(links.opened, QStringList{QStringLiteral("https://meet.example.com/abc")});
}

} // namespace
} // namespace brx::game_plan_feed_test
