/*
 * Turns the JSON of Google Calendar answers into event records and works out what their times,
 * attendees and markers mean. Each record type has a table of its JSON keys, and one shared strict
 * reader fills the record from it; a listing's "items" go through a tolerant reader instead, so
 * one bad event doesn't cost the page. A page is first read into its wire form, then eventsOfPage
 * takes the events out, logs what was dropped and gives each event the page's time zone. That
 * order matters, because startTime and endTime may need this zone when they are asked.
 */
#include "google/CalendarEvent.h"

#include "foundation/CodecImpl.h"
#include "foundation/Iso8601.h"
#include "model/records/LocalTime.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QTimeZone>
#include <cmath>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcCalendarPage, "brenvix.calendar")

// A member read from `key` into `member`; an optional member may be absent
// or null.
#define BRX_EVENT_MEMBER(T, member, key)                                                                     \
    codec::FieldDesc<T> {                                                                                    \
        key, qsizetype(sizeof(key) - 1), codec::IsOptional<decltype(T::member)>,                             \
            [](JsonReader& r, T& v, DecodeContext& c) { return codec::readField(r, v.member, c); }           \
    }

template <class T, std::size_t N>
bool readMembersOf(JsonReader& r, T& v, DecodeContext& c, const codec::FieldDesc<T> (&fields)[N]) {
    // Built once per record type and table length, from the table of the first call. A type must
    // therefore keep to one table: a second one of the same length would be looked up through the
    // first one's index.
    static const codec::KeyIndex index(fields);
    return codec::readRecord(r, v, c, fields, index, DecodePolicy::Strict);
}

// Lives as long as the program, so attendeeList can return a reference even when the event has no
// list of its own.
const CalendarEvent::Attendees& noAttendees() {
    static const CalendarEvent::Attendees none;
    return none;
}

// The zone named `name`, when there is one by that name.
std::optional<QTimeZone> namedZone(const std::optional<QString>& name) {
    if (!name || name->isEmpty())
        return std::nullopt;
    // A name that Qt doesn't know gives an invalid zone, which is turned into none so the caller
    // can fall back.
    QTimeZone zone(name->toUtf8());
    if (!zone.isValid())
        return std::nullopt;
    return zone;
}

// A time with an offset reads as it stands; one without, as the wall clock of
// the time's own zone, else of the calendar's.
std::optional<Timestamp> readEventTime(const std::optional<CalendarEvent::Time>& time,
                                       const std::optional<QString>& calendarZone) {
    if (!time || !time->dateTime)
        return std::nullopt;
    // Text with an offset or "Z" names one moment, so the event's zones are not consulted for it.
    if (const std::optional<Timestamp> exact = parseISO8601Date(*time->dateTime))
        return exact;
    // The event's own zone goes first; a missing, empty or unknown one falls back to the
    // calendar's, and with neither the time counts as unreadable.
    std::optional<QTimeZone> zone = namedZone(time->timeZone);
    if (!zone)
        zone = namedZone(calendarZone);
    if (!zone)
        return std::nullopt;
    // The wall clock's fields, read as if the time were in UTC.
    const std::optional<Timestamp> wall = parseISO8601Date(*time->dateTime + u'Z');
    if (!wall)
        return std::nullopt;
    // Rounding to whole milliseconds keeps a floating-point value just under a millisecond from
    // slipping to the one before. For example, "2024-01-10T09:30:00" in Europe/Berlin is first
    // read as 09:30 UTC, its date and clock fields are taken out, and localMoment places them in
    // Berlin, which gives 08:30 UTC.
    const QDateTime fields =
        QDateTime::fromMSecsSinceEpoch(qint64(std::llround(wall->unixSeconds() * 1000)), QTimeZone::utc());
    return localMoment(fields.date(), fields.time(), *zone);
}

// An event's id as a log line shows it: short, and no control characters.
QString loggedId(const QString& id) {
    // The cut comes first, so at most 64 UTF-16 units are scanned and shown. A line break in an id
    // becomes "?" and can't split the log line.
    QString shown = id.left(64);
    for (QChar& ch : shown)
        if (ch.category() == QChar::Other_Control)
            ch = u'?';
    return shown;
}

// Only the id of an item that does not read as an event.
struct EventIdOnly {
    std::optional<QString> id;
};

} // namespace

// Gives none for an event that has only a date, as well as for a time that can't be read;
// eventsOfPage tells the two apart by looking at dateTime.
std::optional<Timestamp> CalendarEvent::startTime() const { return readEventTime(start, calendarTimeZone); }
std::optional<Timestamp> CalendarEvent::endTime() const { return readEventTime(end, calendarTimeZone); }
std::optional<Timestamp> CalendarEvent::createdTime() const {
    return created ? parseISO8601Date(*created) : std::nullopt;
}

const CalendarEvent::Attendees& CalendarEvent::attendeeList() const { return attendees ? *attendees : noAttendees(); }

// The pointer goes into this event's own attendee list, so it must not be used after the event is
// gone or the list has changed. The first entry marked as self wins.
const CalendarEvent::Attendee* CalendarEvent::selfAttendee() const {
    for (const Attendee& a : attendeeList())
        if (a.self())
            return &a;
    return nullptr;
}

// None stands both for no entry of the user's own and for an entry without an answer; a caller who
// must tell them apart asks selfAttendee.
std::optional<QString> CalendarEvent::selfAnswer() const {
    const Attendee* me = selfAttendee();
    return me ? me->responseStatus : std::nullopt;
}

// Looks only among the private properties and returns a copy, so the result doesn't depend on the
// event's lifetime.
std::optional<QString> CalendarEvent::marker(const QString& key) const {
    if (!extendedProperties || !extendedProperties->mine)
        return std::nullopt;
    const auto found = extendedProperties->mine->find(key);
    if (found == extendedProperties->mine->end())
        return std::nullopt;
    return found->second;
}

bool jsonRead(JsonReader& r, CalendarEvent::Time& v, DecodeContext& c) {
    using T = CalendarEvent::Time;
    // The macro takes each key's length with sizeof, less the closing zero ("date" is 5 - 1 = 4),
    // so keys must be string literals and not pointers.
    static constexpr codec::FieldDesc<T> fields[] = {BRX_EVENT_MEMBER(T, dateTime, "dateTime"),
                                                     BRX_EVENT_MEMBER(T, date, "date"),
                                                     BRX_EVENT_MEMBER(T, timeZone, "timeZone")};
    return readMembersOf(r, v, c, fields);
}

bool jsonRead(JsonReader& r, CalendarEvent::Attendee& v, DecodeContext& c) {
    using T = CalendarEvent::Attendee;
    static constexpr codec::FieldDesc<T> fields[] = {
        BRX_EVENT_MEMBER(T, email, "email"), BRX_EVENT_MEMBER(T, displayName, "displayName"),
        BRX_EVENT_MEMBER(T, responseStatus, "responseStatus"), BRX_EVENT_MEMBER(T, isSelf, "self"),
        BRX_EVENT_MEMBER(T, resource, "resource")};
    return readMembersOf(r, v, c, fields);
}

bool jsonRead(JsonReader& r, CalendarEvent::Organizer& v, DecodeContext& c) {
    using T = CalendarEvent::Organizer;
    static constexpr codec::FieldDesc<T> fields[] = {BRX_EVENT_MEMBER(T, email, "email"),
                                                     BRX_EVENT_MEMBER(T, displayName, "displayName"),
                                                     BRX_EVENT_MEMBER(T, isSelf, "self")};
    return readMembersOf(r, v, c, fields);
}

bool jsonRead(JsonReader& r, CalendarEvent::Conference::EntryPoint& v, DecodeContext& c) {
    using T = CalendarEvent::Conference::EntryPoint;
    static constexpr codec::FieldDesc<T> fields[] = {BRX_EVENT_MEMBER(T, entryPointType, "entryPointType"),
                                                     BRX_EVENT_MEMBER(T, uri, "uri")};
    return readMembersOf(r, v, c, fields);
}

bool jsonRead(JsonReader& r, CalendarEvent::Conference& v, DecodeContext& c) {
    using T = CalendarEvent::Conference;
    static constexpr codec::FieldDesc<T> fields[] = {BRX_EVENT_MEMBER(T, entryPoints, "entryPoints")};
    return readMembersOf(r, v, c, fields);
}

bool jsonRead(JsonReader& r, CalendarEvent::ExtendedProperties& v, DecodeContext& c) {
    using T = CalendarEvent::ExtendedProperties;
    // The JSON key is a C++ keyword, hence the member's different name.
    static constexpr codec::FieldDesc<T> fields[] = {BRX_EVENT_MEMBER(T, mine, "private")};
    return readMembersOf(r, v, c, fields);
}

// calendarTimeZone is not in the table, as it belongs to the page and not to the event. An event
// read on its own has none until its caller sets it, and a time with neither offset nor zone then
// stays unreadable.
bool jsonRead(JsonReader& r, CalendarEvent& v, DecodeContext& c) {
    using T = CalendarEvent;
    static constexpr codec::FieldDesc<T> fields[] = {
        BRX_EVENT_MEMBER(T, id, "id"),
        BRX_EVENT_MEMBER(T, iCalUID, "iCalUID"),
        BRX_EVENT_MEMBER(T, status, "status"),
        BRX_EVENT_MEMBER(T, summary, "summary"),
        BRX_EVENT_MEMBER(T, start, "start"),
        BRX_EVENT_MEMBER(T, end, "end"),
        BRX_EVENT_MEMBER(T, hangoutLink, "hangoutLink"),
        BRX_EVENT_MEMBER(T, htmlLink, "htmlLink"),
        BRX_EVENT_MEMBER(T, location, "location"),
        BRX_EVENT_MEMBER(T, description, "description"),
        BRX_EVENT_MEMBER(T, attendees, "attendees"),
        BRX_EVENT_MEMBER(T, conferenceData, "conferenceData"),
        BRX_EVENT_MEMBER(T, transparency, "transparency"),
        BRX_EVENT_MEMBER(T, organizer, "organizer"),
        BRX_EVENT_MEMBER(T, created, "created"),
        BRX_EVENT_MEMBER(T, recurringEventId, "recurringEventId"),
        BRX_EVENT_MEMBER(T, extendedProperties, "extendedProperties"),
    };
    return readMembersOf(r, v, c, fields);
}

namespace {

bool jsonRead(JsonReader& r, EventIdOnly& v, DecodeContext& c) {
    using T = EventIdOnly;
    static constexpr codec::FieldDesc<T> fields[] = {BRX_EVENT_MEMBER(T, id, "id")};
    return readMembersOf(r, v, c, fields);
}

// The page's "items": null reads as none; in an array each element is read
// on its own, and one that is no usable event is read past, its id (when it
// reads) kept in `skipped`.
bool readEventItems(JsonReader& r, calendarwire::Events& v, DecodeContext& c) {
    // Entries left from an earlier read into the same record would be logged again as dropped.
    v.skipped.clear();
    // This reader is entered directly by the page's table, so it has to handle null itself. Items
    // then stay unset, which differs from an empty array.
    if (r.peek() == JsonReader::Kind::Null) {
        v.items.reset();
        return r.readNull(c);
    }
    if (!r.beginArray(c))
        return false;
    std::vector<CalendarEvent> events;
    qsizetype index = 0;
    while (r.nextElement(c)) {
        // The mark and the path depth are taken before the element is touched, so a failed try can
        // be undone completely.
        const JsonReader::Mark start = r.mark();
        const std::size_t depth = c.depth();
        c.pushIndex(index++);
        CalendarEvent event;
        const bool read = jsonRead(r, event, c);
        c.truncate(depth);
        // An event that reads but has an empty id is dropped too. The reader is already past it,
        // so nothing is rewound and an empty id is recorded.
        if (read && !event.id.isEmpty()) {
            events.push_back(std::move(event));
            continue;
        }
        QString id;
        if (!read) {
            // Position and failure must both be reset before the second try; a failure left
            // standing would make the check after the loop reject the whole page. With items [good
            // event, {"id":"a7","start":5}, 3], the second fails on its start but yields "a7", the
            // third fails both tries and is skipped, so one event is kept and `skipped` holds "a7"
            // and "".
            r.restore(start);
            c.clearFailure();
            EventIdOnly only;
            if (jsonRead(r, only, c)) {
                id = only.id.value_or(QString());
            } else {
                r.restore(start);
                c.clearFailure();
                // If the value can't even be stepped over, the position of the next element is
                // unknown, so the page fails.
                if (!r.skipValue(c))
                    return false;
            }
            c.truncate(depth);
        }
        v.skipped.push_back(std::move(id));
    }
    // The loop ends both at the closing bracket and on a failure; only this check tells them
    // apart, and items are set only after it.
    if (c.failed())
        return false;
    v.items = std::move(events);
    return true;
}

} // namespace

namespace calendarwire {

bool jsonRead(JsonReader& r, Events& v, DecodeContext& c) {
    using T = Events;
    // The "items" entry is written by hand to name readEventItems in place of the plain member
    // reader. The `true` marks it optional, so a page without it still reads and leaves items
    // unset.
    static constexpr codec::FieldDesc<T> fields[] = {
        {"items", qsizetype(sizeof("items") - 1), true, readEventItems},
        BRX_EVENT_MEMBER(T, nextPageToken, "nextPageToken"),
        BRX_EVENT_MEMBER(T, timeZone, "timeZone"),
    };
    return readMembersOf(r, v, c, fields);
}

// Takes the page over and moves its events out. Unset items give an empty list here, so a caller
// who needs to know whether they were there must look before this call.
std::vector<CalendarEvent> eventsOfPage(Events&& page) {
    for (const QString& id : page.skipped) {
        if (id.isEmpty())
            qCWarning(lcCalendarPage).noquote() << "Brenvix: left out a calendar event without a readable id";
        else
            qCWarning(lcCalendarPage).noquote() << "Brenvix: left out calendar event" << loggedId(id)
                                                << "because it didn't read";
    }
    std::vector<CalendarEvent> events = std::move(page.items).value_or(std::vector<CalendarEvent>{});
    for (CalendarEvent& event : events) {
        // Has to come before the check below, since startTime and endTime fall back to this zone.
        event.calendarTimeZone = page.timeZone;
        // An all-day event has no dateTime and is not reported. An event with an unreadable time
        // is logged but stays in the list, so callers must expect startTime or endTime to give
        // none.
        const auto unreadable = [](const std::optional<CalendarEvent::Time>& time, std::optional<Timestamp> read) {
            return time && time->dateTime && !read;
        };
        if (unreadable(event.start, event.startTime()) || unreadable(event.end, event.endTime()))
            qCWarning(lcCalendarPage).noquote() << "Brenvix: calendar event" << loggedId(event.id)
                                                << "has a time that can't be read";
    }
    return events;
}

bool jsonRead(JsonReader& r, Guests& v, DecodeContext& c) {
    using T = Guests;
    static constexpr codec::FieldDesc<T> fields[] = {BRX_EVENT_MEMBER(T, attendees, "attendees")};
    return readMembersOf(r, v, c, fields);
}

bool jsonRead(JsonReader& r, OrganizerForm& v, DecodeContext& c) {
    using T = OrganizerForm;
    static constexpr codec::FieldDesc<T> fields[] = {BRX_EVENT_MEMBER(T, organizer, "organizer"),
                                                     BRX_EVENT_MEMBER(T, attendees, "attendees")};
    return readMembersOf(r, v, c, fields);
}

bool jsonRead(JsonReader& r, CallForm& v, DecodeContext& c) {
    using T = CallForm;
    static constexpr codec::FieldDesc<T> fields[] = {
        BRX_EVENT_MEMBER(T, attendees, "attendees"), BRX_EVENT_MEMBER(T, hangoutLink, "hangoutLink"),
        BRX_EVENT_MEMBER(T, conferenceData, "conferenceData"), BRX_EVENT_MEMBER(T, location, "location"),
        BRX_EVENT_MEMBER(T, description, "description")};
    return readMembersOf(r, v, c, fields);
}

bool jsonRead(JsonReader& r, Moved& v, DecodeContext& c) {
    using T = Moved;
    static constexpr codec::FieldDesc<T> fields[] = {BRX_EVENT_MEMBER(T, id, "id")};
    return readMembersOf(r, v, c, fields);
}

// Has the same table as Moved, but being a separate type it gets its own key index.
bool jsonRead(JsonReader& r, Created& v, DecodeContext& c) {
    using T = Created;
    static constexpr codec::FieldDesc<T> fields[] = {BRX_EVENT_MEMBER(T, id, "id")};
    return readMembersOf(r, v, c, fields);
}

} // namespace calendarwire

#undef BRX_EVENT_MEMBER

} // namespace brx
