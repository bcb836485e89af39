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
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/Text.h"

#include <QCoreApplication>
#include <QSignalSpy>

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

// Opening or closing the fold asks the column to bring the focused row back
// into view; the rows already follow the fold when it asks.
TEST(SimpleListRowsFollow, OpeningTheFoldBringsTheFocusedRowBackIntoView) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    test::setNow(model, kListNow);
    setReplies(model, 14, q("Ana"));
    // The first five were asked twice: they lead the morning, and the rest
    // can wait.
    std::vector<Loop> loops = coreState(model).loops();
    for (std::size_t i = 0; i < 5; ++i)
        loops[i].timesAsked = 2;
    coreState(model).setLoops(loops);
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

} // namespace
} // namespace brx
