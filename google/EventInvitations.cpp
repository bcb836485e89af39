/*
 * Picks invitations out of calendar events by three rules, each giving up at the first condition
 * an event fails. organisedByUser divides them: sentInviteFrom and awaitedRSVPFrom require it,
 * invitationFrom refuses it, so no event counts as both sent and received, though one can be a
 * sent invite and an awaited answer together. The plural functions run a rule over a list in its
 * order, and `invitations` also carries the set of keys that keeps a series to one entry.
 */
#include "google/EventInvitations.h"

#include "google/EventMeetings.h"
#include "foundation/Text.h"

namespace brx {

namespace {

// The two rules count differently: awaitedRSVPFrom leaves the user out, so 8 others pass, while
// invitationFrom counts the user, so 7 others pass.
constexpr int kMostGuests = 8;
constexpr double kAwaitedWithin = 7 * Timestamp::kDaySeconds;
constexpr double kAwaitedAfter = Timestamp::kDaySeconds;

// An event without an organiser is not the user's, so it can still become an invitation.
bool organisedByUser(const CalendarEvent& event) { return event.organizer && event.organizer->self(); }

// The attendees who are neither the user nor a room.
std::vector<const CalendarEvent::Attendee*> guestsOf(const CalendarEvent& event) {
    // These point at the event's own attendee entries, so the list must not outlive the event.
    std::vector<const CalendarEvent::Attendee*> guests;
    for (const CalendarEvent::Attendee& a : event.attendeeList())
        if (!a.self() && !a.room())
            guests.push_back(&a);
    return guests;
}

// A missing or unknown status is not open here, whereas answerOf in EventMeetings.cpp turns both
// into needsAction.
bool isOpen(const CalendarEvent::Attendee& a) { return a.responseStatus == u"needsAction"; }

QString titleOf(const CalendarEvent& event) { return event.summary.value_or(QStringLiteral("Untitled meeting")); }

} // namespace

std::optional<SentInvite> sentInviteFrom(const CalendarEvent& event) {
    if (event.isCancelled() || !organisedByUser(event))
        return std::nullopt;
    // A set, so a guest listed twice counts once; guests without an address are passed over.
    QSet<QString> addresses;
    for (const CalendarEvent::Attendee* guest : guestsOf(event))
        if (guest->email)
            addresses.insert(lowercased(*guest->email));
    if (addresses.isEmpty())
        return std::nullopt;
    const std::optional<Timestamp> created = event.createdTime();
    if (!created)
        return std::nullopt;
    return SentInvite{event.id, titleOf(event), *created, std::move(addresses)};
}

std::optional<triage::AwaitedRSVP> awaitedRSVPFrom(const CalendarEvent& event, Timestamp now) {
    if (event.isCancelled() || !organisedByUser(event) || event.recurringEventId)
        return std::nullopt;
    const std::vector<const CalendarEvent::Attendee*> guests = guestsOf(event);
    // Counts all guests, not just the open ones: 9 guests with a single open answer give nothing.
    if (guests.empty() || std::ssize(guests) > kMostGuests)
        return std::nullopt;
    const std::optional<Timestamp> start = event.startTime();
    // With `now` on a Monday at 09:00, a start the next Monday at 08:59 passes and one at 09:00
    // does not.
    if (!start || !(*start > now) || !(*start < now + kAwaitedWithin))
        return std::nullopt;
    const std::optional<Timestamp> created = event.createdTime();
    // Exactly one day passes and 23 hours do not. A creation time later than `now` gives a
    // negative age and fails too.
    if (!created || now - *created < kAwaitedAfter)
        return std::nullopt;
    Meeting::AttendeeList pending;
    for (const CalendarEvent::Attendee* guest : guests)
        if (isOpen(*guest))
            pending.push_back(Meeting::Attendee{guest->displayName.value_or(QString()),
                                                guest->email ? lowercased(*guest->email) : QString(), std::nullopt,
                                                false});
    if (pending.empty())
        return std::nullopt;
    return triage::AwaitedRSVP{event.id,  titleOf(event), *start, *created,
                               event.htmlLink ? secureWebLink(*event.htmlLink) : std::nullopt, std::move(pending)};
}

std::optional<Invitation> invitationFrom(const CalendarEvent& event, QSet<QString>& seen) {
    if (event.isCancelled() || organisedByUser(event))
        return std::nullopt;
    const auto& attendees = event.attendeeList();
    if (std::ranges::none_of(attendees, [](const CalendarEvent::Attendee& a) { return a.self() && isOpen(a); }))
        return std::nullopt;
    if (std::ranges::count_if(attendees, [](const CalendarEvent::Attendee& a) { return !a.room(); }) > kMostGuests)
        return std::nullopt;
    const std::optional<Timestamp> start = event.startTime();
    if (!start)
        return std::nullopt;
    const QString key = event.recurringEventId.value_or(event.id);
    if (seen.contains(key))
        return std::nullopt;
    // Added after the checks above, so an unsuitable instance does not use up its series: if the
    // first is already accepted and the second is open, the second gives the invitation and its
    // start.
    seen.insert(key);

    Invitation invitation;
    invitation.id = key;
    invitation.title = titleOf(event);
    invitation.start = *start;
    const std::optional<CalendarEvent::Organizer>& organizer = event.organizer;
    invitation.organizer = organizer && organizer->displayName ? *organizer->displayName
                           : organizer && organizer->email     ? *organizer->email
                                                               : QStringLiteral("Someone");
    if (organizer && organizer->email)
        invitation.organizerEmail = lowercased(*organizer->email);
    invitation.link = event.htmlLink ? secureWebLink(*event.htmlLink) : std::nullopt;
    // Unlike in sentInviteFrom, a missing creation time does not rule the event out.
    invitation.sentAt = event.createdTime();
    invitation.end = event.endTime();
    return invitation;
}

std::vector<SentInvite> sentInvites(const std::vector<CalendarEvent>& events) {
    std::vector<SentInvite> out;
    for (const CalendarEvent& event : events)
        if (std::optional<SentInvite> sent = sentInviteFrom(event))
            out.push_back(std::move(*sent));
    return out;
}

std::vector<triage::AwaitedRSVP> awaitedRSVPs(const std::vector<CalendarEvent>& events, Timestamp now) {
    std::vector<triage::AwaitedRSVP> out;
    for (const CalendarEvent& event : events)
        if (std::optional<triage::AwaitedRSVP> awaited = awaitedRSVPFrom(event, now))
            out.push_back(std::move(*awaited));
    return out;
}

std::vector<Invitation> invitations(const std::vector<CalendarEvent>& events) {
    std::vector<Invitation> out;
    // Starts empty on each call, so a series is reduced to one within a single list.
    QSet<QString> seen;
    for (const CalendarEvent& event : events)
        if (std::optional<Invitation> invitation = invitationFrom(event, seen))
            out.push_back(std::move(*invitation));
    return out;
}

} // namespace brx
