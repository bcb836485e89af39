#include "foundation/ZonedDateText.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <cmath>
#include <memory>
#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace brx {

namespace {

// The name a locale's formats are kept under, and ICU's name for it.
QString localeKey(const QLocale& locale) {
    return locale.language() == QLocale::C ? QStringLiteral("en_US") : locale.name();
}

icu::UnicodeString icuTextOf(const QString& text) {
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
}

// ICU's zone for `zone`. A zone ICU has no name for (a fixed offset, a rule
// string in TZ) becomes its offset at `at`, as Qt reads it, and `named` is
// set false: that zone holds for that moment only.
std::unique_ptr<icu::TimeZone> icuZoneAt(const QTimeZone& zone, Timestamp at, bool& named) {
    const QByteArray zoneId = zone.isValid() ? zone.id() : QByteArray("UTC");
    const icu::UnicodeString icuZoneId = icu::UnicodeString::fromUTF8(zoneId.constData());
    std::unique_ptr<icu::TimeZone> icuZone(icu::TimeZone::createTimeZone(icuZoneId));
    named = !(*icuZone == icu::TimeZone::getUnknown() && zone.isValid());
    if (!named) {
        const QDateTime when = QDateTime::fromSecsSinceEpoch(qint64(std::floor(at.unixSeconds())), Qt::UTC);
        icuZone = std::make_unique<icu::SimpleTimeZone>(zone.offsetFromUtc(when) * 1000, icuZoneId);
    }
    return icuZone;
}

// The moment in `pattern` in the ICU locale named `localeName` and `zone`.
QString patternText(Timestamp at, const QString& pattern, const QString& localeName, const QTimeZone& zone) {
    if (!std::isfinite(at.seconds) || std::abs(at.seconds) > 1e13)
        return {};
    const QByteArray zoneId = zone.isValid() ? zone.id() : QByteArray("UTC");
    // Making a format reads the locale's data, and each format's number
    // formatters are slow for their first uses: one format of each locale
    // and zone that ICU names is kept once made, and takes the pattern asked
    // for, with a calendar of its own to set to each moment (a format asked
    // for a moment alone copies its calendar every time). Formats are used
    // under the lock: they are not safe to share between threads.
    struct Kept {
        std::unique_ptr<icu::SimpleDateFormat> format;
        std::unique_ptr<icu::Calendar> calendar;
        QString pattern;
    };
    static QMutex lock;
    static QHash<QString, std::shared_ptr<Kept>> formats;
    const QString key = localeName + u'|' + QString::fromLatin1(zoneId);
    const QMutexLocker locked(&lock);
    std::shared_ptr<Kept> kept = formats.value(key);
    if (!kept) {
        UErrorCode status = U_ZERO_ERROR;
        auto format = std::make_unique<icu::SimpleDateFormat>(
            icuTextOf(pattern), icu::Locale(localeName.toLatin1().constData()), status);
        if (U_FAILURE(status))
            return {};
        bool named = true;
        format->adoptTimeZone(icuZoneAt(zone, at, named).release());
        std::unique_ptr<icu::Calendar> calendar(format->getCalendar()->clone());
        if (!calendar)
            return {};
        kept = std::make_shared<Kept>(Kept{std::move(format), std::move(calendar), pattern});
        if (named) {
            if (formats.size() >= 256)
                formats.clear();
            formats.insert(key, kept);
        }
    } else if (kept->pattern != pattern) {
        kept->format->applyPattern(icuTextOf(pattern));
        kept->pattern = pattern;
    }
    UErrorCode status = U_ZERO_ERROR;
    kept->calendar->setTime(UDate(at.unixSeconds() * 1000.0), status);
    if (U_FAILURE(status))
        return {};
    icu::UnicodeString out;
    icu::FieldPosition position(icu::FieldPosition::DONT_CARE);
    kept->format->format(*kept->calendar, out, position);
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

} // namespace

QString zonedDateText(Timestamp at, const QString& pattern, const QLocale& locale, const QTimeZone& zone) {
    return patternText(at, pattern, localeKey(locale), zone);
}

QString PosixDateFormatter::text(Timestamp at) const {
    return patternText(at, pattern, QStringLiteral("en_US_POSIX"), zone);
}

PosixDateFormatter posixDateFormatter(const QString& pattern, const QTimeZone& zone) {
    return PosixDateFormatter{pattern, zone};
}

QString shortZoneName(const QTimeZone& zone, Timestamp at) {
    if (!zone.isValid() || !std::isfinite(at.seconds))
        return {};
    const std::unique_ptr<icu::TimeZone> icuZone(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.id().constData())));
    if (*icuZone == icu::TimeZone::getUnknown())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    const bool daylight = icuZone->inDaylightTime(UDate(at.unixSeconds() * 1000.0), status);
    if (U_FAILURE(status))
        return {};
    icu::UnicodeString name;
    icuZone->getDisplayName(daylight, icu::TimeZone::SHORT, icu::Locale("en_US"), name);
    return QString(reinterpret_cast<const QChar*>(name.getBuffer()), name.length());
}

QString bestDatePattern(const QString& skeleton, const QLocale& locale) {
    // Making a pattern generator reads the locale's data: one is made for
    // each locale, and used under the lock (it is not safe to share between
    // threads); the best pattern of each locale and skeleton is kept once
    // found.
    static QMutex lock;
    static QHash<QString, std::shared_ptr<icu::DateTimePatternGenerator>> generators;
    static QHash<QString, QString> patterns;
    const QString name = localeKey(locale);
    const QString key = name + u'|' + skeleton;
    const QMutexLocker locked(&lock);
    if (const auto found = patterns.constFind(key); found != patterns.cend())
        return *found;
    std::shared_ptr<icu::DateTimePatternGenerator>& generator = generators[name];
    UErrorCode status = U_ZERO_ERROR;
    if (!generator) {
        generator.reset(icu::DateTimePatternGenerator::createInstance(icu::Locale(name.toLatin1().constData()), status));
        if (U_FAILURE(status) || !generator) {
            generators.remove(name);
            return {};
        }
    }
    const icu::UnicodeString best = generator->getBestPattern(icuTextOf(skeleton), status);
    if (U_FAILURE(status) || best.isEmpty())
        return {};
    const QString pattern(reinterpret_cast<const QChar*>(best.getBuffer()), best.length());
    patterns.insert(key, pattern);
    return pattern;
}

QString zonedSkeletonText(Timestamp at, const QString& skeleton, const QLocale& locale, const QTimeZone& zone) {
    const QString pattern = bestDatePattern(skeleton, locale);
    if (pattern.isEmpty())
        return {};
    return zonedDateText(at, pattern, locale, zone);
}

QString timeOfDayText(Timestamp at, const QLocale& locale, const QTimeZone& zone) {
    // "j" is the locale's preferred hour (12 or 24 hours, with its day period).
    return zonedSkeletonText(at, QStringLiteral("jmm"), locale, zone);
}

QString fullDateShortTimeText(Timestamp at, const QLocale& locale, const QTimeZone& zone) {
    // The locale's pattern for the two styles is read once per locale.
    static QMutex lock;
    static QHash<QString, QString> patterns;
    const QString key = localeKey(locale);
    QString pattern;
    {
        const QMutexLocker locked(&lock);
        pattern = patterns.value(key);
    }
    if (pattern.isEmpty()) {
        const std::unique_ptr<icu::DateFormat> format(
            icu::DateFormat::createDateTimeInstance(icu::DateFormat::kFull, icu::DateFormat::kShort,
                                                    icu::Locale(key.toLatin1().constData())));
        const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(format.get());
        if (!simple)
            return {};
        icu::UnicodeString read;
        simple->toPattern(read);
        pattern = QString(reinterpret_cast<const QChar*>(read.getBuffer()), read.length());
        const QMutexLocker locked(&lock);
        patterns.insert(key, pattern);
    }
    return zonedDateText(at, pattern, locale, zone);
}

int firstWeekday(const QLocale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::Locale(localeKey(locale).toLatin1().constData()), status));
    if (U_FAILURE(status) || !calendar)
        return 1;
    // ICU counts the weekdays as we do: UCAL_SUNDAY is 1.
    const int first = int(calendar->getFirstDayOfWeek(status));
    return U_SUCCESS(status) && first >= 1 && first <= 7 ? first : 1;
}

int weekOfYear(Timestamp at, const QLocale& locale, const QTimeZone& zone) {
    if (!std::isfinite(at.seconds) || std::abs(at.seconds) > 1e13)
        return 0;
    bool named = true;
    std::unique_ptr<icu::TimeZone> icuZone = icuZoneAt(zone, at, named);
    // The app's calendar is the Gregorian one whatever the locale's own.
    const QByteArray localeName = localeKey(locale).toLatin1() + "@calendar=gregorian";
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icuZone.release(), icu::Locale(localeName.constData()), status));
    if (U_FAILURE(status) || !calendar)
        return 0;
    calendar->setTime(UDate(at.unixSeconds() * 1000.0), status);
    const int32_t week = calendar->get(UCAL_WEEK_OF_YEAR, status);
    return U_SUCCESS(status) ? int(week) : 0;
}

} // namespace brx
