#include "platform/DateDetector.h"

#include "foundation/IcuRegex.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

namespace brx {

namespace {

// Month names in full or short ("sept" too), with an optional full stop.
#define BRX_MONTH                                                                                            \
    "(jan(?:uary)?|feb(?:ruary)?|mar(?:ch)?|apr(?:il)?|may|june?|july?|aug(?:ust)?|sep(?:t(?:ember)?)?|"     \
    "oct(?:ober)?|nov(?:ember)?|dec(?:ember)?)\\b\\.?"
// An optional year after a day: "March 3, 2027", "3 March 2027".
#define BRX_YEAR_AFTER "(?:,?\\s+([0-9]{4})(?![0-9]))?"

// Every pattern is anchored on a word boundary or on a digit boundary and
// holds only bounded repeats, so a scan stays linear in the text.
const IcuRegex& isoPattern() {
    static const IcuRegex r(QStringLiteral("(?<![0-9]|[0-9][\\-/.])([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})"
                                           "(?![0-9]|-[0-9])"));
    return r;
}

const IcuRegex& numericPattern() {
    static const IcuRegex r(QStringLiteral("(?<![0-9]|[0-9][\\-/.])([0-9]{1,2})([/.\\-])([0-9]{1,2})"
                                           "(?:\\2([0-9]{4}|[0-9]{2}))?(?![0-9]|[/.\\-][0-9])"));
    return r;
}

const IcuRegex& monthFirstPattern() {
    static const IcuRegex r(QStringLiteral("\\b" BRX_MONTH "\\s+([0-9]{1,2})(?:st|nd|rd|th)?(?![0-9])\\b"
                                           BRX_YEAR_AFTER),
                            IcuRegex::CaseInsensitive);
    return r;
}

const IcuRegex& dayFirstPattern() {
    static const IcuRegex r(QStringLiteral("\\b([0-9]{1,2})(?:st|nd|rd|th)?\\s+(?:of\\s+)?" BRX_MONTH
                                           BRX_YEAR_AFTER),
                            IcuRegex::CaseInsensitive);
    return r;
}

const IcuRegex& weekdayPattern() {
    static const IcuRegex r(
        QStringLiteral("\\b(?:(this|next)\\s+)?(monday|tuesday|wednesday|thursday|friday|saturday|sunday)\\b"),
        IcuRegex::CaseInsensitive);
    return r;
}

const IcuRegex& dayWordPattern() {
    static const IcuRegex r(QStringLiteral("\\b(today|tonight|tomorrow)\\b"), IcuRegex::CaseInsensitive);
    return r;
}

const IcuRegex& relativePattern() {
    static const IcuRegex r(
        QStringLiteral("\\b(?:in\\s+([0-9]{1,3}|a|one)\\s+(day|week)s?|next\\s+(week|month))\\b"),
        IcuRegex::CaseInsensitive);
    return r;
}

// A clock time: "noon", "3:30 pm", "15:00", "3pm", with an "at" before it.
const IcuRegex& clockPattern() {
    static const IcuRegex r(QStringLiteral("(?:\\bat\\s+)?\\b(?:(noon)|([0-9]{1,2}):([0-9]{2})(?:\\s*(am|pm))?|"
                                           "([0-9]{1,2})\\s*(am|pm))\\b(?![:.]?[0-9])"),
                            IcuRegex::CaseInsensitive);
    return r;
}

// A bare hour after "at" ("at 3"), read as written.
const IcuRegex& atHourPattern() {
    static const IcuRegex r(QStringLiteral("\\bat\\s+([0-9]{1,2})\\b(?!\\s*(?:am|pm)\\b|[:.][0-9])"),
                            IcuRegex::CaseInsensitive);
    return r;
}

// A span of two clock times: the end with am or pm, or both with minutes.
const IcuRegex& spanPattern() {
    static const IcuRegex r(
        QStringLiteral("(?:\\b(?:from|at)\\s+)?\\b([0-9]{1,2})(?::([0-9]{2}))?(?:\\s*(am|pm))?\\s*(?:-|\u2013|\\bto\\b|"
                       "\\buntil\\b|\\btill\\b)\\s*([0-9]{1,2})(?::([0-9]{2}))?(?:\\s*(am|pm))?\\b(?![:.]?[0-9])"),
        IcuRegex::CaseInsensitive);
    return r;
}

// What may stand between a date and a time of one phrase.
const IcuRegex& joinPattern() {
    static const IcuRegex r(QStringLiteral("\\s*,?\\s*(?:on\\s+)?"), IcuRegex::CaseInsensitive);
    return r;
}

#undef BRX_MONTH
#undef BRX_YEAR_AFTER

QStringView groupText(QStringView text, const IcuRegex::Match& m, size_t group) {
    if (group >= m.groups.size() || !m.groups[group])
        return {};
    const TextRange r = *m.groups[group];
    return text.mid(r.start, r.end - r.start);
}

int numberIn(QStringView digits) {
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok ? n : -1;
}

// The 1-based place in `heads` of the name's first three letters in any
// case; 0 when none is.
int numberByHead(QStringView name, std::initializer_list<const char*> heads) {
    const QString head = name.left(3).toString().toLower();
    int n = 1;
    for (const char* h : heads) {
        if (head == QLatin1String(h))
            return n;
        ++n;
    }
    return 0;
}

// 1 to 12 for a month name.
int monthNumber(QStringView name) {
    return numberByHead(name, {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"});
}

// 1 (Monday) to 7 (Sunday), Qt's count, for a weekday name.
int weekdayNumber(QStringView name) {
    return numberByHead(name, {"mon", "tue", "wed", "thu", "fri", "sat", "sun"});
}

// The year a two-digit year stands for.
int fullYear(QStringView digits) {
    const int y = numberIn(digits);
    return digits.size() == 2 && y >= 0 ? 2000 + y : y;
}

// How the locale writes a short numeric date: day before month or month
// before day, and the character between them. The C locale reads as US
// English.
struct NumericOrder {
    bool dayFirst = false;
    QChar separator = u'/';
};

NumericOrder numericOrder(const QLocale& locale) {
    const QLocale l = locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale;
    const QString format = l.dateFormat(QLocale::ShortFormat);
    NumericOrder order;
    const qsizetype d = format.indexOf(u'd');
    const qsizetype m = format.indexOf(u'M');
    order.dayFirst = d >= 0 && m >= 0 && d < m;
    for (const QChar c : format)
        if (!c.isLetter() && !c.isSpace()) {
            order.separator = c;
            break;
        }
    return order;
}

// Minutes after midnight of an hour and minute with an optional "am" or
// "pm"; -1 when they name no time of day.
int clockMinutes(int hour, int minute, QStringView meridiem) {
    if (hour < 0 || minute < 0 || minute > 59)
        return -1;
    if (meridiem.isEmpty())
        return hour <= 23 ? hour * 60 + minute : -1;
    if (hour < 1 || hour > 12)
        return -1;
    const bool pm = meridiem.compare(u"pm", Qt::CaseInsensitive) == 0;
    return ((hour % 12) + (pm ? 12 : 0)) * 60 + minute;
}

// A time of day read in the text: minutes after midnight, and for a span
// the minutes of its end.
struct ClockReading {
    TextRange range;
    int minutes = 0;
    int endMinutes = -1;
};

struct Reader {
    QStringView text;
    QDate today;
    NumericOrder order;
    std::vector<std::pair<TextRange, QDate>> found;
    std::vector<ClockReading> clocks;

    void add(const IcuRegex::Match& m, QDate date) {
        if (date.isValid())
            found.emplace_back(m.range, date);
    }

    void readIso() {
        for (const auto& m : isoPattern().allMatches(text))
            add(m, QDate(numberIn(groupText(text, m, 0)), numberIn(groupText(text, m, 1)),
                         numberIn(groupText(text, m, 2))));
    }

    void readNumeric() {
        for (const auto& m : numericPattern().allMatches(text)) {
            const QStringView separator = groupText(text, m, 1);
            const QStringView yearDigits = groupText(text, m, 3);
            // "/" always; the locale's own separator ("." or "-") only with a
            // year, so that "1.5" and "3-4" stay numbers.
            if (separator != QStringView(u"/") && (yearDigits.isEmpty() || separator[0] != order.separator))
                continue;
            const int first = numberIn(groupText(text, m, 0));
            const int second = numberIn(groupText(text, m, 2));
            const int year = yearDigits.isEmpty() ? today.year() : fullYear(yearDigits);
            add(m, order.dayFirst ? QDate(year, second, first) : QDate(year, first, second));
        }
    }

    void readMonthNames() {
        for (const auto& m : monthFirstPattern().allMatches(text)) {
            const QStringView year = groupText(text, m, 2);
            add(m, QDate(year.isEmpty() ? today.year() : numberIn(year), monthNumber(groupText(text, m, 0)),
                         numberIn(groupText(text, m, 1))));
        }
        for (const auto& m : dayFirstPattern().allMatches(text)) {
            const QStringView year = groupText(text, m, 2);
            add(m, QDate(year.isEmpty() ? today.year() : numberIn(year), monthNumber(groupText(text, m, 1)),
                         numberIn(groupText(text, m, 0))));
        }
    }

    void readWords() {
        for (const auto& m : weekdayPattern().allMatches(text)) {
            const int target = weekdayNumber(groupText(text, m, 1));
            if (target == 0)
                continue;
            int days = (target - today.dayOfWeek() + 7) % 7;
            if (groupText(text, m, 0).compare(u"next", Qt::CaseInsensitive) == 0)
                days += 7;
            add(m, today.addDays(days));
        }
        for (const auto& m : dayWordPattern().allMatches(text))
            add(m, groupText(text, m, 0).compare(u"tomorrow", Qt::CaseInsensitive) == 0 ? today.addDays(1) : today);
        for (const auto& m : relativePattern().allMatches(text)) {
            const QStringView next = groupText(text, m, 2);
            if (!next.isEmpty()) {
                add(m, next.compare(u"month", Qt::CaseInsensitive) == 0 ? today.addMonths(1) : today.addDays(7));
                continue;
            }
            const QStringView count = groupText(text, m, 0);
            const int n = count.front().isDigit() ? numberIn(count) : 1;
            const bool weeks = groupText(text, m, 1).compare(u"week", Qt::CaseInsensitive) == 0;
            add(m, today.addDays(qint64(n) * (weeks ? 7 : 1)));
        }
    }

    static int minuteIn(QStringView digits) { return digits.isEmpty() ? 0 : numberIn(digits); }

    void readClocks() {
        for (const auto& m : spanPattern().allMatches(text)) {
            const QStringView startMeridiem = groupText(text, m, 2);
            const QStringView endMeridiem = groupText(text, m, 5);
            const bool bothMinutes = !groupText(text, m, 1).isEmpty() && !groupText(text, m, 4).isEmpty();
            if (endMeridiem.isEmpty() && !(bothMinutes && startMeridiem.isEmpty()))
                continue;
            const int h1 = numberIn(groupText(text, m, 0));
            const int m1 = minuteIn(groupText(text, m, 1));
            const int end = clockMinutes(numberIn(groupText(text, m, 3)), minuteIn(groupText(text, m, 4)), endMeridiem);
            int start = clockMinutes(h1, m1, startMeridiem.isEmpty() ? endMeridiem : startMeridiem);
            // "11 to 1pm": the start is the morning's when the end's half of
            // the day would put it after the end.
            if (startMeridiem.isEmpty() && !endMeridiem.isEmpty() && start >= end)
                start = clockMinutes(h1, m1, endMeridiem.compare(u"pm", Qt::CaseInsensitive) == 0 ? u"am" : u"pm");
            if (start >= 0 && end > start)
                clocks.push_back(ClockReading{m.range, start, end});
        }
        for (const auto& m : clockPattern().allMatches(text)) {
            int minutes = 12 * 60;
            if (groupText(text, m, 0).isEmpty()) {
                const bool withMinutes = !groupText(text, m, 1).isEmpty();
                minutes = withMinutes ? clockMinutes(numberIn(groupText(text, m, 1)),
                                                     numberIn(groupText(text, m, 2)), groupText(text, m, 3))
                                      : clockMinutes(numberIn(groupText(text, m, 4)), 0, groupText(text, m, 5));
            }
            if (minutes >= 0)
                clocks.push_back(ClockReading{m.range, minutes, -1});
        }
        for (const auto& m : atHourPattern().allMatches(text)) {
            const int minutes = clockMinutes(numberIn(groupText(text, m, 0)), 0, {});
            if (minutes >= 0)
                clocks.push_back(ClockReading{m.range, minutes, -1});
        }
    }
};

bool joinsAt(QStringView between) {
    return between.isEmpty() || joinPattern().matchesWhole(between);
}

Timestamp startOf(QDate day, const QTimeZone& zone) {
    return Timestamp::fromUnixSeconds(double(day.startOfDay(zone).toMSecsSinceEpoch()) / 1000.0);
}

// The moment the clocks of `zone` show `minutes` after midnight on `day`; a
// time that the clocks skip is taken at the first quarter hour after it that
// exists.
std::optional<Timestamp> momentAt(QDate day, int minutes, const QTimeZone& zone) {
    for (int m = minutes; m < 24 * 60; m += 15 - m % 15) {
        const QDateTime at(day, QTime(m / 60, m % 60), zone);
        if (at.isValid() && at.time() == QTime(m / 60, m % 60))
            return Timestamp::fromUnixSeconds(double(at.toSecsSinceEpoch()));
    }
    return std::nullopt;
}

struct Phrase {
    TextRange range;
    QDate day;
    int minutes = -1; // none: the whole day
    int endMinutes = -1;
};

std::vector<DetectedDate> detect(QStringView text, Timestamp now, const QTimeZone& zone, const QLocale& locale,
                                 bool withTimes) {
    if (!std::isfinite(now.seconds))
        return {};
    Reader reader{text, QDateTime::fromMSecsSinceEpoch(qint64(std::llround(now.unixSeconds() * 1000)), zone).date(),
                  numericOrder(locale), {}, {}};
    if (!reader.today.isValid())
        return {};
    // ISO, numeric and month-name dates all hold a digit: without one their
    // patterns are not run.
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        reader.readIso();
        reader.readNumeric();
        reader.readMonthNames();
    }
    reader.readWords();

    std::vector<Phrase> phrases;
    for (const auto& [range, day] : reader.found)
        phrases.push_back(Phrase{range, day});
    if (withTimes) {
        reader.readClocks();
        for (const ClockReading& clock : reader.clocks) {
            // Alone the time is today's; beside a date, on that day.
            phrases.push_back(Phrase{clock.range, reader.today, clock.minutes, clock.endMinutes});
            for (const auto& [range, day] : reader.found) {
                const bool dateFirst = range.end <= clock.range.start;
                const bool timeFirst = clock.range.end <= range.start;
                if (!dateFirst && !timeFirst)
                    continue;
                const TextRange between = dateFirst ? TextRange{range.end, clock.range.start}
                                                    : TextRange{clock.range.end, range.start};
                if (!joinsAt(text.mid(between.start, between.end - between.start)))
                    continue;
                phrases.push_back(Phrase{TextRange{std::min(range.start, clock.range.start),
                                                   std::max(range.end, clock.range.end)},
                                         day, clock.minutes, clock.endMinutes});
            }
        }
    }

    // The earliest reading wins, the longer of two that start together; a
    // reading inside one already taken is dropped.
    std::stable_sort(phrases.begin(), phrases.end(), [](const Phrase& a, const Phrase& b) {
        if (a.range.start != b.range.start)
            return a.range.start < b.range.start;
        return a.range.end > b.range.end;
    });
    std::vector<DetectedDate> out;
    qsizetype taken = 0;
    for (const Phrase& phrase : phrases) {
        if (phrase.range.start < taken)
            continue;
        DetectedDate date{phrase.range.start, phrase.range.end - phrase.range.start, startOf(phrase.day, zone)};
        if (phrase.minutes >= 0) {
            const std::optional<Timestamp> start = momentAt(phrase.day, phrase.minutes, zone);
            if (!start)
                continue;
            date.date = *start;
            if (phrase.endMinutes >= 0)
                if (const std::optional<Timestamp> end = momentAt(phrase.day, phrase.endMinutes, zone))
                    date.duration = std::max(0.0, *end - *start);
        }
        out.push_back(date);
        taken = phrase.range.end;
    }
    return out;
}

} // namespace

std::vector<DetectedDate> detectDates(QStringView text, Timestamp now, const QTimeZone& zone,
                                      const QLocale& locale) {
    return detect(text, now, zone, locale, false);
}

std::vector<DetectedDate> detectDateTimes(QStringView text, Timestamp now, const QTimeZone& zone,
                                          const QLocale& locale) {
    return detect(text, now, zone, locale, true);
}

std::optional<Timestamp> firstDetectedDate(QStringView text, Timestamp now, const QTimeZone& zone,
                                           const QLocale& locale) {
    const auto dates = detectDates(text, now, zone, locale);
    if (dates.empty())
        return std::nullopt;
    return dates.front().date;
}

} // namespace brx
