/*
 * Converts between a Timestamp, which counts seconds from 2001, and ISO 8601 text, and writes the
 * dates of JSON documents. The parser reads fields through a cursor, checks their ranges and turns
 * the date into a day number; the formatters go the other way, from a count to days, then to a
 * civil date and a time of day. Both directions meet at the Unix epoch, which the day arithmetic
 * uses, and shift by a fixed offset. writeDate() chooses between number and text by a per-thread
 * flag that a DatesAsText object sets for its lifetime.
 */
#include "foundation/Iso8601.h"

#include "foundation/CodecDates.h"
#include "foundation/JsonWriter.h"

#include <cmath>
#include <cstring>

namespace brx {

namespace {

// 11323 days of 86400 seconds: added to a Timestamp's seconds it gives Unix time, subtracted from
// Unix time it gives a Timestamp.
constexpr qint64 kUnixOffsetSeconds = 978307200; // 1970 -> 2001

// C++ division cuts toward zero, which would put times before the epoch in the wrong day.
// floorDiv(-1, 86400) is -1, leaving second 86399 of the day before. b must not be zero.
qint64 floorDiv(qint64 a, qint64 b) {
    const qint64 q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
qint64 daysFromCivil(qint64 y, int m, int d) {
    // January and February count as the end of the previous year, so a leap day is the last day of
    // its year and shifts no later month.
    y -= m <= 2;
    const qint64 era = floorDiv(y, 400);
    const qint64 yoe = y - era * 400;
    // Day of the year counted from 1 March: 1 March gives 0, 1 January gives (153 * 10 + 2) / 5 =
    // 306.
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years, or 146097 days; 719468 is the distance from 0000-03-01 to 1970-01-01,
    // so the latter gives 0.
    return era * 146097 + doe - 719468;
}

struct CivilDate {
    qint64 year;
    int month;
    int day;
};

// The inverse of daysFromCivil(), through the same eras and years starting in March.
CivilDate civilFromDays(qint64 z) {
    z += 719468;
    const qint64 era = floorDiv(z, 146097);
    const qint64 doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. The last day of an era, 146096, becomes
    // 145999 and gives year 399; undivided leap days would give 400.
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, as it indexes the table; the parser tests the month first for this reason.
int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : days[m - 1];
}

// A cursor over the text that reads fixed-width digit fields and literals.
struct Reader {
    QStringView s;
    qsizetype pos = 0;

    // Moves the cursor only when all the digits are there; on failure `out` may hold a partial
    // value.
    bool digits(int width, int& out) {
        if (s.size() - pos < width)
            return false;
        out = 0;
        for (int i = 0; i < width; ++i) {
            const char16_t c = s[pos + i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            out = out * 10 + int(c - u'0');
        }
        pos += width;
        return true;
    }
    // Consumes the character only on a match, so a failed call can be followed by a try for
    // another one.
    bool literal(char16_t c) {
        if (pos >= s.size() || s[pos].unicode() != c)
            return false;
        ++pos;
        return true;
    }
    bool atEnd() const { return pos >= s.size(); }
};

} // namespace

std::optional<Timestamp> parseISO8601Date(QStringView text) {
    Reader r{text};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!(r.digits(4, year) && r.literal(u'-') && r.digits(2, month) && r.literal(u'-') && r.digits(2, day) &&
          r.literal(u'T') && r.digits(2, hour) && r.literal(u':') && r.digits(2, minute) && r.literal(u':') &&
          r.digits(2, second)))
        return std::nullopt;
    // Second 60 and hour 24 are refused too.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59)
        return std::nullopt;

    // Fractional seconds: 1 to 9 digits, kept to the millisecond.
    int millis = 0;
    // Digits after the third are counted but dropped, not rounded: ".1239" gives 123. Shorter
    // fractions are scaled up below: ".5" gives 500.
    if (r.literal(u'.')) {
        int count = 0;
        while (!r.atEnd() && r.s[r.pos].unicode() >= u'0' && r.s[r.pos].unicode() <= u'9') {
            if (count < 3)
                millis = millis * 10 + int(r.s[r.pos].unicode() - u'0');
            ++count;
            ++r.pos;
        }
        if (count == 0 || count > 9)
            return std::nullopt;
        for (int i = count; i < 3; ++i)
            millis *= 10;
    }

    qint64 offsetSeconds = 0;
    if (!r.literal(u'Z')) {
        int sign = 0;
        if (r.literal(u'+'))
            sign = 1;
        else if (r.literal(u'-'))
            sign = -1;
        else
            return std::nullopt;
        int oh = 0, om = 0;
        if (!(r.digits(2, oh) && r.literal(u':') && r.digits(2, om)) || oh > 23 || om > 59)
            return std::nullopt;
        // Local time at "+02:00" is ahead of UTC, so these 7200 seconds are subtracted below.
        offsetSeconds = sign * (oh * 3600 + om * 60);
    }
    if (!r.atEnd())
        return std::nullopt;

    const qint64 unixSeconds = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offsetSeconds;
    // One division from whole milliseconds gives the double nearest the instant.
    return Timestamp{double((unixSeconds - kUnixOffsetSeconds) * 1000 + millis) / 1000.0};
}

QString formatISO8601Date(Timestamp t) {
    // Beyond this the microsecond count would not fit; no service dates lie there.
    if (!std::isfinite(t.seconds) || std::fabs(t.seconds) > 9e12)
        return {};
    // Round away the binary noise below a microsecond first, so that a time
    // read as .123 is written as .123, then cut to whole milliseconds.
    const qint64 micros = std::llround(t.seconds * 1e6);
    // Floors, so half a millisecond before 2001 is written as 23:59:59.999 of the day before.
    const qint64 unixMillis = floorDiv(micros, 1000) + kUnixOffsetSeconds * 1000;
    const qint64 days = floorDiv(unixMillis, 86400000);
    const qint64 msOfDay = unixMillis - days * 86400000;
    const CivilDate date = civilFromDays(days);

    const int ms = int(msOfDay % 1000);
    const int secs = int(msOfDay / 1000);
    // The sign is kept out of the padding: year -5 becomes "-0005".
    QString year = QString::number(date.year < 0 ? -date.year : date.year).rightJustified(4, u'0');
    if (date.year < 0)
        year.prepend(u'-');
    return QStringLiteral("%1-%2-%3T%4:%5:%6.%7Z")
        .arg(year)
        .arg(date.month, 2, 10, QChar(u'0'))
        .arg(date.day, 2, 10, QChar(u'0'))
        .arg(secs / 3600, 2, 10, QChar(u'0'))
        .arg(secs / 60 % 60, 2, 10, QChar(u'0'))
        .arg(secs % 60, 2, 10, QChar(u'0'))
        .arg(ms, 3, 10, QChar(u'0'));
}

namespace {

constexpr qsizetype kSecondsTextLength = 20; // 2025-03-04T09:15:30Z

// Fills from the right, so leading places become zeros; value must not be negative.
void putDigits(char* at, int value, int digits) {
    for (int i = digits - 1; i >= 0; --i, value /= 10)
        at[i] = char('0' + value % 10);
}

// Fills `text` with the text form of `t` (codec::DatesAsText); false when it
// has none.
bool secondsText(Timestamp t, char (&text)[kSecondsTextLength]) {
    if (!std::isfinite(t.seconds) || std::fabs(t.seconds) > 9e12)
        return false;
    // Drops the fraction downward: -0.5 belongs to second -1, not 0.
    const qint64 unixSeconds = qint64(std::floor(t.seconds)) + kUnixOffsetSeconds;
    const qint64 days = floorDiv(unixSeconds, 86400);
    const int secs = int(unixSeconds - days * 86400);
    const CivilDate date = civilFromDays(days);
    if (date.year < 0 || date.year > 9999)
        return false;
    // Copies the separators without the literal's terminator, for which `text` has no room.
    std::memcpy(text, "0000-00-00T00:00:00Z", size_t(kSecondsTextLength));
    putDigits(text, int(date.year), 4);
    putDigits(text + 5, int(date.month), 2);
    putDigits(text + 8, int(date.day), 2);
    putDigits(text + 11, secs / 3600, 2);
    putDigits(text + 14, secs / 60 % 60, 2);
    putDigits(text + 17, secs % 60, 2);
    return true;
}

} // namespace

namespace codec {

namespace {
thread_local bool datesAsText = false;
} // namespace

void writeDate(JsonWriter& w, Timestamp t) {
    if (!datesAsText) {
        w.number(t.seconds);
        return;
    }
    char text[kSecondsTextLength];
    if (secondsText(t, text)) {
        w.latin1String(text, kSecondsTextLength);
        return;
    }
    // Also reached for a time that is not finite; a null still takes the value's place.
    w.fail(QStringLiteral("a date outside the years 0000 to 9999"));
    w.null();
}

// Remembering the earlier setting lets these objects nest: the inner one's end leaves the outer
// one in force.
DatesAsText::DatesAsText() : before_(datesAsText) { datesAsText = true; }
DatesAsText::~DatesAsText() { datesAsText = before_; }

} // namespace codec

} // namespace brx
