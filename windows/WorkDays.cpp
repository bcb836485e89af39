/*
 * Turns a set of chosen weekdays into wording for sentences and into a row of seven day buttons,
 * numbering days from Sunday 1 to Saturday 7. The static helpers work on the values they are
 * given; WorkDaysRow builds its list model from them. A press goes through toggle into the
 * preferences, and the buttons are rebuilt by refresh when prefsChanged arrives, so the selection
 * is held in the preferences and not in the row.
 */
#include "windows/WorkDays.h"

#include "foundation/ZonedDateText.h"

#include "ai/DraftingBlocks.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/SettingsSave.h"
#include "model/records/LocalTime.h"
#include "state/Preferences.h"
#include "ui/TimeAndDayMenus.h"
#include "windows/OnboardingFlow.h"
#include "windows/TextSizes.h"

#include <QLocale>
#include <QTimeZone>
#include <algorithm>
#include <set>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <vector>

namespace brx::windows {

namespace {

icu::Locale defaultIcuLocale() {
    const QLocale locale;
    // Qt's C locale names no real language or region, so US English stands in for it.
    if (locale.language() == QLocale::C)
        return icu::Locale::getUS();
    return icu::Locale(locale.name().toLatin1().constData());
}

} // namespace

std::vector<int> WorkDays::orderedWeekdays() {
    const int first = firstWeekday(QLocale());
    std::vector<int> days;
    // Starts at the locale's first day and wraps after 7: with Monday (2) first the result is 2,
    // 3, 4, 5, 6, 7, 1.
    for (int i = 0; i < 7; ++i)
        days.push_back((first - 1 + i) % 7 + 1);
    return days;
}

QString WorkDays::summary(const std::vector<qint64>& days) {
    // The set removes order and duplicates, so 6, 2, 3, 4, 5, 2 still reads as Monday to Friday.
    const std::set<qint64> set(days.begin(), days.end());
    if (set == std::set<qint64>{2, 3, 4, 5, 6})
        return QStringLiteral("Monday to Friday");
    if (set.size() == 7)
        return QStringLiteral("every day");
    TextList names;
    for (const int d : orderedWeekdays())
        if (set.contains(d))
            names.push_back(fullName(d));
    return drafting::andList(names, QLocale());
}

QString WorkDays::nextWorkDayWord(const std::vector<qint64>& days, QDate today) {
    // Begins with tomorrow and ends on today's own weekday a week on. With Monday to Friday chosen
    // and today a Friday, Saturday and Sunday are passed over and the third step gives Monday;
    // with only today's weekday chosen, the seventh step finds it.
    for (int s = 1; s <= 7; ++s) {
        const QDate day = today.addDays(s);
        if (!day.isValid())
            continue;
        // The remainder turns Qt's Sunday, 7, into 0 + 1 = 1 and Monday, 1, into 2.
        const int weekday = day.dayOfWeek() % 7 + 1; // Qt counts Monday 1 to Sunday 7
        if (std::ranges::find(days, weekday) != days.end())
            return s == 1 ? QStringLiteral("Tomorrow") : fullName(weekday);
    }
    // Reached when no day is chosen or `today` is not a valid date.
    return QStringLiteral("Tomorrow");
}

QString WorkDays::nextWorkDayWord(const std::vector<qint64>& days, Timestamp now) {
    return nextWorkDayWord(days, localDate(now, QTimeZone::systemTimeZone()));
}

// The last remaining day cannot be removed: the list then comes back unchanged. An added day is
// sorted into place.
std::vector<qint64> WorkDays::toggled(std::vector<qint64> days, int weekday) {
    if (std::ranges::find(days, weekday) == days.end()) {
        days.push_back(weekday);
        std::ranges::stable_sort(days);
    } else if (days.size() >= 2) {
        std::erase(days, weekday);
    }
    return days;
}

QString WorkDays::fullName(int weekday) { return weekdayName(weekday); }

QString WorkDays::narrowName(int weekday) {
    if (weekday < 1 || weekday > 7)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(defaultIcuLocale(), status);
    int32_t count = 0;
    // ICU's list has an empty entry first, then Sunday (1) ... Saturday (7).
    const icu::UnicodeString* names =
        symbols.getWeekdays(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::NARROW);
    // Checked before indexing; on failure the first character of the full name serves as the
    // letter.
    if (U_FAILURE(status) || !names || weekday >= count)
        return weekdayName(weekday).left(1);
    const icu::UnicodeString& name = names[weekday];
    // This constructor copies the characters, as it must, since the names belong to the local
    // symbols object.
    return QString(reinterpret_cast<const QChar*>(name.getBuffer()), name.length());
}

// Filling the row here gives it seven unselected buttons even before a flow is set.
WorkDaysRow::WorkDaysRow(QObject* parent) : FollowingRows(parent) { refresh(); }

void WorkDaysRow::setFlow(OnboardingFlow* flow) {
    if (flow == flow_)
        return;
    // The former flow's core state must no longer refresh this row. A null flow is allowed and
    // leaves no day selected.
    QObject::disconnect(watch_);
    flow_ = flow;
    if (flow_)
        watch_ = connect(&coreState(flow_->model()), &CoreState::prefsChanged, this, &WorkDaysRow::refresh);
    refresh();
    emit flowChanged();
}

QVariant WorkDaysRow::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const WorkDayButton& row = rows_[std::size_t(index.row())];
    switch (role) {
    case WeekdayRole: return row.weekday;
    case Qt::DisplayRole:
    case LetterRole: return row.letter;
    case NameRole: return row.name;
    case SelectedRole: return row.selected;
    default: return {};
    }
}

QHash<int, QByteArray> WorkDaysRow::roleNames() const {
    return {{WeekdayRole, "weekday"}, {LetterRole, "letter"}, {NameRole, "name"}, {SelectedRole, "selected"}};
}

void WorkDaysRow::toggle(int weekday) {
    if (!flow_ || weekday < 1 || weekday > 7)
        return;
    AppModel& model = flow_->model();
    const std::vector<qint64> days = WorkDays::toggled(coreState(model).prefs().workDays, weekday);
    // Pressing the sole chosen day changes nothing, so neither the preferences nor the save is
    // touched.
    if (days == coreState(model).prefs().workDays) return;
    coreState(model).mutatePrefs([&](Preferences& p) { p.workDays = days; });
    saveSettingsSoon(model);
}

double WorkDaysRow::letterSize(int typeSize) const {
    return glassSize(GlassType::footnote, typeSizeNumbered(typeSize));
}

void WorkDaysRow::refresh() {
    const std::vector<qint64> days =
        flow_ ? coreState(flow_->model()).prefs().workDays : std::vector<qint64>{};
    std::vector<WorkDayButton> fresh;
    // The buttons follow the locale's week order, while `selected` is looked up by day number, so
    // the order of the stored list does not matter.
    for (const int d : WorkDays::orderedWeekdays())
        fresh.push_back({QString::number(d), d, WorkDays::narrowName(d), WorkDays::fullName(d),
                         std::ranges::find(days, d) != days.end()});
    follow(std::move(fresh));
}

} // namespace brx::windows
