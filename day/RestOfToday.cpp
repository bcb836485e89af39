/*
 * Works out what is left of today from the model on each call. The two gates come first, then the
 * meetings and the due count are gathered, and an empty result is turned into none. The count and
 * the single-card test share one rule, so a card counts exactly when dueDayWord has a word for it.
 */
#include "day/RestOfToday.h"

#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/records/DueDates.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/NeedsYou.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

bool day::isDueTodayOrOverdue(const AppModel& model, const Loop& loop) {
    return dueDayWord(model, loop).has_value();
}

qint64 day::dueTodayCount(AppModel& model) {
    const std::vector<const Loop*> needsYou = needsYouPointers(model);
    return std::count_if(needsYou.begin(), needsYou.end(),
                         [&](const Loop* loop) { return day::isDueTodayOrOverdue(model, *loop); });
}

std::optional<day::RestOfToday> day::restOfToday(AppModel& model) {
    // The reverse of the day review's gate: an override set to false keeps
    // the day running past the wind-down time.
    if (list::dayHasWoundDown(model))
        return std::nullopt;
    if (isPlanDue(model)) return std::nullopt;

    RestOfToday rest;
    rest.meetings = list::meetingsLeftToday(model);
    if (const std::optional<Meeting> now = list::meetingNow(model))
        std::erase_if(rest.meetings, [&](const Meeting& m) { return m.id == now->id; });
    rest.dueCount = day::dueTodayCount(model);
    // Tested after the current meeting is taken out: when that is the only one left and nothing is
    // due, there is no rest to show.
    if (rest.dueCount == 0 && rest.meetings.empty())
        return std::nullopt;
    rest.due = list::dueNotice(model, false);
    return rest;
}

} // namespace brx
