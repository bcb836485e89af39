#include "model/AppModel.h"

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
    if (!isDoneForToday()) {
        std::vector<Loop> more = followUpsNeedingYou();
        loops.insert(loops.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return PromiseLens::groups(loops);
}

} // namespace brx
