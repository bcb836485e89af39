/*
 * Builds the entries behind a quarter-hour time menu and a weekday menu, and holds the two models
 * that hand them to QML. In the time model each effective change of hour, minute or range ends in
 * moved(), which rebuilds the offered minutes around the current choice and signals what differs.
 * The days model works the other way round: toggle() only announces the wished set, and days_
 * changes when setDays() is called. Both models lean on the free functions above them, which keep
 * no state of their own.
 */
#include "ui/TimeAndDayMenus.h"

#include "model/DayTextFormat.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace brx {

std::vector<int> timeMenuOptions(int firstHour, int lastHour, int current) {
    std::vector<int> options;
    // Hours 9 and 10 give 540 to 645, that is 9:00 to 10:45 in eight entries. A last hour before
    // the first gives none, which leaves `current` alone in the list.
    for (int v = firstHour * 60; v <= lastHour * 60 + 45; v += 15)
        options.push_back(v);
    // A choice off the grid or outside the range still needs an entry for currentIndex() to find:
    // 9:10 (550) sorts in between 540 and 555.
    if (std::find(options.begin(), options.end(), current) == options.end()) {
        options.push_back(current);
        std::sort(options.begin(), options.end());
    }
    return options;
}

QString timeMenuLabel(int minuteOfDay, Timestamp now) {
    const int hour = minuteOfDay / 60;
    const int minute = minuteOfDay % 60;
    // Division rounds towards zero, so −30 would come out as hour 0; the sign needs its own test.
    if (minuteOfDay < 0 || hour > 23)
        return shortTimeText(now);
    const QDate today = QDateTime::fromSecsSinceEpoch(qint64(std::floor(now.unixSeconds()))).date();
    // A time the day skips (the clocks moved on) reads as the first one
    // after it that the day has.
    for (int m = hour * 60 + minute; m < 24 * 60; ++m) {
        const QTime time(m / 60, m % 60);
        const QDateTime at(today, time);
        // Both tests are needed: a skipped time may come out invalid or moved to another time.
        // Where 2:00 to 3:00 is skipped, 2:30 is refused minute by minute until 3:00 passes.
        if (at.isValid() && at.time() == time)
            return shortTimeText(Timestamp::fromUnixSeconds(double(at.toSecsSinceEpoch())));
    }
    return shortTimeText(now);
}

std::vector<int> daysMenuOrder() { return {2, 3, 4, 5, 6, 7, 1}; }

std::set<int> daysMenuToggle(const std::set<int>& days, int weekday, bool on) {
    std::set<int> copy = days;
    // Only the size counts, so a set of one stays as it is whichever day is turned off.
    if (on)
        copy.insert(weekday);
    else if (copy.size() > 1)
        copy.erase(weekday);
    return copy;
}

namespace {
// Qt numbers Monday 1 ... Sunday 7.
int qtDay(int weekday) { return weekday == 1 ? 7 : weekday - 1; }
} // namespace

QString weekdayName(int weekday) { return QLocale().dayName(qtDay(weekday), QLocale::LongFormat); }
QString shortWeekdayName(int weekday) { return QLocale().dayName(qtDay(weekday), QLocale::ShortFormat); }

QString meetingDaysText(const std::set<int>& days) {
    // Tested before the search for a run, which would otherwise word these five days as a first
    // and last name.
    if (days == std::set<int>{2, 3, 4, 5, 6})
        return QStringLiteral("Weekdays");
    if (days.size() == 7)
        return QStringLiteral("Every day");
    // Walking the menu order sorts the days Monday first and drops numbers outside 1 to 7.
    std::vector<int> ordered;
    for (const int d : daysMenuOrder())
        if (days.contains(d))
            ordered.push_back(d);
    if (ordered.empty())
        return {};
    const std::vector<int> order = daysMenuOrder();
    // Neighbours are judged by place in the menu, not by number: Saturday (7) and Sunday (1) sit
    // at 5 and 6, so {6, 7, 1} is one run, Friday to Sunday. A run does not wrap past Sunday: {1,
    // 2, 3} has places 0, 1 and 6 and is listed day by day.
    auto position = [&](int d) { return int(std::find(order.begin(), order.end(), d) - order.begin()); };
    bool consecutive = ordered.size() >= 3;
    for (std::size_t i = 1; consecutive && i < ordered.size(); ++i)
        consecutive = position(ordered[i]) == position(ordered[i - 1]) + 1;
    if (consecutive)
        return shortWeekdayName(ordered.front()) + QStringLiteral("–") + shortWeekdayName(ordered.back());
    QStringList names;
    for (const int d : ordered)
        names << shortWeekdayName(d);
    return names.join(QStringLiteral(", "));
}

void TimeMenuModel::setHour(int hour) {
    if (hour == hour_)
        return;
    hour_ = hour;
    moved();
}

void TimeMenuModel::setMinute(int minute) {
    if (minute == minute_)
        return;
    minute_ = minute;
    moved();
}

void TimeMenuModel::setFirstHour(int hour) {
    if (hour == firstHour_)
        return;
    firstHour_ = hour;
    moved();
}

void TimeMenuModel::setLastHour(int hour) {
    if (hour == lastHour_)
        return;
    lastHour_ = hour;
    moved();
}

QVariantList TimeMenuModel::options() const {
    // One reading for the whole list, so that all labels are worked out for the same date.
    const Timestamp now = Timestamp::now();
    QVariantList list;
    for (const int v : offered_)
        list << QVariantMap{{QStringLiteral("value"), v}, {QStringLiteral("label"), timeMenuLabel(v, now)}};
    return list;
}

int TimeMenuModel::currentIndex() const {
    // The search does not run off the end, since moved() puts the current minute into offered_
    // after each change.
    return int(std::find(offered_.begin(), offered_.end(), current()) - offered_.begin());
}

void TimeMenuModel::pick(int minuteOfDay) {
    const int hour = minuteOfDay / 60;
    const int minute = minuteOfDay % 60;
    // The local hides the method of the same name, hence `this->` below. Picking the entry already
    // chosen skips the change signals but still emits `picked`, and by then hour_ and minute_ hold
    // the new values.
    const bool moved = hour != hour_ || minute != minute_;
    hour_ = hour;
    minute_ = minute;
    if (moved)
        this->moved();
    emit picked(hour, minute);
}

// New options first: a menu given them chooses anew, and then takes the
// current choice from `changed`.
void TimeMenuModel::moved() {
    // Going from 9:00 to 9:15 inside the range gives an equal list, so the menu keeps its entries;
    // going from 9:10 to 9:15 drops the extra 550 and makes new ones.
    std::vector<int> offered = timeMenuOptions(firstHour_, lastHour_, current());
    if (offered != offered_) {
        offered_ = std::move(offered);
        emit optionsChanged();
    }
    emit changed();
}

QVariantList DaysMenuModel::days() const {
    QVariantList list;
    for (const int d : days_)
        list << d;
    return list;
}

void DaysMenuModel::setDays(const QVariantList& days) {
    // As a set, the incoming days lose order and duplicates, so a list that differs only in those
    // is no change.
    std::set<int> fresh;
    for (const QVariant& v : days)
        fresh.insert(v.toInt());
    if (fresh == days_)
        return;
    days_ = fresh;
    emit changed();
}

QVariantList DaysMenuModel::toggles() const {
    QVariantList list;
    for (const int d : daysMenuOrder())
        list << QVariantMap{{QStringLiteral("weekday"), d},
                            {QStringLiteral("name"), weekdayName(d)},
                            {QStringLiteral("on"), days_.contains(d)}};
    return list;
}

void DaysMenuModel::toggle(int weekday, bool on) {
    const std::set<int> copy = daysMenuToggle(days_, weekday, on);
    QVariantList list;
    for (const int d : copy)
        list << d;
    // Emitted even when the last day was kept and the set equals days_.
    emit set(list);
}

} // namespace brx
