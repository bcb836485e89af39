#pragma once

// The invitations in a stretch of the calendar: those the user received and
// has not answered, those the user sent, and the meetings of the coming week
// the user organises whose guests have not all answered a day on.

#include "google/CalendarClient.h"
#include "google/CalendarEvent.h"
#include "model/records/AwaitedRSVP.h"

#include <QSet>
#include <optional>
#include <vector>

namespace brx {

// An event the user organises, not cancelled, with a creation time and at
// least one guest address (lowercased; every instance of a series counts).
std::optional<SentInvite> sentInviteFrom(const CalendarEvent& event);
// A single (not repeating) timed event the user organises with 1 to 8
// guests, starting within seven days after `now` (both bounds strict),
// created at least a day before `now`, with a guest whose answer is open.
std::optional<triage::AwaitedRSVP> awaitedRSVPFrom(const CalendarEvent& event, Timestamp now);
// A timed event someone else organises whose user entry has an open answer,
// with at most 8 attendees that are not rooms (the user among them). Its id
// is the series id of a repeating event; a key already in `seen` yields
// nothing, so a series gives one invitation.
std::optional<Invitation> invitationFrom(const CalendarEvent& event, QSet<QString>& seen);

// The rules over the events of one read, in their order.
std::vector<SentInvite> sentInvites(const std::vector<CalendarEvent>& events);
std::vector<triage::AwaitedRSVP> awaitedRSVPs(const std::vector<CalendarEvent>& events, Timestamp now);
std::vector<Invitation> invitations(const std::vector<CalendarEvent>& events);

} // namespace brx
