/*
 * Cuts a calendar read into day records of limited length. `days` works out which UTC days the
 * read covers, files the meetings under the day they end, sorts each day and passes it to
 * `chunks`, which splits it by the JSON length that `estimatedSize` builds from `jsonLength`.
 * `dayKey` writes the date that goes into a fact id and `day` finds it there again, so the two
 * must keep to the same form. Nothing is kept between calls.
 */
#include "day/CalendarDay.h"

#include "foundation/CodecImpl.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <set>

namespace brx {

BRX_RECORD_IMPL(CalendarDay::Attendee, BRX_CALENDARDAY_ATTENDEE_FIELDS)
BRX_RECORD_IMPL(CalendarDay::Meeting, BRX_CALENDARDAY_MEETING_FIELDS)
BRX_RECORD_IMPL(CalendarDay, BRX_CALENDARDAY_FIELDS)
BRX_RECORD_IMPL(CalendarChecked, BRX_CALENDARCHECKED_FIELDS)

namespace {

// The Julian day of 1970-01-01.
constexpr qint64 kUnixEpochJulianDay = 2440588;
// Moments further than this from 1970 (about 30 million years) name no day.
constexpr double kFarthestDaySeconds = 1e15;
// The running total a chunk starts from, and what each meeting and each kept
// attendee adds beside their texts.
constexpr qint64 kChunkBase = 20;
constexpr qint64 kMeetingBase = 100;
constexpr qint64 kAttendeeBase = 30;
// The snapshot reaches back at most this far before now, in steps of a day.
constexpr double kLookBack = 86400;
constexpr double kDayStep = 86400;

qint64 utf8Length(char32_t c) {
    if (c < 0x80)
        return 1;
    if (c < 0x800)
        return 2;
    if (c < 0x10000)
        return 3;
    return 4;
}

} // namespace

QString CalendarDay::dayKey(Timestamp t) {
    const double unix = t.unixSeconds();
    // Must come before the cast below: turning NaN, an infinity or a number beyond qint64 into an
    // integer is undefined.
    if (!std::isfinite(unix) || std::abs(unix) > kFarthestDaySeconds)
        return {};
    // Rounding down keeps moments before 1970 on their own day: one second before 1970 gives day
    // -1, 1969-12-31, where plain truncation would give day 0.
    const QDate date = QDate::fromJulianDay(kUnixEpochJulianDay + qint64(std::floor(unix / 86400.0)));
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

std::optional<QString> CalendarDay::day(QStringView factID) {
    const qsizetype first = factID.indexOf(u'|');
    if (first < 0)
        return std::nullopt;
    qsizetype second = factID.indexOf(u'|', first + 1);
    if (second < 0)
        second = factID.size();
    // For "a|2024-05-10|0" this is the date. For "a|checked" there is no second bar, so the part
    // runs to the end, is 7 characters long and gives none.
    const QStringView part = factID.sliced(first + 1, second - first - 1);
    if (part.size() != 10 || part[4] != u'-')
        return std::nullopt;
    return part.toString();
}

qint64 CalendarDay::jsonLength(QStringView text) {
    qint64 length = 0;
    qsizetype width = 1;
    for (qsizetype i = 0; i < text.size(); i += width) {
        // `width` comes back as the code units taken, so a surrogate pair is stepped over whole
        // and counts as 4 bytes once.
        const char32_t c = codePointAt(text, i, &width);
        if (c == U'"' || c == U'/' || c == U'\\')
            length += 2;
        else if (c < 0x20)
            length += 6;
        else
            length += utf8Length(c);
    }
    return length;
}

// For a 4-letter title and one guest with a 3-letter name and an 8-letter address, all plain
// ASCII: 100 + 4 + 30 + 3 + 8 = 145.
qint64 CalendarDay::Meeting::estimatedSize() const {
    qint64 size = kMeetingBase + jsonLength(title);
    for (const Attendee& a : attendees)
        size += kAttendeeBase + jsonLength(a.name) + jsonLength(a.email);
    return size;
}

std::vector<CalendarDay::Meetings> CalendarDay::chunks(Meetings meetings) {
    std::vector<Meetings> out(1);
    qint64 total = kChunkBase;
    for (Meeting& m : meetings) {
        const qint64 size = m.estimatedSize();
        // Sizes 4000, 1900 and 200 run 20 + 4000 = 4020, then 5920; 6120 would pass 6000, so the
        // third opens a new chunk at 220. The check for an empty chunk lets a meeting that is over
        // the limit by itself have a chunk alone, without an empty one before it.
        if (!out.back().empty() && total + size > kChunkLimit) {
            out.emplace_back();
            total = kChunkBase;
        }
        out.back().push_back(std::move(m));
        total += size;
    }
    return out;
}

std::vector<std::pair<QString, CalendarDay>> CalendarDay::days(const CalendarRead& read, const QString& account,
                                                               const TextSet& ownAddresses, Timestamp now) {
    const Timestamp windowStart = std::max(now - kLookBack, read.from);

    std::set<QString> keys;
    for (Timestamp t = windowStart; t <= read.until; t = t + kDayStep)
        keys.insert(dayKey(t));
    // The loop steps whole days from the window's start and can stop short of the last day: from
    // the 1st at 18:00 to the 3rd at 06:00 it meets the 1st and 2nd, and this adds the 3rd.
    keys.insert(dayKey(read.until));
    keys.erase(QString());
    if (!read.complete) {
        if (!read.lastStart)
            return {};
        const QString lastListed = dayKey(*read.lastStart);
        // More meetings of the last listed day may have been left unread, so that day goes too,
        // with all later ones. Date keys sort as their days, which makes this one range.
        keys.erase(keys.lower_bound(lastListed), keys.end());
    }

    const std::vector<QString> ownList = lowercasedArray(ownAddresses);
    const std::set<QString> own(ownList.begin(), ownList.end());

    std::map<QString, Meetings> byDay;
    // A day without meetings gets an entry as well, and so one empty record, which sets it apart
    // from a day that was not read.
    for (const QString& key : keys)
        byDay[key];
    for (const ::brx::Meeting& m : read.meetings) {
        // A meeting that ends exactly at the window's start, or starts exactly at the read's end,
        // is outside.
        if (!(m.end > windowStart) || !(m.start < read.until))
            continue;
        Attendees others;
        others.reserve(std::min(m.attendees.size(), kAttendeeLimit));
        for (const ::brx::Meeting::Attendee& a : m.attendees) {
            QString email = lowercased(a.email);
            if (own.contains(email))
                continue;
            // The user's own addresses were skipped above, so they take up none of the ten places.
            if (others.size() < kAttendeeLimit)
                others.push_back({firstCharacters(a.name, kNameLimit), std::move(email)});
        }
        if (others.empty())
            continue;
        // A meeting that ends after the last day kept, or on a day dropped from an incomplete
        // read, finds no entry and is left out.
        const auto day = byDay.find(dayKey(m.end));
        if (day == byDay.end())
            continue;
        day->second.push_back({firstCharacters(m.title, kTitleLimit), m.start, m.end, std::move(others)});
    }

    const QString accountKey = lowercased(account);
    std::vector<std::pair<QString, CalendarDay>> out;
    for (auto& [key, meetings] : byDay) {
        // The order decides which chunk a meeting falls in, and with it the fact id. Ties on all
        // three keep the read's order.
        std::ranges::stable_sort(meetings, [](const Meeting& a, const Meeting& b) {
            if (a.start != b.start)
                return a.start < b.start;
            if (a.end != b.end)
                return a.end < b.end;
            return a.title < b.title;
        });
        std::vector<Meetings> cut = chunks(std::move(meetings));
        for (std::size_t i = 0; i < cut.size(); ++i)
            out.emplace_back(accountKey + u'|' + key + u'|' + QString::number(i), CalendarDay{std::move(cut[i])});
    }
    return out;
}

} // namespace brx
