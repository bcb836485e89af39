/*
 * Gathers the open items, cuts the list after its last morning leader, and sums the cut up for the
 * status line. simpleListItems feeds splitSimpleList, and canWaitSummary works from the result of
 * both, so the list and the summary follow the same cut.
 */
#include "day/SimpleListSplit.h"

#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/MorningLead.h"
#include "model/records/PrepItems.h"

#include <QSet>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx::day {

namespace {

// More items than this and the list may be cut.
constexpr std::size_t kShownBeforeCut = 10;

} // namespace

std::vector<Loop> simpleListItems(AppModel& model) {
    std::vector<Loop> out;
    QSet<QString> taken;
    if (const std::optional<Meeting> meeting = list::meetingNow(model)) {
        for (Loop& loop : sending::prepItems(model, meeting->id)) {
            // An item can be in both lists; noting its id here keeps it to one showing, in its
            // place among the meeting's items.
            taken.insert(loop.id);
            if (loop.status == LoopStatus::open)
                out.push_back(std::move(loop));
        }
    }
    for (const Loop* loop : needsYouPointers(model)) {
        if (!taken.contains(loop->id) && loop->status == LoopStatus::open)
            out.push_back(*loop);
    }
    return out;
}

SimpleListSplit splitSimpleList(const AppModel& model, std::vector<Loop> items) {
    SimpleListSplit split;
    if (items.size() > kShownBeforeCut) {
        // The last item that leads the morning, walked for from the end.
        for (std::size_t i = items.size(); i-- > 0;) {
            if (!leadsTheMorning(model, items[i]))
                continue;
            // With 12 items and the last leader at index 8, three can wait and nine stay. With it
            // at index 10 only one is left over, so all 12 stay.
            if (items.size() - (i + 1) >= 2) {
                split.canWait.assign(std::make_move_iterator(items.begin() + qsizetype(i + 1)),
                                     std::make_move_iterator(items.end()));
                // The tail was moved from just above, so these emptied items must go before the
                // list becomes `now`.
                items.erase(items.begin() + qsizetype(i + 1), items.end());
            }
            // Only the last leader counts: going on to an earlier one could put a leader among
            // those that can wait.
            break;
        }
    }
    split.now = std::move(items);
    return split;
}

SimpleListSplit simpleListSplit(AppModel& model) { return splitSimpleList(model, simpleListItems(model)); }

std::optional<std::pair<std::vector<Loop>, qsizetype>> canWaitSummary(AppModel& model) {
    SimpleListSplit split = simpleListSplit(model);
    if (!split.canWait.empty())
        return std::make_pair(std::move(split.now), qsizetype(split.canWait.size()));
    // An empty `canWait` has several causes. Twelve items without a leader give no items and 12
    // waiting; twelve with a leader at index 10 give nothing.
    if (split.now.size() > kShownBeforeCut &&
        std::ranges::none_of(split.now, [&](const Loop& loop) { return leadsTheMorning(model, loop); }))
        return std::make_pair(std::vector<Loop>{}, qsizetype(split.now.size()));
    return std::nullopt;
}

} // namespace brx::day
