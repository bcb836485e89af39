#include "model/DayTextFormat.h"
#include "model/MomentDue.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <cmath>

namespace brx {

QString shortTimeText(Timestamp t) {
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(t.unixSeconds() * 1000.0)));
    return QLocale().toString(when.time(), QLocale::ShortFormat);
}

QString localeAndList(const TextList& items) {
    // The C locale (no language set up) joins with bare commas; English
    // reads better there.
    if (QLocale().language() == QLocale::C)
        return englishAndList(items);
    QStringList list;
    for (const QString& item : items)
        list << item;
    return QLocale().createSeparatedList(list);
}

qint64 shownMinutes(double minutes) {
    const double rounded = std::round(minutes); // halves go away from zero
    return rounded < 1 ? 1 : qint64(rounded);
}

} // namespace brx
