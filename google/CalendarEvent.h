#pragma once

// One event of a Google calendar as the Calendar API (version 3) gives it,
// read-only, and the small answer records of the calendar client's requests.
// Nothing writes an event back: the writes build their own bodies.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

// The private extended properties that mark an event as the system's own: a
// hold it placed, and a plain event it added for a plan or a booking. Reads
// know the system's events by these keys only.
inline const QString kHoldMarker = QStringLiteral("brenvixHold");
inline const QString kEventMarker = QStringLiteral("brenvixEvent");

// Every member but `id` is optional; keys the record does not name are
// ignored, and a member of the wrong JSON type fails the decoding of the
// event. In a page of events such an event is left out on its own
// (`calendarwire::Events`).
struct CalendarEvent {
    // `dateTime`: an RFC 3339 time of a timed event; `date`: "yyyy-MM-dd" of
    // an all-day event, the end being the day after the last; `timeZone`: an
    // IANA zone name, in which a `dateTime` without an offset is read.
    struct Time {
        std::optional<QString> dateTime;
        std::optional<QString> date;
        std::optional<QString> timeZone;
        friend bool operator==(const Time&, const Time&) = default;
    };
    // `isSelf` (JSON "self") stands for the calendar's owner, the user;
    // `resource` for a room. An absent flag counts as not set.
    struct Attendee {
        std::optional<QString> email;
        std::optional<QString> displayName;
        std::optional<QString> responseStatus;
        std::optional<bool> isSelf;
        std::optional<bool> resource;

        bool self() const { return isSelf.value_or(false); }
        bool room() const { return resource.value_or(false); }
        friend bool operator==(const Attendee&, const Attendee&) = default;
    };
    struct Organizer {
        std::optional<QString> email;
        std::optional<QString> displayName;
        std::optional<bool> isSelf;

        bool self() const { return isSelf.value_or(false); }
        friend bool operator==(const Organizer&, const Organizer&) = default;
    };
    struct Conference {
        struct EntryPoint {
            std::optional<QString> entryPointType;
            std::optional<QString> uri;
            friend bool operator==(const EntryPoint&, const EntryPoint&) = default;
        };
        std::optional<std::vector<EntryPoint>> entryPoints;
        friend bool operator==(const Conference&, const Conference&) = default;
    };
    // `mine` (JSON "private"): the properties only the user's own copy of the
    // event carries.
    struct ExtendedProperties {
        std::optional<TextMap<QString>> mine;
        friend bool operator==(const ExtendedProperties&, const ExtendedProperties&) = default;
    };
    using Attendees = std::vector<Attendee>;

    QString id;
    std::optional<QString> iCalUID;
    std::optional<QString> status;
    std::optional<QString> summary;
    std::optional<Time> start;
    std::optional<Time> end;
    std::optional<QString> hangoutLink;
    std::optional<QString> htmlLink;
    std::optional<QString> location;
    std::optional<QString> description;
    std::optional<Attendees> attendees;
    std::optional<Conference> conferenceData;
    std::optional<QString> transparency;
    std::optional<Organizer> organizer;
    std::optional<QString> created;
    std::optional<QString> recurringEventId;
    std::optional<ExtendedProperties> extendedProperties;
    // Not read from the event: the zone of the calendar it was listed from
    // (the page's `timeZone`), for a `dateTime` without an offset whose own
    // `timeZone` is absent.
    std::optional<QString> calendarTimeZone;

    friend bool operator==(const CalendarEvent&, const CalendarEvent&) = default;

    bool isCancelled() const { return status == QStringLiteral("cancelled"); }
    bool isTransparent() const { return transparency == QStringLiteral("transparent"); }
    // The timed start and end: the `dateTime` read as a time, one without an
    // offset in the time's own zone, else in the calendar's; none for an
    // all-day event, a text that does not read, or a time without an offset
    // when no zone is known.
    std::optional<Timestamp> startTime() const;
    std::optional<Timestamp> endTime() const;
    std::optional<Timestamp> createdTime() const;
    // The first attendee standing for the user.
    const Attendee* selfAttendee() const;
    // The user's own answer, when the user is among the attendees.
    std::optional<QString> selfAnswer() const;
    // The value of a private marker, when the event carries it.
    std::optional<QString> marker(const QString& key) const;
    // The attendees, none when the event lists none.
    const Attendees& attendeeList() const;
};

bool jsonRead(JsonReader& r, CalendarEvent::Time& v, DecodeContext& c);
bool jsonRead(JsonReader& r, CalendarEvent::Attendee& v, DecodeContext& c);
bool jsonRead(JsonReader& r, CalendarEvent::Organizer& v, DecodeContext& c);
bool jsonRead(JsonReader& r, CalendarEvent::Conference::EntryPoint& v, DecodeContext& c);
bool jsonRead(JsonReader& r, CalendarEvent::Conference& v, DecodeContext& c);
bool jsonRead(JsonReader& r, CalendarEvent::ExtendedProperties& v, DecodeContext& c);
bool jsonRead(JsonReader& r, CalendarEvent& v, DecodeContext& c);

// The answers of the calendar client's requests, each holding only the keys
// its request reads. `Moved` and `Created` need a text `id`.
namespace calendarwire {

// One page of the events list. Each item is read on its own: one that does
// not decode as an event, or has an empty id, is left out and its id (empty
// when it has none that reads as text) joins `skipped`; the page fails only
// when it is not JSON or its own members have the wrong type. `timeZone` is
// the calendar's zone.
struct Events {
    std::optional<std::vector<CalendarEvent>> items;
    std::optional<QString> nextPageToken;
    std::optional<QString> timeZone;
    TextList skipped;
};
// The page's events, each given the calendar's zone, with a log line (the
// event's id only) for every item left out and every event whose times do not
// read.
std::vector<CalendarEvent> eventsOfPage(Events&& page);
// The attendees of one event, read before answering for the user.
struct Guests {
    std::optional<CalendarEvent::Attendees> attendees;
};
// Who organises an event and who is on it.
struct OrganizerForm {
    std::optional<CalendarEvent::Organizer> organizer;
    std::optional<CalendarEvent::Attendees> attendees;
};
// Whether an event has guests or a call.
struct CallForm {
    std::optional<CalendarEvent::Attendees> attendees;
    std::optional<QString> hangoutLink;
    std::optional<CalendarEvent::Conference> conferenceData;
    std::optional<QString> location;
    std::optional<QString> description;
};
// The answer of a change of times, and of an insert.
struct Moved {
    QString id;
};
struct Created {
    QString id;
};

bool jsonRead(JsonReader& r, Events& v, DecodeContext& c);
bool jsonRead(JsonReader& r, Guests& v, DecodeContext& c);
bool jsonRead(JsonReader& r, OrganizerForm& v, DecodeContext& c);
bool jsonRead(JsonReader& r, CallForm& v, DecodeContext& c);
bool jsonRead(JsonReader& r, Moved& v, DecodeContext& c);
bool jsonRead(JsonReader& r, Created& v, DecodeContext& c);

} // namespace calendarwire

} // namespace brx
