// Feeds arbitrary text to the date detector and to the due-day reader. The
// first byte picks the zone, the locale and the moment the text is read at;
// the rest is the text (UTF-8). Nothing may crash; every detected date lies
// inside the text, in text order, none overlapping another, a span never
// shorter than nothing; the first detected date is firstDetectedDate's; and a
// due day is always the start of a day in the calendar it was read in.
#include "fuzz/FuzzCheck.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/DueDates.h"
#include "model/records/LocalTime.h"
#include "platform/DateDetector.h"

#include <QDateTime>
#include <cmath>

namespace {

using namespace brx;
using fuzz::check;

struct Setting {
    const char* zone;
    QLocale::Language language;
    QLocale::Territory territory;
    // The moment read at, local time in the zone.
    QDate day;
    int hour;
};

// Zones whose clocks skip midnight (Santiago in September) or move by half
// an hour (Lord Howe), a 24-hour jump (Apia, 30 December 2011), and locales
// with either numeric order.
const Setting kSettings[] = {
    {"Europe/Berlin", QLocale::English, QLocale::UnitedStates, {2026, 3, 4}, 10},
    {"Europe/Berlin", QLocale::English, QLocale::UnitedKingdom, {2026, 3, 29}, 1},
    {"America/Santiago", QLocale::Spanish, QLocale::Chile, {2026, 9, 5}, 23},
    {"Australia/Lord_Howe", QLocale::English, QLocale::Australia, {2026, 10, 3}, 12},
    {"Pacific/Apia", QLocale::German, QLocale::Germany, {2011, 12, 29}, 12},
    {"UTC", QLocale::C, QLocale::AnyTerritory, {2024, 2, 29}, 0},
};

void checkDates(const std::vector<DetectedDate>& dates, QStringView text) {
    qsizetype end = 0;
    for (const DetectedDate& d : dates) {
        check(d.start >= end && d.length > 0 && d.start + d.length <= text.size());
        check(std::isfinite(d.date.seconds) && std::isfinite(d.duration) && d.duration >= 0);
        end = d.start + d.length;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const Setting& s = kSettings[data[0] % std::size(kSettings)];
    const QTimeZone zone(s.zone);
    const QLocale locale(s.language, s.territory);
    const Calendar calendar{zone};
    const Timestamp now = Timestamp::fromUnixSeconds(
        double(QDateTime(s.day, QTime(s.hour, 0), zone).toSecsSinceEpoch()));
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const std::vector<DetectedDate> dates = detectDates(text, now, zone, locale);
    checkDates(dates, text);
    checkDates(detectDateTimes(text, now, zone, locale), text);
    const std::optional<Timestamp> first = firstDetectedDate(text, now, zone, locale);
    check(first == (dates.empty() ? std::nullopt : std::optional<Timestamp>(dates.front().date)));

    if (const std::optional<Timestamp> due = parseDueDate(QStringView(text), now, calendar)) {
        const QDate day = localDate(*due, zone);
        check(day.isValid() && localMoment(day, QTime(0, 0), zone) == due);
    }
    return 0;
}
