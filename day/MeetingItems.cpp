// What is still open with the people of a meeting.

#include "day/MeetingItems.h"

#include "model/AppModel.h"
#include "model/CoreState.h"

#include <QSet>

namespace brx {

std::vector<Loop> shell::openLoopsForMeeting(const AppModel& model, const Meeting& meeting) {
    QSet<QString> addresses;
    addresses.reserve(qsizetype(meeting.attendees.size()));
    for (const Meeting::Attendee& attendee : meeting.attendees)
        if (!attendee.email.isEmpty()) // an empty address is no address
            addresses.insert(attendee.email.toLower());
    std::vector<Loop> out;
    if (addresses.isEmpty())
        return out;
    (void)model.core().shownNow(); // a read of now
    for (const Loop& loop : model.core().loops()) {
        if (loop.status == Loop::Status::done)
            continue;
        // A promised follow-up with no mail or Slack behind it shows even
        // while put off.
        if (loop.snoozedUntil && *loop.snoozedUntil > model.core().exactNow && !loop.isBareFollowUp())
            continue;
        if (!loop.counterpartEmail || !addresses.contains(loop.counterpartEmail->toLower()))
            continue;
        out.push_back(loop);
    }
    return out;
}

} // namespace brx
