#pragma once

// The calendar details shared with the service, day by day: the records of
// one day's meetings and of when an account's calendar was read, the day key
// that names a day, and the cutting of a calendar read into day records.
// The service reads these records; nothing here reads them back.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/records/CalendarRead.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace brx {

// The meetings of one day held in one fact (a day's meetings may take
// several). A meeting carries no event id, link, place or answer.
struct CalendarDay {
    // `name` as read (may be empty); `email` lowercased.
    struct Attendee {
#define BRX_CALENDARDAY_ATTENDEE_FIELDS(F) F(QString, name) F(QString, email)
        BRX_FIELDS(BRX_CALENDARDAY_ATTENDEE_FIELDS)
    };
    using Attendees = std::vector<Attendee>;

    // `attendees`: at most 10 people other than the user, in the calendar's
    // order.
    struct Meeting {
#define BRX_CALENDARDAY_MEETING_FIELDS(F)                                                                    \
    F(QString, title) F(Timestamp, start) F(Timestamp, end) F(CalendarDay::Attendees, attendees)
        BRX_FIELDS(BRX_CALENDARDAY_MEETING_FIELDS)

        // The meeting's estimated length as JSON, from its texts' lengths.
        qint64 estimatedSize() const;
    };
    using Meetings = std::vector<Meeting>;

#define BRX_CALENDARDAY_FIELDS(F) F(CalendarDay::Meetings, meetings)
    BRX_FIELDS(BRX_CALENDARDAY_FIELDS)

    // Most attendees kept per meeting.
    static constexpr std::size_t kAttendeeLimit = 10;
    // The estimated length above which a day's meetings go on in another fact.
    static constexpr qint64 kChunkLimit = 6000;
    // Titles and names are cut to these many user-perceived characters, so
    // that no single meeting makes a fact too long to push.
    static constexpr qsizetype kTitleLimit = 500;
    static constexpr qsizetype kNameLimit = 200;

    // The day of the moment: its UTC date as "yyyy-mm-dd" (4, 2 and 2
    // digits), whatever this computer's zone; so keys sort as their days.
    // Empty for a moment that names no date.
    static QString dayKey(Timestamp t);
    // The day key in a fact id: its second part between "|"s when that is 10
    // characters long with "-" as the fifth; none otherwise (a stamp fact's
    // id has none).
    static std::optional<QString> day(QStringView factID);
    // The text's estimated length inside JSON: per code point 2 for the
    // quotation mark, solidus and reverse solidus, 6 for another below
    // U+0020, else its length in UTF-8.
    static qint64 jsonLength(QStringView text);
    // The meetings cut in order into chunks: a meeting opens a new chunk when
    // the last one holds a meeting and would pass kChunkLimit with it (each
    // chunk starting at 20). Never empty: no meetings give one empty chunk.
    static std::vector<Meetings> chunks(Meetings meetings);
    // The day records of `read` at `now` for `account`, as (fact id, day)
    // pairs by day and then chunk: "<account lowercased>|<day key>|<chunk>".
    // The days are those from a day before `now` (or the read's start when
    // later) to the read's end, less those the read did not list whole; each
    // meeting with someone other than `ownAddresses` (any case) is filed under
    // the day of its end, sorted by start, end and title.
    static std::vector<std::pair<QString, CalendarDay>> days(const CalendarRead& read, const QString& account,
                                                             const TextSet& ownAddresses, Timestamp now);
};
BRX_RECORD(CalendarDay::Attendee)
BRX_RECORD(CalendarDay::Meeting)
BRX_RECORD(CalendarDay)

// When an account's calendar was read (the read the day facts come from).
struct CalendarChecked {
#define BRX_CALENDARCHECKED_FIELDS(F) F(Timestamp, checkedAt)
    BRX_FIELDS(BRX_CALENDARCHECKED_FIELDS)
};
BRX_RECORD(CalendarChecked)

} // namespace brx
