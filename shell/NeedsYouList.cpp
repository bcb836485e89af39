#include "shell/NeedsYouList.h"

#include "model/AppModel.h"
#include "model/CoreState.h"

#include <algorithm>

namespace brx {

NeedsYouList::NeedsYouList(AppModel& model, QObject* parent) : QAbstractListModel(parent), model_(model) {
    // The kept list is dropped before the change that makes it stale is
    // stored: the rows are read again once the change is through.
    connect(&model_.core().keptNeedsYou, &KeptBase::generationChanged, this, &NeedsYouList::refresh,
            Qt::QueuedConnection);
    refresh();
}

int NeedsYouList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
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
    for (const Loop& loop : model_.needsYou())
        fresh.push_back({loop.id, loop.displayTitle()});
    follow(fresh);
}

void NeedsYouList::follow(const std::vector<Row>& fresh) {
    const bool wasEmpty = rows_.empty();
    const auto inFresh = [&](const QString& id) {
        return std::any_of(fresh.begin(), fresh.end(), [&](const Row& r) { return r.id == id; });
    };
    // Rows that went, from the last up.
    for (int i = int(rows_.size()) - 1; i >= 0; --i) {
        if (inFresh(rows_[std::size_t(i)].id))
            continue;
        beginRemoveRows({}, i, i);
        rows_.erase(rows_.begin() + i);
        endRemoveRows();
    }
    // Then row by row: in place, moved up from further down, or new.
    for (int i = 0; i < int(fresh.size()); ++i) {
        const Row& want = fresh[std::size_t(i)];
        const auto at = std::find_if(rows_.begin() + i, rows_.end(), [&](const Row& r) { return r.id == want.id; });
        if (at == rows_.end()) {
            beginInsertRows({}, i, i);
            rows_.insert(rows_.begin() + i, want);
            endInsertRows();
            continue;
        }
        const int from = int(at - rows_.begin());
        if (from != i) {
            beginMoveRows({}, from, from, {}, i);
            Row moved = std::move(*at);
            rows_.erase(at);
            rows_.insert(rows_.begin() + i, std::move(moved));
            endMoveRows();
        }
        Row& row = rows_[std::size_t(i)];
        if (row.title != want.title) {
            row.title = want.title;
            emit dataChanged(index(i), index(i), {TitleRole, Qt::DisplayRole});
        }
    }
    if (wasEmpty != rows_.empty())
        emit emptyChanged();
}

} // namespace brx
