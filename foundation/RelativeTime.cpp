/*
 * Turns the gap between two moments into a phrase: a unit is chosen from a table, the count is cut
 * to a whole number, and ICU words the pair. The formatter sits in a per-thread slot keyed by
 * locale name. Qt's default locale is read on every call, so a changed language shows in the next
 * phrase. An ICU failure gives a null string.
 */
#include "foundation/RelativeTime.h"

#include <QLocale>

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>
#include <string>

namespace brx {

namespace {

struct Unit {
    double seconds;
    URelativeDateTimeUnit unit;
};

// Largest first; months and years are counted in their average lengths.
constexpr Unit kUnits[] = {
    {365.2425 * 86400, UDAT_REL_UNIT_YEAR}, {30.436875 * 86400, UDAT_REL_UNIT_MONTH},
    {7 * 86400, UDAT_REL_UNIT_WEEK},        {86400, UDAT_REL_UNIT_DAY},
    {3600, UDAT_REL_UNIT_HOUR},             {60, UDAT_REL_UNIT_MINUTE},
};

// Qt's C locale names no human language, so it becomes US English, as does a tag ICU cannot parse.
icu::Locale userLocale() {
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return icu::Locale::getUS();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale tagged = icu::Locale::forLanguageTag(locale.bcp47Name().toStdString(), status);
    return U_SUCCESS(status) ? tagged : icu::Locale::getUS();
}

// One formatter per thread for the locale last asked for: making one costs
// far more than formatting with it.
icu::RelativeDateTimeFormatter* formatterFor(const icu::Locale& locale) {
    thread_local std::unique_ptr<icu::RelativeDateTimeFormatter> formatter;
    thread_local std::string name;
    if (!formatter || name != locale.getName()) {
        UErrorCode status = U_ZERO_ERROR;
        auto made = std::make_unique<icu::RelativeDateTimeFormatter>(locale, nullptr, UDAT_STYLE_LONG,
                                                                      UDISPCTX_CAPITALIZATION_NONE, status);
        // The old formatter and its name stay together on failure, so the next call for this
        // locale tries again.
        if (U_FAILURE(status))
            return nullptr;
        formatter = std::move(made);
        name = locale.getName();
    }
    return formatter.get();
}

} // namespace

QString relativePhrase(Timestamp at, Timestamp now, RelativeStyle style) {
    const double offset = at.seconds - now.seconds;
    double count = 0;
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    // An infinite or NaN offset keeps the defaults and reads as zero seconds.
    if (std::isfinite(offset)) {
        for (const Unit& u : kUnits) {
            if (std::fabs(offset) >= u.seconds) {
                // Cut toward zero with the sign kept: 90 minutes ago is -5400 / 3600 = -1.5, which
                // gives -1 hour.
                count = std::trunc(offset / u.seconds);
                unit = u.unit;
                break;
            }
        }
    }
    icu::RelativeDateTimeFormatter* formatter = formatterFor(userLocale());
    if (!formatter)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text;
    if (style == RelativeStyle::numeric)
        formatter->formatNumeric(count, unit, text, status);
    else
        formatter->format(count, unit, text, status);
    if (U_FAILURE(status))
        return {};
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace brx
