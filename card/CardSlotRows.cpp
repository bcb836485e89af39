#include "card/CardSlotRows.h"

#include <vector>

namespace brx {

QVariant CardSlotRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= int(rows_.size()) || role != EntryRole)
        return {};
    return rows_[std::size_t(index.row())].entry;
}

QHash<int, QByteArray> CardSlotRows::roleNames() const { return {{EntryRole, "entry"}}; }

void CardSlotRows::followEntries(const QVariantList& entries) {
    std::vector<CardSlotRow> rows;
    rows.reserve(std::size_t(entries.size()));
    QHash<QString, int> seen;
    for (const QVariant& value : entries) {
        const QVariantMap entry = value.toMap();
        const QString kind = entry.value(QStringLiteral("kind")).toString();
        rows.push_back({kind + u'#' + QString::number(seen[kind]++), entry});
    }
    follow(std::move(rows));
}

} // namespace brx
