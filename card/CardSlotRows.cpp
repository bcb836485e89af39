#include "card/CardSlotRows.h"

#include <vector>

namespace brx {

namespace {

const QString kExits = QStringLiteral("exits");
const QString kLeaving = QStringLiteral("leaving");

} // namespace

QVariant CardSlotRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= int(rows_.size()))
        return {};
    const CardSlotRow& row = rows_[std::size_t(index.row())];
    switch (role) {
    case EntryRole: return row.entry;
    case RowIdRole: return row.id;
    default: return {};
    }
}

QHash<int, QByteArray> CardSlotRows::roleNames() const { return {{EntryRole, "entry"}, {RowIdRole, "rowId"}}; }

void CardSlotRows::followEntries(const QVariantList& entries) {
    std::vector<CardSlotRow> fresh;
    fresh.reserve(std::size_t(entries.size()));
    QHash<QString, int> seen;
    for (const QVariant& value : entries) {
        QVariantMap entry = value.toMap();
        const QString kind = entry.value(QStringLiteral("kind")).toString();
        CardSlotRow row{kind + u'#' + QString::number(seen[kind]++), std::move(entry)};
        fresh.push_back(std::move(row));
    }
    // A row that leaves with a fade stays after the row that stood before
    // it, with its last map.
    std::vector<CardSlotRow> rows;
    rows.reserve(fresh.size() + rows_.size());
    QHash<QString, std::size_t> freshAt;
    for (std::size_t i = 0; i < fresh.size(); ++i)
        freshAt.insert(fresh[i].id, i);
    std::size_t taken = 0;
    for (const CardSlotRow& row : rows_) {
        if (const auto at = freshAt.constFind(row.id); at != freshAt.cend()) {
            for (; taken <= *at; ++taken)
                rows.push_back(std::move(fresh[taken]));
        } else if (row.entry.value(kExits).toBool()) {
            CardSlotRow leaving = row;
            leaving.entry.insert(kLeaving, true);
            rows.push_back(std::move(leaving));
        }
    }
    for (; taken < fresh.size(); ++taken)
        rows.push_back(std::move(fresh[taken]));
    follow(std::move(rows));
}

void CardSlotRows::exitEnded(const QString& rowId) {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].id == rowId && rows_[i].entry.value(kLeaving).toBool()) {
            beginRemoveRows({}, int(i), int(i));
            rows_.erase(rows_.begin() + std::ptrdiff_t(i));
            endRemoveRows();
            return;
        }
}

} // namespace brx
