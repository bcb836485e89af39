/*
 * Finds the one meeting time a message proposes and tells whether the user is free then.
 * proposedTimesNote lets through only messages judged to be about scheduling, has findProposedTime
 * read the text, then loads the busy times and has proposedTimeAt compare them with a half-hour
 * slot. The reading is strict: it needs exactly one day and one time of day, and gives nothing for
 * time zone words, ranges or alternatives. Days are counted from when the message was sent, while
 * the limits on past and far-off times are counted from now.
 */
#include "triage/ProposedTimeLine.h"

#include "data/DataSharing.h"
#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "google/BusyTimes.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/records/LocalTime.h"
#include "triage/MeetingTimes.h"

#include <QDateTime>
#include <QPointer>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <qcoro/qcorotask.h>
#include <set>
#include <utility>
#include <vector>

namespace brx {

namespace {

// Length assumed for the proposed meeting when it is checked against the busy times: 1800 seconds,
// half an hour.
constexpr double kSlotSeconds = 1800;
constexpr double kFurthestAhead = 14 * Timestamp::kDaySeconds;

// Fractions of a second are dropped by rounding down, which also holds for moments before 1970.
QDateTime zoned(Timestamp t, const QTimeZone& zone) {
    return QDateTime::fromSecsSinceEpoch(qint64(std::floor(t.unixSeconds())), zone);
}

Timestamp stamp(const QDateTime& dt) {
    return Timestamp::fromUnixSeconds(double(dt.toSecsSinceEpoch()));
}

// Midnight of the day, or the first moment of the day when the clocks skip
// midnight.
Timestamp startOf(QDate day, const QTimeZone& zone) {
    return localMoment(day, QTime(0, 0), zone).value_or(stamp(QDateTime(day, QTime(0, 0), zone)));
}

// The index counts capture groups from 0, so group 0 is the first parenthesis of the pattern and
// not the whole match. The result is a view into the text, which must be the same text the match
// was made on. A group that took no part gives an empty view.
QStringView groupText(QStringView text, const IcuRegex::Match& m, size_t group) {
    if (group >= m.groups.size() || !m.groups[group]) return {};
    return text.sliced(m.groups[group]->start, m.groups[group]->end - m.groups[group]->start);
}

std::optional<int> wholeNumber(QStringView digits) {
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The patterns are matched as written, so callers pass text that is already lowercased.
bool anyMatches(QStringView text, std::initializer_list<const char*> patterns) {
    for (const char* p : patterns)
        if (IcuRegex(QString::fromUtf8(p)).search(text)) return true;
    return false;
}

// Sunday first, as the week is counted in the text's words.
constexpr std::array<const char*, 7> kWeekdayWords{
    "sunday",     "monday|mon", "tuesday|tue|tues", "wednesday|wed", "thursday|thu|thur|thurs",
    "friday|fri", "saturday"};
// In calendar order, because namedDays takes the month number from the position; the first three
// letters also serve as the short form.
constexpr std::array<const char*, 12> kMonthNames{"january",   "february", "march",    "april",
                                                  "may",       "june",     "july",     "august",
                                                  "september", "october",  "november", "december"};

// A set, so that two names for one day count once: with a base of Monday 3 June, "Friday, June 7"
// gives 7 June from both the weekday and the date. Two different days leave two entries, and
// findProposedTime then gives up.
std::set<QDate> namedDays(QStringView text, QDate baseDay) {
    std::set<QDate> days;
    for (int n = 0; n < 7; ++n) {
        if (!IcuRegex(QStringLiteral("\\b(") + QString::fromUtf8(kWeekdayWords[size_t(n)]) +
                      QStringLiteral(")\\b"))
                 .search(text))
            continue;
        const int qtDay = n == 0 ? 7 : n; // Qt counts Monday 1 .. Sunday 7
        // The search starts the day after the base, so a weekday equal to the base day means a
        // week later: "monday" written on a Monday is 7 days ahead.
        for (int ahead = 1; ahead <= 7; ++ahead)
            if (baseDay.addDays(ahead).dayOfWeek() == qtDay) {
                days.insert(baseDay.addDays(ahead));
                break;
            }
    }
    if (IcuRegex(QStringLiteral("\\btomorrow\\b")).search(text)) days.insert(baseDay.addDays(1));
    for (int month = 1; month <= 12; ++month) {
        const QString name = QString::fromUtf8(kMonthNames[size_t(month - 1)]);
        const IcuRegex pattern(QStringLiteral("\\b(") + name + QStringLiteral("|") + name.left(3) +
                               QStringLiteral(")\\.?\\s+(\\d{1,2})(st|nd|rd|th)?\\b"));
        for (const IcuRegex::Match& m : pattern.allMatches(text)) {
            const std::optional<int> day = wholeNumber(groupText(text, m, 1));
            if (!day) continue;
            // The year is taken from the base day, since the pattern reads none. Impossible dates
            // such as February 30 are passed over.
            QDate date(baseDay.year(), month, *day);
            if (!date.isValid()) continue;
            // A date already behind the base day is taken to mean next year: "Jan 5" written on 20
            // December becomes 5 January of the following year. The month and day are compared
            // again because addYears turns 29 February into 28 February in a common year; in that
            // case the date stays as it was.
            if (date < baseDay) {
                const QDate next = date.addYears(1);
                if (next.isValid() && next.month() == month && next.day() == *day) date = next;
            }
            days.insert(date);
        }
    }
    return days;
}

// The clock hour (1 to 12) and the minutes of a match whose first group is
// the hour and second the minutes; none for an hour outside 1 to 12.
std::optional<std::pair<int, int>> clockHour(QStringView text, const IcuRegex::Match& m) {
    const std::optional<int> hour = wholeNumber(groupText(text, m, 0));
    if (!hour || *hour < 1 || *hour > 12) return std::nullopt;
    const QStringView mins = groupText(text, m, 1);
    return std::pair{*hour, mins.isEmpty() ? 0 : wholeNumber(mins).value_or(0)};
}

// Gives minutes since midnight, in a set so that a time repeated in the text counts once.
std::set<int> namedTimes(QStringView text) {
    std::set<int> minutes;
    const IcuRegex stated(
        QStringLiteral("\\b(\\d{1,2})(?::(\\d{2}))?\\s*(am|pm|a\\.m\\.|p\\.m\\.)(?![a-z])"));
    for (const IcuRegex::Match& m : stated.allMatches(text))
        if (const auto clock = clockHour(text, m)) {
            // 12 counts as 0 before the half day is added: "12 am" is 0, "12:30 pm" is 750 and "3
            // pm" is 900.
            const int h =
                (clock->first == 12 ? 0 : clock->first) + (groupText(text, m, 2).startsWith(u'p') ? 12 : 0);
            minutes.insert(h * 60 + clock->second);
        }
    // Times with am or pm win, and bare hours are read only when there are none.
    if (!minutes.empty()) return minutes;
    // A bare hour from 1 to 7 is in the afternoon or evening; 8 to 12 as written.
    const IcuRegex bare(QStringLiteral("\\b(?:at|@)\\s*(\\d{1,2})(?::(\\d{2}))?\\b(?![:/\\d-])"));
    // "at 3" gives 15:00, or 900, and "at 8" gives 480. The look-ahead keeps a number followed by
    // a slash, colon, hyphen or digit from being read as an hour, as in "at 3/4".
    for (const IcuRegex::Match& m : bare.allMatches(text))
        if (const auto clock = clockHour(text, m))
            minutes.insert((clock->first <= 7 ? clock->first + 12 : clock->first) * 60 + clock->second);
    return minutes;
}

} // namespace

std::optional<Timestamp> findProposedTime(QStringView text, std::optional<Timestamp> base, Timestamp now,
                                          const std::optional<QTimeZone>& theirZone,
                                          const Calendar& calendar) {
    const QTimeZone& zone = calendar.timeZone;
    const QDateTime nowHere = zoned(now, zone);
    // The offsets at the present moment are compared, not the zone names, so two differently named
    // zones with the same clock pass. With a differing offset it would be unclear whose clock the
    // text means.
    if (theirZone && theirZone->offsetFromUtc(nowHere) != zone.offsetFromUtc(nowHere)) return std::nullopt;
    QString lower = lowercased(text);
    lower.replace(QChar(0x2019), u'\'');
    // Three kinds of wording rule a text out: a named zone or "your time", two numbers joined as a
    // range or choice ("2-3pm", "2 or 3"), and "next" before a weekday, which can mean either of
    // two weeks.
    if (anyMatches(lower,
                   {"\\b(pt|pst|pdt|et|est|edt|ct|cst|cdt|mt|mst|mdt|gmt|bst|cet|cest|utc|ist|pacific|"
                    "eastern|central|mountain|your time|my time)\\b",
                    "\\b\\d{1,2}(:\\d{2})?\\s*(am|pm|a\\.m\\.|p\\.m\\.)?\\s*(-|–|—|to|or|and|until|till)\\s*"
                    "\\d{1,2}(?!\\d)",
                    "\\bnext (sun|mon|tue|wed|thu|fri|sat)"}))
        return std::nullopt;
    const QDate baseDay = zoned(base.value_or(now), zone).date();
    const std::set<QDate> days = namedDays(lower, baseDay);
    if (days.size() != 1) return std::nullopt;
    const QDate day = *days.begin();
    // Measured between the starts of the two days, so the time of day plays no part, and from
    // today even when the message is older.
    if (startOf(day, zone) - startOf(nowHere.date(), zone) > kFurthestAhead) return std::nullopt;
    const std::set<int> times = namedTimes(lower);
    if (times.size() != 1) return std::nullopt;
    const int minutes = *times.begin();
    // A time the clocks skip that day is the next existing one; a time they
    // show twice is the first.
    const std::optional<Timestamp> at = localMoment(day, QTime(minutes / 60, minutes % 60), zone);
    // A message read late may propose a moment that has already passed; that gives no time.
    if (!at || *at <= now) return std::nullopt;
    return at;
}

Drafter::ProposedTime proposedTimeAt(Timestamp at, const std::vector<DateInterval>& busy,
                                     const QLocale& locale, const QTimeZone& zone) {
    const Timestamp slotEnd = at + kSlotSeconds;
    // Intervals that only touch do not clash: for a slot from 14:00 to 14:30, a meeting that ends
    // at 14:00 or starts at 14:30 leaves it free.
    const bool taken =
        std::ranges::any_of(busy, [&](const DateInterval& b) { return b.end() > at && b.start < slotEnd; });
    return {at, zonedSkeletonText(at, QStringLiteral("EEEEMMMdjmm"), locale, zone), !taken};
}

QCoro::Task<std::optional<Drafter::ProposedTime>>
triage::proposedTimesNote(AppModel& model, QString text, Timestamp sent, std::optional<QTimeZone> theirZone,
                          std::optional<Judgment> judgment) {
    if (!judgment || judgment->kind != QLatin1String("schedule") || !data::dataSharingAgreed(model))
        co_return std::nullopt;
    const Calendar calendar = Calendar::current();
    // The sending time is the base for words like "tomorrow", while the current time decides
    // whether the moment still lies ahead.
    const std::optional<Timestamp> at =
        findProposedTime(text, sent, coreState(model).exactNow, theirZone, calendar);
    if (!at) co_return std::nullopt;
    const ModelPointer alive(&model);
    const std::optional<std::vector<DateInterval>> busy = co_await loadBusyTimes(model);
    // When the busy times could not be loaded nothing is returned, since an empty list would make
    // the slot look free.
    if (!alive || !busy) co_return std::nullopt;
    co_return proposedTimeAt(*at, *busy, QLocale(), calendar.timeZone);
}

} // namespace brx
