#pragma once

// Who the people named in a meeting's notes are among its attendees, and
// which address a card about them may be sent to.

#include "foundation/Codec.h"
#include "model/records/Meeting.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace brx::meetings {

// The attendee a name or address from the notes means: the first attendee
// whose address, or non-empty name, equals the name lower-cased and trimmed;
// else the one attendee whose first name is the name's first word, or whose
// address starts with that word and "@" or "."; none when no attendee or
// several qualify.
std::optional<Meeting::Attendee> matchAttendee(const QString& name, const Meeting::AttendeeList& attendees);

// The address for a card about `person` and the address held back for the
// user to confirm. With an attendee matched: its address lower-cased and
// trimmed, held back when the attendee does not organise and declined or has
// not answered; an empty address gives neither. With none matched: the
// candidate address lower-cased, held back, when it is one well-formed
// address (any other text gives neither).
struct PromiseAddresses {
    std::optional<QString> address;
    std::optional<QString> heldOff;
    bool operator==(const PromiseAddresses&) const = default;
};
PromiseAddresses promiseAddresses(const QString& person, const Meeting::AttendeeList& attendees,
                                  const std::optional<QString>& candidate);

// A meeting's other people, as (name, address), each address once. With
// `present` the organiser and the guests who accepted, answered maybe or gave
// no answer; otherwise the guests (not the organiser) who declined or have
// not answered. Only well-formed addresses that are not no-reply addresses
// and not among `excluded` (lower-cased) count.
std::vector<std::pair<QString, QString>> meetingOthers(const Meeting::AttendeeList& attendees,
                                                       const TextSet& excluded, bool present);

} // namespace brx::meetings
