#pragma once

// Which calendar events are meetings, and the link to join one. A meeting is
// a timed event the user has not declined with someone else in it or a way
// to join a call.

#include "google/CalendarEvent.h"
#include "foundation/Url.h"
#include "model/records/Meeting.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace brx {

// The meeting an event makes, or none: cancelled, untimed or declined events
// are none, and so is one with no other guest and no join link. The guests
// leave out the user and rooms; the organiser joins them unless the user
// organises, it is a shared or room calendar, or it is listed already.
std::optional<Meeting> meetingFrom(const CalendarEvent& event);

// The event's join link: the first "video" entry point of its conference (a
// missing uri goes on to the next step; a uri that is not a web link gives
// none), else its Google Meet link, else the first link to a known video
// service in its location and description. Only http and https links with a
// host are ever given: an invitation comes from anyone.
std::optional<Url> eventJoinLink(const CalendarEvent& event);
// The same search over the members a narrow read gives.
std::optional<Url> joinLinkOf(const std::optional<CalendarEvent::Conference>& conference,
                              const std::optional<QString>& hangoutLink, const std::optional<QString>& location,
                              const std::optional<QString>& description);

// The first link in `text` to Zoom, Google Meet, Microsoft Teams (work or
// personal), Whereby, Webex or Around, tried in that order for each link;
// a host matches a service's host or a subdomain of it ("evilzoom.us" is not
// Zoom). Links are http and https addresses and bare "host/path" forms (read
// as https).
std::optional<Url> meetingLink(QStringView text);

// `text` as a web link: http or https with a host; none otherwise.
std::optional<Url> webLink(const QString& text);
// `text` as an https link with a host; none otherwise.
std::optional<Url> secureWebLink(const QString& text);

// Whether `host` (lowercased) is `domain` or under it.
bool hostIsUnder(QStringView host, QStringView domain);

} // namespace brx
