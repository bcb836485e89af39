// Feeds arbitrary bytes to the reading of a page of calendar events, as the
// calendar client reads each answer of its listing, and to the rules that
// make meetings, held times, busy time and invitations of its events: it must
// never crash or hang, every event kept has an id, and every time it reads is
// a finite moment.
#include "google/CalendarEvent.h"
#include "google/EventInvitations.h"
#include "google/EventMeetings.h"
#include "google/EventTimes.h"

#include <QLoggingCategory>
#include <QTimeZone>
#include <cmath>
#include <cstdlib>

namespace {

void checkTime(const std::optional<brx::Timestamp>& t) {
    if (t && !std::isfinite(t->seconds))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brx;
    // The log lines of left-out events are not what is looked at here.
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("brenvix.calendar.warning=false"));
        return true;
    }();
    (void)quiet;
    static const Calendar calendar{QTimeZone("Europe/Berlin")};

    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::expected<calendarwire::Events, DecodeError> page = decodeJson<calendarwire::Events>(bytes);
    if (!page)
        return 0;
    const std::vector<CalendarEvent> events = calendarwire::eventsOfPage(std::move(*page));
    for (const CalendarEvent& event : events) {
        if (event.id.isEmpty())
            std::abort();
        checkTime(event.startTime());
        checkTime(event.endTime());
        checkTime(event.createdTime());
        if (const std::optional<Meeting> meeting = meetingFrom(event); meeting && meeting->id != event.id)
            std::abort();
        (void)heldTimeFrom(event);
        (void)busyBlockFrom(event);
        if (const std::optional<DateInterval> busy = busyInterval(event, calendar);
            busy && (!std::isfinite(busy->start.seconds) || !(busy->duration >= 0)))
            std::abort();
    }
    (void)invitations(events);
    (void)awaitedRSVPs(events, Timestamp{763000000});
    (void)sentInvites(events);
    return 0;
}
