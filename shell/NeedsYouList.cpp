/*
 * Keeps the rows of a Qt list model in step with the app model's needs-you items. A generation
 * change of the kept list queues a refresh, which reads each item's id and title into new rows;
 * follow hands them to the base class, then tells the views when the list has become empty or
 * stopped being so.
 */
#include "shell/NeedsYouList.h"

#include "foundation/Kept.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/records/PeopleBook.h"

#include <algorithm>
#include <vector>

namespace brx {

NeedsYouList::NeedsYouList(AppModel& model, QObject* parent) : FollowingRows(parent), model_(model) {
    // The kept list is dropped before the change that makes it stale is
    // stored: the rows are read again once the change is through.
    connect(&coreState(model_).keptNeedsYou, &KeptBase::generationChanged, this, &NeedsYouList::refresh,
            Qt::QueuedConnection);
    // Fills the rows at once; the connection above acts only on later changes.
    refresh();
}

QVariant NeedsYouList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const Row& row = rows_[std::size_t(index.row())];
    switch (role) {
    case IdRole:
        return row.id;
    case Qt::DisplayRole:
    case TitleRole:
        return row.title;
    default:
        return {};
    }
}

QHash<int, QByteArray> NeedsYouList::roleNames() const {
    return {{IdRole, "id"}, {TitleRole, "title"}};
}

void NeedsYouList::refresh() {
    std::vector<Row> fresh;
    for (const Loop* loop : needsYouPointers(model_))
        fresh.push_back({loop->id, loop->displayTitle()});
    follow(fresh);
}

void NeedsYouList::follow(std::vector<Row> fresh) {
    // Taken before the rows are replaced: going from 0 to 2 rows emits emptyChanged, going from 2
    // to 3 does not.
    const bool wasEmpty = rows_.empty();
    FollowingRows::follow(std::move(fresh));
    if (wasEmpty != rows_.empty())
        emit emptyChanged();
}

void NeedsYouList::rowChanged(int row) {
    emit dataChanged(index(row), index(row), {TitleRole, Qt::DisplayRole});
}

} // namespace brx
