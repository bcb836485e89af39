#include "model/records/ShortLabels.h"

#include "foundation/Text.h"

#include <QLocale>
#include <QTimeZone>

#include <cmath>
#include <memory>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace brx {

namespace {

// The abbreviated month and the day, as the locale writes them ("Mar 5").
QString monthAndDay(Timestamp date) {
    const QLocale locale;
    const icu::Locale icuLocale(locale.name().toLatin1().constData());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    icu::UnicodeString pattern = U_SUCCESS(status) ? generator->getBestPattern(u"MMMd", status) : icu::UnicodeString();
    if (U_FAILURE(status) || pattern.isEmpty()) {
        status = U_ZERO_ERROR;
        pattern = u"MMM d";
    }
    icu::SimpleDateFormat format(pattern, icuLocale, status);
    if (U_FAILURE(status))
        return QLocale::c().toString(QDateTime::fromSecsSinceEpoch(qint64(date.unixSeconds())), u"MMM d");
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    format.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.constData())));
    icu::UnicodeString out;
    format.format(date.unixSeconds() * 1000.0, out);
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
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
