#pragma once

// The slots of a card's detail content as a list of rows for its views: each
// slot a row named by its kind (and its place among the slots of that kind),
// so that a slot that stays keeps its view, and with it what that view holds
// (a quote unfolded, a field half typed, an arrival already shown), when
// other slots come, go or change. A slot that leaves with a fade (its map
// says "exits") stays where it stood, its map marked "leaving", until its
// view says the fade ended.

#include "ui/LeavingRows.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brx {

struct CardSlotRow {
    QString id;
    QVariantMap entry;
    bool operator==(const CardSlotRow&) const = default;
};

class CardSlotRows : public LeavingRows<CardSlotRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the card for its detail content")

  public:
    enum Role { EntryRole = Qt::UserRole + 1, RowIdRole };

    using LeavingRows::LeavingRows;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Brings the rows to `entries`, the slot maps (with their "kind") in
    // their order.
    void followEntries(const QVariantList& entries);
    // The view of the leaving row `rowId` ended its fade: the row goes.
    Q_INVOKABLE void exitEnded(const QString& rowId) { endLeaving(rowId); }

  protected:
    bool fadesOut(const CardSlotRow& row) const override;
    bool isLeaving(const CardSlotRow& row) const override;
    void markLeaving(CardSlotRow& row) const override;
};

} // namespace brx
