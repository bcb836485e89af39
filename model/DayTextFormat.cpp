#include "model/DayTextFormat.h"
#include "model/Loop.h"
#include "model/MomentDue.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <cmath>

namespace brx {

QString shortTimeText(Timestamp t) {
    if (!std::isfinite(t.seconds) || std::abs(t.seconds) > 1e13)
        return {};
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(t.unixSeconds() * 1000.0)));
    return QLocale().toString(when.time(), QLocale::ShortFormat);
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
