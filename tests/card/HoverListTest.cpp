/*
 * Drives a list that opens once the pointer has rested on a view, and a button menu whose entries
 * are fetched from a callback. The model tests use plain objects and a fake clock stepped by hand,
 * so the 0.45 s rest needs no real waiting. The view tests hand the same models to a small QML
 * window through its properties, send it mouse and key events, and read the resulting popups.
 * Popup transitions there run on the real event loop, so those checks poll until a state is
 * reached.
 */
#include "card/HoverList.h"
#include "card/PanelMenu.h"

#include "tests/support/FakeClock.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/Text.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;
using test::str;

ReplyLine line(const char* field, std::optional<const char*> name, const char* address) {
    return {q(field), name ? std::optional<QString>(q(*name)) : std::nullopt, q(address)};
}

// One recipient with a name and one without, so both ways of writing an address turn up in the
// cells.
std::vector<ReplyLine> recipients() {
    return {line("To", "Ana Lima", "ana@example.com"), line("Cc", std::nullopt, "ops@example.com")};
}

// The pointer's moves over a view and the clock's steps, with whether the
// list is open after each.
TEST(HoverListState, OpensOnlyAfterARestAndClosesAtOnceOnLeaving) {
    enum Step { enter, leave, wait };
    // The step is done first, then shown is compared. Only wait uses seconds; enter and leave
    // still spell out 0 because shown comes after it in the braces.
    struct Event {
        Step step;
        double seconds = 0;
        bool shown;
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
    };
    // Times add up along a row. In the row where each wait looks at the pointer, entries fall at
    // 0, 0.2 and 0.5 s and leaves at 0.2 and 0.4 s. The first wait ends at 0.45 s with the pointer
    // away, so the list stays shut; the second ends at 0.65 s with it back, so the list is open at
    // 0.7 s.
    const Case cases[] = {
        {"a rest of 0.45 s opens it", {{enter, 0, false}, {wait, 0.44, false}, {wait, 0.02, true}}},
        {"leaving before 0.45 s never opens it",
         {{enter, 0, false}, {wait, 0.3, false}, {leave, 0, false}, {wait, 1, false}}},
        {"leaving an open list closes it at once",
         {{enter, 0, false}, {wait, 0.46, true}, {leave, 0, false}}},
        // The first wait is not called off: it ends 0.45 s after the first
        // entry and finds the pointer back on the view.
        {"an earlier wait still opens it after a re-entry",
         {{enter, 0, false}, {wait, 0.3, false}, {leave, 0, false}, {wait, 0.1, false}, {enter, 0, false},
          {wait, 0.06, true}}},
        {"each wait looks only at where the pointer is when it ends",
         {{enter, 0, false}, {wait, 0.2, false}, {leave, 0, false}, {enter, 0, false}, {wait, 0.2, false},
          {leave, 0, false}, {wait, 0.1, false}, {enter, 0, false}, {wait, 0.2, true}}},
        {"a new rest opens it again after leaving",
         {{enter, 0, false}, {wait, 0.46, true}, {leave, 0, false}, {enter, 0, false}, {wait, 0.46, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new clock and list for each case, so no wait carries over. The clock is declared first
        // and therefore outlives the list that holds on to it.
        test::FakeClock clock;
        HoverListModel list(recipients(), q("Reply to everyone on the thread"), clock);
        int opened = 0;
        // Counts openings only: the signal also fires on closing, when shown() is already false
        // and adds nothing.
        QObject::connect(&list, &HoverListModel::shownChanged, [&] { opened += list.shown() ? 1 : 0; });
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            SCOPED_TRACE(i);
            const Event& e = c.events[i];
            if (e.step == wait)
                clock.advance(e.seconds);
            else
                list.setHovering(e.step == enter);
            // An enter or a leave must show in hovering() at once, whereas shown() may lag behind
            // it by the rest.
            EXPECT_EQ(list.hovering(), e.step == wait ? list.hovering() : e.step == enter);
            EXPECT_EQ(list.shown(), e.shown);
        }
        // Later waits that end while it is open change nothing.
        clock.advance(1);
        // One second is longer than the rest, so even a wait begun by the last step has ended by
        // now and none may be left.
        EXPECT_EQ(clock.pendingWaits(), 0);
        // Two is reached by the last case, which opens, closes and opens again.
        EXPECT_LE(opened, 2);
    }
}

// The clock sits outside the inner block so that it can still fire a wait after the list is
// destroyed. The final advance has no expectation after it: the test passes if running that late
// callback does no harm.
TEST(HoverListState, DismissingClosesAndAWaitOfAGoneListDoesNothing) {
    test::FakeClock clock;
    {
        HoverListModel list({}, q("Footer"), clock);
        list.setHovering(true);
        clock.advance(0.46);
        ASSERT_TRUE(list.shown());
        // Dismissing closes the list while the pointer stays put, so hovering() has to remain
        // true.
        list.dismiss();
        EXPECT_FALSE(list.shown());
        EXPECT_TRUE(list.hovering());
        // Leaving and entering again starts a fresh wait, which is still running when the block
        // ends.
        list.setHovering(false);
        list.setHovering(true);
    }
    // The list went away with its wait pending.
    clock.advance(1);
}

// Cells come as one flat list, two per recipient: row 1, the Cc line, sits at indexes 2 and 3. The
// field cell is marked secondary and the value cell is not. The size is asserted first because the
// loop indexes without checking.
TEST(HoverListCells, FieldThenNameAndAddressOrTheAddressAlone) {
    HoverListModel list(recipients(), q("As your question went"));
    const QVariantList cells = list.cells();
    const char* expected[][2] = {{"To", "Ana Lima · ana@example.com"}, {"Cc", "ops@example.com"}};
    ASSERT_EQ(cells.size(), 4);
    for (int row = 0; row < 2; ++row) {
        const QVariantMap field = cells[row * 2].toMap();
        const QVariantMap value = cells[row * 2 + 1].toMap();
        EXPECT_EQ(field[q("text")].toString(), q(expected[row][0]));
        EXPECT_TRUE(field[q("secondary")].toBool());
        EXPECT_EQ(value[q("text")].toString(), q(expected[row][1]));
        EXPECT_FALSE(value[q("secondary")].toBool());
    }
}

// Records the choices of a menu.
struct Chosen {
    std::vector<QString> titles;
    // Goes up each time a menu asks for its entries, not when one is chosen.
    int reads = 0;
    // The returned callback keeps a pointer to this object, which must outlive any menu using it.
    // The titles are copied in; inside the action, this->titles is needed to reach the record,
    // since the parameter has the same name.
    PanelMenuModel::Items items(std::vector<QString> titles) {
        return [this, titles] {
            ++reads;
            std::vector<PanelMenuItem> items;
            for (const QString& t : titles)
                items.push_back({t, t + q(" help"), [this, t] { this->titles.push_back(t); }});
            return items;
        };
    }
};

// The callback counts its own calls in round and adds a second entry from the second call on, so a
// menu that kept its first answer would still show one entry.
TEST(PanelMenu, ReadsItsEntriesAtEveryOpeningAndRunsTheChosenOne) {
    Chosen chosen;
    int round = 0;
    PanelMenuModel menu(q("Start"), q("terminal"), PanelButtonKind::tint, q("Start the work"), [&] {
        ++round;
        std::vector<PanelMenuItem> items{{q("In Claude"), q("help 1"), [&] { chosen.titles.push_back(q("a")); }}};
        if (round > 1)
            items.push_back({q("In Codex"), q("help 2"), [&] { chosen.titles.push_back(q("b")); }});
        return items;
    });
    // Building the menu must not call the callback; entries exist only after an opening.
    EXPECT_TRUE(menu.entries().isEmpty());
    ASSERT_TRUE(menu.opening());
    ASSERT_EQ(menu.entries().size(), 1);
    EXPECT_EQ(menu.entries()[0].toMap()[q("help")].toString(), q("help 1"));
    ASSERT_TRUE(menu.opening());
    ASSERT_EQ(menu.entries().size(), 2);
    // With two entries, only index 1 is valid here. Indexes 2 and -1 lie just outside the range
    // and must run nothing, which leaves "b" alone in the record.
    menu.choose(1);
    menu.choose(2);
    menu.choose(-1);
    EXPECT_EQ(chosen.titles, std::vector<QString>{q("b")});

    // Setting a reason turns the menu off and puts that reason in place of its help. opening()
    // then refuses before asking for entries, so round stays at 2. Clearing the reason brings the
    // first help text back.
    menu.setOff(q("Not built yet"));
    EXPECT_FALSE(menu.enabled());
    EXPECT_EQ(menu.help(), q("Not built yet"));
    EXPECT_FALSE(menu.opening());
    EXPECT_EQ(round, 2);
    menu.setOff(std::nullopt);
    EXPECT_EQ(menu.help(), q("Start the work"));
}

// The views, offscreen: the menu opens under its button's right edge, and
// the hover list opens below its view after the rest and closes on leaving.
class HoverListViewTest : public ::testing::Test {
  protected:
    // The views sit in a Loader that stays inactive until show() sets the list, so this connection
    // is in place before they are created and catches their binding warnings.
    HoverListViewTest() {
        QObject::connect(&window.engine, &QQmlEngine::warnings,
                         [this](const QList<QQmlError>& w) { warnings += w; });
    }
    ~HoverListViewTest() override {
        for (const QQmlError& w : warnings)
            ADD_FAILURE() << str(w.toString());
    }
    // The list property goes last because setting it activates the Loader, and by then both menus
    // are there for the buttons to read.
    void show() {
        ASSERT_TRUE(window.window) << window.error;
        menu = std::make_unique<PanelMenuModel>(q("Fix"), q("hammer"), PanelButtonKind::tint, q("Fix it"),
                                                chosen.items({q("Fix the test"), q("Fix the build")}));
        bare = std::make_unique<PanelMenuModel>(q("Start"), std::nullopt, PanelButtonKind::quiet, q("Start"),
                                                chosen.items({q("In a terminal")}));
        list = std::make_unique<HoverListModel>(recipients(), q("Reply to everyone"), clock);
        window.window->setProperty("menu", QVariant::fromValue(menu.get()));
        window.window->setProperty("bare", QVariant::fromValue(bare.get()));
        window.window->setProperty("list", QVariant::fromValue(list.get()));
        QCoreApplication::processEvents();
    }
    QObject* popupOf(const char* name) const {
        return qvariant_cast<QObject*>(window.item(name)->property("popup"));
    }

    // Order matters: members are destroyed in reverse, so the window and its bindings go before
    // the models they point to, and the models before the clock and the record they use.
    test::FakeClock clock;
    Chosen chosen;
    std::unique_ptr<PanelMenuModel> menu;
    std::unique_ptr<PanelMenuModel> bare;
    std::unique_ptr<HoverListModel> list;
    // Ids inside the Loader's component cannot be seen from outside, so each item writes itself
    // into a window property when completed. The second button touches the window's right edge,
    // leaving its menu no room to extend past it.
    test::QmlWindow window{R"(import QtQuick
import Brenvix
Window {
    id: win
    width: 600; height: 400; visible: true
    property var menu: null
    property var bare: null
    property var list: null
    Loader {
        active: win.list !== null
        sourceComponent: Item {
            PanelMenuButton { id: l; x: 300; y: 20; menu: win.menu; Component.onCompleted: win.left = l }
            PanelMenuButton { id: r; x: 600 - width; y: 20; menu: win.bare; Component.onCompleted: win.right = r }
            Rectangle {
                id: t; x: 100; y: 120; width: 160; height: 30; color: "transparent"
                Component.onCompleted: win.target = t
                HoverList { anchors.fill: parent; list: win.list }
            }
        }
    }
    property Item left: null
    property Item right: null
    property Item target: null
})"};
    QList<QQmlError> warnings;
};

TEST_F(HoverListViewTest, TheMenuOpensUnderTheButtonsRightEdgeAndAChoiceRunsItsAction) {
    show();
    for (const char* name : {"left", "right"}) {
        SCOPED_TRACE(name);
        QQuickItem* button = window.item(name);
        ASSERT_TRUE(button);
        QObject* popup = popupOf(name);
        ASSERT_TRUE(popup);
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(window.window, Qt::LeftButton, {}, centre.toPoint());
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }));
        const double width = popup->property("width").toDouble();
        EXPECT_GT(width, 0);
        // The popup's x is relative to its button, so this lines up the right edges; a popup of
        // 200 under a button of 60 would sit at -140.
        EXPECT_DOUBLE_EQ(popup->property("x").toDouble(), button->width() - width);
        EXPECT_DOUBLE_EQ(popup->property("y").toDouble(), button->height() + 4);
        QTest::keyClick(window.window, Qt::Key_Escape);
        // Waits for the popup to be gone, not merely closing, so the next click reaches a button
        // rather than a fading popup.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }));
    }
    // The first entry of the left menu, picked with the keys.
    QQuickItem* left = window.item("left");
    QTest::mouseClick(window.window, Qt::LeftButton, {},
                      left->mapToScene(QPointF(left->width() / 2, left->height() / 2)).toPoint());
    QObject* popup = popupOf("left");
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }));
    QTest::keyClick(window.window, Qt::Key_Down);
    QTest::keyClick(window.window, Qt::Key_Return);
    EXPECT_EQ(chosen.titles, std::vector<QString>{q("Fix the test")});
    // Left, right, then left again: three openings, each reading the entries once into the same
    // record.
    EXPECT_EQ(chosen.reads, 3);
}

TEST_F(HoverListViewTest, TheListOpensBelowItsViewAfterTheRestAndClosesOnLeaving) {
    show();
    QQuickItem* target = window.item("target");
    ASSERT_TRUE(target);
    QObject* popup = qvariant_cast<QObject*>(target->childItems().at(0)->property("popup"));
    ASSERT_TRUE(popup);
    // Starts outside the view so that the second move is a real entry; it lands 20 by 15 inside a
    // view of 160 by 30.
    QTest::mouseMove(window.window, QPoint(10, 300));
    QTest::mouseMove(window.window, target->mapToScene(QPointF(20, 15)).toPoint());
    ASSERT_TRUE(list->hovering());
    clock.advance(0.3);
    QCoreApplication::processEvents();
    EXPECT_FALSE(popup->property("visible").toBool());
    // Brings the total to 0.46 s, just past the rest; the 0.3 s before it was too short.
    clock.advance(0.16);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }));
    // Below the view, centred on it.
    EXPECT_GE(popup->property("y").toDouble(), target->height());
    EXPECT_NEAR(popup->property("x").toDouble() + popup->property("width").toDouble() / 2, target->width() / 2,
                0.5);
    auto* footer = qvariant_cast<QObject*>(popup->property("contentItem"))->findChild<QObject*>(q("footer"));
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->property("text").toString(), q("Reply to everyone"));
    // Plain text keeps any markup in the footer from being rendered.
    EXPECT_EQ(footer->property("textFormat").toInt(), int(Qt::PlainText));

    // The model must change as soon as the pointer leaves, while the popup may take its closing
    // transition before it stops being visible.
    QTest::mouseMove(window.window, QPoint(10, 300));
    EXPECT_FALSE(list->hovering());
    EXPECT_FALSE(list->shown());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }));
}

} // namespace
} // namespace brx
