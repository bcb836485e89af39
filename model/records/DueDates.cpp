/*
 * Reads deadline wording into the start of a local day, and turns such dates back into short
 * labels. parseDueDate normalises the text, then tries its readings in a fixed order, where the
 * first that answers wins and the system's date detector has the last try. On the label side,
 * dueWords gives the basic wording, dueDayWord and promiseDueLabel choose by its exact text, and
 * repeatsLabel extends the latter. Labels made for a model take its exactNow as the present, while
 * the parser gets its `now` from the caller.
 */
#include "model/records/DueDates.h"

#include "foundation/APIError.h"
#include "foundation/IcuRegex.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/MomentDay.h"
#include "model/PromiseRef.h"
#include "model/records/DeadlinePhrases.h"
#include "model/records/LocalTime.h"
#include "platform/DateDetector.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <vector>

namespace brx {

namespace {

// The start (midnight, or the first moment after it when the clocks skip
// it) of the day in the zone.
std::optional<Timestamp> startOfDay(QDate day, const QTimeZone& zone) {
    return localMoment(day, QTime(0, 0), zone);
}

// Counts in calendar dates, so a clock change in between does not move the result off the start of
// a day.
std::optional<Timestamp> startOfDayAfter(QDate day, qint64 days, const QTimeZone& zone) {
    return startOfDay(day.addDays(days), zone);
}

// Three captures: the day's digits, the month's first letters and the rest of that word. "3rd of
// march" gives "3", "mar" and "ch". The pattern is in lower case, as is the text parseDueDate
// hands over.
const IcuRegex& dayMonthPattern() {
    static const IcuRegex r(QStringLiteral(
        "\\b(\\d{1,2})(?:st|nd|rd|th)?\\s+(?:of\\s+)?(jan|feb|mar|apr|may|jun|jul|aug|sep|sept|oct|nov|dec)([a-z]*)"));
    return r;
}

// Index 0 is the first capture, not the whole match. A capture that is absent or took no part
// gives an empty view, on which toInt reports failure.
QStringView groupOf(QStringView text, const IcuRegex::Match& m, size_t group) {
    if (group >= m.groups.size() || !m.groups[group])
        return {};
    return text.sliced(m.groups[group]->start, m.groups[group]->end - m.groups[group]->start);
}

// The words of the text, compared whole, so that "sun" is not found in "sunny" as a substring
// search would find it. The words asked for must be in lower case, like the text.
struct Tokens {
    std::vector<QString> runs;

    bool has(QStringView word) const { return std::find(runs.begin(), runs.end(), word) != runs.end(); }
    bool hasAny(std::initializer_list<const char16_t*> words) const {
        return std::any_of(words.begin(), words.end(), [this](const char16_t* w) { return has(QStringView(w)); });
    }
};

bool monthWordIn(const Tokens& tokens) {
    return tokens.hasAny({u"jan", u"january", u"feb", u"february", u"mar", u"march", u"apr", u"april", u"may",
                          u"jun", u"june", u"jul", u"july", u"aug", u"august", u"sep", u"sept", u"september",
                          u"oct", u"october", u"nov", u"november", u"dec", u"december"});
}

// The weekday (1 Sunday to 7 Saturday) of the first alias among the tokens,
// in the order of the week from Sunday; 0 for none.
int weekdayIn(const Tokens& tokens) {
    const std::array<std::initializer_list<const char16_t*>, 7> aliases = {{
        {u"sunday", u"sun"},
        {u"monday", u"mon"},
        {u"tuesday", u"tue", u"tues"},
        {u"wednesday", u"wed", u"weds"},
        {u"thursday", u"thu", u"thur", u"thurs"},
        {u"friday", u"fri"},
        {u"saturday", u"sat"},
    }};
    // The order of the week decides, not the order in the text: "friday or monday" gives 2 for
    // Monday.
    for (size_t i = 0; i < aliases.size(); ++i)
        if (tokens.hasAny(aliases[i]))
            return int(i) + 1;
    return 0;
}

bool holdsNumber(QStringView text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isNumber(); });
}

// The fixed patterns the reader tests the text with.
bool writesYear(QStringView text) {
    // "2026-03-09" and "3/9/26" write a year; "3/9" does not.
    static const IcuRegex r(QStringLiteral("\\d{4}|\\d+/\\d+/\\d+"));
    return r.search(text);
}
bool writesNumericDate(QStringView text) {
    static const IcuRegex slash(QStringLiteral("\\d+/\\d+"));
    static const IcuRegex iso(QStringLiteral("\\d{4}-\\d{1,2}-\\d{1,2}"));
    return slash.search(text) || iso.search(text);
}
bool saysEndOfWeek(QStringView text) {
    // A "next" inside the phrase is only let through here; parseDueDate adds the extra week
    // through hasNext. The month pattern below works the same way.
    static const IcuRegex r(QStringLiteral("end of (the |this |next )?week"));
    return r.search(text);
}
bool saysEndOfMonth(QStringView text) {
    static const IcuRegex r(QStringLiteral("end of (the |this |next )?month"));
    return r.search(text);
}
bool saysToday(QStringView text) {
    static const IcuRegex r(
        QStringLiteral("end of (the )?(business )?day|close of business|this afternoon|this morning"));
    return r.search(text);
}

// A month and day the detector found, with the year of `now` unless the text
// writes a year; a day that is past by up to 60 days names no due day.
struct DetectedDay {
    bool named = false;              // the detector found a date
    std::optional<Timestamp> result; // the due day, when it gives one
};

// The answer has three forms: not named lets the caller try its other readings, named with a
// result is the due day, and named without one makes the caller stop with no date.
DetectedDay readDetectedDay(QStringView text, Timestamp now, Timestamp startOfToday, const Calendar& calendar) {
    const std::optional<Timestamp> detected = detectedDate(text, now, calendar);
    if (!detected)
        return {};
    const QTimeZone& zone = calendar.timeZone;
    const QDate found = localDate(*detected, zone);
    if (!found.isValid())
        return {};
    const bool yearGiven = writesYear(text);
    // Without a written year the detector's own choice of year is replaced by the current one, and
    // the checks below decide whether that day is still meant.
    QDate day = yearGiven ? found : QDate(localDate(now, zone).year(), found.month(), found.day());
    // February 29 does not exist in a common year; the detector's date, with its own year, is kept
    // then.
    if (!day.isValid())
        day = found;
    const std::optional<Timestamp> start = startOfDay(day, zone);
    if (!start)
        return {};
    // A written year is taken at its word, even when the day is long past.
    if (yearGiven || *start >= startOfToday)
        return {true, start};
    // On December 20, "jan 5" falls 349 days back in the current year and so means next January.
    // On March 9, "mar 2" is only 7 days back and reads as a day gone by, not as one a year away.
    if (startOfToday - *start > 60 * Timestamp::kDaySeconds)
        return {true, startOfDay(day.addYears(1), zone)};
    return {true, std::nullopt};
}

// The first day from today on whose day of the month is `n`, skipping the
// months without one.
std::optional<Timestamp> nextDayOfMonth(int n, QDate today, const QTimeZone& zone) {
    if (n < 1 || n > 31)
        return std::nullopt;
    // Counting months from the 1st keeps each step on the month meant; the day is put in
    // afterwards.
    const QDate first(today.year(), today.month(), 1);
    for (int k = 0; k <= 12; ++k) {
        const QDate month = first.addMonths(k);
        // On February 10, n = 31 skips February and gives March 31; on March 10, n = 3 is past in
        // March and gives April 3.
        if (n > month.daysInMonth())
            continue;
        const QDate day(month.year(), month.month(), n);
        if (day >= today)
            return startOfDay(day, zone);
    }
    return std::nullopt;
}

QString weekdayName(Timestamp date, const QTimeZone& zone) {
    return zonedSkeletonText(date, QStringLiteral("EEEE"), QLocale(), zone);
}

QString monthAndDay(Timestamp date, const QTimeZone& zone) {
    return zonedSkeletonText(date, QStringLiteral("MMMd"), QLocale(), zone);
}

// Whole days of wall-clock time from `from` to `to` in the zone, counted as
// the calendar counts them (a day is the same wall time a date later); none
// when either cannot be placed.
std::optional<qint64> wholeDaysBetween(Timestamp from, Timestamp to, const QTimeZone& zone) {
    const QDate fromDay = localDate(from, zone);
    const QDate toDay = localDate(to, zone);
    if (!fromDay.isValid() || !toDay.isValid())
        return std::nullopt;
    const auto wallTime = [&zone](Timestamp t) {
        return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(t.unixSeconds() * 1000.0)), zone).time();
    };
    qint64 days = fromDay.daysTo(toDay);
    // Takes back a day that is not yet full: Monday 15:00 to Wednesday 10:00 spans two dates but
    // one whole day. The branch below mirrors this for backward spans, so both round towards zero.
    if (days > 0 && wallTime(to) < wallTime(from))
        --days;
    else if (days < 0 && wallTime(to) > wallTime(from))
        ++days;
    return days;
}

} // namespace

// Returns none for missing or blank text, for wording nothing reads, and for a recently passed
// month day. The order of the steps matters, since a text can fit several of them and the specific
// ones have to come first.
std::optional<Timestamp> parseDueDate(std::optional<QStringView> given, Timestamp now, const Calendar& calendar) {
    if (!given)
        return std::nullopt;
    // The patterns and word lists below are in lower case and expect single spaces, hence toLower
    // and simplified. The reordering then turns "3rd of march" into "march 3" for the detector,
    // and also takes away the ordinal that the step for "the 3rd" would catch.
    const QString text = reorderDayMonth(given->toString().toLower().simplified());
    if (text.isEmpty())
        return std::nullopt;
    const QTimeZone& zone = calendar.timeZone;
    const QDate today = localDate(now, zone);
    const std::optional<Timestamp> startOfToday = startOfDay(today, zone);
    if (!startOfToday)
        return std::nullopt;
    const Tokens tokens{letterRuns(text)};
    const bool hasNext = tokens.has(u"next");

    // Dates with a month name or written in numbers. A month name names a
    // date only with a day in digits: without a number the detector is not
    // asked here, so that "may" or "mar" as words do not let its readings of
    // "next month" or "tomorrow" win over the steps below.
    const bool monthWord = monthWordIn(tokens) && holdsNumber(text);
    if (monthWord || writesNumericDate(text)) {
        const DetectedDay read = readDetectedDay(text, now, *startOfToday, calendar);
        // A named date ends the search even without a result; going on could read its digits or
        // words as some other day.
        if (read.named)
            return read.result;
    }

    // "the 3rd": the next such day of a month.
    static const IcuRegex ordinal(QStringLiteral("\\b(\\d{1,2})(?:st|nd|rd|th)\\b"));
    if (const std::optional<IcuRegex::Match> m = ordinal.firstMatch(text)) {
        bool ok = false;
        const int n = groupOf(text, *m, 0).toInt(&ok);
        // A number outside 1 to 31 gives no day here and leaves the text to the later steps.
        if (ok)
            if (const std::optional<Timestamp> day = nextDayOfMonth(n, today, zone))
                return day;
    }

    // The end of the week is Friday, 6 in the count from Sunday, and goes before a weekday named
    // in the text.
    const int weekday = saysEndOfWeek(text) || tokens.has(u"eow") ? 6 : weekdayIn(tokens);
    if (weekday != 0) {
        const int todayWeekday = weekdayNumber(now, calendar);
        if (todayWeekday != 0)
            return startOfDayAfter(today, (weekday - todayWeekday + 7) % 7 + (hasNext ? 7 : 0), zone);
    }

    if (saysEndOfMonth(text) || tokens.has(u"eom")) {
        // The day before the first of a following month: from January 31 that is February 1 less a
        // day, so January 31; with "next" it is March 1 less a day. Starting from the 1st avoids
        // trouble with months of different length.
        const QDate last = QDate(today.year(), today.month(), 1).addMonths(hasNext ? 2 : 1).addDays(-1);
        if (const std::optional<Timestamp> day = startOfDay(last, zone))
            return day;
    }

    // Tested ahead of the words for today, so that "tomorrow noon" or "eod tomorrow" means
    // tomorrow.
    if (tokens.has(u"tomorrow"))
        return startOfDayAfter(today, 1, zone);
    if (tokens.hasAny({u"today", u"tonight", u"eod", u"cob", u"noon", u"midnight"}) ||
        saysToday(text))
        return startOfToday;
    // Reached only when no weekday or end of week was found, so plain "next week" means seven days
    // from today.
    if (hasNext && tokens.has(u"week"))
        return startOfDayAfter(today, 7, zone);

    // Whatever else the detector reads ("in 3 days"); it reads relative words
    // against `now`, so they count from the day of now, not of the clock.
    const std::optional<Timestamp> detected = detectedDate(text, now, calendar);
    if (!detected)
        return std::nullopt;
    // The detector's time of day is dropped, so this step too answers with the start of a day.
    return startOfDay(localDate(*detected, zone), zone);
}

// The callers below compare the result with "Due today", "Due tomorrow" and "Overdue" letter by
// letter, so a change of wording in dueWordsFor has to be made here as well.
std::optional<QString> dueWords(const AppModel& model, std::optional<Timestamp> date) {
    return dueWordsFor(date, coreState(model).exactNow, Calendar::current());
}

std::optional<QString> dueDayWord(const AppModel& model, const Loop& card) {
    std::optional<Timestamp> due;
    if (card.kind == Loop::Kind::promise)
        due = card.promise ? card.promise->dueDate : std::nullopt;
    else if (card.kind == Loop::Kind::reply)
        due = card.askedBy;
    else
        return std::nullopt;
    const std::optional<QString> words = dueWords(model, due);
    // An empty optional equals no text, so a card without a due date falls through to none.
    if (words == QLatin1String("Due today"))
        return QStringLiteral("Today");
    if (words == QLatin1String("Overdue"))
        return QStringLiteral("Overdue");
    return std::nullopt;
}

// The promise's own words are preferred as long as they do not mislead; the date's wording steps
// in when they could. With neither words nor date there is no label.
std::optional<QString> promiseDueLabel(const AppModel& model, const std::optional<PromiseRef>& promise) {
    if (!promise)
        return std::nullopt;
    const Timestamp now = coreState(model).exactNow;
    const std::optional<QString> words = dueWords(model, promise->dueDate);
    const bool overdue = words == QLatin1String("Overdue");
    if (promise->due) {
        const QString& said = *promise->due;
        const QString lower = said.toLower();
        const auto says = [&lower](std::initializer_list<const char*> parts) {
            return std::any_of(parts.begin(), parts.end(), [&lower](const char* p) {
                return lower.contains(QLatin1String(p));
            });
        };
        // The spoken words stay when the date has no wording, or when they name the same day
        // themselves. "by end of day" with "Due today" gives "Due by end of day", whereas "friday"
        // on that Friday gives "Due today".
        if (!words || (words == QLatin1String("Due today") && says({"today", "end of day", "eod"})) ||
            (words == QLatin1String("Due tomorrow") && says({"tomorrow"})))
            return QStringLiteral("Due ") + said;
        if (overdue)
            return QStringLiteral("Was due ") + dayWord(*promise->dueDate, now);
        return words;
    }
    if (!promise->dueDate)
        return std::nullopt;
    // Without spoken words an overdue promise shows the day it was made, not the day it was due.
    if (overdue)
        return QStringLiteral("Promised ") + dayWord(promise->meetingEnd, now);
    if (words)
        return words;
    // A date for which dueWords has no wording gets its weekday, such as "By Friday".
    return QStringLiteral("By ") + weekdayName(*promise->dueDate, Calendar::current().timeZone);
}

std::optional<QString> repeatsLabel(const AppModel& model, const std::optional<PromiseRef>& promise) {
    if (!promise)
        return std::nullopt;
    const std::optional<PromiseRef::Period> period = promise->repeatPeriod();
    const bool monthly = period == PromiseRef::Period::monthly;
    if (const std::optional<QString> label = promiseDueLabel(model, promise)) {
        if (!period)
            return label;
        // Any period other than monthly is worded as weekly, so a further period would need its
        // own case here and below.
        return *label + (monthly ? QStringLiteral(" · every month") : QStringLiteral(" · every week"));
    }
    if (!period)
        return std::nullopt;
    return monthly ? QStringLiteral("Every month") : QStringLiteral("Every week");
}

QString dayWord(Timestamp date, Timestamp now, const Calendar& calendar, const QLocale& locale) {
    const qint64 dateDay = calendar.dayNumber(date);
    const qint64 today = calendar.dayNumber(now);
    // Day number 0 stands for a moment that could not be placed; the difference is then set to 0,
    // which reads as "today". Future dates read as "today" too.
    const qint64 days = dateDay == 0 || today == 0 ? 0 : today - dateDay;
    if (days < 1)
        return QStringLiteral("today");
    if (days == 1)
        return QStringLiteral("yesterday");
    // Two to six days back give the weekday. From the seventh day the name would be that of today
    // or of a nearer day, so month and day are given instead.
    return zonedSkeletonText(date, days > 6 ? QStringLiteral("MMMd") : QStringLiteral("EEEE"), locale,
                             calendar.timeZone);
}

QString weekdayLabel(const AppModel& model, Timestamp date) {
    const QTimeZone& zone = Calendar::current().timeZone;
    const std::optional<qint64> days = wholeDaysBetween(date, coreState(model).exactNow, zone);
    // Whole days of wall time count here, unlike the dates in dayWord: Monday 15:00 is 5 days old
    // on Sunday at 10:00 and still "Monday", and 6 days old at 16:00, when month and day take
    // over. Dates ahead give a weekday.
    if (!days || *days < 6)
        return weekdayName(date, zone);
    return monthAndDay(date, zone);
}

Timestamp nextWorkDay(Timestamp date, const Calendar& calendar) {
    const QDate day = localDate(date, calendar.timeZone);
    if (!day.isValid())
        return date;
    const QList<Qt::DayOfWeek> workDays = QLocale().weekdays();
    QDate next = day.addDays(1);
    // Work days come from the locale, so where they run Monday to Friday, a Friday leads to
    // Monday. The limit of seven steps ends the loop even if the locale lists none.
    for (int i = 0; i < 7 && !workDays.contains(Qt::DayOfWeek(next.dayOfWeek())); ++i)
        next = next.addDays(1);
    return startOfDay(next, calendar.timeZone).value_or(date);
}

// A plain substring search, so "today's" counts as well; it says whether such wording occurs, not
// which day is meant.
bool mentionsSoonDeadline(QStringView text) {
    const QString lower = text.toString().toLower();
    for (const char* phrase :
         {"today", "tonight", "tomorrow", "eod", "end of day", "asap", "this morning", "this afternoon"})
        if (lower.contains(QLatin1String(phrase)))
            return true;
    return false;
}

std::optional<Timestamp> detectedDate(QStringView text, Timestamp now, const Calendar& calendar) {
    return firstDetectedDate(text, now, calendar.timeZone, QLocale());
}

QString reorderDayMonth(QStringView text) {
    QString out;
    qsizetype from = 0;
    // Copies the text between matches unchanged and writes each match as month, space, day: "by
    // 3rd of march 2026" becomes "by march 3 2026". The suffix and "of" are left out, and text
    // without a match comes back as it was.
    for (const IcuRegex::Match& m : dayMonthPattern().allMatches(text)) {
        out += text.sliced(from, m.range.start - from);
        out += groupOf(text, m, 1);
        out += groupOf(text, m, 2);
        out += u' ';
        out += groupOf(text, m, 0);
        from = m.range.end;
    }
    out += text.sliced(from);
    return out;
}

std::optional<QString> comingDayLabel(const AppModel& model, std::optional<Timestamp> date) {
    if (!date)
        return std::nullopt;
    const Calendar calendar = Calendar::current();
    const qint64 today = calendar.dayNumber(coreState(model).exactNow);
    const qint64 day = calendar.dayNumber(*date);
    // Only days after today get a label; day number 0 again marks a moment that could not be
    // placed.
    if (today == 0 || day == 0 || day <= today)
        return std::nullopt;
    // Compares dates, not hours, so at 23:00 a time two hours ahead is already "Tomorrow". Days 2
    // to 6 give a short weekday, which cannot be mistaken for today's, and later ones month and
    // day.
    if (day - today == 1)
        return QStringLiteral("Tomorrow");
    return zonedSkeletonText(*date, day - today <= 6 ? QStringLiteral("EEE") : QStringLiteral("MMMd"), QLocale(),
                             calendar.timeZone);
}

} // namespace brx
