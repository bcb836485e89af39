#include "model/DayTextFormat.h"
#include "foundation/SystemZone.h"
#include "foundation/ZonedDateText.h"
#include "model/Loop.h"
#include "model/MomentDue.h"

#include <QLocale>
#include <QStringList>
#include <QTimeZone>
#include <cmath>

namespace brx {

QString shortTimeText(Timestamp t) { return timeOfDayText(t, QLocale(), systemZone()); }

QString weekdayAndTimeText(Timestamp t) {
    return zonedSkeletonText(t, QStringLiteral("EEEjmm"), QLocale(), systemZone());
}

QString localeAndList(const QStringList& items) {
    // The C locale (no language set up) joins with bare commas; English
    // reads better there.
    if (QLocale().language() == QLocale::C)
        return englishAndList(TextList(items.begin(), items.end()));
    return QLocale().createSeparatedList(items);
}

QString localeAndList(const TextList& items) {
    QStringList list;
    for (const QString& item : items)
        list << item;
    return localeAndList(list);
}

qint64 shownMinutes(double minutes) {
    const double rounded = std::round(minutes); // halves go away from zero
    return rounded < 1 ? 1 : qint64(rounded);
}

qint64 roundedMinutes(const std::vector<Loop>& cards) {
    double sum = 0;
    for (const Loop& card : cards)
        sum += card.estimatedMinutes();
    return shownMinutes(sum);
}

} // namespace brx
