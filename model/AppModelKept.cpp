#include "model/AppModel.h"

#include "model/SortOrders.h"

#include <algorithm>

namespace brx {

const std::vector<Loop>& AppModel::needsYou() {
    return keptNeedsYou.valueOrCompute([this] { return computeNeedsYou(); });
}

const std::vector<PromiseLens::Group>& AppModel::promiseGroups() {
    return keptPromiseGroups.valueOrCompute([this] { return computePromiseGroups(); });
}

const std::vector<PeopleBook::Entry>& AppModel::peopleEntries() {
    return keptPeopleEntries.valueOrCompute([this] { return computePeopleEntries(); });
}

const HistoryByPerson& AppModel::historyByPerson() {
    const std::vector<Activity>& history = activity();
    if (!keptHistoryByPerson || keptHistoryByPerson->count != qint64(history.size()))
        keptHistoryByPerson = HistoryByPerson::build(history);
    return *keptHistoryByPerson;
}

std::vector<PromiseLens::Group> AppModel::computePromiseGroups() {
    std::vector<Loop> loops = needsYou();
    if (!dayIsOverAndClear()) {
        std::vector<Loop> more = followUpsNeedingYou();
        loops.insert(loops.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return PromiseLens::groups(loops);
}

namespace {

// On the open list at `now`: not done, not snoozed past now, and no reminder
// whose moment has not come.
bool isActiveAt(const Loop& loop, Timestamp now) {
    if (loop.status == Loop::Status::done)
        return false;
    if (loop.snoozedUntil && *loop.snoozedUntil > now)
        return false;
    return !(loop.reminder && !loop.reminder->cameAt);
}

} // namespace

std::vector<Loop> AppModel::activeLoops() const {
    std::vector<Loop> out;
    for (const Loop& loop : loops())
        if (isActiveAt(loop, exactNow))
            out.push_back(loop);
    return out;
}

// Still missing: the start-up's needs-you list (scores, the front and back
// of the list, agents first, the card owed to the next meeting). Until then
// the list is the open replies, then the open reviews, each by rank.
std::vector<Loop> AppModel::computeNeedsYou() const {
    (void)shownNow(); // the list changes when the shown time moves on
    // Ordered by pointer first, so each loop is copied once, into the result.
    std::vector<const Loop*> replies, reviews;
    for (const Loop& loop : loops()) {
        if (loop.status != Loop::Status::open || !isActiveAt(loop, exactNow))
            continue;
        if (loop.kind == Loop::Kind::reply)
            replies.push_back(&loop);
        else if (loop.kind == Loop::Kind::review)
            reviews.push_back(&loop);
    }
    const auto byRank = [](const Loop* a, const Loop* b) { return rankOrder(*a, *b); };
    std::stable_sort(replies.begin(), replies.end(), byRank);
    std::stable_sort(reviews.begin(), reviews.end(), byRank);
    std::vector<Loop> out;
    out.reserve(replies.size() + reviews.size());
    for (const Loop* l : replies)
        out.push_back(*l);
    for (const Loop* l : reviews)
        out.push_back(*l);
    return out;
}

// Still missing: the start-up's pill (its symbols, the new-item mark and the
// day's texts). Until then the pill counts the needs-you list.
Pill AppModel::computePill(const std::vector<Loop>& needsYou) const {
    Pill pill = Pill::initial();
    if (!needsYou.empty())
        pill.text = QString::number(needsYou.size());
    return pill;
}

// Still missing: the start-up's shown list puts the prep items of the
// meeting of the moment first; until then it is the needs-you list.
std::vector<Loop> AppModel::listLoops() { return needsYou(); }

} // namespace brx
