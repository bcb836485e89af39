// The day book's page beside the index: titles, date lines and the turn
// buttons' names in two locales, the neighbours, turning from the header
// (which closes the open entry) and from elsewhere (which leaves it), the
// clear day's picture saved through a dialog's answer as a private PNG, and
// the view offscreen on each kind of page. A Friday, New York time.

#include "day/BookPageBeside.h"

#include "day/BookEntries.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "tests/support/DayWorld.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/Text.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QQuickItem>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace brx {
namespace book_page_beside_test {
namespace {

using P = Book::Page;
using K = Book::Page::Kind;

// A fixed Friday, so weekday words can be worked out from offsets: -1 is Thursday June 12, -5 is
// Sunday June 8, -12 is Sunday June 1.
const QDate kFriday(2025, 6, 13);
// The calendar day is moved before the hour is set, so an offset means whole days and not
// multiples of 24 hours.
Timestamp on(int offset, int h, int mi = 0) { return test::local(kFriday.addDays(offset), h, mi); }
Timestamp dayStart(int offset) { return on(offset, 0); }

// Entries differ only in id and time. The id is what the tests toggle and look rows up by, so it
// has to be unique within a log.
Activity entry(const QString& id, Timestamp at) {
    Activity a;
    a.id = id;
    a.at = at;
    a.kind = Activity::Kind::replied;
    a.title = QStringLiteral("Budget review");
    return a;
}

// Reads three texts for each page with now fixed at Friday 11:00. The title keeps the bare weekday
// at any distance, while the name used on the turn buttons changes to a short date once the
// weekday alone would be unclear: twelve days back the title is "Sunday" and the name "Sun, Jun
// 1".
TEST(BookPageBeside, TitlesDateLinesAndNames) {
    struct Case {
        QLocale locale;
        P page;
        const char* title;
        const char* dateLine;
        const char* name;
    };
    test::DayWorld w("America/New_York");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    // The German rows show which part follows the locale: weekdays, dates and the start of the
    // week do, while the app's own words such as "Today" and "Your week" stay English.
    const Case cases[] = {
        {us, P::of(K::today), "Friday", "June 13", "Today"},
        {us, P::onDay(dayStart(-1)), "Thursday", "June 12", "Thursday"},
        {us, P::onDay(dayStart(-3)), "Tuesday", "June 10", "Tuesday"},
        {us, P::onDay(dayStart(-12)), "Sunday", "June 1", "Sun, Jun 1"},
        {us, P::of(K::morning), "This morning", "Friday, June 13", "This morning"},
        // The locale's week: Sunday in the US, Monday in Germany.
        {us, P::of(K::week), "Your week", "Jun 8 \u2013 Jun 13", "Your week"},
        {us, P::of(K::chat), "Chat", "From your mail, calendar, Slack and notes", "Chat"},
        {de, P::of(K::today), "Freitag", "13. Juni", "Today"},
        {de, P::onDay(dayStart(-3)), "Dienstag", "10. Juni", "Dienstag"},
        {de, P::of(K::week), "Your week", "9. Juni \u2013 13. Juni", "Your week"},
    };
    // Made once, before any case sets its locale. The expected week starts still differ by case,
    // so they must come from the locale in force at the call and not from this object.
    const Calendar calendar = Calendar::current();
    for (const Case& c : cases) {
        const test::ScopedLocale locale(c.locale);
        // The locale goes into the trace because "Your week" is the title of two cases.
        SCOPED_TRACE(std::string(c.title) + " " + c.locale.name().toStdString());
        EXPECT_EQ(day::besidePageTitle(c.page, on(0, 11), calendar), QString::fromUtf8(c.title));
        EXPECT_EQ(day::besidePageDateLine(c.page, on(0, 11), calendar), QString::fromUtf8(c.dateLine));
        EXPECT_EQ(day::besidePageName(c.page, on(0, 11), calendar), QString::fromUtf8(c.name));
    }
}

// The list runs from newest to oldest, so the earlier neighbour is the next element and the later
// one the element before. For Thursday at index 1 that gives Wednesday and today. A page that is
// not in the list, here chat, has neither.
TEST(BookPageBeside, Neighbours) {
    test::DayWorld w("America/New_York");
    const std::vector<P> pages{P::of(K::today), P::onDay(dayStart(-1)), P::onDay(dayStart(-2))};
    struct Case {
        P current;
        std::optional<P> older;
        std::optional<P> newer;
    };
    const Case cases[] = {
        {pages[0], pages[1], std::nullopt},
        {pages[1], pages[2], pages[0]},
        {pages[2], std::nullopt, pages[1]},
        {P::of(K::chat), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const day::BookNeighbours n = day::bookNeighbours(pages, c.current);
        EXPECT_EQ(n.earlier, c.older);
        EXPECT_EQ(n.later, c.newer);
    }
    // A list of one is both ends at once, so there is nowhere to turn.
    const day::BookNeighbours single = day::bookNeighbours({P::of(K::today)}, P::of(K::today));
    EXPECT_FALSE(single.earlier || single.later);
}

// Walks between three pages and tells two ways of turning apart: turnBook() changes the page and
// leaves the open entry alone, while the pane's turnOlder() and turnNewer() also close it.
TEST(BookPageBeside, TurningFromTheHeaderClosesTheOpenEntry) {
    test::DayWorld w("America/New_York");
    w.start(on(0, 11));
    AppModel& m = *w.model;
    // One entry on each of three days gives the book three pages, today, Thursday and Wednesday,
    // so Thursday has a neighbour on both sides.
    listState(m).setActivity({entry(QStringLiteral("t"), on(0, 9)), entry(QStringLiteral("y"), on(-1, 9)),
                              entry(QStringLiteral("z"), on(-2, 9))});
    listState(m).setHistoryOpen(true);
    day::BookPageBesideModel pane(m);
    EXPECT_EQ(pane.kind(), "today");
    EXPECT_EQ(pane.olderText(), QString::fromUtf8("\u2039 Thursday"));
    EXPECT_EQ(pane.olderHelp(), "Turn to Thursday");
    // Today is the newest page, so the newer button has an empty text.
    EXPECT_EQ(pane.newerText(), QString());

    // A turn from elsewhere (the index) keeps the entry open.
    day::turnBook(m, P::onDay(dayStart(-1)));
    // The turn is made on the shared model, so the pane is refreshed before its page is read
    // again. The same pair of steps follows each later turnBook().
    pane.refresh();
    EXPECT_EQ(pane.kind(), "day");
    EXPECT_EQ(pane.newerText(), QString::fromUtf8("Today \u203A"));
    // The entry is opened through the day's entry list and then read from the pane, which shows
    // that both report the same state.
    pane.day()->entries()->toggle(QStringLiteral("y"));
    EXPECT_EQ(pane.expandedID(), QStringLiteral("y"));
    // Goes on to Wednesday and back, so the entry has to stay open even while its page is not the
    // one shown.
    day::turnBook(m, P::onDay(dayStart(-2)));
    pane.refresh();
    day::turnBook(m, P::onDay(dayStart(-1)));
    pane.refresh();
    EXPECT_EQ(pane.day()->entries()->expandedID(), "y");

    // The header's turn closes it.
    pane.turnOlder();
    // Both checks come before refresh(): the header's turn must reach the list state and close the
    // entry at once.
    EXPECT_EQ(listState(m).bookTurnedTo(), P::onDay(dayStart(-2)));
    EXPECT_EQ(pane.expandedID(), std::nullopt);
    pane.refresh();
    pane.turnNewer();
    pane.refresh();
    // Back on Thursday the entry is still closed. The entry list says so with an empty string
    // where the pane uses nullopt.
    EXPECT_EQ(pane.day()->entries()->expandedID(), QString());
}

// Follows a clear time from the model through the content, the path chosen in the dialog and the
// written file, then checks the clipboard, the drawing and a failing save.
TEST(BookPageBeside, AClearDaySavesItsPictureAsAPrivatePng) {
    test::DayWorld w("America/New_York");
    w.start(on(0, 15));
    AppModel& m = *w.model;
    listState(m).setHistoryOpen(true);
    {
        // No clear time is set yet, so there is nothing to share. The block ends this pane before
        // the state changes.
        day::BookPageBesideModel pane(m);
        EXPECT_FALSE(pane.canShare());
    }
    // Cleared yesterday: not today's picture.
    dayState(m).setClearedAt(on(-1, 15));
    EXPECT_EQ(day::shareCardContent(m), std::nullopt);
    // Now is 15:00 on the same day, so 14:05 counts as today's clear time and appears as 2:05 PM,
    // with a narrow no-break space before PM.
    dayState(m).setClearedAt(on(0, 14, 5));
    const std::optional<day::ShareCardContent> content = day::shareCardContent(m);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->clear, QString::fromUtf8("Clear at 2:05\u202FPM"));
    // No activity was put in the log, so there is no line about closed things.
    EXPECT_EQ(content->closed, std::nullopt);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("day.png"));
    // The wiring is shared by the whole program, so a copy is kept to put back. The replacement
    // holds references to locals of this test and must not stay installed after them.
    const AppWiring before = appWiring();
    AppWiring wiring = before;
    QString proposed;
    // Answers at once instead of showing a dialog, so the file is expected on disk as soon as
    // share() returns.
    wiring.askSavePicturePath = [&](const QString& name, std::function<void(const QString&)> chosen) {
        proposed = name;
        chosen(path);
    };
    setAppWiring(wiring);
    day::BookPageBesideModel pane(m);
    EXPECT_TRUE(pane.canShare());
    pane.share();
    setAppWiring(before);
    // The same menu copies it; a key it does not offer does nothing.
    QStringList offered;
    for (const QVariant& c : pane.shareChoiceList())
        offered << c.toMap().value(QStringLiteral("title")).toString();
    EXPECT_EQ(offered, QStringList({QString::fromUtf8("Save picture\u2026"), QStringLiteral("Copy picture")}));
    // Emptied first, so that a null image after the unknown key proves nothing was copied.
    QGuiApplication::clipboard()->clear();
    pane.share(QStringLiteral("elsewhere"));
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
    pane.share(QStringLiteral("copyPicture"));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(2400, 1350));

    EXPECT_EQ(proposed, "Brenvix.png");
    struct stat st {};
    // The mode also holds the file type, so the mask keeps only the permission bits: 0600 is read
    // and write for the owner and nothing for others.
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const QImage saved(path, "PNG");
    // An image that fails to load has size 0 by 0, so this also proves that the file can be read
    // back.
    EXPECT_EQ(saved.size(), QSize(2400, 1350));

    // The streak's capsule sits under the time only when there is a streak;
    // a place that cannot hold a file (under a file) fails and says why.
    const auto capsuleArea = [](const QImage& image) {
        // Adds up the brightness of a patch 180 pixels wide and 40 high, x from 148 to 327 and y
        // from 1182 to 1221. A sum needs no exact colours and tolerates small changes in drawing.
        qint64 sum = 0;
        for (int y = 1350 - 2 * 64 - 40; y < 1350 - 2 * 64; ++y)
            for (int x = 2 * 64 + 20; x < 2 * 64 + 200; ++x)
                sum += qGray(image.pixel(x, y));
        return sum;
    };
    // A copy that differs only in the streak, so a brighter patch can come from nothing else.
    day::ShareCardContent streak = *content;
    streak.streak = QStringLiteral("Brenvix 3 of the last 5 work days");
    EXPECT_GT(capsuleArea(day::sharePicture(streak)), capsuleArea(day::sharePicture(*content)));
    QString error;
    // The parent in this path is the picture saved above, a regular file, so nothing can be
    // created beneath it.
    EXPECT_FALSE(day::saveSharePicture(*content, dir.filePath(QStringLiteral("day.png/inside.png")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("day.png/inside.png"))));
}

// Calls the two menu actions directly with content made by hand, so no clear day is needed.
// Success leaves no toast; a failed save must leave one with a text.
TEST(BookPageBeside, TheShareMenuCopiesThePictureAndSaysWhenSavingFails) {
    OwnedModel mOwned;
    AppModel& m = *mOwned;
    const day::ShareCardContent content{QStringLiteral("Clear at 2:05 PM"), QStringLiteral("4 closed today"),
                                        std::nullopt};
    QGuiApplication::clipboard()->clear();
    day::copyClearPicture(m, content);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(2400, 1350));
    EXPECT_FALSE(coreState(m).toast());

    // A place that cannot hold the file: the toast says why, nothing is written.
    QTemporaryDir dir;
    const QString blocked = dir.filePath(QStringLiteral("file"));
    // Opening for writing creates an empty file, which then stands where the save needs a folder.
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const AppWiring before = appWiring();
    AppWiring wiring = before;
    wiring.askSavePicturePath = [&](const QString&, std::function<void(const QString&)> chosen) {
        chosen(blocked + QStringLiteral("/Brenvix.png"));
    };
    setAppWiring(wiring);
    day::saveClearPicture(m, content);
    setAppWiring(before);
    // Has to be an ASSERT, as the next line reads through the toast.
    ASSERT_TRUE(coreState(m).toast());
    EXPECT_FALSE(coreState(m).toast()->text.isEmpty());
    EXPECT_FALSE(QFile::exists(blocked + QStringLiteral("/Brenvix.png")));
}

// The pane in a window of its own.
const char* const kPaneQml = R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    id: win
    required property var page
    width: 900; height: 700; visible: true
    BookPageBeside { anchors.fill: parent; page: win.page }
})";

// Shows one window and turns it through six pages while it stays open, so the change from one kind
// of page to the next is tested as well as each page alone.
TEST(BookPageBeside, TheViewOnEveryKindOfPageWithoutWarnings) {
    test::DayWorld w("America/New_York");
    w.start(on(0, 17));
    AppModel& m = *w.model;
    std::vector<Loop> open;
    for (int i = 0; i < 7; ++i) {
        Loop l = test::rankedReply(QStringLiteral("g:open%1").arg(i), 0.5, on(0, 8, i));
        l.title = QStringLiteral("Question %1").arg(i);
        open.push_back(l);
    }
    coreState(m).setLoops(open);
    // The entries lie on today, Thursday and Sunday June 8, which gives each day page in the loop
    // below something to show.
    listState(m).setActivity({entry(QStringLiteral("t"), on(0, 9)), entry(QStringLiteral("y"), on(-1, 9)),
                              entry(QStringLiteral("z"), on(-5, 9))});
    listState(m).setHistoryOpen(true);
    day::BookPageBesideModel pane(m);
    // The window reads from the pane, so the pane is declared first and is destroyed last.
    test::QmlWindow shown(kPaneQml, {{QStringLiteral("page"), QVariant::fromValue(&pane)}});
    ASSERT_TRUE(shown.window) << shown.error;
    for (const P& page : {P::onDay(dayStart(-1)), P::onDay(dayStart(-5)), P::of(K::week), P::of(K::morning),
                          P::of(K::chat), P::of(K::today)}) {
        day::turnBook(m, page);
        pane.refresh();
        // Runs the event loop for a moment, so that bindings and new items settle and can give
        // their warnings before the next turn.
        QTest::qWait(10);
    }
    EXPECT_TRUE(shown.warnings.isEmpty()) << shown.warnings.join('\n').toStdString();
}

// A day of 200 entries beside the list: the pane makes the rows in sight,
// and a scroll far down brings the rows there (and lets the first ones go).
TEST(BookPageBeside, ALongDayMakesTheRowsInSight) {
    test::DayWorld w("America/New_York");
    w.start(on(0, 17));
    AppModel& m = *w.model;
    std::vector<Activity> log;
    // Starts at 20:00 and steps back a minute each time, so e0 is the newest and e199 falls at
    // 16:41, still on the same Thursday.
    for (int i = 0; i < 200; ++i)
        log.push_back(entry(QStringLiteral("e%1").arg(i), on(-1, 20) - i * 60.0));
    listState(m).setActivity(log);
    listState(m).setHistoryOpen(true);
    day::turnBook(m, P::onDay(dayStart(-1)));
    day::BookPageBesideModel pane(m);
    test::QmlWindow shown(kPaneQml, {{QStringLiteral("page"), QVariant::fromValue(&pane)}});
    ASSERT_TRUE(shown.window) << shown.error;
    ASSERT_EQ(pane.kind(), "day");
    QTest::qWait(10);
    // The rows are the window's items, not children of its objects.
    const auto rows = [&] {
        // Walks the item tree with a stack of its own. The order of the result is not that on
        // screen, so callers only count rows or look for an id.
        std::vector<QQuickItem*> made;
        std::vector<QQuickItem*> items{shown.window->contentItem()};
        while (!items.empty()) {
            QQuickItem* item = items.back();
            items.pop_back();
            if (item->objectName() == u"historyRow")
                made.push_back(item);
            for (QQuickItem* child : item->childItems())
                items.push_back(child);
        }
        return made;
    };
    const auto ids = [&] {
        QStringList in;
        for (QQuickItem* row : rows())
            in << row->property("row").toMap().value("entryId").toString();
        return in;
    };
    // Counts rows whose top edge lies inside the window; rows made ahead above or below it are
    // left out.
    const auto inWindow = [&] {
        int count = 0;
        for (QQuickItem* row : rows()) {
            const qreal y = row->mapToScene(QPointF(0, 0)).y();
            count += y >= 0 && y < shown.window->height() ? 1 : 0;
        }
        return count;
    };
    EXPECT_TRUE(ids().contains("e0"));
    // The upper bound shows that far fewer than 200 rows were made; the lower bound beside it
    // keeps an empty pane from passing.
    EXPECT_LT(rows().size(), 60u);
    EXPECT_GT(inWindow(), 10);

    QQuickItem* scroll = shown.named("bookPageScroll");
    ASSERT_TRUE(scroll);
    // The jump below goes to 3000, so the content has to be taller than that for rows to exist
    // there.
    ASSERT_GT(scroll->property("contentHeight").toDouble(), 3500);
    scroll->setProperty("contentY", 3000);
    // Gives the pane time to drop the old rows and make the new ones before they are counted.
    QTest::qWait(10);
    EXPECT_FALSE(ids().contains("e0"));
    EXPECT_LT(rows().size(), 60u);
    EXPECT_GT(inWindow(), 10);
    EXPECT_TRUE(shown.warnings.isEmpty()) << shown.warnings.join('\n').toStdString();
}

} // namespace
} // namespace book_page_beside_test
} // namespace brx
