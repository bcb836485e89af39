// History in the real main window, in the plain look: Ctrl+Y opens it over
// the list with the keys in its search field, typing narrows the entries,
// "Bring back" on an open row puts its item back in the list, and Escape in
// the field closes History.
#include "shell/WindowRegistry.h"

#include "day/HistoryModel.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/ModelToasts.h"
#include "panel/PanelPages.h"
#include "panel/PanelView.h"
#include "shell/MainWindowState.h"
#include "shell/MenuBar.h"
#include "shell/MenuCommands.h"
#include "tests/shell/OpenMainWindow.h"
#include "tests/support/EdgeTravel.h"
#include "tests/support/LoopFixtures.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace brx {
namespace {

class HistoryWindow : public test::MainWindowTest {
  protected:
    void SetUp() override {
        coreState(model).mutatePrefs([](Preferences& p) {
            p.glassSea = false;
            p.hasOnboarded = true;
            p.demoMode = false;
        });
        addLoop(model, test::rankedReply(QStringLiteral("gmail:1"), 0.9));
        markPlanStarted(model);
        const Timestamp now = coreState(model).exactNow;
        done_ = test::loop(QStringLiteral("gmail:done"));
        done_.counterpart = QStringLiteral("Ann Lee");
        done_.title = QStringLiteral("Budget review");
        done_.status = Loop::Status::done;
        done_.closedAt = now - 120;
        Activity markedDone;
        markedDone.id = QStringLiteral("done");
        markedDone.at = now - 120;
        markedDone.kind = Activity::Kind::markedDone;
        markedDone.counterpart = done_.counterpart;
        markedDone.title = done_.title;
        markedDone.card = done_;
        Activity nudged = markedDone;
        nudged.id = QStringLiteral("nudge");
        nudged.kind = Activity::Kind::nudged;
        nudged.title = QStringLiteral("Lunch on Friday");
        nudged.card.reset();
        nudged.at = now - 60;
        coreState(model).mutateLoops([&](std::vector<Loop>& loops) { loops.push_back(done_); });
        listState(model).setActivity({markedDone, nudged});
        ASSERT_TRUE(open());
    }
    // Rows and their buttons are the list's delegates: found in the drawn
    // tree, where they are.
    static QQuickItem* drawn(QQuickItem* item, const QString& name, const std::function<bool(QQuickItem*)>& is) {
        if (item->objectName() == name && item->isVisible() && is(item))
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = drawn(child, name, is))
                return found;
        return nullptr;
    }
    QQuickItem* named(const QString& name) const {
        return drawn(window->contentItem(), name, [](QQuickItem*) { return true; });
    }
    // The row of the entry `id`.
    QQuickItem* rowOf(const QString& id) const {
        return drawn(window->contentItem(), QStringLiteral("historyRow"), [&](QQuickItem* row) {
            const QObject* slot = row->property("row").value<QObject*>();
            return slot && slot->property("entryId").toString() == id;
        });
    }
    day::HistoryModel* history() const {
        return state->listPanel() ? qobject_cast<day::HistoryModel*>(state->listPanel()->pages()->history())
                                  : nullptr;
    }
    Loop done_;
};

TEST_F(HistoryWindow, CtrlYOpensItSearchesBringsBackAndEscapeCloses) {
    QTest::keyClick(window, Qt::Key_Y, Qt::ControlModifier);
    test::settleWindow();
    ASSERT_TRUE(listState(model).historyOpen());
    ASSERT_TRUE(state->listPanel());
    EXPECT_EQ(state->listPanel()->pages()->page(), "history");
    ASSERT_TRUE(history());
    QQuickItem* field = named(QStringLiteral("historySearch"));
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->hasActiveFocus()) << "the user can type at once";
    EXPECT_EQ(history()->rowCount(), 2);

    for (const QChar c : QStringLiteral("budget"))
        QTest::keyClick(window, c.toLatin1());
    test::settleWindow();
    EXPECT_EQ(history()->query(), QStringLiteral("budget"));
    ASSERT_EQ(history()->rowCount(), 1);
    EXPECT_EQ(history()->shown()[0].id, QStringLiteral("done"));

    // The row opens at a click and offers to bring its item back, once the
    // page has come in on the change motion; a frame drawn first lays the
    // rows and buttons out where a user sees them.
    const auto doneRow = [&] { return rowOf(QStringLiteral("done")); };
    ASSERT_TRUE(test::untilStill(doneRow));
    window->grabWindow();
    QQuickItem* row = rowOf(QStringLiteral("done"));
    ASSERT_TRUE(row);
    QTest::mouseClick(window, Qt::LeftButton, {}, row->mapToScene(QPointF(row->width() / 2, row->height() - 8)).toPoint());
    test::settleWindow();
    ASSERT_EQ(history()->expandedID(), QStringLiteral("done"));
    // The details open on the change motion: the button is pressed once
    // they are open, the row grown to its full height.
    ASSERT_TRUE(test::untilStill(doneRow));
    window->grabWindow();
    QQuickItem* bringBack = named(QStringLiteral("historyAction_bringBack"));
    ASSERT_TRUE(bringBack);
    QTest::mouseClick(window, Qt::LeftButton, {},
                      bringBack->mapToScene(QPointF(bringBack->width() / 2, bringBack->height() / 2)).toPoint());
    test::settleWindow();
    ASSERT_TRUE(findLoop(model, QStringLiteral("gmail:done")));
    EXPECT_EQ(findLoop(model, QStringLiteral("gmail:done"))->status, Loop::Status::open);

    field->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Escape);
    test::settleWindow();
    EXPECT_FALSE(listState(model).historyOpen());
    EXPECT_EQ(state->listPanel()->pages()->page(), "list");
}

// The Go menu's History, as the window reports itself to the menus in the
// plain look: on, it opens History over the list, and is then titled to
// close it.
TEST_F(HistoryWindow, TheGoMenusHistoryOpensAndClosesIt) {
    MenuBar& menus = MenuBar::shared();
    const int tag = int(MenuCommand::history);
    menus.refresh();
    ASSERT_TRUE(menus.enabled(tag)) << menus.reason(tag).toStdString();
    EXPECT_TRUE(menus.trigger(tag));
    test::settleWindow();
    EXPECT_TRUE(listState(model).historyOpen());
    EXPECT_EQ(state->listPanel()->pages()->page(), "history");
    menus.refresh();
    EXPECT_EQ(menus.title(tag), QStringLiteral("Close History"));
    EXPECT_TRUE(menus.trigger(tag));
    test::settleWindow();
    EXPECT_FALSE(listState(model).historyOpen());
}

} // namespace
} // namespace brx
