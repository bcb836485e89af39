#include "model/records/Moment.h"
#include "model/records/NeedsYou.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"

namespace brx {

const std::vector<Loop>& AppModel::needsYou() {
    return core().keptNeedsYou.valueOrCompute([this] { return computeNeedsYou(); });
}

const std::vector<PromiseLens::Group>& AppModel::promiseGroups() {
    return core().keptPromiseGroups.valueOrCompute([this] { return computePromiseGroups(); });
}

const std::vector<PeopleBook::Entry>& AppModel::peopleEntries() {
    return core().keptPeopleEntries.valueOrCompute([this] { return computePeopleEntries(); });
}

const HistoryByPerson& AppModel::historyByPerson() {
    const std::vector<Activity>& history = list().activity();
    if (!list().keptHistoryByPerson || list().keptHistoryByPerson->count != qint64(history.size()))
        list().keptHistoryByPerson = HistoryByPerson::build(history);
    return *list().keptHistoryByPerson;
}

std::vector<PromiseLens::Group> AppModel::computePromiseGroups() {
    std::vector<Loop> loops = needsYou();
    if (!list::isDoneForToday(*this)) {
        std::vector<Loop> more = list::followUpsNeedingYou(*this);
        loops.insert(loops.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return PromiseLens::groups(loops);
}

} // namespace brx
