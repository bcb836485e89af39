#pragma once

// A list model whose rows follow a fresh list of rows by id: rows that went
// are removed (a run at a time, from the last up), the others are kept in
// place, moved up from further down or inserted, and a kept row whose
// texts changed is told as changed. Never a reset, so a view keeps its
// delegates, focus and scrolling. `Row` has a QString `id` and ==.

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QString>
#include <algorithm>
#include <vector>

namespace brx {

template <class Row> class FollowingRows : public QAbstractListModel {
  public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    const std::vector<Row>& rows() const { return rows_; }

    // Brings the rows to `fresh` with the fewest row signals. Of rows that
    // share an id only the first is kept.
    void follow(std::vector<Row> fresh) {
        QSet<QString> wanted;
        wanted.reserve(qsizetype(fresh.size()));
        std::erase_if(fresh, [&](const Row& row) {
            if (wanted.contains(row.id))
                return true;
            wanted.insert(row.id);
            return false;
        });
        for (int i = int(rows_.size()) - 1; i >= 0;) {
            if (wanted.contains(rows_[std::size_t(i)].id)) {
                --i;
                continue;
            }
            int first = i;
            while (first > 0 && !wanted.contains(rows_[std::size_t(first - 1)].id))
                --first;
            beginRemoveRows({}, first, i);
            rows_.erase(rows_.begin() + first, rows_.begin() + i + 1);
            endRemoveRows();
            i = first - 1;
        }
        QSet<QString> present;
        present.reserve(qsizetype(rows_.size()));
        for (const Row& row : rows_)
            present.insert(row.id);
        // Where each row is wanted, and how many rows still to come stand
        // before each place.
        QHash<QString, int> place;
        place.reserve(qsizetype(fresh.size()));
        std::vector<int> newBefore(fresh.size() + 1, 0);
        for (int i = 0; i < int(fresh.size()); ++i) {
            place.insert(fresh[std::size_t(i)].id, i);
            newBefore[std::size_t(i) + 1] =
                newBefore[std::size_t(i)] + (present.contains(fresh[std::size_t(i)].id) ? 0 : 1);
        }
        for (int i = 0; i < int(fresh.size()); ++i) {
            Row& want = fresh[std::size_t(i)];
            if (!present.contains(want.id)) {
                beginInsertRows({}, i, i);
                rows_.insert(rows_.begin() + i, std::move(want));
                endInsertRows();
                continue;
            }
            // A row that went down the list stands in the way of the rows
            // after it: it moves down in one step, rather than each of them
            // moving up past it.
            if (rows_[std::size_t(i)].id != want.id && i + 1 < int(rows_.size()) &&
                rows_[std::size_t(i) + 1].id == want.id) {
                const int goes = place.value(rows_[std::size_t(i)].id);
                const int to = std::min(goes - (newBefore[std::size_t(goes)] - newBefore[std::size_t(i)]),
                                        int(rows_.size()) - 1);
                beginMoveRows({}, i, i, {}, to + 1);
                Row moved = std::move(rows_[std::size_t(i)]);
                rows_.erase(rows_.begin() + i);
                rows_.insert(rows_.begin() + to, std::move(moved));
                endMoveRows();
            }
            if (rows_[std::size_t(i)].id != want.id) {
                const auto at = std::find_if(rows_.begin() + i, rows_.end(),
                                             [&](const Row& r) { return r.id == want.id; });
                const int from = int(at - rows_.begin());
                beginMoveRows({}, from, from, {}, i);
                Row moved = std::move(*at);
                rows_.erase(at);
                rows_.insert(rows_.begin() + i, std::move(moved));
                endMoveRows();
            }
            Row& row = rows_[std::size_t(i)];
            if (!(row == want)) {
                row = std::move(want);
                rowChanged(i);
            }
        }
    }

  protected:
    // A kept row's texts changed: all its roles by default.
    virtual void rowChanged(int row) { emit dataChanged(index(row), index(row)); }

    std::vector<Row> rows_;
};

} // namespace brx
