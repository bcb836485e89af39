/*
 * Keeps two levels of list models in step with a list of section maps: the blocks, and the rows
 * inside each block. Each pass fills a block's own rows model before the block list goes to the
 * base class, so data() can look that model up by id without having to make it. Rows are matched
 * by their place in the list, not by any identity of their own.
 */
#include "people/PersonPageBlocks.h"

#include <QVariantMap>

namespace brx::people {

QVariant PageBlockRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size() || role != Qt::UserRole) return {};
    return rows_.at(index.row());
}

QHash<int, QByteArray> PageBlockRows::roleNames() const { return {{Qt::UserRole, "row"}}; }

void PageBlockRows::follow(const QVariantList& rows) {
    // Only places present in both lists are compared. Going from 5 rows to 3 checks places 0 to 2
    // and then removes 3 to 4; going from 3 to 5 checks the same places and inserts 3 to 4.
    const qsizetype kept = std::min(rows.size(), rows_.size());
    for (qsizetype i = 0; i < kept; ++i)
        if (rows_.at(i) != rows.at(i)) {
            rows_[i] = rows.at(i);
            emit dataChanged(index(int(i)), index(int(i)));
        }
    if (rows_.size() > rows.size()) {
        beginRemoveRows({}, int(rows.size()), int(rows_.size()) - 1);
        rows_.resize(rows.size());
        endRemoveRows();
    } else if (rows.size() > rows_.size()) {
        beginInsertRows({}, int(rows_.size()), int(rows.size()) - 1);
        rows_.append(rows.mid(rows_.size()));
        endInsertRows();
    }
}

QVariant PageBlocks::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const PageBlock& block = rows_[std::size_t(index.row())];
    switch (role) {
    case KindRole:
        return block.kind;
    case TitleRole:
        return block.title;
    case RowsRole:
        // Every block shown had its rows followed first.
        return QVariant::fromValue(blockRows_.at(block.id));
    default:
        return {};
    }
}

QHash<int, QByteArray> PageBlocks::roleNames() const {
    return {{KindRole, "kind"}, {TitleRole, "title"}, {RowsRole, "rows"}};
}

PageBlockRows* PageBlocks::rowsOf(const QString& id) {
    // A reference into the map: looking up a new id inserts a null pointer, and the assignment
    // below then fills that same slot. The model is a child of this object, which frees it.
    PageBlockRows*& rows = blockRows_[id];
    if (!rows) rows = new PageBlockRows(this);
    return rows;
}

void PageBlocks::follow(const QVariantList& sections) {
    std::vector<PageBlock> fresh;
    fresh.reserve(std::size_t(sections.size()));
    // The rows first, so a block that comes in is drawn with its rows.
    for (const QVariant& section : sections) {
        const QVariantMap map = section.toMap();
        PageBlock block{map.value(QStringLiteral("id")).toString(), map.value(QStringLiteral("kind")).toString(),
                        map.value(QStringLiteral("title")).toString()};
        rowsOf(block.id)->follow(map.value(QStringLiteral("rows")).toList());
        fresh.push_back(std::move(block));
    }
    // Called through the base by name, since the follow() of this class hides the inherited one.
    FollowingRows::follow(std::move(fresh));
}

} // namespace brx::people
