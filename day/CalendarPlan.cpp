/*
 * Reads a typed line into a calendar plan and words a plan as one line of text. The parser works
 * by cutting: each phrase it understands is removed from the same text, and whatever is left at
 * the end becomes the title, so the order of the cuts matters. A phrase with a clock time gives an
 * event at that moment; failing that, a length, a count, a part of day and day words give a hold
 * with candidate days. Days are worked out in the given calendar's time zone, while weekends and
 * the start of the week come from the default locale. Neither reading nor wording touches a
 * calendar.
 */
#include "day/CalendarPlan.h"

#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayTextFormat.h"
#include "model/DayTimeline.h"
#include "model/ModelParts.h"
#include "model/records/LocalTime.h"
#include "platform/DateDetector.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTextBoundaryFinder>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace brx::day {

namespace {

// The longest stretch a plan may ask for: a plan of no length or of more
// than a day is no plan.
constexpr double kPlanLengthLimit = 86400;

// Defines one function per pattern. The regex is built on the first call and kept for later ones,
// and it ignores case, so callers need not lowercase the text before matching.
#define BRX_PLAN_PATTERN(name, text)                                                                        \
    const IcuRegex& name() {                                                                                \
        static const IcuRegex r(QStringLiteral(text), IcuRegex::CaseInsensitive);                           \
        return r;                                                                                           \
    }

BRX_PLAN_PATTERN(planSpaces, "\\s+")
BRX_PLAN_PATTERN(planHoldVerb, "^(?:block|hold|set aside|make time for|find time for)\\s+(?:(?:some\\s+)?time\\s+for\\s+)?")
BRX_PLAN_PATTERN(planLength,
                 "\\b(?:for\\s+)?(\\d+(?:\\.\\d+)?|an?|one|two|three|half an?)\\s*(hours?|hrs?|minutes?|mins?)\\b")
BRX_PLAN_PATTERN(planClockTime, "\\d\\s*(am|pm)|\\d:\\d\\d|\\bnoon\\b|\\bat \\d")
BRX_PLAN_PATTERN(planMeridiem, "am|pm")
BRX_PLAN_PATTERN(planTodayWord, "today|tonight")
BRX_PLAN_PATTERN(planCount, "\\b(\\d+|one|two|three|four|five)\\s*(?:times|x)\\b")
BRX_PLAN_PATTERN(planOnceTwice, "\\b(once|twice)\\b")
BRX_PLAN_PATTERN(planEvery, "\\bevery\\s+(day|weekday|morning|afternoon|evening)\\b")
BRX_PLAN_PATTERN(planPartOfDay, "\\b(?:in the\\s+)?(morning|afternoon|evening)s?\\b")
BRX_PLAN_PATTERN(planNextWeek, "\\bnext week\\b")
BRX_PLAN_PATTERN(planTomorrow, "\\btomorrow\\b")
BRX_PLAN_PATTERN(planToday, "\\b(?:today|tonight)\\b")
BRX_PLAN_PATTERN(planWeekday, "\\b(?:on\\s+)?(monday|tuesday|wednesday|thursday|friday)\\b")
BRX_PLAN_PATTERN(planThisWeek, "\\b(?:this|a)\\s+week\\b")
BRX_PLAN_PATTERN(planLeadingFiller, "^(?i)(on|at|for|from|to|the|my|some|time|in|by)\\s+")
BRX_PLAN_PATTERN(planTrailingFiller, "(?i)\\s+(on|at|for|from|to|by|in|this|next|each|a)$")

#undef BRX_PLAN_PATTERN

// Cuts the first match out of the text (the spaces around it stay) and gives
// its groups, a group that took no part as an empty text; none, the text
// unchanged, when nothing matches.
std::optional<std::vector<QString>> takeMatch(const IcuRegex& pattern, QString& text) {
    const std::optional<IcuRegex::Match> m = pattern.firstMatch(text);
    if (!m)
        return std::nullopt;
    // The groups are copied out before the cut below, because their offsets count from the start
    // of the uncut text.
    std::vector<QString> groups;
    for (const auto& g : m->groups)
        groups.push_back(g ? text.mid(g->start, g->end - g->start) : QString());
    text.remove(m->range.start, m->range.end - m->range.start);
    return groups;
}

// The word as a decimal number, else as a number word.
std::optional<double> planNumber(const QString& word) {
    bool ok = false;
    const double n = word.toDouble(&ok);
    if (ok)
        return n;
    // Covers the words the length and count patterns can capture; "half an" is not among them and
    // is handled by the caller.
    static const std::pair<const char*, double> kNumberWords[] = {
        {"a", 1}, {"an", 1}, {"one", 1}, {"two", 2}, {"three", 3}, {"four", 4}, {"five", 5}};
    const QString lower = lowercased(word);
    for (const auto& [name, value] : kNumberWords)
        if (lower == QLatin1String(name))
            return value;
    return std::nullopt;
}

// The day starts at its first valid moment in the zone, which is later than 00:00 where a clock
// change skips midnight.
Timestamp planDayStart(QDate day, const QTimeZone& zone) {
    return Timestamp::fromUnixSeconds(double(day.startOfDay(zone).toSecsSinceEpoch()));
}

// The days from `from` through `through` that the locale does not count as
// weekend, as start-of-day moments.
std::vector<Timestamp> planWeekdays(QDate from, QDate through, const QTimeZone& zone) {
    const QList<Qt::DayOfWeek> working = QLocale().weekdays();
    std::vector<Timestamp> days;
    // An invalid `from`, or one after `through`, gives an empty list.
    for (QDate d = from; d.isValid() && d <= through; d = d.addDays(1))
        if (working.contains(Qt::DayOfWeek(d.dayOfWeek())))
            days.push_back(planDayStart(d, zone));
    return days;
}

// Asks the same locale list as planWeekdays, so a day called weekend here is also one that
// planWeekdays leaves out.
bool planWeekend(QDate day) { return !QLocale().weekdays().contains(Qt::DayOfWeek(day.dayOfWeek())); }

// Weekday numbers counted from Sunday (1) to Saturday (7).
int sundayFirst(QDate day) { return day.dayOfWeek() % 7 + 1; }

// Besides spaces, these are the marks left dangling at the ends once a phrase is cut out: "gym,
// tomorrow" leaves "gym, ".
bool isTrimmed(QChar c) {
    return c.isSpace() || c == u',' || c == u'.' || c == u';' || c == u'-';
}

// Only the ends are trimmed, so the hyphen in "check-in" stays. A text made up of such characters
// alone comes out empty.
QString trimPlanTitle(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isTrimmed(text[start]))
        ++start;
    while (end > start && isTrimmed(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// The letters of a text: user-perceived characters whose first code point
// is a letter.
int planLetterCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int letters = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype next = finder.toNextBoundary();
        // The finder answers -1 when it has no further boundary; jumping to the end of the text
        // then finishes the loop.
        if (next < 0)
            next = text.size();
        qsizetype width = 1;
        if (QChar::isLetter(codePointAt(text, at, &width)))
            ++letters;
        at = next;
    }
    return letters;
}

// A fixed-time plan from the first date phrase with a clock time; `decided`
// is set when such a phrase was found, whether or not it gave a plan.
std::optional<CalendarPlan> fixedTimePlan(const QString& text, Timestamp now, const Calendar& calendar,
                                          double length, bool held, bool& decided) {
    const QTimeZone& zone = calendar.timeZone;
    for (const DetectedDate& phrase : detectDateTimes(text, now, zone, QLocale())) {
        // A range outside the text could not be cut out of it for the title, so such a phrase is
        // passed over.
        if (phrase.start < 0 || phrase.start + phrase.length > text.size())
            continue;
        const QString words = lowercased(QStringView(text).mid(phrase.start, phrase.length));
        // A date without a clock time, such as "tomorrow", is left in the text for the day words
        // of readPlan.
        if (!planClockTime().search(words))
            continue;
        // Set before the checks below, so that a time that fails them ends the parse instead of
        // being read again as a hold on some day.
        decided = true;
        Timestamp at = phrase.date;
        // A bare "at 3" means the afternoon.
        const QDateTime local = QDateTime::fromSecsSinceEpoch(qint64(std::floor(at.unixSeconds())), zone);
        // Hours 0 to 6 without am or pm move by twelve hours: "at 3" becomes 15:00 and "6:30"
        // becomes 18:30, while "at 7" stays in the morning.
        if (local.time().hour() <= 6 && !planMeridiem().search(words))
            at = at + 43200;
        // A time already past today moves to the same clock time tomorrow: at 16:00, "at 3" means
        // tomorrow 15:00. When the user wrote "today" or "tonight" it is not moved, and the next
        // check turns it down.
        if (at < now && localDate(at, zone) == localDate(now, zone) && !planTodayWord().search(words))
            at = nextDayAt(at, QDateTime::fromSecsSinceEpoch(qint64(std::floor(at.unixSeconds())), zone).time(), zone);
        if (!(at > now))
            return std::nullopt;
        QString rest = text;
        rest.remove(phrase.start, phrase.length);
        const std::optional<QString> title = CalendarPlan::cleanTitle(rest);
        if (!title)
            return std::nullopt;
        // A span found in the phrase itself wins over the length given elsewhere in the text or
        // the default hour.
        if (phrase.duration > 0)
            length = phrase.duration;
        return CalendarPlan{*title, CalendarPlan::Event{DateInterval{at, length}, held}};
    }
    return std::nullopt;
}

double planLengthOf(const CalendarPlan& plan) {
    if (const auto* event = std::get_if<CalendarPlan::Event>(&plan.kind))
        return event->interval.duration;
    return std::get<CalendarPlan::Hold>(plan.kind).length;
}

// An example, on a Wednesday in a Monday to Friday locale: "Block 2 hours for gym" loses "Block "
// and then "2 hours", which sets 7200 s. No clock time, count or day is found, so the days are
// Wednesday to Friday, held once, and the remaining " for gym" is cleaned to "Gym".
std::optional<CalendarPlan> readPlan(QStringView input, Timestamp now, const Calendar& calendar) {
    // 1–2: one line of single spaces; a question or a single word is no plan.
    QString text = planSpaces().replacingMatches(input.toString().trimmed(), u" ");
    if (text.contains(u'?') || text.split(u' ', Qt::SkipEmptyParts).size() < 2)
        return std::nullopt;

    // One hour unless the text gives a length.
    double length = 3600;
    std::optional<qint64> count;
    CalendarPlan::Part part = CalendarPlan::Part::any;

    // Must come first: the pattern is anchored to the start of the text.
    const bool held = takeMatch(planHoldVerb(), text).has_value();

    // Cut before dates are looked for, so the date detector never sees the length. "half an hour"
    // gives 0.5 × 3600 = 1800 s, "45 min" gives 45 × 60 = 2700 s.
    const bool lengthGiven = [&] {
        const auto m = takeMatch(planLength(), text);
        if (!m)
            return false;
        const QString amount = lowercased((*m)[0]);
        const double number = amount.startsWith(u"half") ? 0.5 : planNumber((*m)[0]).value_or(1);
        length = number * (lowercased((*m)[1]).startsWith(u'h') ? 3600 : 60);
        return true;
    }();

    bool decided = false;
    // Returns the empty plan too when a clock time was found but could not be used.
    if (auto plan = fixedTimePlan(text, now, calendar, length, held, decided); plan || decided)
        return plan;

    if (const auto m = takeMatch(planCount(), text)) {
        // A count past what a 64-bit integer holds counts as not given.
        const std::optional<double> n = planNumber((*m)[0]);
        // The bound keeps the conversion to an integer defined; a double beyond the range of
        // qint64 must not be cast.
        if (n && *n < double(std::numeric_limits<qint64>::max()))
            count = qint64(*n);
    } else if (const auto once = takeMatch(planOnceTwice(), text)) {
        count = lowercased((*once)[0]) == u"once" ? 1 : 2;
    }

    const std::optional<std::vector<QString>> every = takeMatch(planEvery(), text);
    if (every) {
        // "every morning" also sets the part of day; "every day" and "every weekday" name no part
        // and leave it at any.
        if (const auto named = CalendarPlan::partNamed(lowercased((*every)[0])))
            part = *named;
    } else if (!held && !lengthGiven && !count) {
        // Without a hold verb, a length, a count or "every", the line is ordinary text: "Lunch
        // tomorrow" gives no plan.
        return std::nullopt;
    }
    // Skipped when "every" already named a part; "every day in the evening" still gets its evening
    // here.
    if (!every || part == CalendarPlan::Part::any)
        if (const auto m = takeMatch(planPartOfDay(), text))
            part = CalendarPlan::partNamed((*m)[0]).value_or(CalendarPlan::Part::any);

    const QTimeZone& zone = calendar.timeZone;
    const QDate today = localDate(now, zone);
    if (!today.isValid())
        return std::nullopt;
    const int w = sundayFirst(today);
    // With Sunday as 1, Friday is 6: a Wednesday (4) gives 9 % 7 = 2 days ahead, a Friday gives 0,
    // and a Saturday (7) gives 6, the Friday of the coming week.
    const QDate thisFriday = today.addDays((13 - w) % 7);
    const int toMonday = (9 - w) % 7;
    // On a Monday the distance is 0, which would be today, so a full week is added.
    const QDate nextMonday = today.addDays(toMonday == 0 ? 7 : toMonday);
    const QDate nextFriday = nextMonday.addDays(4);

    std::vector<Timestamp> days;
    // The first kind of day phrase that matches decides, and only that one is cut; a second one
    // stays in the title.
    if (takeMatch(planNextWeek(), text)) {
        days = planWeekdays(nextMonday, nextFriday, zone);
    } else if (takeMatch(planTomorrow(), text)) {
        days = {planDayStart(today.addDays(1), zone)};
    } else if (takeMatch(planToday(), text)) {
        days = {planDayStart(today, zone)};
    } else if (const auto m = takeMatch(planWeekday(), text)) {
        // Starts on Sunday so that index + 1 is the number sundayFirst gives.
        static const char* const kNames[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday",
                                             "saturday"};
        int n = w;
        const QString name = lowercased((*m)[0]);
        for (int i = 0; i < 7; ++i)
            if (name == QLatin1String(kNames[i]))
                n = i + 1;
        // The next such day, today included: on a Wednesday (4), "monday" (2) is (2 - 4 + 7) % 7 =
        // 5 days ahead, and "wednesday" is 0.
        days = {planDayStart(today.addDays((n - w + 7) % 7), zone)};
    } else {
        // The result is not needed, as this week is the default; the cut only keeps the words out
        // of the title.
        takeMatch(planThisWeek(), text);
        std::vector<Timestamp> candidates;
        if (!planWeekend(today))
            candidates = planWeekdays(today, thisFriday, zone);
        // Next week is taken whole when this week has too few days left: on a Thursday, "3 times"
        // finds only two days and moves to Monday through Friday. A weekend leaves no candidates
        // and moves on as well.
        if (candidates.empty() || (count && qint64(candidates.size()) < *count))
            days = planWeekdays(nextMonday, nextFriday, zone);
        else
            days = candidates;
    }

    const std::optional<QString> title = CalendarPlan::cleanTitle(text);
    if (!title || days.empty())
        return std::nullopt;

    qint64 times = count.value_or(1);
    // At most one hold a day: "7 times" over five days becomes 5. With "every" each listed day
    // gets one, whatever count was given.
    if (qint64(days.size()) < times || every)
        times = qint64(days.size());
    // "0 times" still asks for one hold.
    if (times < 2)
        times = 1;
    return CalendarPlan{*title, CalendarPlan::Hold{times, length, std::move(days), part}};
}

} // namespace

std::optional<CalendarPlan> CalendarPlan::parse(QStringView text, Timestamp now, const Calendar& calendar) {
    std::optional<CalendarPlan> plan = readPlan(text, now, calendar);
    // A plan of no length, or longer than a day, is not written anywhere.
    if (plan) {
        const double length = planLengthOf(*plan);
        // Applies to events and holds alike: "0 minutes" and "30 hours" (108000 s) are turned
        // down, exactly 24 hours is accepted.
        if (!(length > 0 && length <= kPlanLengthLimit))
            return std::nullopt;
    }
    return plan;
}

std::optional<QString> CalendarPlan::cleanTitle(QStringView input) {
    QString text = trimPlanTitle(planSpaces().replacingMatches(input, u" "));
    // Fillers can be stacked, so one is dropped per round until none is left: "for the gym at"
    // becomes "the gym at", then "gym at", and the second loop leaves "gym".
    while (const auto m = planLeadingFiller().firstMatch(text))
        text.remove(m->range.start, m->range.end - m->range.start);
    while (const auto m = planTrailingFiller().firstMatch(text))
        text.remove(m->range.start, m->range.end - m->range.start);
    // Dropping a filler can bare a mark again: "gym, at" is "gym," by now.
    text = trimPlanTitle(text);
    // A title needs two letters, so "5k" is none.
    if (planLetterCount(text) < 2)
        return std::nullopt;
    return upperFirst(text);
}

QString CalendarPlan::dayWord(Timestamp date, Timestamp now, const Calendar& calendar) {
    const QDate day = localDate(date, calendar.timeZone);
    const QDate today = localDate(now, calendar.timeZone);
    if (day == today)
        return QStringLiteral("Today");
    if (today.isValid() && day == today.addDays(1))
        return QStringLiteral("Tomorrow");
    return QLocale().dayName(day.dayOfWeek(), QLocale::LongFormat);
}

// Compares with partName, so the two cannot drift apart; a new part has to be added to this list
// as well as to the switch there. The match is exact, and "any" is accepted as a name.
std::optional<CalendarPlan::Part> CalendarPlan::partNamed(QStringView name) {
    for (const Part part : {Part::any, Part::morning, Part::afternoon, Part::evening})
        if (name == partName(part))
            return part;
    return std::nullopt;
}

QString CalendarPlan::partName(Part part) {
    switch (part) {
    case Part::morning:
        return QStringLiteral("morning");
    case Part::afternoon:
        return QStringLiteral("afternoon");
    case Part::evening:
        return QStringLiteral("evening");
    case Part::any:
        break;
    }
    return QStringLiteral("any");
}

namespace {

// The first day of the locale's week holding `day`.
QDate planWeekStart(QDate day) {
    // Qt counts Monday as 1 and Sunday as 7. Where weeks begin on Sunday, a Wednesday goes back (3
    // - 7 + 7) % 7 = 3 days.
    const int first = QLocale().firstDayOfWeek();
    return day.addDays(-((day.dayOfWeek() - first + 7) % 7));
}

} // namespace

QString planLine(const CalendarPlan& plan, Timestamp now, const Calendar& calendar) {
    if (const auto* event = std::get_if<CalendarPlan::Event>(&plan.kind)) {
        const DateInterval& when = event->interval;
        return (event->held ? QStringLiteral("Hold") : QStringLiteral("Add to your calendar")) +
               QStringLiteral(" · ") + CalendarPlan::dayWord(when.start, now, calendar) + QStringLiteral(", ") +
               shortTimeText(when.start) + QStringLiteral(" – ") + shortTimeText(when.end());
    }
    const auto& hold = std::get<CalendarPlan::Hold>(plan.kind);
    QString line = QStringLiteral("Hold ") + lengthText(hold.length);
    if (hold.times != 1)
        line += QStringLiteral(", ") + QString::number(hold.times) + QStringLiteral(" times");
    QString days = QStringLiteral("this week");
    // A single day is named even when the user spoke of the week: on a Friday the only day left
    // reads "today".
    if (hold.days.size() == 1) {
        days = lowercased(CalendarPlan::dayWord(hold.days.front(), now, calendar));
    } else if (hold.days.size() > 1) {
        // Judged by the first day and the locale's week: on a Sunday, the days from Monday on read
        // "this week" where weeks begin on Sunday, and "next week" where they begin on Monday.
        const QDate first = localDate(hold.days.front(), calendar.timeZone);
        if (planWeekStart(first) != planWeekStart(localDate(now, calendar.timeZone)))
            days = QStringLiteral("next week");
    }
    line += u' ' + days;
    if (hold.part != CalendarPlan::Part::any)
        line += QStringLiteral(" (") + CalendarPlan::partName(hold.part) + QStringLiteral("s)");
    return line;
}

// The day words follow the model's clock at the time of the call, so the same plan can read
// "Tomorrow" before midnight and "Today" after it.
QString planLine(const AppModel& model, const CalendarPlan& plan) {
    return planLine(plan, coreState(model).exactNow, Calendar::current());
}

} // namespace brx::day
