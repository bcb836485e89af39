// What is still open with the people of a meeting.

#include "day/MeetingItems.h"

#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/Meeting.h"

#include <QSet>
#include <vector>

namespace brx {

namespace {

// The meeting's attendees' addresses, lower-cased.
QSet<QString> attendeeAddresses(const Meeting& meeting) {
    QSet<QString> addresses;
    addresses.reserve(qsizetype(meeting.attendees.size()));
    for (const Meeting::Attendee& attendee : meeting.attendees)
        if (!attendee.email.isEmpty()) // an empty address is no address
            addresses.insert(attendee.email.toLower());
    return addresses;
}

bool isOpenWith(const AppModel& model, const Loop& loop, const QSet<QString>& addresses) {
    if (loop.status == Loop::Status::done)
        return false;
    // A promised follow-up with no mail or Slack behind it shows even
    // while put off.
    if (loop.snoozedUntil && *loop.snoozedUntil > coreState(model).exactNow && !loop.isBareFollowUp())
        return false;
    return loop.counterpartEmail && addresses.contains(loop.counterpartEmail->toLower());
}

} // namespace

std::vector<Loop> shell::openLoopsForMeeting(const AppModel& model, const Meeting& meeting) {
    const QSet<QString> addresses = attendeeAddresses(meeting);
    std::vector<Loop> out;
    if (addresses.isEmpty())
        return out;
    (void)coreState(model).shownNow(); // a read of now
    for (const Loop& loop : coreState(model).loops())
        if (isOpenWith(model, loop, addresses))
            out.push_back(loop);
    return out;
}

bool shell::isOpenLoopForMeeting(const AppModel& model, const Loop& loop, const Meeting& meeting) {
    const QSet<QString> addresses = attendeeAddresses(meeting);
    (void)coreState(model).shownNow(); // a read of now
    if (addresses.isEmpty() || !isOpenWith(model, loop, addresses))
        return false;
    // Looked up only for the few that are, the list being long.
    const Loop* held = findLoop(model, loop.id);
    return held && isOpenWith(model, *held, addresses);
}

} // namespace brx
