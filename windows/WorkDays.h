#pragma once

// The user's work days: the week as the user's calendar lays it out, the
// words for a set of work days and for the next one, and the row of seven
// day buttons of the day page that edits `Preferences.workDays`. Weekdays
// are numbered from Sunday: 1 = Sunday ... 7 = Saturday. Names, the first
// day of the week and the joined list follow the default locale (ICU).

#include "foundation/Timestamp.h"
#include "ui/FollowingRows.h"
#include "windows/OnboardingFlow.h"

#include <QDate>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brx::windows {

struct WorkDays {
    // The seven weekday numbers of one week from the calendar's first day:
    // [1, 2, ..., 7] where Sunday comes first, [2, ..., 7, 1] where Monday
    // does.
    static std::vector<int> orderedWeekdays();
    // "Monday to Friday" for exactly Monday to Friday, "every day" for all
    // seven, else the days' full names in week order joined as the locale
    // joins a list ("Saturday and Sunday"); empty for none. Order and
    // repeats of `days` don't count.
    static QString summary(const std::vector<qint64>& days);
    // "Tomorrow" when the day after `today` is a work day, else the full name
    // of the first work day of the six after it; "Tomorrow" when none of the
    // next seven days is one.
    static QString nextWorkDayWord(const std::vector<qint64>& days, QDate today);
    // The same for the local day of `now`.
    static QString nextWorkDayWord(const std::vector<qint64>& days, Timestamp now);
    // The days after a click on `weekday`: added and sorted by number; or
    // taken out unless it is the only one left.
    static std::vector<qint64> toggled(std::vector<qint64> days, int weekday);
    // The calendar's full name of a weekday ("Monday") and its very short
    // standalone name ("M").
    static QString fullName(int weekday);
    static QString narrowName(int weekday);
};

struct WorkDayButton {
    QString id; // the weekday number as text
    int weekday = 0;
    QString letter;
    QString name; // tool tip and what a screen reader says
    bool selected = false;
    bool operator==(const WorkDayButton&) const = default;
};

// The row of day buttons for the views: one row per weekday in the order of
// the user's week, following the flow's model's work days; a click writes
// them back and saves the settings.
//   WorkDaysRow { id: row; flow: root.flow }
class WorkDaysRow : public FollowingRows<WorkDayButton> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(OnboardingFlow* flow READ flow WRITE setFlow NOTIFY flowChanged)
    Q_PROPERTY(QString label READ label CONSTANT)
    // The layout: the label's column, the gap between items, a button's size.
    Q_PROPERTY(double labelWidth READ labelWidth CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double buttonSize READ buttonSize CONSTANT)

  public:
    enum Role { WeekdayRole = Qt::UserRole + 1, LetterRole, NameRole, SelectedRole };

    explicit WorkDaysRow(QObject* parent = nullptr);

    OnboardingFlow* flow() const { return flow_; }
    void setFlow(OnboardingFlow* flow);
    static QString label() { return QStringLiteral("Work days"); }
    static double labelWidth() { return 70; }
    static double spacing() { return 6; }
    static double buttonSize() { return 30; }
    // A day's letter in pixels at a text size category (Theme.typeSize).
    Q_INVOKABLE double letterSize(int typeSize) const;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A click on the day button of `weekday`.
    Q_INVOKABLE void toggle(int weekday);

  signals:
    void flowChanged();

  private:
    void refresh();

    QPointer<OnboardingFlow> flow_;
    QMetaObject::Connection watch_;
};

} // namespace brx::windows
