#include "model/records/ShortLabels.h"

#include "foundation/Text.h"
#include "foundation/ZonedDateText.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

namespace brx {

namespace {

// The abbreviated month and the day, as the locale writes them ("Mar 5"),
// in the system's zone.
QString monthAndDay(Timestamp date) {
    const QString text = zonedSkeletonText(date, QStringLiteral("MMMd"), QLocale(), QTimeZone::systemTimeZone());
    if (!text.isEmpty()) return text;
    return QLocale::c().toString(QDateTime::fromSecsSinceEpoch(qint64(date.unixSeconds())), u"MMM d");
}

} // namespace

QString shortAgo(Timestamp date, Timestamp now) {
    const double age = now.seconds - date.seconds;
    if (!(age >= 60)) // below a minute, in the future, or not a number
        return QStringLiteral("now");
    if (age < 3600)
        return QString::number(qint64(age / 60)) + u'm';
    if (age < 86400)
        return QString::number(qint64(age / 3600)) + u'h';
    if (age < 604800)
        return QString::number(qint64(age / 86400)) + u'd';
    return monthAndDay(date);
}

QString waitText(qint64 seconds) {
    if (seconds < 1)
        return QStringLiteral("now");
    if (seconds < 60)
        return QString::number(seconds) + QStringLiteral(" sec");
    return QString::number((seconds + 59) / 60) + QStringLiteral(" min");
}

QString clippedText(qsizetype limit, QStringView text) { return cutText(text, limit); }

} // namespace brx
