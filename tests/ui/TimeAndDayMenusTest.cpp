/*
 * Checks the menus for choosing a time of day and a set of weekdays, both as free functions and as
 * the models QML binds to. Times are minutes after midnight, and weekdays run from 1 for Sunday to
 * 7 for Saturday, although the menus list Monday first. The time model rebuilds its options from
 * the hour range and the current choice, and the order of its signals matters to the view.
 */
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "ui/TimeAndDayMenus.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace brx {
namespace {

TEST(TimeMenu, QuarterHoursWithTheCurrentChoiceAdded) {
    const std::vector<int> options = timeMenuOptions(8, 18, 8 * 60 + 10);
    // Hours 8 to 18 inclusive give 11 * 4 = 44 quarter hours, and 8:10 adds one more.
    ASSERT_EQ(options.size(), 45u);
    EXPECT_EQ(std::vector<int>(options.begin(), options.begin() + 4), (std::vector<int>{480, 490, 495, 510}));
    EXPECT_EQ(options.back(), 18 * 60 + 45);
    // 7:00 is already a quarter hour, so it isn't added twice: 3 * 4 = 12.
    EXPECT_EQ(timeMenuOptions(7, 9, 7 * 60).size(), 12u); // 7:00 ... 9:45
    // A choice outside the range is kept too, and sorts last here.
    EXPECT_EQ(timeMenuOptions(7, 9, 20 * 60).back(), 20 * 60);
}

TEST(TimeMenu, LabelsInTheShortStyleAndPastTheDayAsNow) {
    test::ScopedLocale english;
    // Labels depend on the local zone and its clock changes, so the zone is fixed for the test.
    test::ScopedTimeZone zone("America/New_York");
    const Timestamp now = test::local(test::kWednesday, 15, 7);
    EXPECT_EQ(timeMenuLabel(9 * 60 + 30, now), QStringLiteral("9:30\u202FAM"));
    // 1440 minutes is past the end of the day, so the label shows the current time, 15:07.
    EXPECT_EQ(timeMenuLabel(24 * 60, now), QStringLiteral("3:07\u202FPM"));
    // The hour the clocks skip reads as the first minute after it.
    const Timestamp springDay = test::local(QDate(2024, 3, 10), 12, 0);
    // In New York the clocks jump from 2:00 to 3:00 on this day, so 2:30 doesn't exist.
    EXPECT_EQ(timeMenuLabel(2 * 60 + 30, springDay), QStringLiteral("3:00\u202FAM"));
}

TEST(TimeMenuModel, APickWritesHourAndMinute) {
    TimeMenuModel menu;
    menu.setFirstHour(8);
    menu.setLastHour(9);
    QSignalSpy picked(&menu, &TimeMenuModel::picked);
    menu.pick(9 * 60 + 45);
    EXPECT_EQ(menu.hour(), 9);
    EXPECT_EQ(menu.minute(), 45);
    ASSERT_EQ(picked.size(), 1);
    // 8:00 to 9:45 makes eight entries, and 9:45 is the last, at index 7.
    EXPECT_EQ(menu.currentIndex(), 7);
}

TEST(DaysMenu, TheLastDayCannotBeSwitchedOff) {
    // Switching off the only day returns the set as it was, so a schedule never ends up with no
    // day through this toggle.
    EXPECT_EQ(daysMenuToggle({6}, 6, false), (std::set<int>{6}));
    EXPECT_EQ(daysMenuToggle({6, 2}, 6, false), (std::set<int>{2}));
    EXPECT_EQ(daysMenuToggle({6}, 1, true), (std::set<int>{1, 6}));
    DaysMenuModel menu;
    menu.setDays({6});
    QSignalSpy set(&menu, &DaysMenuModel::set);
    menu.toggle(6, false);
    ASSERT_EQ(set.size(), 1); // still called, with the set unchanged
    EXPECT_EQ(set[0][0].toList(), QVariantList{6});
}

TEST(DaysMenu, TitlesAndTogglesMondayFirst) {
    test::ScopedLocale english;
    EXPECT_EQ(meetingDaysText({2, 3, 4, 5, 6}), QStringLiteral("Weekdays"));
    EXPECT_EQ(meetingDaysText({1, 2, 3, 4, 5, 6, 7}), QStringLiteral("Every day"));
    EXPECT_EQ(meetingDaysText({3, 4, 5}), QStringLiteral("Tue–Thu"));
    // Days are sorted Monday first, so Sunday goes last and does not join Monday in a range; with
    // 6, 7, 1 below, the three are consecutive and shorten to one.
    EXPECT_EQ(meetingDaysText({7, 1, 2}), QStringLiteral("Mon, Sat, Sun"));
    EXPECT_EQ(meetingDaysText({6, 7, 1}), QStringLiteral("Fri–Sun"));
    EXPECT_EQ(meetingDaysText({}), QString());
    DaysMenuModel menu;
    const QVariantList toggles = menu.toggles();
    EXPECT_EQ(toggles.front().toMap()[QStringLiteral("name")].toString(), QStringLiteral("Monday"));
    EXPECT_EQ(toggles.back().toMap()[QStringLiteral("weekday")].toInt(), 1);
}

// A menu given new options makes every entry again, so they are told only
// when they differ, and before the current choice, which the menu then takes.
TEST(TimeMenu, OptionsToldOnlyWhenTheyDifferAndBeforeTheChoice) {
    TimeMenuModel menu;
    std::vector<QString> told;
    QObject::connect(&menu, &TimeMenuModel::optionsChanged, [&] { told.push_back(QStringLiteral("options")); });
    QObject::connect(&menu, &TimeMenuModel::changed, [&] { told.push_back(QStringLiteral("choice")); });
    // The cases run in order on one menu, each starting from the state the last one left, so they
    // can't be reordered. Minute 20 is off the quarter hours and adds an entry, which changes the
    // options. Picking 10:30 drops that entry again, so the options change once more.
    const struct {
        std::function<void()> change;
        std::vector<QString> expected;
    } cases[] = {
        {[&] { menu.setHour(10); }, {QStringLiteral("choice")}},
        {[&] { menu.setMinute(15); }, {QStringLiteral("choice")}},
        {[&] { menu.setMinute(20); }, {QStringLiteral("options"), QStringLiteral("choice")}},
        {[&] { menu.setFirstHour(8); }, {QStringLiteral("options"), QStringLiteral("choice")}},
        {[&] { menu.setLastHour(23); }, {}},
        {[&] { menu.pick(10 * 60 + 30); }, {QStringLiteral("options"), QStringLiteral("choice")}},
    };
    int at = 0;
    for (const auto& c : cases) {
        // Cleared before each change, so that only the signals of that change are compared.
        told.clear();
        c.change();
        EXPECT_EQ(told, c.expected) << "case " << at;
        ++at;
    }
    // The index must point at the new choice in the rebuilt list, not at its place in the old one.
    EXPECT_EQ(menu.options()[menu.currentIndex()].toMap()[QStringLiteral("value")].toInt(), 10 * 60 + 30);
}

} // namespace
} // namespace brx
