/*
 * Writes a moment as text with ICU, for a given locale and time zone. A skeleton is first turned
 * into the locale's own pattern, then takes the same path as a fixed pattern. A failure status
 * from ICU gives an empty string.
 */
#include "triage/ZonedDateText.h"

#include <cmath>
#include <memory>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace brx {

namespace {

// Qt's C locale has no language of its own to format in, so it reads as US English.
icu::Locale icuLocaleOf(const QLocale& locale) {
    return icu::Locale(locale.language() == QLocale::C ? "en_US" : locale.name().toLatin1().constData());
}

icu::UnicodeString icuTextOf(const QString& text) {
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
}

} // namespace

QString zonedDateText(Timestamp at, const QString& pattern, const QLocale& locale, const QTimeZone& zone) {
    // Refuses NaN, infinities and moments more than about 317,000 years from zero before they
    // reach the calendar arithmetic.
    if (!std::isfinite(at.seconds) || std::abs(at.seconds) > 1e13)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(icuTextOf(pattern), icuLocaleOf(locale), status);
    if (U_FAILURE(status))
        return {};
    const QByteArray zoneId = zone.isValid() ? zone.id() : QByteArray("UTC");
    // The format takes ownership of the new zone and deletes it.
    format.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId.constData())));
    icu::UnicodeString out;
    // UDate counts milliseconds: 1.5 seconds become 1500.0.
    format.format(UDate(at.unixSeconds() * 1000.0), out);
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

QString zonedSkeletonText(Timestamp at, const QString& skeleton, const QLocale& locale, const QTimeZone& zone) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateTimePatternGenerator> patterns(
        icu::DateTimePatternGenerator::createInstance(icuLocaleOf(locale), status));
    if (U_FAILURE(status))
        return {};
    // A skeleton names the fields, not their order: "yMMMd" becomes "MMM d, y" in US English.
    const icu::UnicodeString pattern = patterns->getBestPattern(icuTextOf(skeleton), status);
    if (U_FAILURE(status))
        return {};
    return zonedDateText(at, QString(reinterpret_cast<const QChar*>(pattern.getBuffer()), pattern.length()), locale,
                         zone);
}

} // namespace brx
