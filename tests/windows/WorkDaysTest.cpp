/*
 * Tests the choice of work days: their order and names, the summary line, the word for the next
 * work day, and the row of seven buttons. Days are numbered from 1 for Sunday to 7 for Saturday,
 * unlike Qt's own numbering, where Monday is 1. Tests whose result depends on the locale set a
 * ScopedLocale first. The row reads and writes the model's preferences through an OnboardingFlow,
 * and the last test checks both directions.
 */
#include "windows/WorkDays.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "state/Preferences.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "windows/OnboardingFlow.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <vector>

namespace brx::windows {
namespace {

using Days = std::vector<qint64>;

const QLocale kWorkDaysUS(QLocale::English, QLocale::UnitedStates);
const QLocale kWorkDaysGB(QLocale::English, QLocale::UnitedKingdom);

TEST(WorkDays, WeekStartsOnTheLocalesFirstDay) {
    {
        // The inner block ends this locale before the British one is set.
        test::ScopedLocale us(kWorkDaysUS);
        EXPECT_EQ(WorkDays::orderedWeekdays(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
        QStringList letters;
        for (const int d : WorkDays::orderedWeekdays())
            letters << WorkDays::narrowName(d);
        EXPECT_EQ(letters.join(u','), QStringLiteral("S,M,T,W,T,F,S"));
        EXPECT_EQ(WorkDays::fullName(2), QStringLiteral("Monday"));
    }
    test::ScopedLocale gb(kWorkDaysGB);
    EXPECT_EQ(WorkDays::orderedWeekdays(), (std::vector<int>{2, 3, 4, 5, 6, 7, 1}));
}

// The summary line in both locales: fixed words for weekdays and every day,
// else the names in the locale's week order and list style.
TEST(WorkDays, SummaryWordsTheDaysAsTheLocaleLists) {
    struct Case {
        Days days;
        const char* us;
        const char* gb;
    };
    // The second row shows that order and duplicates don't matter: 6, 2, 4, 3, 3, 5 is still
    // Monday to Friday. For 7 and 1 the locale's week decides, as Sunday opens the American week
    // and closes the British one. No days give an empty text.
    const Case cases[] = {
        {{2, 3, 4, 5, 6}, "Monday to Friday", "Monday to Friday"},
        {{6, 2, 4, 3, 3, 5}, "Monday to Friday", "Monday to Friday"},
        {{1, 2, 3, 4, 5, 6, 7}, "every day", "every day"},
        {{7, 1}, "Sunday and Saturday", "Saturday and Sunday"},
        {{6, 2, 4}, "Monday, Wednesday, and Friday", "Monday, Wednesday and Friday"},
        {{3}, "Tuesday", "Tuesday"},
        {{}, "", ""},
    };
    for (const Case& c : cases) {
        {
            test::ScopedLocale us(kWorkDaysUS);
            EXPECT_EQ(WorkDays::summary(c.days), QString::fromUtf8(c.us)) << c.us;
        }
        test::ScopedLocale gb(kWorkDaysGB);
        EXPECT_EQ(WorkDays::summary(c.days), QString::fromUtf8(c.gb)) << c.gb;
    }
}

TEST(WorkDays, NextWorkDayWord) {
    test::ScopedLocale us(kWorkDaysUS);
    const QDate thursday(2024, 6, 20), friday(2024, 6, 21), sunday(2024, 6, 23);
    const Days weekdays{2, 3, 4, 5, 6};
    EXPECT_EQ(WorkDays::nextWorkDayWord(weekdays, thursday), QStringLiteral("Tomorrow"));
    // From Friday the 21st the next work day is Monday the 24th, three days on, so it is named.
    // From Sunday the 23rd that same Monday is one day away and becomes "Tomorrow".
    EXPECT_EQ(WorkDays::nextWorkDayWord(weekdays, friday), QStringLiteral("Monday"));
    EXPECT_EQ(WorkDays::nextWorkDayWord(weekdays, sunday), QStringLiteral("Tomorrow"));
    // With no work days there is nothing to look for, and the answer falls back to "Tomorrow".
    EXPECT_EQ(WorkDays::nextWorkDayWord({}, friday), QStringLiteral("Tomorrow"));
    // Only Friday: a week later from a Friday.
    EXPECT_EQ(WorkDays::nextWorkDayWord({6}, friday), QStringLiteral("Friday"));
}

TEST(WorkDays, ToggleAddsInNumberOrderAndKeepsTheLastDay) {
    EXPECT_EQ(WorkDays::toggled({2, 3, 4, 5, 6}, 1), (Days{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(WorkDays::toggled({2, 7}, 4), (Days{2, 4, 7}));
    EXPECT_EQ(WorkDays::toggled({2, 4}, 2), (Days{4}));
    // Taking away the only day would leave none, so the list comes back unchanged.
    EXPECT_EQ(WorkDays::toggled({4}, 4), (Days{4}));
    // Every copy of the day goes, not just the first.
    EXPECT_EQ(WorkDays::toggled({4, 2, 4}, 4), (Days{2}));
}

// The row follows the model's work days with row changes only, and a click
// writes the settings through the model.
TEST(WorkDays, RowEditsTheModelsWorkDays) {
    test::ScopedLocale gb(kWorkDaysGB);
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    OnboardingFlow flow(model);
    WorkDaysRow row;
    // The flow is declared before the row, so it outlives the row that points to it.
    row.setFlow(&flow);
    ASSERT_EQ(row.rowCount(), 7);
    EXPECT_EQ(row.data(row.index(0), WorkDaysRow::WeekdayRole).toInt(), 2);
    EXPECT_EQ(row.data(row.index(6), WorkDaysRow::LetterRole).toString(), QStringLiteral("S"));
    EXPECT_EQ(row.data(row.index(6), WorkDaysRow::NameRole).toString(), QStringLiteral("Sunday"));
    EXPECT_TRUE(row.data(row.index(0), WorkDaysRow::SelectedRole).toBool());
    EXPECT_FALSE(row.data(row.index(6), WorkDaysRow::SelectedRole).toBool());

    QSignalSpy resets(&row, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&row, &QAbstractItemModel::dataChanged);
    // The argument is the weekday number and not the row index: 1 is Sunday, which stands at index
    // 6 in the British week.
    row.toggle(1);
    EXPECT_EQ(coreState(model).prefs().workDays, (Days{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(row.data(row.index(6), WorkDaysRow::SelectedRole).toBool());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(resets.count(), 0);

    // Changes the preferences without going through the row, which has to show Tuesday as selected
    // all the same.
    coreState(model).mutatePrefs([](Preferences& p) { p.workDays = {3}; });
    EXPECT_TRUE(row.data(row.index(1), WorkDaysRow::SelectedRole).toBool());
    // Created after the change above, so it counts only what the toggle causes. Refusing to drop
    // the last day must not even announce a change.
    QSignalSpy prefs(&coreState(model), &CoreState::prefsChanged);
    row.toggle(3);
    EXPECT_EQ(coreState(model).prefs().workDays, (Days{3}));
    EXPECT_EQ(prefs.count(), 0);
}

} // namespace
} // namespace brx::windows
