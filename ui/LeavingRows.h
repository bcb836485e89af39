#pragma once

// Rows that follow a fresh list by id (ui/FollowingRows.h), where a row
// that goes with a fade is kept where it stood, marked leaving, until its
// view says the fade ended; so each row's view arrives with its own motion
// and leaves with it, showing what it last showed. The subclass says which
// rows fade out and how a row is marked leaving.

#include "ui/FollowingRows.h"

#include <QHash>
#include <QString>
#include <vector>

namespace brx {

template <class Row> class LeavingRows : public FollowingRows<Row> {
  public:
    using FollowingRows<Row>::FollowingRows;

  protected:
    // Whether a row that went leaves with a fade.
    virtual bool fadesOut(const Row& row) const = 0;
    virtual bool isLeaving(const Row& row) const = 0;
    virtual void markLeaving(Row& row) const = 0;

    // Brings the rows to `fresh`; a row that went and fades out stays after
    // the row that stood before it, with what it last held.
    void followLeaving(std::vector<Row> fresh) {
        std::vector<Row> rows;
        rows.reserve(fresh.size() + this->rows_.size());
        QHash<QString, std::size_t> freshAt;
        for (std::size_t i = 0; i < fresh.size(); ++i)
            freshAt.insert(fresh[i].id, i);
        std::size_t taken = 0;
        for (const Row& row : this->rows_) {
            if (const auto at = freshAt.constFind(row.id); at != freshAt.cend()) {
                for (; taken <= *at; ++taken)
                    rows.push_back(std::move(fresh[taken]));
            } else if (fadesOut(row)) {
                Row leaving = row;
                markLeaving(leaving);
                rows.push_back(std::move(leaving));
            }
        }
        for (; taken < fresh.size(); ++taken)
            rows.push_back(std::move(fresh[taken]));
        this->follow(std::move(rows));
    }

    // The view of the leaving row `rowId` ended its fade: the row goes.
    void endLeaving(const QString& rowId) {
        std::vector<Row>& rows = this->rows_;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].id == rowId && isLeaving(rows[i])) {
                this->beginRemoveRows({}, int(i), int(i));
                rows.erase(rows.begin() + std::ptrdiff_t(i));
                this->endRemoveRows();
                return;
            }
    }
};

} // namespace brx
