/*
 * Turns times, name lists and minute sums into the text the user reads. Times use the system zone
 * and the default locale. Lists follow the locale's own joining rules, Qt supplying the "and" form
 * and ICU the "or" form, with English standing in when no language is set.
 */
#include "model/DayTextFormat.h"
#include "foundation/SystemZone.h"
#include "foundation/ZonedDateText.h"
#include "model/Loop.h"
#include "model/MomentDue.h"

#include <QLocale>
#include <QStringList>
#include <QTimeZone>
#include <cmath>
#include <memory>
#include <unicode/listformatter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <vector>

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
    // Picks the QStringList overload, so both list types share one rule for the C locale.
    return localeAndList(list);
}

QString localeOrList(const QStringList& items) {
    if (items.isEmpty()) return {};
    const QLocale locale;
    // The C locale is mapped to US English for ICU, matching the English fallback of the "and"
    // list.
    const icu::Locale where = locale.language() == QLocale::C
                                  ? icu::Locale("en_US")
                                  : icu::Locale(locale.name().toUtf8().constData());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::ListFormatter> formatter(
        icu::ListFormatter::createInstance(where, ULISTFMT_TYPE_OR, ULISTFMT_WIDTH_WIDE, status));
    // Without a formatter the list is joined by hand in English: three items give "Ann, Ben, or
    // Cy", a single one stays bare.
    if (U_FAILURE(status) || !formatter) {
        QString out = items.front();
        for (qsizetype i = 1; i < items.size(); ++i)
            out += (i + 1 == items.size() ? QStringLiteral(", or ") : QStringLiteral(", ")) + items[i];
        return out;
    }
    std::vector<icu::UnicodeString> texts;
    texts.reserve(std::size_t(items.size()));
    // Both string types hold UTF-16, so the units are handed over as they are, with no conversion.
    for (const QString& item : items)
        texts.emplace_back(reinterpret_cast<const char16_t*>(item.utf16()), int32_t(item.size()));
    icu::UnicodeString out;
    formatter->format(texts.data(), int32_t(texts.size()), out, status);
    if (U_FAILURE(status)) return items.join(QStringLiteral(", "));
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

qint64 shownMinutes(double minutes) {
    const double rounded = std::round(minutes); // halves go away from zero
    // 2.5 shows as 3, and 0.2 or 0 as 1.
    return rounded < 1 ? 1 : qint64(rounded);
}

qint64 roundedMinutes(const std::vector<Loop>& cards) {
    double sum = 0;
    // The sum is rounded once at the end: two cards of 1.4 minutes give 2.8 and show as 3, where
    // rounding each first would give 2. No cards at all still show 1.
    for (const Loop& card : cards)
        sum += card.estimatedMinutes();
    return shownMinutes(sum);
}

} // namespace brx
