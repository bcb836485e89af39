#pragma once

// A meeting on one of the user's calendars.

#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"

#include <optional>
#include <vector>

namespace brx {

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

    // The title for small places (the menu-bar pill): up to 28 characters
    // whole, longer ones shortened (MeetingShortTitle.cpp).
    QString shortTitle() const;
};

// The key naming a meeting in the promise and settled checks: its `uid` (its
// `id` when it has none), "@", and its start in whole seconds since 1970.
// A meeting moved to a new start gets a new key.
QString meetingCheckKey(const Meeting& meeting);
BRX_ENUM(Meeting::Answer, "accepted", "tentative", "declined", "needsAction")
BRX_RECORD(Meeting::Attendee)
BRX_RECORD(Meeting)

} // namespace brx
