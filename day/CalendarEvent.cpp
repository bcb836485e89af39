/*
 * Decodes Google Calendar's event JSON into records and answers simple questions about a decoded
 * event. Each `jsonRead` overload holds a table pairing JSON keys with members and passes it to
 * `readMembersOf`, which runs the shared record reader under the strict policy; nested records
 * such as times and attendees have overloads of their own. The accessors work on the texts as they
 * were decoded, so times are parsed at each call and a text that is no valid time shows up there,
 * not while decoding. The `calendarwire` records are smaller forms that take just the keys a given
 * reply is read for.
 */
#include "day/CalendarEvent.h"

#include "foundation/CodecImpl.h"
#include "foundation/Iso8601.h"

namespace brx {

namespace {

// A member read from `key` into `member`; an optional member may be absent
// or null.
#define BRX_EVENT_MEMBER(T, member, key)                                                                     \
    codec::FieldDesc<T> {                                                                                    \
        key, qsizetype(sizeof(key) - 1), codec::IsOptional<decltype(T::member)>,                             \
            [](JsonReader& r, T& v, DecodeContext& c) { return codec::readField(r, v.member, c); }           \
    }

// The index is a static built from the first table passed in, one for each pair of record type and
// table length. A record type must therefore have a single table: a second one of the same length
// would be looked up through the first one's index. The tables are static too, so the index never
// outlives them.
template <class T, std::size_t N>
bool readMembersOf(JsonReader& r, T& v, DecodeContext& c, const codec::FieldDesc<T> (&fields)[N]) {
    static const codec::KeyIndex index(fields);
    return codec::readRecord(r, v, c, fields, index, DecodePolicy::Strict);
}

// `attendeeList` returns a reference, so the empty list has to outlive the call; one static list
// serves all events without attendees.
const CalendarEvent::Attendees& noAttendees() {
    static const CalendarEvent::Attendees none;
    return none;
}

// An all-day event carries `date` in place of `dateTime`, so it has no start or end time here and
// gives none, just as a missing or unreadable time does.
std::optional<Timestamp> readEventTime(const std::optional<CalendarEvent::Time>& time) {
    if (!time || !time->dateTime)
        return std::nullopt;
    return parseISO8601Date(*time->dateTime);
}

} // namespace

std::optional<Timestamp> CalendarEvent::startTime() const { return readEventTime(start); }
std::optional<Timestamp> CalendarEvent::endTime() const { return readEventTime(end); }
// `created` is a bare text in the JSON, while start and end are objects holding one, hence no
// `readEventTime` here.
std::optional<Timestamp> CalendarEvent::createdTime() const {
    return created ? parseISO8601Date(*created) : std::nullopt;
}

const CalendarEvent::Attendees& CalendarEvent::attendeeList() const { return attendees ? *attendees : noAttendees(); }

// The first entry marked as the user's wins. The pointer leads into this event's own list, so it
// must not be kept beyond the event or a change to its attendees.
const CalendarEvent::Attendee* CalendarEvent::selfAttendee() const {
    for (const Attendee& a : attendeeList())
        if (a.self())
            return &a;
    return nullptr;
}

// None has two meanings here: the user is not on the guest list, or their entry carries no answer.
// Call `selfAttendee` to tell them apart.
std::optional<QString> CalendarEvent::selfAnswer() const {
    const Attendee* me = selfAttendee();
    return me ? me->responseStatus : std::nullopt;
}

// A missing set of properties, a missing private part and a missing key all give none alike. A key
// stored with an empty text gives that empty text, so the presence of a marker can be told from
// its value.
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
    // Both keys are listed because an event's time comes with one or the other. Whether a key may
    // be left out follows from the member's declared type, through IsOptional, and not from this
    // table.
    static constexpr codec::FieldDesc<T> fields[] = {BRX_EVENT_MEMBER(T, dateTime, "dateTime"),
                                                     BRX_EVENT_MEMBER(T, date, "date")};
    return readMembersOf(r, v, c, fields);
}

bool jsonRead(JsonReader& r, CalendarEvent::Attendee& v, DecodeContext& c) {
    using T = CalendarEvent::Attendee;
    // The key "self" goes into `isSelf`, because `self()` is already the method that
    // `selfAttendee` asks and a member cannot share its name.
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
    // The key is "private", a C++ keyword that cannot name a member, so it is read into `mine`,
    // where `marker` looks.
    static constexpr codec::FieldDesc<T> fields[] = {BRX_EVENT_MEMBER(T, mine, "private")};
    return readMembersOf(r, v, c, fields);
}

bool jsonRead(JsonReader& r, CalendarEvent& v, DecodeContext& c) {
    using T = CalendarEvent;
    // A new event field needs its member and a row here; a member without a row keeps its default
    // value after decoding. The key text must match Google's spelling exactly, capitals included,
    // as in "iCalUID".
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

namespace calendarwire {

bool jsonRead(JsonReader& r, Events& v, DecodeContext& c) {
    using T = Events;
    // Google sends a page token as long as a further page is left, so the token tells a caller
    // whether the list goes on.
    static constexpr codec::FieldDesc<T> fields[] = {BRX_EVENT_MEMBER(T, items, "items"),
                                                     BRX_EVENT_MEMBER(T, nextPageToken, "nextPageToken")};
    return readMembersOf(r, v, c, fields);
}

bool jsonRead(JsonReader& r, Guests& v, DecodeContext& c) {
    using T = Guests;
    static constexpr codec::FieldDesc<T> fields[] = {BRX_EVENT_MEMBER(T, attendees, "attendees")};
    return readMembersOf(r, v, c, fields);
}

bool jsonRead(JsonReader& r, OrganizerForm& v, DecodeContext& c) {
    using T = OrganizerForm;
    // Organizer and attendees use the same nested readers as a full event, so a change to those
    // reaches this form too.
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
    // The same single key as in `Created`, yet a table of its own: a field description is tied to
    // its record type, so the two cannot share one.
    static constexpr codec::FieldDesc<T> fields[] = {BRX_EVENT_MEMBER(T, id, "id")};
    return readMembersOf(r, v, c, fields);
}

bool jsonRead(JsonReader& r, Created& v, DecodeContext& c) {
    using T = Created;
    static constexpr codec::FieldDesc<T> fields[] = {BRX_EVENT_MEMBER(T, id, "id")};
    return readMembersOf(r, v, c, fields);
}

} // namespace calendarwire

#undef BRX_EVENT_MEMBER

} // namespace brx
