#pragma once

// A meeting on one of the user's calendars.

#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace brx {

// Google Calendar gives rooms and equipment addresses at this domain.
inline constexpr QLatin1StringView kResourceCalendarDomain{"resource.calendar.google.com"};

// An attendee address that is a room or equipment: it holds the resource
// domain, in any letter case (domains have none).
inline bool isResourceAddress(QStringView address) {
    return address.contains(kResourceCalendarDomain, Qt::CaseInsensitive);
}

// Read from a calendar event by google/EventMeetings.h; the copies of one
// meeting on several calendars are merged by google/MergedMeetings.h.
struct Meeting {
    // A guest's answer to the invitation.
    enum class Answer { accepted, tentative, declined, needsAction };

    // A guest: `name` may be empty; `organizes` marks the organiser.
    struct Attendee {
#define BRX_MEETING_ATTENDEE_FIELDS(F)                                                                   \
    F(QString, name) F(QString, email) F(std::optional<Meeting::Answer>, answer) F(bool, organizes)
        BRX_FIELDS(BRX_MEETING_ATTENDEE_FIELDS)
    };
    using AttendeeList = std::vector<Attendee>;

    // `joinURL`: the call link; `htmlLink`: the event's page; `uid`: the
    // event's identifier shared by every calendar that holds a copy.
#define BRX_MEETING_FIELDS(F)                                                                            \
    F(QString, id)                                                                                      \
    F(QString, title)                                                                                   \
    F(Timestamp, start)                                                                                 \
    F(Timestamp, end)                                                                                   \
    F(std::optional<Url>, joinURL)                                                                      \
    F(std::optional<Url>, htmlLink)                                                                     \
    F(Meeting::AttendeeList, attendees)                                                                          \
    F(std::optional<QString>, uid)                                                                      \
    F(bool, isTentative)                                                                                \
    F(bool, organizedByMe)                                                                              \
    F(std::optional<QString>, recurringEventId)                                                         \
    F(bool, confirmedByMe)                                                                              \
    F(bool, maybeByMe)
    BRX_FIELDS(BRX_MEETING_FIELDS)

    // The name for small places (the menu-bar pill): the one attendee's
    // first name, else the title; up to 28 characters whole, longer ones cut
    // at their first separator, then at whole words within 27 characters and
    // "…". Characters are the ones the user sees.
    QString shortName() const;
    // The call service behind `joinURL`: "Zoom", "Google Meet" or "Teams"
    // for those services' hosts and their subdomains, else the host as the
    // link writes it; none without a link or a host.
    std::optional<QString> callService() const;
};

// The host of a link as its text writes it (no user part, no port); empty
// when the link has no "scheme://" authority.
QString linkHost(const QString& link);

// The key naming a meeting in the promise and settled checks: its `uid` (its
// `id` when it has none), "@", and its start in whole seconds since 1970.
// A meeting moved to a new start gets a new key.
QString meetingCheckKey(const Meeting& meeting);
BRX_ENUM(Meeting::Answer, "accepted", "tentative", "declined", "needsAction")
BRX_RECORD(Meeting::Attendee)
BRX_RECORD(Meeting)

// Meetings and attendees as keys of Qt and standard tables; the hash agrees
// with equality over every field.
inline size_t qHash(const Meeting& meeting, size_t seed = 0) { return hashOf(meeting) ^ seed; }
inline size_t qHash(const Meeting::Attendee& attendee, size_t seed = 0) { return hashOf(attendee) ^ seed; }

} // namespace brx

template <> struct std::hash<brx::Meeting> {
    size_t operator()(const brx::Meeting& meeting) const { return brx::hashOf(meeting); }
};
template <> struct std::hash<brx::Meeting::Attendee> {
    size_t operator()(const brx::Meeting::Attendee& attendee) const { return brx::hashOf(attendee); }
};
