/*
 * Picks the meeting in which the user could bring up a card with its person. The card is checked
 * first, then today's meetings and the week's go through one shared test that keeps the earliest
 * match so far. It only reads the model, so the answer holds for the model's time at the call.
 */
#include "triage/RaiseInMeeting.h"
#include "model/OwnAddresses.h"

#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/Meeting.h"

#include <optional>
#include <set>

namespace brx {

namespace {

// A meeting must start later than this and no later than the horizon.
constexpr double kRaiseLeadTime = 1200;
constexpr double kRaiseHorizon = 604800;
// Counts neither the user's own addresses nor resource addresses.
constexpr std::size_t kMostOtherAttendees = 3;

} // namespace

std::optional<Meeting> triage::toRaiseInMeeting(const AppModel& model, const Loop& loop) {
    // An empty address is no address: it would match an attendee without one.
    if (loop.isFromCodingAgent() || !loop.counterpartEmail || loop.counterpartEmail->isEmpty())
        return std::nullopt;
    if (loop.kind != Loop::Kind::reply && loop.kind != Loop::Kind::followUp && loop.kind != Loop::Kind::promise)
        return std::nullopt;
    const QString person = lowercased(*loop.counterpartEmail);
    const Timestamp now = coreState(model).exactNow;
    const Timestamp soon = now + kRaiseLeadTime;
    const Timestamp horizon = now + kRaiseHorizon;
    std::set<QString> own;
    for (const QString& address : allOwnAddresses(model))
        own.insert(lowercased(address));

    // The two lists can hold the same meeting. An id is noted before the other tests, so its first
    // copy decides and a later one is ignored.
    std::set<QString> seen;
    std::optional<Meeting> best;
    auto consider = [&](const Meeting& meeting) {
        if (!seen.insert(meeting.id).second)
            return;
        // A start exactly 1200 seconds ahead is too soon, while one exactly 604800 seconds ahead
        // still counts.
        if (!(meeting.start > soon) || meeting.start > horizon)
            return;
        std::size_t others = 0;
        bool withPerson = false;
        for (const Meeting::Attendee& a : meeting.attendees) {
            // Skipped before the person is compared, so a card whose person is one of the user's
            // own addresses finds no meeting.
            if (own.contains(lowercased(a.email)) || isResourceAddress(a.email))
                continue;
            ++others;
            withPerson = withPerson || lowercased(a.email) == person;
        }
        // Of two meetings with the same start, the one considered first stays.
        if (others <= kMostOtherAttendees && withPerson && (!best || meeting.start < best->start))
            best = meeting;
    };
    for (const Meeting& meeting : coreState(model).meetings())
        consider(meeting);
    for (const Meeting& meeting : dayState(model).weekMeetings())
        consider(meeting);
    return best;
}

} // namespace brx
