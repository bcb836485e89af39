// The day book's entry list: one entry open at a time, an open entry that
// leaves the list closes, each row as History draws it, and the moment a
// row is labelled with.

#include "day/BookEntries.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/SendReport.h"

#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace brx {
namespace book_entries_test {
namespace {

Timestamp on(int h, int mi) { return test::local(test::kWednesday, h, mi); }

Activity entry(const char* id, Timestamp at, const char* title) {
    Activity a;
    a.id = QString::fromLatin1(id);
    a.at = at;
    a.kind = Activity::Kind::markedDone;
    a.title = QString::fromUtf8(title);
    a.text = QStringLiteral("Sent the numbers");
    return a;
}

std::vector<bool> expandedRows(const day::BookEntriesModel& list) {
    std::vector<bool> expanded;
    for (const QVariant& row : list.rows())
        expanded.push_back(row.toMap().value("expanded").toBool());
    return expanded;
}

TEST(BookEntries, OneEntryOpenAtATime) {
    const test::ScopedTimeZone zone("Europe/Berlin");
    day::BookEntriesModel list;
    list.setEntries({entry("a", on(15, 4), "Budget"), entry("b", on(9, 0), "Deck")}, false, Calendar::current());
    struct Step {
        const char* press;
        std::vector<bool> expanded;
    };
    const Step steps[] = {
        {"a", {true, false}},
        {"b", {false, true}},
        {"b", {false, false}},
        {"a", {true, false}},
    };
    for (const Step& step : steps) {
        list.toggle(QString::fromLatin1(step.press));
        EXPECT_EQ(expandedRows(list), step.expanded) << step.press;
    }
    // The open entry says what it was about and when, as History does.
    const QVariantMap open = list.rows().front().toMap();
    EXPECT_EQ(open.value("detailLine").toString(), "Budget");
    const QVariantList details = open.value("details").toList();
    ASSERT_EQ(details.size(), 1);
    EXPECT_EQ(details.front().toMap().value("text").toString(), "Sent the numbers");
    EXPECT_FALSE(open.value("statusLine").toString().isEmpty());
    EXPECT_EQ(open.value("toolTip").toString(), "Hide the details");
    EXPECT_EQ(list.rows().back().toMap().value("toolTip").toString(), "Show the details");

    // An open entry that leaves the list closes; one that stays stays open.
    list.setEntries({entry("a", on(15, 4), "Budget")}, false, Calendar::current());
    EXPECT_EQ(list.expandedID(), "a");
    list.setEntries({entry("b", on(9, 0), "Deck")}, false, Calendar::current());
    EXPECT_EQ(list.expandedID(), QString());
    EXPECT_EQ(expandedRows(list), std::vector<bool>{false});
}

// A day of 100 entries in rows 20 high, 2 apart: the model holds only the
// rows in sight and 120 beyond it, placed from the list's top.
TEST(BookEntries, OnlyTheRowsInSightAreMade) {
    std::vector<Activity> day;
    for (int i = 0; i < 100; ++i)
        day.push_back(entry(QStringLiteral("e%1").arg(i).toLatin1().constData(), on(17, 0) - i * 60.0, "Budget"));
    day::BookEntriesModel list;
    list.setEntries(day, false, Calendar::current());
    EXPECT_EQ(list.rowCount(), 0) << "nothing is in sight before the view says";
    list.setMeasures(20, 0);
    EXPECT_EQ(list.height(), 100 * 20 + 99 * 2);
    struct Case {
        double top;
        double bottom;
        int first;
        int end;
    };
    const Case cases[] = {
        {0, 200, 0, 15},
        {1000, 1200, 40, 60},
        {0, -1, 0, 0},         // hidden
        {3000, 3400, 100, 100}, // past the end
        {0, std::numeric_limits<double>::infinity(), 0, 100},
    };
    for (const Case& c : cases) {
        list.setSight(c.top, c.bottom);
        EXPECT_EQ(list.firstInSight(), c.first) << c.top;
        EXPECT_EQ(list.endOfSight(), c.end) << c.top;
        ASSERT_EQ(list.rowCount(), c.end - c.first) << c.top;
        if (c.end > c.first) {
            const QModelIndex first = list.index(0);
            EXPECT_EQ(list.data(first, day::BookEntriesModel::row).toMap().value("entryId").toString(),
                      QStringLiteral("e%1").arg(c.first));
            EXPECT_EQ(list.data(first, day::BookEntriesModel::top).toDouble(), c.first * 22.0);
        }
    }

    // A scroll keeps the rows that stay: the ones that come are inserted,
    // the ones that go removed, never the whole list made again.
    list.setSight(0, 200);
    QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
    list.setSight(110, 310);
    EXPECT_EQ(list.firstInSight(), 0);
    EXPECT_EQ(list.endOfSight(), 20);
    list.setSight(330, 530);
    EXPECT_EQ(list.firstInSight(), 9);
    EXPECT_EQ(list.endOfSight(), 30);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(inserted.count(), 2);
    EXPECT_EQ(removed.count(), 1);

    // An open entry's detail pushes the rows below it down, in sight or not.
    list.toggle(QStringLiteral("e12"));
    list.setMeasures(20, 50);
    EXPECT_EQ(list.height(), 100 * 20 + 99 * 2 + 50);
    const auto topOf = [&](int entry) {
        return list.data(list.index(entry - list.firstInSight()), day::BookEntriesModel::top).toDouble();
    };
    EXPECT_EQ(topOf(12), 12 * 22.0);
    EXPECT_EQ(list.data(list.index(12 - list.firstInSight()), day::BookEntriesModel::rowHeight).toDouble(), 70.0);
    EXPECT_EQ(topOf(13), 13 * 22.0 + 50);
    list.setSight(2000, 2200);
    EXPECT_EQ(list.firstInSight(), 83) << "(2000 - 120 - 50) / 22, the detail counted above";

    // A row drawn taller than expected moves the rows below it; a height
    // for no entry, or none at all, changes nothing.
    list.setRowHeight(QStringLiteral("e3"), 45);
    list.setRowHeight(QStringLiteral("gone"), 300);
    list.setRowHeight(QStringLiteral("e4"), 0);
    EXPECT_EQ(list.height(), 100 * 20 + 99 * 2 + 50 + 25);
    list.setSight(0, 200);
    EXPECT_EQ(topOf(4), 4 * 22.0 + 25);
    // Closing the open entry forgets what it drew at open.
    list.setRowHeight(QStringLiteral("e12"), 90);
    list.toggle(QStringLiteral("e12"));
    EXPECT_EQ(list.height(), 100 * 20 + 99 * 2 + 25);
}

TEST(BookEntries, ARowOffersWhatHistoryOffersAndCopies) {
    const test::ScopedTimeZone zone("UTC");
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    const Timestamp now = on(17, 0);
    test::setNow(model, now);
    Activity replied = entry("r", on(15, 4), "Lunch?");
    replied.kind = Activity::Kind::replied;
    replied.counterpart = QStringLiteral("Ann");
    replied.text = QStringLiteral("See you at noon");
    listState(model).setActivity({replied});
    day::BookEntriesModel list(model, nullptr);
    list.setEntries({replied}, true, Calendar::current());
    list.toggle(QStringLiteral("r"));
    const auto copyLabel = [&] {
        for (const QVariant& a : list.rows().front().toMap().value("actions").toList())
            if (a.toMap().value("action") == QStringLiteral("copy"))
                return a.toMap().value("label").toString();
        return QString();
    };
    EXPECT_EQ(list.rows().front().toMap().value("sentence").toString(), replied.sentence());
    EXPECT_EQ(copyLabel(), "Copy");
    list.act(QStringLiteral("r"), QStringLiteral("copy"));
    EXPECT_EQ(copyLabel(), "Copied");
    EXPECT_EQ(list.rows().front().toMap().value("moment").toString(), day::entryMoment(replied.at, now, true, Calendar::current()));
}

TEST(BookEntries, MomentsWithAndWithoutTheDay) {
    const test::ScopedTimeZone zone("America/New_York");
    const Calendar calendar = Calendar::current();
    struct Case {
        QLocale locale;
        bool showsDay;
        double daysLater;
        const char* text;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), false, 0, "3:04\u202FPM"},
        {QLocale(QLocale::English, QLocale::UnitedStates), true, 0, "Today 3:04\u202FPM"},
        {QLocale(QLocale::English, QLocale::UnitedStates), true, 1, "Yesterday 3:04\u202FPM"},
        {QLocale(QLocale::German, QLocale::Germany), false, 3, "15:04"},
    };
    for (const Case& c : cases) {
        const test::ScopedLocale locale(c.locale);
        EXPECT_EQ(day::entryMoment(on(15, 4), on(17, 0) + c.daysLater * 86400, c.showsDay, calendar),
                  QString::fromUtf8(c.text))
            << c.text;
    }
}

} // namespace
} // namespace book_entries_test
} // namespace brx
