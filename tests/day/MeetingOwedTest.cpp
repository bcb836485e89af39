// The line about what the user owes the people of a meeting and waits on
// from them, and the orders of a meeting's items and of the day's meetings.

#include "day/MeetingOwed.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ScopedLocale.h"

#include <gtest/gtest.h>

namespace brx::meeting_owed {
namespace {

using K = Loop::Kind;

// One loop in shorthand for the tables below. A null email means the loop carries no address at
// all, which differs from an empty one. The pointers are only borrowed, so they should point at
// literals.
struct Item {
    K kind;
    const char* counterpart;
    const char* email = nullptr;
};

// Turns the shorthand into loops, keeping the order of the list. The ids are numbered from the
// size before each push, so the first item is l0 and the fourth l3; the order test further down
// reads its results by these ids.
std::vector<Loop> items(const std::vector<Item>& list) {
    std::vector<Loop> loops;
    for (const Item& item : list) {
        Loop l = test::loop(QStringLiteral("l%1").arg(loops.size()), item.kind);
        l.counterpart = QString::fromUtf8(item.counterpart);
        // Both branches write the field, so no address set by the fixture can supply a name the
        // case did not ask for.
        if (item.email)
            l.counterpartEmail = QString::fromUtf8(item.email);
        else
            l.counterpartEmail.reset();
        loops.push_back(l);
    }
    return loops;
}

struct OwedCase {
    const char* name;
    std::vector<Item> items;
    const char* line; // nullptr: no line
};

TEST(MeetingOwedLine, SaysWhatIsOwedAndAwaitedInOneLine) {
    // Held until the test ends, since the joined names ("Ana, Bo, and Cy") are compared word for
    // word.
    const test::ScopedLocale locale;
    const std::vector<OwedCase> cases{
        {"nothing open", {}, nullptr},
        {"only reminders", {{K::reminder, "Ana Ruiz"}, {K::reminder, "Bo Lind"}}, nullptr},
        {"one thing for one person", {{K::reply, "Ana Ruiz"}}, "You owe Ana"},
        {"three things for one person",
         {{K::reply, "Ana Ruiz"}, {K::promise, "Ana Ruiz"}, {K::review, "Ana Ruiz"}},
         "You owe Ana 3 things"},
        {"two people, no count", {{K::reply, "Ana Ruiz"}, {K::reply, "Bo Lind"}}, "You owe Ana and Bo"},
        {"three people as a list",
         {{K::reply, "Ana Ruiz"}, {K::question, "Bo Lind"}, {K::approval, "Cy Moss"}},
         "You owe Ana, Bo, and Cy"},
        {"only follow-ups, capital W", {{K::followUp, "Bo Lind"}, {K::followUp, "Cy Moss"}}, "Waiting on Bo and Cy"},
        {"owed first, then waiting in lower case",
         {{K::followUp, "Bo Lind"}, {K::reply, "Ana Ruiz"}, {K::reminder, "Dee Ward"}},
         "You owe Ana \u00B7 waiting on Bo"},
        {"one person in both parts", {{K::reply, "Ana Ruiz"}, {K::followUp, "Ana Ruiz"}},
         "You owe Ana \u00B7 waiting on Ana"},
        {"same first name counts once", {{K::reply, "Ana Ruiz"}, {K::reply, "Ana Berg"}}, "You owe Ana 2 things"},
        {"name from the address", {{K::reply, "", "ines.costa@acme.com"}}, "You owe Ines"},
    };
    for (const OwedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A count appears only when the owed part comes down to one first name. Ana Ruiz and Ana
        // Berg merge into "Ana" with 2 things, while Ana and Bo are listed with no count.
        const std::optional<QString> line = day::meetingOwedLine(items(c.items));
        if (!c.line)
            EXPECT_FALSE(line.has_value()) << line.value_or(QString()).toStdString();
        else
            EXPECT_EQ(line.value_or(QStringLiteral("<none>")), QString::fromUtf8(c.line));
    }
}

TEST(MeetingOrders, RemindersLeadAndMeetingsRunByStartKeepingTies) {
    // The ids become l0 reply, l1 reminder, l2 follow-up and l3 reminder. Moving the reminders up
    // gives l1, l3, l0, l2, with each group still in its old order.
    std::vector<Loop> loops = items({{K::reply, "A"}, {K::reminder, "B"}, {K::followUp, "C"}, {K::reminder, "D"}});
    EXPECT_EQ(test::ids(day::remindersFirst(loops)),
              (std::vector<QString>{QStringLiteral("l1"), QStringLiteral("l3"), QStringLiteral("l0"),
                                    QStringLiteral("l2")}));

    const Timestamp nine{800000000};
    // The latest meeting is put in first, so handing the input back unsorted fails. The two at
    // nine share a start, and only a stable sort is sure to keep them as given.
    std::vector<Meeting> meetings{test::halfHourMeeting(QStringLiteral("late"), nine + 3600),
                                  test::halfHourMeeting(QStringLiteral("first at nine"), nine),
                                  test::halfHourMeeting(QStringLiteral("second at nine"), nine)};
    QStringList titles;
    for (const Meeting& m : day::meetingsByStart(meetings))
        titles << m.title;
    EXPECT_EQ(titles, (QStringList{QStringLiteral("first at nine"), QStringLiteral("second at nine"),
                                   QStringLiteral("late")}));
}

} // namespace
} // namespace brx::meeting_owed
