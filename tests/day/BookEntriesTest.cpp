// The day book's entry list: one entry open at a time, an open entry that
// leaves the list closes, and the moment a row is labelled with.

#include "day/BookEntries.h"

#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>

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
    // The open entry shows its title and text.
    EXPECT_EQ(list.rows().front().toMap().value("detail").toString(), "Budget\nSent the numbers");
    EXPECT_EQ(list.rows().back().toMap().value("detail").toString(), QString());

    // An open entry that leaves the list closes; one that stays stays open.
    list.setEntries({entry("a", on(15, 4), "Budget")}, false, Calendar::current());
    EXPECT_EQ(list.expandedID(), "a");
    list.setEntries({entry("b", on(9, 0), "Deck")}, false, Calendar::current());
    EXPECT_EQ(list.expandedID(), QString());
    EXPECT_EQ(expandedRows(list), std::vector<bool>{false});
}

TEST(BookEntries, MomentsWithAndWithoutTheDay) {
    const test::ScopedTimeZone zone("America/New_York");
    const Calendar calendar = Calendar::current();
    struct Case {
        QLocale locale;
        bool showsDay;
        const char* text;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), false, "3:04\u202FPM"},
        {QLocale(QLocale::English, QLocale::UnitedStates), true, "Jun 12, 3:04\u202FPM"},
        {QLocale(QLocale::German, QLocale::Germany), false, "15:04"},
        {QLocale(QLocale::German, QLocale::Germany), true, "12. Juni, 15:04"},
    };
    for (const Case& c : cases) {
        const test::ScopedLocale locale(c.locale);
        EXPECT_EQ(day::entryMoment(on(15, 4), c.showsDay, calendar), QString::fromUtf8(c.text)) << c.text;
    }
}

} // namespace
} // namespace book_entries_test
} // namespace brx
