#include "foundation/RelativeTime.h"

#include <QLocale>

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include <array>
#include <cmath>
#include <memory>
#include <utility>

namespace brx {

namespace {

// Made once, on first use, for the user's locale of that moment; used on
// the main thread only.
const icu::RelativeDateTimeFormatter* formatter() {
    static const std::unique_ptr<icu::RelativeDateTimeFormatter> made = [] {
        UErrorCode status = U_ZERO_ERROR;
        auto f = std::make_unique<icu::RelativeDateTimeFormatter>(
            icu::Locale(QLocale().name().toLatin1().constData()), nullptr, UDAT_STYLE_LONG,
            UDISPCTX_CAPITALIZATION_NONE, status);
        return U_SUCCESS(status) ? std::move(f) : nullptr;
    }();
    return made.get();
}

QString fromIcu(const icu::UnicodeString& s) {
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

} // namespace

QString relativePhrase(Timestamp at, Timestamp now) {
    const double seconds = at.seconds - now.seconds;
    const double size = std::abs(seconds);
    constexpr std::array<std::pair<double, URelativeDateTimeUnit>, 7> units{{
        {365 * 86400.0, UDAT_REL_UNIT_YEAR},
        {30 * 86400.0, UDAT_REL_UNIT_MONTH},
        {7 * 86400.0, UDAT_REL_UNIT_WEEK},
        {86400.0, UDAT_REL_UNIT_DAY},
        {3600.0, UDAT_REL_UNIT_HOUR},
        {60.0, UDAT_REL_UNIT_MINUTE},
        {1.0, UDAT_REL_UNIT_SECOND},
    }};
    std::pair<double, URelativeDateTimeUnit> chosen = units.back();
    for (const auto& unit : units)
        if (size >= unit.first) {
            chosen = unit;
            break;
        }
    const double count = std::copysign(std::floor(size / chosen.first), seconds);
    const icu::RelativeDateTimeFormatter* f = formatter();
    if (!f) return QString();
    icu::UnicodeString text;
    UErrorCode status = U_ZERO_ERROR;
    f->format(count, chosen.second, text, status);
    return U_SUCCESS(status) ? fromIcu(text) : QString();
}

} // namespace brx
