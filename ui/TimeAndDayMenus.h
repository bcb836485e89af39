#pragma once

// Picking a time of day in quarter hours and a set of weekdays. Weekdays are
// numbered as the Gregorian calendar numbers them: 1 = Sunday ... 7 =
// Saturday.

#include "foundation/Timestamp.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <set>
#include <vector>

namespace brx {

// Minutes of the day offered from `firstHour`:00 to `lastHour`:45 every 15
// minutes, with `current` added in order when it is not among them.
std::vector<int> timeMenuOptions(int firstHour, int lastHour, int current);

// A minute of the day as a time of day (shortTimeText), today (as `now`
// falls in the local zone); a time the day does not have (a skipped hour)
// reads as the next one it has; a minute past the day's end reads as `now`.
QString timeMenuLabel(int minuteOfDay, Timestamp now);

// The weekdays in the order a days menu lists them: Monday first, Sunday
// last.
std::vector<int> daysMenuOrder();

// The set after the toggle of `weekday` was turned `on`: the day added, or
// removed unless it is the last one left.
std::set<int> daysMenuToggle(const std::set<int>& days, int weekday, bool on);

// The full and short names of a weekday in the user's locale.
QString weekdayName(int weekday);
QString shortWeekdayName(int weekday);

// A set of weekdays in words (the meeting days, the work days): "Weekdays" for Monday to Friday, "Every day"
// for all seven; else the days Monday first, three or more in a row as
// "Tue–Thu", others as "Mon, Wed"; empty for none.
QString meetingDaysText(const std::set<int>& days);

// A time menu for the views: the options and their labels around the
// caller's hour and minute; a pick comes back through `picked`.
class TimeMenuModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int hour READ hour WRITE setHour NOTIFY changed)
    Q_PROPERTY(int minute READ minute WRITE setMinute NOTIFY changed)
    Q_PROPERTY(int firstHour READ firstHour WRITE setFirstHour NOTIFY changed)
    Q_PROPERTY(int lastHour READ lastHour WRITE setLastHour NOTIFY changed)
    // Maps with "value" (minute of the day) and "label"; told apart from the
    // rest, since a menu given new options makes all its entries again.
    Q_PROPERTY(QVariantList options READ options NOTIFY optionsChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed)

  public:
    using QObject::QObject;

    int hour() const { return hour_; }
    void setHour(int hour);
    int minute() const { return minute_; }
    void setMinute(int minute);
    int firstHour() const { return firstHour_; }
    void setFirstHour(int hour);
    int lastHour() const { return lastHour_; }
    void setLastHour(int hour);

    QVariantList options() const;
    int currentIndex() const;

    // Picks a minute of the day: hour and minute follow, and `picked` tells
    // the caller.
    Q_INVOKABLE void pick(int minuteOfDay);

  signals:
    void changed();
    void optionsChanged();
    void picked(int hour, int minute);

  private:
    int current() const { return hour_ * 60 + minute_; }
    // Tells `changed`, and `optionsChanged` when the options differ.
    void moved();

    int hour_ = 9;
    int minute_ = 0;
    int firstHour_ = 0;
    int lastHour_ = 23;
    std::vector<int> offered_ = timeMenuOptions(firstHour_, lastHour_, current());
};

// A days menu for the views: its title and one toggle a weekday; a toggle
// comes back as the whole new set through `set`.
class DaysMenuModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList days READ days WRITE setDays NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // Maps with "weekday", "name" and "on", Monday first.
    Q_PROPERTY(QVariantList toggles READ toggles NOTIFY changed)

  public:
    using QObject::QObject;

    QVariantList days() const;
    void setDays(const QVariantList& days);
    QString title() const { return meetingDaysText(days_); }
    QVariantList toggles() const;

    Q_INVOKABLE void toggle(int weekday, bool on);

  signals:
    void changed();
    void set(const QVariantList& days);

  private:
    std::set<int> days_;
};

} // namespace brx
