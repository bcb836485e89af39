// The day book's index in the panel: the key table row by row (what each
// key does while searching, with nothing typed and with only blanks, and
// when it is passed on), the walk with and without the chat page, the
// highlight held within the results, a typed letter dropping the open
// entry and the highlight, the nothing-matches line, the card marks,
// starting the deck closing the book, and the view offscreen (its result
// rows following each keystroke). A Friday,
// New York time, US English.

#include "day/BookChatIndex.h"
#include "day/BookIndex.h"

#include "day/BookPageBeside.h"
#include "day/DayBookPages.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/records/Deck.h"
#include "model/records/MenuState.h"
#include "model/records/PeopleBook.h"
#include "state/Preferences.h"
#include "tests/support/DayWorld.h"
#include "tests/support/Moments.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ScopedTimeZone.h"

#include <QQuickItem>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace book_index_test {
namespace {

using P = Book::Page;
using K = Book::Page::Kind;
using day::KeyAnswer;

const QDate kFriday(2025, 6, 13);
Timestamp on(int offset, int h, int mi = 0) { return test::local(kFriday.addDays(offset), h, mi); }

Activity entry(const char* id, Timestamp at, const char* title) {
    Activity a;
    a.id = QString::fromLatin1(id);
    a.at = at;
    a.kind = Activity::Kind::replied;
    a.title = QString::fromUtf8(title);
    return a;
}

struct IndexWorld {
    explicit IndexWorld(bool chat = false) : w("America/New_York") {
        w.start(on(0, 11));
        coreState(m()).mutatePrefs([&](Preferences& p) {
            // Search runs under an agreement to share data.
            p.dataSharingAgreedAt = Timestamp{0};
            p.dataSharingVersion = 9;
            p.contextSearch = chat;
        });
        listState(m()).setActivity(
            {entry("a", on(0, 9), "Budget review"), entry("b", on(-1, 15), "Budget review draft"),
             entry("c", on(-1, 10), "Lunch"), entry("d", on(-3, 9), "Budget review notes")});
        listState(m()).setHistoryOpen(true);
    }
    AppModel& m() { return *w.model; }
    P shown() { return day::bookShownPage(m()); }
    test::DayWorld w;
};

// Each row: the field's text, the key, whether it is used, and what it
// leaves: the turned-to page, the highlight, the open entry, the query and
// whether the book is still open.
TEST(BookIndex, TheKeyTable) {
    const test::ScopedTimeZone zone("America/New_York");
    const P today = P::of(K::today);
    const P yesterday = P::onDay(on(-1, 0));
    struct Row {
        const char* what;
        const char* field;
        std::vector<int> before; // keys pressed first, on the same field text
        int key;
        KeyAnswer answer;
        std::optional<P> turnedTo;
        std::optional<QString> highlighted;
        std::optional<QString> expanded;
        const char* query;
        bool open;
    };
    const Row rows[] = {
        {"down, nothing typed: the next page", "", {}, Qt::Key_Down, KeyAnswer::handled, yesterday, {}, {}, "", true},
        {"up on the first page: nothing, still used", "", {}, Qt::Key_Up, KeyAnswer::handled, std::nullopt, {}, {}, "", true},
        {"down, then up: back", "", {Qt::Key_Down}, Qt::Key_Up, KeyAnswer::handled, today, {}, {}, "", true},
        {"return, nothing typed: passed on", "", {}, Qt::Key_Return, KeyAnswer::ignored, std::nullopt, {}, {}, "", true},
        {"escape, nothing typed: the book closes", "", {}, Qt::Key_Escape, KeyAnswer::handled, std::nullopt, {}, {}, "", false},
        {"down, only blanks: passed on", "  ", {}, Qt::Key_Down, KeyAnswer::ignored, std::nullopt, {}, {}, "  ", true},
        {"up, only blanks: passed on", "  ", {}, Qt::Key_Up, KeyAnswer::ignored, std::nullopt, {}, {}, "  ", true},
        {"return, only blanks: passed on", "  ", {}, Qt::Key_Return, KeyAnswer::ignored, std::nullopt, {}, {}, "  ", true},
        {"escape, only blanks: emptied", "  ", {}, Qt::Key_Escape, KeyAnswer::handled, std::nullopt, {}, {}, "", true},
        {"down, searching: the first result", "budget", {}, Qt::Key_Down, KeyAnswer::handled, std::nullopt, "a", {}, "budget", true},
        {"up, searching, nothing highlighted: the first", "budget", {}, Qt::Key_Up, KeyAnswer::handled, std::nullopt, "a", {}, "budget", true},
        {"down twice: the second", "budget", {Qt::Key_Down}, Qt::Key_Down, KeyAnswer::handled, std::nullopt, "b", {}, "budget", true},
        {"down at the last: stays", "budget", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, Qt::Key_Down,
         KeyAnswer::handled, std::nullopt, "d", {}, "budget", true},
        {"return, nothing highlighted: the first opens", "budget", {}, Qt::Key_Return, KeyAnswer::handled, std::nullopt, "a", "a", "budget", true},
        {"return again: it closes", "budget", {Qt::Key_Return}, Qt::Key_Return, KeyAnswer::handled, std::nullopt, "a", {}, "budget", true},
        {"return on another: it opens alone", "budget", {Qt::Key_Return, Qt::Key_Down}, Qt::Key_Return,
         KeyAnswer::handled, std::nullopt, "b", "b", "budget", true},
        {"escape, searching: emptied, still open", "budget", {}, Qt::Key_Escape, KeyAnswer::handled, std::nullopt, {}, {}, "", true},
        {"down, no results: passed on", "zebra", {}, Qt::Key_Down, KeyAnswer::ignored, std::nullopt, {}, {}, "zebra", true},
        {"up, no results: passed on", "zebra", {}, Qt::Key_Up, KeyAnswer::ignored, std::nullopt, {}, {}, "zebra", true},
        {"return, no results: passed on", "zebra", {}, Qt::Key_Return, KeyAnswer::ignored, std::nullopt, {}, {}, "zebra", true},
        {"another key: passed on", "budget", {}, Qt::Key_Left, KeyAnswer::ignored, std::nullopt, {}, {}, "budget", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        IndexWorld world;
        day::BookIndexState index(world.m());
        const QString field = QString::fromLatin1(r.field);
        for (int key : r.before)
            index.handleKey(key, field);
        EXPECT_EQ(index.handleKey(r.key, field), r.answer);
        EXPECT_EQ(listState(world.m()).bookTurnedTo(), r.turnedTo);
        EXPECT_EQ(index.highlightedID(), r.highlighted);
        EXPECT_EQ(index.expandedID(), r.expanded);
        EXPECT_EQ(index.query(), r.query);
        EXPECT_EQ(listState(world.m()).historyOpen(), r.open);
    }
}

TEST(BookIndex, TwoEscapesCloseABookWithASearch) {
    IndexWorld world;
    day::BookIndexState index(world.m());
    EXPECT_EQ(index.handleKey(Qt::Key_Escape, QStringLiteral("budget")), KeyAnswer::handled);
    EXPECT_TRUE(listState(world.m()).historyOpen());
    EXPECT_EQ(index.handleKey(Qt::Key_Escape, QString()), KeyAnswer::handled);
    EXPECT_FALSE(listState(world.m()).historyOpen());
}

TEST(BookIndex, TheWalkWithTheChatPage) {
    IndexWorld world(/*chat=*/true);
    day::BookIndexState index(world.m());
    // The chat stands over the book's own pages in its own index, not as
    // one of their cards.
    const QVariantList cards = index.cards();
    ASSERT_FALSE(cards.isEmpty());
    EXPECT_NE(cards.front().toMap().value("title").toString(), "Chat");
    EXPECT_EQ(index.selectedCard(), 0);
    EXPECT_FALSE(index.chatIndex()->selected());
    index.handleKey(Qt::Key_Up, QString());
    EXPECT_EQ(world.shown(), P::of(K::chat));
    index.refresh();
    EXPECT_EQ(index.selectedCard(), -1);
    EXPECT_TRUE(index.chatIndex()->selected());
    // Its "Chat" card turns the book to the chat page.
    index.handleKey(Qt::Key_Down, QString());
    index.refresh();
    ASSERT_FALSE(index.chatIndex()->selected());
    index.chatIndex()->press(0);
    EXPECT_EQ(world.shown(), P::of(K::chat));
    index.refresh();
    EXPECT_TRUE(index.chatIndex()->selected());
    index.handleKey(Qt::Key_Down, QString());
    EXPECT_EQ(world.shown(), P::of(K::today));
    // The oldest page: down does nothing.
    day::turnBook(world.m(), P::onDay(on(-3, 0)));
    index.refresh();
    index.handleKey(Qt::Key_Down, QString());
    EXPECT_EQ(world.shown(), P::onDay(on(-3, 0)));
}

TEST(BookIndex, TypingDropsTheOpenEntryAndTheHighlight) {
    IndexWorld world;
    day::BookIndexState index(world.m());
    index.setQuery(QStringLiteral("budget"));
    index.handleKey(Qt::Key_Down, QStringLiteral("budget"));
    index.handleKey(Qt::Key_Return, QStringLiteral("budget"));
    ASSERT_EQ(index.expandedID(), "a");
    // Same entries still match; both go all the same.
    index.setQuery(QStringLiteral("budget "));
    EXPECT_EQ(index.expandedID(), std::nullopt);
    EXPECT_EQ(index.highlightedID(), std::nullopt);
    // A click opens an entry without moving the highlight.
    index.handleKey(Qt::Key_Down, QStringLiteral("budget "));
    index.toggle(QStringLiteral("b"));
    EXPECT_EQ(index.expandedID(), "b");
    EXPECT_EQ(index.highlightedID(), "a");
}

TEST(BookIndex, ResultsAndTheNothingMatchesLine) {
    IndexWorld world;
    day::BookIndexState index(world.m());
    index.setQuery(QStringLiteral("  BUDGET  review "));
    const QVariantList groups = index.groups();
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].toMap().value("heading").toString(), "Today");
    EXPECT_EQ(groups[1].toMap().value("heading").toString(), "Yesterday");
    EXPECT_EQ(groups[2].toMap().value("heading").toString(), "Tuesday");
    EXPECT_EQ(index.noMatch(), QString());
    index.setQuery(QStringLiteral(" zebra  "));
    EXPECT_TRUE(index.groups().isEmpty());
    EXPECT_EQ(index.noMatch(), QString::fromUtf8("Nothing matches \u201Czebra\u201D."));
    index.setQuery(QStringLiteral("   "));
    EXPECT_FALSE(index.searching());
    EXPECT_EQ(index.noMatch(), QString());
}

TEST(BookIndex, CardMarks) {
    EXPECT_EQ(day::bookIndexMark(QStringLiteral("WEEK"), QStringLiteral("12")), "Week 12");
    EXPECT_EQ(day::bookIndexMark(QStringLiteral("MON"), QStringLiteral("9")), "Mon 9");
}

TEST(BookIndex, StartingTheDeckClosesTheBook) {
    IndexWorld world;
    day::BookIndexState index(world.m());
    listState(world.m()).setDeck(Deck{});
    EXPECT_FALSE(listState(world.m()).historyOpen());
    // Stopping it does not open it again.
    listState(world.m()).setDeck(std::nullopt);
    EXPECT_FALSE(listState(world.m()).historyOpen());
}

// The index alone in a window.
const char* const kIndexWindow = R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    id: win
    required property var book
    width: 360; height: 560; visible: true
    BookIndex { anchors.fill: parent; book: win.book }
})";

TEST(BookIndex, TheViewTurnsTheBookFromItsFieldWithoutWarnings) {
    for (const bool chat : {false, true}) {
        SCOPED_TRACE(chat);
        IndexWorld world(chat);
        day::BookIndexState index(world.m());
        test::QmlWindow shown(kIndexWindow, {{QStringLiteral("book"), QVariant::fromValue(&index)}});
        ASSERT_TRUE(shown.window) << shown.error;
        QQuickItem* field = shown.named("bookIndexField");
        ASSERT_TRUE(field);
        // The field has the keys as soon as the pane shows, and after the
        // Find command again.
        EXPECT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 1000));
        field->setFocus(false);
        listState(world.m()).mutateMenu([](MenuState& menu) { menu.findAsked += 1; });
        EXPECT_TRUE(field->hasActiveFocus());
        QTest::keyClick(shown.window, Qt::Key_Down);
        EXPECT_EQ(world.shown(), P::onDay(on(-1, 0)));
        for (const char c : std::string("budget"))
            QTest::keyClick(shown.window, c);
        EXPECT_EQ(index.query(), "budget");
        EXPECT_EQ(index.groups().size(), 3);
        QTest::qWait(10);
        QTest::keyClick(shown.window, Qt::Key_Escape);
        EXPECT_EQ(index.query(), QString());
        EXPECT_TRUE(shown.warnings.isEmpty()) << shown.warnings.join('\n').toStdString();
    }
}


// What the results list draws, top to bottom: the first line each shown
// row draws (a day's heading, an entry's line).
QStringList drawnRows(QQuickItem* list) {
    auto* content = list->property("contentItem").value<QQuickItem*>();
    if (!content)
        return {};
    QList<QQuickItem*> rows;
    for (QQuickItem* row : content->childItems())
        if (row->isVisible() && row->property("kind").isValid())
            rows.append(row);
    std::sort(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
    QStringList drawn;
    const std::function<QString(QQuickItem*)> firstText = [&](QQuickItem* item) -> QString {
        // A History row's icon draws letters too: its sentence is what it says.
        if (!item->isVisible() || item->objectName() == u"historyIcon")
            return {};
        if (QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String("QQuickText")) &&
            !item->property("text").toString().isEmpty())
            return item->property("text").toString();
        for (QQuickItem* child : item->childItems())
            if (const QString text = firstText(child); !text.isEmpty())
                return text;
        return {};
    };
    for (QQuickItem* row : rows)
        drawn << firstText(row);
    return drawn;
}

// What the results should draw: each group's heading, then its lines.
QStringList expectedRows(const day::BookIndexState& index) {
    QStringList rows;
    for (const QVariant& group : index.groups()) {
        rows << group.toMap().value("heading").toString();
        for (const QVariant& row : group.toMap().value("rows").toList())
            rows << row.toMap().value("sentence").toString();
    }
    return rows;
}

TEST(BookIndex, TheResultRowsFollowEachKeystroke) {
    IndexWorld world;
    day::BookIndexState index(world.m());
    test::QmlWindow shown(kIndexWindow, {{QStringLiteral("book"), QVariant::fromValue(&index)}});
    ASSERT_TRUE(shown.window) << shown.error;
    QQuickItem* results = shown.named("bookIndexResults");
    ASSERT_TRUE(results);
    // More rows, fewer, as many with other days and kinds, and more again.
    const struct {
        const char* query;
        int rows;
    } typed[] = {{"budget", 6}, {"lunch", 2}, {"draft", 2}, {"budget review n", 2}, {"review", 6}};
    for (const auto& t : typed) {
        SCOPED_TRACE(t.query);
        index.setQuery(QString::fromLatin1(t.query));
        const QStringList expected = expectedRows(index);
        ASSERT_EQ(expected.size(), t.rows);
        (void)QTest::qWaitFor([&] { return drawnRows(results) == expected; }, 1000);
        EXPECT_EQ(drawnRows(results), expected);
    }
    EXPECT_TRUE(shown.warnings.isEmpty()) << shown.warnings.join('\n').toStdString();
}

} // namespace
} // namespace book_index_test
} // namespace brx
