#pragma once

// A list model whose rows follow a fresh list of rows by id: rows that went
// are removed (a run at a time, from the last up), the others are kept in
// place, moved up from further down or inserted (a run at a time), and a
// kept row whose texts changed is told as changed, so a view keeps its
// delegates, focus and scrolling. Each run shifts the rows after it, so a
// list changed through and through (more than kMostRunsFollowed runs, as a
// letter more in a search over thousands of rows) is reset to its new rows
// instead, which keeps the work in step with the number of rows. `Row` has a
// QString `id` and ==.

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QString>
#include <algorithm>
#include <iterator>
#include <vector>

namespace brx {

template <class Row> class FollowingRows : public QAbstractListModel {
  public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    const std::vector<Row>& rows() const { return rows_; }

    // The most runs of rows removed, inserted or moved that one follow tells
    // row by row; past it the rows are reset.
    static constexpr int kMostRunsFollowed = 64;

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
        QSet<QString> present;
        present.reserve(qsizetype(rows_.size()));
        int runs = 0;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (wanted.contains(rows_[i].id))
                present.insert(rows_[i].id);
            else if (i == 0 || wanted.contains(rows_[i - 1].id))
                ++runs;
        }
        for (std::size_t i = 0; i < fresh.size(); ++i)
            if (!present.contains(fresh[i].id) && (i == 0 || present.contains(fresh[i - 1].id)))
                ++runs;
        if (runs > kMostRunsFollowed) {
            resetTo(std::move(fresh));
            return;
        }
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
        int moves = 0;
        for (int i = 0; i < int(fresh.size()); ++i) {
            Row& want = fresh[std::size_t(i)];
            if (!present.contains(want.id)) {
                int end = i + 1;
                while (end < int(fresh.size()) && !present.contains(fresh[std::size_t(end)].id))
                    ++end;
                beginInsertRows({}, i, end - 1);
                rows_.insert(rows_.begin() + i, std::make_move_iterator(fresh.begin() + i),
                             std::make_move_iterator(fresh.begin() + end));
                endInsertRows();
                i = end - 1;
                continue;
            }
            if (rows_[std::size_t(i)].id != want.id && ++moves + runs > kMostRunsFollowed) {
                resetTo(std::move(fresh), i);
                return;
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

  private:
    // Resets the rows to `fresh`, of which the first `inPlace` stand as the
    // rows already do (and are taken from them).
    void resetTo(std::vector<Row> fresh, int inPlace = 0) {
        beginResetModel();
        std::move(rows_.begin(), rows_.begin() + inPlace, fresh.begin());
        rows_ = std::move(fresh);
        endResetModel();
    }

  protected:
    // A kept row's texts changed: all its roles by default.
    virtual void rowChanged(int row) { emit dataChanged(index(row), index(row)); }

    std::vector<Row> rows_;
};

} // namespace brx
