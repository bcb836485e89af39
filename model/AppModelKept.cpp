/*
 * Serves derived lists from kept results, so that repeated readers don't compute them again. The
 * cards that need the user are kept as places in the loops list, from which both pointers and
 * copies are made. The history by person carries its own count and generation to tell when it is
 * out of date.
 */
#include "model/records/Moment.h"
#include "model/records/ListPointers.h"
#include "model/records/NeedsYou.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"

namespace brx {

namespace {

// Subtracting the start of the loops list turns each pointer into a place: pointers to the third
// and first loops give 2 and 0. This holds only if computeNeedsYou points into that same list.
const KeptNeedsYou& keptNeedsYou(AppModel& model) {
    return model.core().keptNeedsYou.valueOrCompute([&model] {
        const Loop* first = model.core().loops().data();
        KeptNeedsYou kept;
        for (const Loop* loop : model.computeNeedsYou())
            kept.places.push_back(std::size_t(loop - first));
        return kept;
    });
}

} // namespace

// The copies are made on the first call and then shared. The reference points into the kept value,
// so a caller that needs the list past a recompute must copy it.
const std::vector<Loop>& AppModel::needsYou() {
    const KeptNeedsYou& kept = keptNeedsYou(*this);
    if (!kept.copies)
        kept.copies = list::copiesOf(needsYouPointers());
    return *kept.copies;
}

// The pointers lead into the loops list itself and are good only until that list changes.
std::vector<const Loop*> AppModel::needsYouPointers() {
    const KeptNeedsYou& kept = keptNeedsYou(*this);
    const std::vector<Loop>& loops = core().loops();
    std::vector<const Loop*> out;
    out.reserve(kept.places.size());
    for (std::size_t at : kept.places)
        out.push_back(&loops[at]);
    return out;
}

const std::vector<PromiseLens::Group>& AppModel::promiseGroups() {
    return core().keptPromiseGroups.valueOrCompute([this] { return computePromiseGroups(); });
}

const std::vector<PeopleBook::Entry>& AppModel::peopleEntries() {
    return core().keptPeopleEntries.valueOrCompute([this] { return computePeopleEntries(); });
}

const HistoryByPerson& AppModel::historyByPerson() {
    const std::vector<Activity>& history = list().activity();
    const qint64 generation = list().activityGeneration;
    // The count alone would miss an entry replaced by another; the generation is compared for
    // that.
    if (!list().keptHistoryByPerson || list().keptHistoryByPerson->count != qint64(history.size()) ||
        list().keptHistoryByPerson->generation != generation)
        list().keptHistoryByPerson = HistoryByPerson::build(history, generation);
    return *list().keptHistoryByPerson;
}

std::vector<PromiseLens::Group> AppModel::computePromiseGroups() {
    std::vector<PromiseLens::Group> out;
    for (const list::PromiseGroupPointers& group : list::promiseGroupPointers(*this))
        out.push_back({group.direction, list::copiesOf(group.loops)});
    return out;
}

} // namespace brx
