/*
 * Finds a card owed to one of a meeting's attendees by comparing email addresses in lower case.
 * Replies and promises are searched first, and follow-ups only when none of those match and the
 * caller asks for them.
 */
#include "day/CardOwed.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/records/Meeting.h"

#include "foundation/Text.h"
#include "model/records/Moment.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

std::optional<Loop> day::cardOwedToMeeting(const AppModel& model, const Meeting& meeting,
                                           bool includeFollowUps,
                                           const std::optional<std::vector<Loop>>& in) {
    // Six attendees pass and seven give none. An empty list passes too but matches no card.
    if (meeting.attendees.size() > 6)
        return std::nullopt;
    TextList attendees;
    for (const Meeting::Attendee& a : meeting.attendees)
        attendees.push_back(lowercased(a.email));
    const auto owed = [&](const Loop& l) {
        if (!l.counterpartEmail)
            return false;
        const QString address = lowercased(*l.counterpartEmail);
        return std::any_of(attendees.begin(), attendees.end(), [&](const QString& a) { return textEquals(a, address); });
    };
    // An empty list given in `in` still replaces the model's list; only none falls back to it.
    const std::vector<Loop> list = in ? *in : needsYouInOrder(model);
    // List order decides, not kind: a promise ahead of a reply wins.
    for (const Loop& l : list)
        if ((l.kind == Loop::Kind::reply || l.kind == Loop::Kind::promise) && owed(l))
            return l;
    if (includeFollowUps)
        for (Loop& l : list::followUpsNeedingYou(model))
            if (owed(l))
                return std::move(l);
    return std::nullopt;
}

} // namespace brx
