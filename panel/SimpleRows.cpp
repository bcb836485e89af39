/*
 * Gathers the rows of the simple look from the model, the list's items first and the watched rows
 * after them. simpleRowNames and simpleRowIDs both read the two groups in that order, while
 * steppedRowID works on the ids it is given and never touches the model.
 */
#include "panel/SimpleRows.h"

#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopAsk.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/records/Moment.h"
#include "model/records/Person.h"
#include "triage/WatchedWaits.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace brx::list {

std::vector<Loop> simpleWatchedRows(AppModel& model) {
    std::vector<Loop> out;
    for (Loop& loop : followUpsNeedingYou(model))
        if (loop.status == LoopStatus::open)
            out.push_back(std::move(loop));
    if (coreState(model).prefs().previousItemViewChoice.value_or(false)) return out;
    std::ranges::move(triage::watchedWaits(model), std::back_inserter(out));
    return out;
}

TextMap<QString> rowNamesOf(const AppModel& model, const std::vector<Loop>& items) {
    // Start from the group headings and overwrite only the rows whose counterpart holds an "@". A
    // promise for the user is skipped before that test, so it keeps its heading even with an
    // address.
    TextMap<QString> names = groupHeadings(items);
    const std::shared_ptr<const TextMap<QString>> known = namesByAddressTable(model);
    for (const Loop& item : items) {
        if (item.kind == LoopKind::promise && item.promise && item.promise->forMe.value_or(false))
            continue;
        if (!item.counterpart.contains(QLatin1Char('@')))
            continue;
        names[item.id] = Person::displayName(item, *known).value_or(item.counterpart);
    }
    return names;
}

TextMap<QString> simpleRowNames(AppModel& model) {
    std::vector<Loop> items = simpleListItems(model);
    std::ranges::move(simpleWatchedRows(model), std::back_inserter(items));
    return rowNamesOf(model, items);
}

QStringList simpleRowIDs(AppModel& model) {
    QStringList ids;
    for (const Loop& loop : simpleListItems(model))
        ids << loop.id;
    for (const Loop& loop : simpleWatchedRows(model))
        ids << loop.id;
    return ids;
}

std::optional<QString> steppedRowID(const QStringList& ids, const std::optional<QString>& current, int offset) {
    if (ids.isEmpty())
        return std::nullopt;
    // A missing id ignores the offset: a step back lands on the first row too.
    const qsizetype at = ids.indexOf(current.value_or(QString()));
    if (at < 0)
        return ids.first();
    // With three ids, a step of 1 from index 2 gives 3, held to 2; a step of -1 from index 0 stays
    // at 0.
    const qsizetype to = std::clamp<qsizetype>(at + offset, 0, ids.size() - 1);
    return ids.at(to);
}

} // namespace brx::list
