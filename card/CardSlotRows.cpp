/*
 * Turns the detail slots' maps into rows with steady ids and hands them to the LeavingRows base.
 * The flags that steer a fade live in each row's map, where the small overrides at the end read or
 * set them.
 */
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
        // The number counts slots of the same kind only: message, draft, message become message#0,
        // draft#0, message#1. A slot of another kind that comes or goes therefore leaves these ids
        // alone.
        CardSlotRow row{kind + u'#' + QString::number(seen[kind]++), std::move(entry)};
        fresh.push_back(std::move(row));
    }
    followLeaving(std::move(fresh));
}

bool CardSlotRows::fadesOut(const CardSlotRow& row) const { return row.entry.value(kExits).toBool(); }

// A map without the key reads as false, so fresh entries count as staying.
bool CardSlotRows::isLeaving(const CardSlotRow& row) const { return row.entry.value(kLeaving).toBool(); }

void CardSlotRows::markLeaving(CardSlotRow& row) const { row.entry.insert(kLeaving, true); }

} // namespace brx
