#include "windows/SimpleList.h"

#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/OwnedModel.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "data/Focus.h"
#include "day/WindDown.h"
#include "platform/DesktopAppearance.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ScopedAppearance.h"
#include "tests/support/Text.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include <vector>

namespace brx {
namespace {

using test::q;

const Timestamp kListNow = test::local(test::kWednesday, 10, 0);

// `count` replies, best first, each from `who`, set on the model.
void setReplies(AppModel& model, int count, const QString& who) {
    std::vector<Loop> loops;
    for (int i = 0; i < count; ++i) {
        Loop l = test::rankedReply(q("r") + QString::number(i), 0.9 - i * 0.01);
        l.counterpart = who;
        loops.push_back(l);
    }
    coreState(model).setLoops(loops);
}

TEST(SimpleListMeeting, TheWindowRunsFromTenMinutesAgoToAnHourAhead) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    test::setNow(model, kListNow);
    struct Case {
        double startIn;
        bool shown;
    };
    for (const Case& c : {Case{-600, false}, Case{-599, true}, Case{3600, true}, Case{3601, false}}) {
        coreState(model).setMeetings(
            {test::halfHourMeeting(q("Budget"), kListNow + c.startIn, {q("a@example.com")})});
        EXPECT_EQ(bool(windows::simpleNextMeeting(model)), c.shown) << c.startIn;
    }
    // No attendee, no row; of two, the first in the model's order.
    coreState(model).setMeetings({test::halfHourMeeting(q("Alone"), kListNow + 60),
                                  test::halfHourMeeting(q("Later"), kListNow + 1200, {q("a@example.com")}),
                                  test::halfHourMeeting(q("Sooner"), kListNow + 120, {q("a@example.com")})});
    EXPECT_EQ(windows::simpleNextMeeting(model)->title, q("Later"));
}

TEST(SimpleListMeeting, OnlyAWebLinkWithAHostGetsJoin) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    test::setNow(model, kListNow);
    windows::SimpleListModel list(model, {});
    for (const char* link : {"file:///etc/passwd", "smb://host/share", "javascript:alert(1)", "https:///x",
                             "https://meet.example.com/abc"}) {
        Meeting m = test::halfHourMeeting(q("Budget"), kListNow + 300, {q("a@example.com")});
        m.joinURL = Url(q(link));
        coreState(model).setMeetings({m});
        list.refreshClock();
        EXPECT_EQ(list.meeting().value(q("join")).toBool(), QByteArray(link) == "https://meet.example.com/abc")
            << link;
    }
}

TEST(SimpleListHeader, ItsSearchButtonOpensAndClosesTheSearch) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    windows::SimpleListModel list(model, {});
    EXPECT_EQ(windows::SimpleListModel::texts().value(q("search")).toString(), q("Search"));
    list.toggleSearch();
    EXPECT_TRUE(listState(model).paletteOpen());
    list.toggleSearch();
    EXPECT_FALSE(listState(model).paletteOpen());
}

TEST(SimpleListRowsFollow, TicksChangeNoRowAndAClosedItemIsOneRemove) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    test::setNow(model, kListNow);
    setReplies(model, 5, q("<img src=http://127.0.0.1:9/x> a & <b>"));
    windows::SimpleListModel list(model, {});
    QAbstractItemModel* rows = list.rowList();
    ASSERT_EQ(rows->rowCount(), 5);
    QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
    QSignalSpy removes(rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserts(rows, &QAbstractItemModel::rowsInserted);
    for (int s = 1; s <= 60; ++s) {
        list::advanceClock(model, kListNow + s);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(removes.count(), 0);
    EXPECT_EQ(inserts.count(), 0);

    std::vector<Loop> after = coreState(model).loops();
    after[2].status = Loop::Status::done;
    coreState(model).setLoops(after);
    QCoreApplication::processEvents();
    EXPECT_EQ(removes.count(), 1);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(rows->rowCount(), 4);
    // The name with markup reaches the row as its own plain run, as typed,
    // and the row keeps no markup of its own.
    const QVariantMap row = rows->data(rows->index(0, 0), windows::SimpleListRows::RowRole).toMap();
    EXPECT_EQ(row.value(q("name")).toString(), q("<img src=http://127.0.0.1:9/x> a & <b>"));
    EXPECT_FALSE(row.contains(q("line")));
}

// A row's content is made the first time the row is read: a change to a row
// that was read is told, and a row never read shows the change once read.
TEST(SimpleListRowsFollow, ARowReadIsToldOfAChangeAndARowNotReadShowsItWhenRead) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    test::setNow(model, kListNow);
    setReplies(model, 3, q("Ana"));
    windows::SimpleListModel list(model, {});
    QAbstractItemModel* rows = list.rowList();
    ASSERT_EQ(rows->rowCount(), 3);
    const auto nameAt = [rows](int row) {
        return rows->data(rows->index(row, 0), windows::SimpleListRows::RowRole).toMap().value(q("name")).toString();
    };
    EXPECT_EQ(nameAt(0), q("Ana"));
    QSignalSpy changes(rows, &QAbstractItemModel::dataChanged);

    // Nothing changed: the row read is not told again.
    list.refresh();
    EXPECT_EQ(changes.count(), 0);

    std::vector<Loop> after = coreState(model).loops();
    for (Loop& l : after)
        l.counterpart = q("Bea");
    coreState(model).setLoops(after);
    QCoreApplication::processEvents();
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].value<QModelIndex>().row(), 0);
    EXPECT_EQ(nameAt(0), q("Bea"));
    EXPECT_EQ(nameAt(2), q("Bea"));
}

// "Leave for tomorrow" shows once the day is past wind-down and something
// besides the edited item is open, and follows the clock, the edited item
// and a wind-down override for today as they change, with no other change
// to the list.
TEST(SimpleListHeader, LeaveForTomorrowFollowsWindDownAndTheEditedItem) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    test::setNow(model, kListNow);
    setReplies(model, 1, q("Ana"));
    windows::SimpleListModel list(model, {});
    const auto settle = [] { QCoreApplication::processEvents(); };
    EXPECT_FALSE(list.leaveShown());

    const Timestamp windDown = list::shutdownToday(model);
    list::advanceClock(model, windDown - 1);
    settle();
    EXPECT_FALSE(list.leaveShown());
    list::advanceClock(model, windDown);
    settle();
    EXPECT_TRUE(list.leaveShown());

    coreState(model).setEditingLoopID(q("r0"));
    settle();
    EXPECT_FALSE(list.leaveShown());
    coreState(model).setEditingLoopID(std::nullopt);
    settle();
    EXPECT_TRUE(list.leaveShown());

    // Ending the day by hand before its time, and taking it back after.
    list::advanceClock(model, kListNow + 60);
    settle();
    EXPECT_FALSE(list.leaveShown());
    sending::toggleWindDown(model);
    settle();
    EXPECT_TRUE(list.leaveShown());
    list::advanceClock(model, windDown + 60);
    settle();
    EXPECT_TRUE(list.leaveShown());
    sending::toggleWindDown(model);
    settle();
    EXPECT_FALSE(list.leaveShown());
}

// `count` replies from Ana; the first `leading` were asked twice: they lead
// the morning, and the rest can wait.
void setFoldedReplies(AppModel& model, int count, std::size_t leading) {
    setReplies(model, count, q("Ana"));
    std::vector<Loop> loops = coreState(model).loops();
    for (std::size_t i = 0; i < leading; ++i)
        loops[i].timesAsked = 2;
    coreState(model).setLoops(loops);
}

// Opening or closing the fold asks the column to bring the focused row back
// into view; the rows already follow the fold when it asks.
TEST(SimpleListRowsFollow, OpeningTheFoldBringsTheFocusedRowBackIntoView) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    test::setNow(model, kListNow);
    setFoldedReplies(model, 14, 5);
    windows::SimpleListModel list(model, {});
    const std::shared_ptr<const windows::SimpleListRead> read = list.read();
    ASSERT_FALSE(read->split.canWait.empty()) << "the fixture needs a fold";
    list::focusLoop(model, read->split.now.back().id);
    QCoreApplication::processEvents();
    const int before = list.focusedRow();
    ASSERT_GE(before, 0);

    QSignalSpy asked(&list, &windows::SimpleListModel::focusChanged);
    int rowWhenAsked = -1;
    QObject::connect(&list, &windows::SimpleListModel::focusChanged, &list,
                     [&] { rowWhenAsked = list.focusedRow(); });
    list.toggleFold();
    QCoreApplication::processEvents();
    EXPECT_EQ(asked.count(), 1);
    EXPECT_EQ(rowWhenAsked, before);
    EXPECT_GT(list.rowList()->rowCount(), int(read->split.now.size()) + 1);
    list.toggleFold();
    QCoreApplication::processEvents();
    EXPECT_EQ(asked.count(), 2);
}

// The list shown in a window too short for its rows: bringing the focused
// row into view scrolls there on the 0.2 s spring (the quick ease under
// reduced motion), not at once, and ends with the row wholly in view.
TEST(SimpleListRowsFollow, TheScrollToTheFocusedRowTakesTheMotionAndLandsOnTheRow) {
    struct Case {
        bool reduceMotion;
        int duration;
        QEasingCurve::Type easing;
    };
    const Case cases[] = {{false, 200, QEasingCurve::OutCubic}, {true, 150, QEasingCurve::InOutQuad}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reduceMotion ? "reduced motion" : "full motion");
        const test::ScopedAppearance appearance(AppearanceSettings{.reduceMotion = c.reduceMotion});
        OwnedModel modelOwned{test::modelEnv()};
        AppModel& model = *modelOwned;
        test::setNow(model, kListNow);
        setFoldedReplies(model, 30, 20);
        windows::SimpleListModel list(model, {});
        list.refresh();
        ASSERT_FALSE(list.read()->split.canWait.empty()) << "the fixture needs a fold";
        const QVariantMap motion = list.scrollMotion();
        EXPECT_EQ(motion.value(q("duration")).toInt(), c.duration);
        EXPECT_EQ(motion.value(q("easing")).toInt(), int(c.easing));

        test::QmlWindow w(R"(import QtQuick
import Brenvix
Window {
    width: 360; height: 420; visible: true
    property alias list: column.list
    SimpleList { id: column; anchors.fill: parent }
})",
                          {{q("list"), QVariant::fromValue(&list)}});
        ASSERT_TRUE(w.window) << w.error;
        QTest::qWait(50);
        QObject* scroll = w.made->findChild<QObject*>(q("scrollToFocused"));
        ASSERT_TRUE(scroll);
        auto* view = w.made->findChild<QQuickItem*>(q("rows"));
        ASSERT_TRUE(view);
        const double top = view->property("contentY").toDouble();

        // The scroll runs on its motion, not at once, and ends with the
        // focused row wholly in view by the least scrolling.
        const auto scrollsTo = [&](int at, double from) {
            EXPECT_TRUE(scroll->property("running").toBool()) << "the scroll takes its motion";
            EXPECT_EQ(scroll->property("duration").toInt(), c.duration);
            EXPECT_EQ(scroll->property("easing").value<QEasingCurve>().type(), c.easing);
            const double started = view->property("contentY").toDouble();
            for (int waited = 0; scroll->property("running").toBool() && waited < 1000; waited += 10)
                QTest::qWait(10);
            EXPECT_FALSE(scroll->property("running").toBool());
            QQuickItem* row = nullptr;
            QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, at));
            ASSERT_TRUE(row);
            const double y = view->property("contentY").toDouble();
            EXPECT_GT(y, from);
            EXPECT_LT(started - from, (y - from) / 4) << "not at once";
            EXPECT_GE(row->y(), y);
            EXPECT_LE(row->y() + row->height(), y + view->height() + 0.5) << "the row ends wholly in view";
            EXPECT_GT(row->y() + row->height(), y + view->height() - row->height()) << "with the least scrolling";
        };
        list::focusLoop(model, list.read()->split.now.back().id);
        QCoreApplication::processEvents();
        const int at = list.focusedRow();
        ASSERT_GT(at, 10) << "the fixture needs a row below the bottom of the window";
        scrollsTo(at, top);

        // Opening the fold with the row scrolled away brings it back the same way.
        view->setProperty("contentY", top);
        list.toggleFold();
        QCoreApplication::processEvents();
        ASSERT_EQ(list.focusedRow(), at);
        scrollsTo(at, top);
        // Rows kept for reuse are given only rows of their own kind: the
        // scrolling and the fold warn of nothing.
        EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
} // namespace brx
