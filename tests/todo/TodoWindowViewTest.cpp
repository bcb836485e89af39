// The to-do window itself, offscreen, driven by the keyboard alone: walk the
// list, tick a to-do off (its same-task cards close with it), dismiss one,
// undo from the menu bar's shortcut, and add one from the add field. Any QML
// warning fails.
#include "todo/TodoWindow.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/Toast.h"
#include "model/records/Meeting.h"
#include "model/records/MenuState.h"
#include "shell/MenuBar.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/QmlWindow.h"
#include "ui/Appearance.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

Loop viewCard(const char* id, const char* sameAs = nullptr) {
    Loop l = test::loop(QString::fromLatin1(id));
    l.title = QStringLiteral("Answer ") + QString::fromLatin1(id);
    l.receivedAt = Timestamp{800000000 - 3600};
    if (sameAs)
        l.sameAs = QString::fromLatin1(sameAs);
    return l;
}

TEST(TodoWindowView, KeyboardWalksTicksDismissesUndoesAndAdds) {
    test::ModelWorld world;
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    test::setNow(model, Timestamp{800000000});
    coreState(model).setLoops({viewCard("lead"), viewCard("lead-mail", "lead"),
                               viewCard("lead-slack", "lead"), viewCard("other"), viewCard("third")});
    MenuBar::shared().bind(model);
    list::TodoWindowModel todo(model);

    test::QmlWindow shown(R"(import QtQuick
import Brenvix
Window {
    width: 900; height: 700; visible: true
    property alias todo: view.todo
    MainMenuBar { id: bar; width: parent.width }
    TodoWindow { id: view; anchors.fill: parent; anchors.topMargin: bar.height }
})",
                          {{QStringLiteral("todo"), QVariant::fromValue(&todo)}});
    ASSERT_TRUE(shown.window) << shown.error;
    QQuickWindow* window = shown.window;
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    const auto type = [&](const char* text) {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(window, *c);
    };
    const auto press = [&](int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(window, Qt::Key(key), mods);
        settle();
    };
    settle();

    // One row per task; the list has the keyboard with its first row.
    std::vector<QString> rows = todo.todos()->ids();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(todo.selectedId(), rows[0]);
    press(Qt::Key_Down);
    EXPECT_EQ(todo.selectedId(), rows[1]);
    press(Qt::Key_Up);
    EXPECT_EQ(todo.selectedId(), rows[0]);

    // Walk to the lead and tick it: it and its same-task cards close.
    const auto lead = std::find(rows.begin(), rows.end(), QStringLiteral("lead")) - rows.begin();
    for (qsizetype i = 0; i < lead; ++i)
        press(Qt::Key_Down);
    ASSERT_EQ(todo.selectedId(), QStringLiteral("lead"));
    press(Qt::Key_Space);
    EXPECT_TRUE(todo.ticking().contains(QStringLiteral("lead")));
    world.clock.advance(0.52);
    settle();
    for (const char* id : {"lead", "lead-mail", "lead-slack"})
        EXPECT_EQ(findLoop(model, QString::fromLatin1(id))->status, Loop::Status::done) << id;
    ASSERT_EQ(todo.todos()->count(), 2);

    // Dismiss the selected row, then undo it from the keyboard.
    const QString dismissed = todo.selectedId();
    ASSERT_FALSE(dismissed.isEmpty());
    press(Qt::Key_Delete);
    EXPECT_EQ(findLoop(model, dismissed)->status, Loop::Status::done);
    EXPECT_EQ(todo.todos()->count(), 1);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(findLoop(model, dismissed)->status, Loop::Status::open);
    EXPECT_EQ(todo.todos()->count(), 2);

    // Up from the first row reaches the add field; what is typed there is
    // kept by the window's state, and Return adds it to the list.
    while (todo.focus() == list::TodoWindowModel::ListField)
        press(Qt::Key_Up);
    EXPECT_EQ(todo.focus(), list::TodoWindowModel::AddField);
    type("call the bank");
    settle();
    EXPECT_EQ(todo.addField()->line(), QStringLiteral("call the bank"));
    press(Qt::Key_Return);
    EXPECT_EQ(todo.addField()->line(), QString());
    EXPECT_EQ(todo.addField()->said(), QStringLiteral("Added to your list"));
    EXPECT_EQ(todo.todos()->count(), 3);
    // Escape drops a line and hands the keyboard back to the list.
    type("never mind");
    press(Qt::Key_Escape);
    EXPECT_EQ(todo.addField()->line(), QString());
    EXPECT_EQ(todo.focus(), list::TodoWindowModel::ListField);

    shown.made.reset();
    for (const QString& w : shown.warnings)
        ADD_FAILURE() << w.toStdString();
}

// The to-do window alone in a window of `size`, shown and settled.
struct ShownTodoWindow {
    ShownTodoWindow(list::TodoWindowModel& todo, QSize size)
        : shown(QStringLiteral(R"(import QtQuick
import Brenvix
Window {
    width: %1; height: %2; visible: true
    property alias todo: view.todo
    TodoWindow { id: view; anchors.fill: parent }
})")
                    .arg(size.width())
                    .arg(size.height())
                    .toUtf8()
                    .constData(),
                {{QStringLiteral("todo"), QVariant::fromValue(&todo)}}),
          window(shown.window) {
        settle();
    }
    ~ShownTodoWindow() {
        shown.made.reset();
        for (const QString& w : shown.warnings)
            ADD_FAILURE() << w.toStdString();
    }
    static void settle() {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // The items under the window's content whose type starts with `type`.
    std::vector<QQuickItem*> items(const char* type) const {
        std::vector<QQuickItem*> found;
        std::vector<QQuickItem*> next{window->contentItem()};
        while (!next.empty()) {
            QQuickItem* item = next.back();
            next.pop_back();
            if (QLatin1String(item->metaObject()->className()).startsWith(QLatin1String(type)))
                found.push_back(item);
            for (QQuickItem* child : item->childItems())
                next.push_back(child);
        }
        return found;
    }

    test::QmlWindow shown;
    QQuickWindow* window = nullptr;
};

// A list taller than the window is cut at its foot: it fades out there, and
// at its top once scrolled, never at an edge with nothing beyond it.
TEST(TodoWindowView, ALongListFadesWhereItsRowsAreCut) {
    test::ModelWorld world;
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    test::setNow(model, Timestamp{800000000});
    std::vector<Loop> loops;
    for (int i = 0; i < 14; ++i)
        loops.push_back(viewCard(QByteArray("row-" + QByteArray::number(i)).constData()));
    coreState(model).setLoops(loops);
    list::TodoWindowModel todo(model);
    ShownTodoWindow shown(todo, QSize(900, 560));
    ASSERT_TRUE(shown.window) << shown.shown.error;

    std::vector<QQuickItem*> lists = shown.items("QQuickListView");
    std::erase_if(lists, [](const QQuickItem* l) { return l->objectName() != QLatin1String("todoList"); });
    ASSERT_EQ(lists.size(), 1u);
    QQuickItem* rows = lists.front();
    ASSERT_LT(rows->height(), rows->property("contentHeight").toDouble());
    QQuickItem* fading = rows->parentItem();
    while (fading && !QLatin1String(fading->metaObject()->className()).startsWith(QLatin1String("ScrollEdgeFades")))
        fading = fading->parentItem();
    ASSERT_TRUE(fading) << "the list is not inside edge fades";
    EXPECT_EQ(fading->property("flickable").value<QObject*>(), rows);
    QObject* fades = nullptr;
    for (QObject* child : fading->children())
        if (QLatin1String(child->metaObject()->className()) == QLatin1String("brx::ScrollFadeLook"))
            fades = child;
    ASSERT_TRUE(fades);
    EXPECT_EQ(fades->property("top").toDouble(), 0);
    EXPECT_GT(fades->property("bottom").toDouble(), 0);

    QMetaObject::invokeMethod(rows, "positionViewAtEnd");
    shown.settle();
    EXPECT_GT(fades->property("top").toDouble(), 0);
    EXPECT_EQ(fades->property("bottom").toDouble(), 0);
}

// A model under a fixed appearance in place of the desktop's, for the test
// to set; the usual look comes back at the end.
struct FixedLookWorld {
    static FixedAppearance* fixAppearance() {
        auto source = std::make_unique<FixedAppearance>();
        FixedAppearance* fixed = source.get();
        Appearance::shared().setSource(std::move(source));
        return fixed;
    }
    FixedLookWorld() { test::setNow(model, Timestamp{800000000}); }
    ~FixedLookWorld() { fixed->set({}); }

    FixedAppearance* fixed = fixAppearance();
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
};

// The rows wash out as they leave (only fading under reduced motion), and a
// ticked row turns in the lively spring, or in the quick ease under reduced
// motion: its check box has no motion of its own.
TEST(TodoWindowView, RowsWashOutAndTurnTickedInTheListsMotion) {
    FixedLookWorld w;
    AppModel& model = w.model;
    // Two to-dos and, in its open section, one that might need the user:
    // its row washes out as theirs do.
    Loop maybe = viewCard("maybe");
    maybe.todo = 0.4;
    coreState(model).setLoops({viewCard("lead"), viewCard("other"), maybe});
    list::TodoWindowModel todo(model);
    todo.toggleMaybes();
    ShownTodoWindow shown(todo, QSize(900, 700));
    ASSERT_TRUE(shown.window) << shown.shown.error;

    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduced motion" : "full motion");
        w.fixed->set({.reduceMotion = reduce});
        shown.settle();
        const std::vector<QQuickItem*> washing = shown.items("WashRow");
        ASSERT_EQ(washing.size(), 3u);
        for (QQuickItem* row : washing)
            EXPECT_EQ(row->property("still").toBool(), reduce);
        const std::vector<QQuickItem*> boxes = shown.items("TodoCheck");
        ASSERT_EQ(boxes.size(), 2u);
        for (QQuickItem* box : boxes) {
            EXPECT_EQ(box->property("motionDuration").toInt(), reduce ? 150 : 320);
            EXPECT_EQ(box->property("motionEasing").toInt(), int(reduce ? QEasingCurve::InOutQuad : QEasingCurve::OutBack));
        }
    }
}

// The add field's line follows the desktop's text scaling from its 15-point
// step (21/17 of it at 1.25).
TEST(TodoWindowView, TheAddFieldsLineFollowsTheDesktopsTextSize) {
    FixedLookWorld w;
    AppModel& model = w.model;
    list::TodoWindowModel todo(model);
    ShownTodoWindow shown(todo, QSize(900, 700));
    ASSERT_TRUE(shown.window) << shown.shown.error;
    const std::vector<QQuickItem*> inputs = shown.items("QQuickTextInput");
    ASSERT_EQ(inputs.size(), 1u);
    for (const auto& [scaling, points] : {std::pair{1.0, 15.0}, std::pair{1.25, 18.5}}) {
        w.fixed->set({.textScaling = scaling});
        shown.settle();
        EXPECT_DOUBLE_EQ(inputs.front()->property("font").value<QFont>().pointSizeF(), points * 0.75) << scaling;
    }
}

// Two to-dos, the first open beside the list.
struct OpenItemWorld {
    OpenItemWorld() {
        test::setNow(model, Timestamp{800000000});
        coreState(model).setLoops({viewCard("lead"), viewCard("other")});
        todo.emplace(model);
        todo->open(QStringLiteral("lead"));
    }
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    std::optional<list::TodoWindowModel> todo;
};

// The open item's pane is round at its foot: its page reaches the pane's
// bottom edge (no strip of glass under it) and leaves the corner outside the
// rounded shape to what lies behind the pane. Drawn by the software scene
// graph, which cannot mask.
TEST(TodoWindowView, TheOpenItemsPaneIsRoundAtItsFoot) {
    OpenItemWorld w;
    list::TodoWindowModel& todo = *w.todo;
    ShownTodoWindow shown(todo, QSize(1200, 800));
    ASSERT_TRUE(shown.window) << shown.shown.error;
    ASSERT_TRUE(todo.detailShown());

    // The pane beside the list.
    QQuickItem* pane = nullptr;
    for (QQuickItem* item : shown.items("GlassPane"))
        if (!pane || item->mapToScene({}).x() > pane->mapToScene({}).x())
            pane = item;
    ASSERT_TRUE(pane);
    const QRect at = pane->mapRectToScene(QRectF(0, 0, pane->width(), pane->height())).toAlignedRect();
    const QImage image = shown.window->grabWindow();
    ASSERT_FALSE(image.isNull());
    const auto pixel = [&](int x, int y) { return image.pixelColor(x, y); };
    const auto apart = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    const int left = at.left() + 40;
    const QColor paper = pixel(left, at.bottom() - 14);
    EXPECT_LE(apart(pixel(left, at.bottom() - 2), paper), 6) << "a strip under the page";
    EXPECT_GT(apart(pixel(at.left() + 1, at.bottom() - 8), paper), 40) << "a square corner";
    EXPECT_GT(apart(pixel(at.right() - 1, at.bottom() - 8), paper), 40) << "a square corner";
}

// Opening another item cross-fades the pane: a still picture of the old
// card fades out over the new one, which fades in; closing the pane fades
// the old card's picture out and leaves no empty pane behind it.
TEST(TodoWindowView, AnotherItemCrossFadesThePaneAndClosingFadesItsCardOut) {
    OpenItemWorld w;
    list::TodoWindowModel& todo = *w.todo;
    ShownTodoWindow shown(todo, QSize(1200, 800));
    ASSERT_TRUE(shown.window) << shown.shown.error;
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.items("PaneChange").size() == 1; }));
    QQuickItem* still = shown.items("PaneChange").front();
    QQuickItem* pane = nullptr;
    for (QQuickItem* item : shown.items("QQuickLoader"))
        if (item->objectName() == QLatin1String("todoDetail"))
            pane = item;
    ASSERT_TRUE(pane);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->opacity() == 1; }));
    EXPECT_FALSE(still->isVisible());

    todo.open(QStringLiteral("other"));
    EXPECT_TRUE(still->property("holding").toBool()) << "no picture of the old card";
    EXPECT_TRUE(still->isVisible());
    EXPECT_EQ(still->size(), pane->size());
    EXPECT_LT(pane->opacity(), 0.5) << "the new card did not fade in";
    EXPECT_TRUE(QTest::qWaitFor([&] { return still->opacity() < 1 && pane->opacity() > 0; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !still->isVisible() && pane->opacity() == 1; }));

    todo.closeDetail();
    EXPECT_TRUE(still->isVisible());
    EXPECT_FALSE(pane->isVisible()) << "an empty pane fades out under the picture";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !still->isVisible(); }));
}

// The toast at the window's foot takes the toast's needs-attention mark:
// a failure shows its exclamation mark, a plain notice its tick.
TEST(TodoWindowView, TheToastShowsWhetherItNeedsTheUsersEye) {
    test::ModelWorld world;
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    const Timestamp now{800000000};
    test::setNow(model, now);
    coreState(model).setLoops({viewCard("lead")});
    list::TodoWindowModel todo(model);
    ShownTodoWindow shown(todo, QSize(900, 700));
    ASSERT_TRUE(shown.window) << shown.shown.error;

    for (const bool attention : {true, false}) {
        SCOPED_TRACE(attention);
        Toast toast = Toast::plain(QStringLiteral("Couldn't send to Dana"), now);
        toast.needsAttention = attention;
        coreState(model).setToast(toast);
        ShownTodoWindow::settle();
        ASSERT_TRUE(todo.toastShown());
        QQuickItem* view = nullptr;
        for (QQuickItem* item : shown.items("ToastView"))
            view = item;
        ASSERT_TRUE(view);
        EXPECT_EQ(view->property("needsAttention").toBool(), attention);
    }
}

// A screen reader finds each row as one element and reaches what its
// buttons do by name: a to-do's "Done" and "Open", a maybe's "Make it a
// to-do", "Not a to-do" and "Open".
TEST(TodoWindowView, AScreenReaderReachesEachRowsActionsByName) {
    test::ModelWorld world;
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    test::setNow(model, Timestamp{800000000});
    Loop maybe = viewCard("maybe");
    maybe.todo = 0.4;
    coreState(model).setLoops({viewCard("lead"), maybe});
    list::TodoWindowModel todo(model);
    todo.toggleMaybes();
    ShownTodoWindow shown(todo, QSize(900, 700));
    ASSERT_TRUE(shown.window) << shown.shown.error;

    const auto actionsOf = [&](const char* type) -> QAccessibleActionInterface* {
        const std::vector<QQuickItem*> rows = shown.items(type);
        if (rows.size() != 1)
            return nullptr;
        QAccessibleInterface* row = QAccessible::queryAccessibleInterface(rows.front());
        EXPECT_EQ(row->role(), QAccessible::ListItem);
        EXPECT_EQ(row->childCount(), 0) << type << ": its parts are one element";
        return row->actionInterface();
    };
    QAccessibleActionInterface* row = actionsOf("TodoRow");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->actionNames(), (QStringList{"Done", "Open"}));
    row->doAction(QStringLiteral("Done"));
    EXPECT_TRUE(todo.ticking().contains(QStringLiteral("lead")));

    QAccessibleActionInterface* maybeRow = actionsOf("TodoMaybeRow");
    ASSERT_NE(maybeRow, nullptr);
    EXPECT_EQ(maybeRow->actionNames(), (QStringList{"Make it a to-do", "Not a to-do", "Open"}));
    maybeRow->doAction(QStringLiteral("Make it a to-do"));
    EXPECT_EQ(findLoop(model, QStringLiteral("maybe"))->todo, 1.0);
}

} // namespace
} // namespace brx
