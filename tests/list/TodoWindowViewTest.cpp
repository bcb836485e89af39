// The to-do window itself, offscreen, driven by the keyboard alone: walk the
// list, tick a to-do off (its same-task cards close with it), dismiss one,
// undo from the menu bar's shortcut, and add one from the add field. Any QML
// warning fails.
#include "list/TodoWindow.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "shell/MenuBar.h"
#include "shell/MenuState.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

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
    AppModel model(world.env());
    test::setNow(model, Timestamp{800000000});
    model.core().setLoops({viewCard("lead"), viewCard("lead-mail", "lead"), viewCard("lead-slack", "lead"),
                           viewCard("other"), viewCard("third")});
    MenuBar::shared().bind(model);
    list::TodoWindowModel todo(model);

    QQmlEngine engine;
    QList<QQmlError> warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { warnings += w; });
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick
import Brenvix
Window {
    width: 900; height: 700; visible: true
    property alias todo: view.todo
    MainMenuBar { id: bar; width: parent.width }
    TodoWindow { id: view; anchors.fill: parent; anchors.topMargin: bar.height }
})",
                      QUrl(QStringLiteral("file:///todo-window.qml")));
    std::unique_ptr<QObject> made(component.createWithInitialProperties(
        {{QStringLiteral("todo"), QVariant::fromValue(&todo)}}));
    ASSERT_TRUE(made) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    ASSERT_TRUE(window);
    window->requestActivate();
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
        EXPECT_EQ(model.findLoop(QString::fromLatin1(id))->status, Loop::Status::done) << id;
    ASSERT_EQ(todo.todos()->count(), 2);

    // Dismiss the selected row, then undo it from the keyboard.
    const QString dismissed = todo.selectedId();
    ASSERT_FALSE(dismissed.isEmpty());
    press(Qt::Key_Delete);
    EXPECT_EQ(model.findLoop(dismissed)->status, Loop::Status::done);
    EXPECT_EQ(todo.todos()->count(), 1);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(model.findLoop(dismissed)->status, Loop::Status::open);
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

    made.reset();
    for (const QQmlError& w : warnings)
        ADD_FAILURE() << w.toString().toStdString();
}

} // namespace
} // namespace brx
