#include "foundation/RelativeTime.h"

#include <QLocale>

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include <cmath>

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

icu::Locale userLocale() {
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return icu::Locale::getUS();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale tagged = icu::Locale::forLanguageTag(locale.bcp47Name().toStdString(), status);
    return U_SUCCESS(status) ? tagged : icu::Locale::getUS();
}

} // namespace

QString relativePhrase(Timestamp at, Timestamp now) {
    const double offset = at.seconds - now.seconds;
    double count = 0;
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    if (std::isfinite(offset)) {
        for (const Unit& u : kUnits) {
            if (std::fabs(offset) >= u.seconds) {
                count = std::trunc(offset / u.seconds);
                unit = u.unit;
                break;
            }
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::RelativeDateTimeFormatter formatter(userLocale(), nullptr, UDAT_STYLE_LONG,
                                             UDISPCTX_CAPITALIZATION_NONE, status);
    icu::UnicodeString text;
    if (U_SUCCESS(status))
        formatter.format(count, unit, text, status);
    if (U_FAILURE(status))
        return {};
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace brx
