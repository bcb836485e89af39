#pragma once

// The chips of a first-run people page, one list of them (the people put
// first, or the people to tap): each chip a row named by its person, so a
// chip that stays keeps its view, a chip that comes fades in, and one that
// goes (taken out, or put first and so moved to the other list) stays where
// it stood, marked leaving, until its fade ends.

#include "model/records/Person.h"
#include "ui/LeavingRows.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brx::windows {

struct PersonChipRow {
    QString id;
    QString name;
    // The key in the people put first (chosen chips).
    QString key;
    // The place among the people to tap (suggestion chips); -1 otherwise.
    int pick = -1;
    bool leaving = false;
    bool operator==(const PersonChipRow&) const = default;
};

class PersonChipRows : public LeavingRows<PersonChipRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the people page for its chips")

  public:
    enum Role { RowIdRole = Qt::UserRole + 1, NameRole, KeyRole, PickRole, LeavingRole };

    using LeavingRows::LeavingRows;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The people put first: each key with the person it stands for, as
    // many as both lists hold.
    void followChosen(const std::vector<Person>& persons, const TextList& keys);
    // The people to tap, in order.
    void followSuggested(const std::vector<Person>& people);
    // The chip `rowId` ended its fade out: it goes.
    Q_INVOKABLE void exitEnded(const QString& rowId) { endLeaving(rowId); }

  protected:
    bool fadesOut(const PersonChipRow&) const override { return true; }
    bool isLeaving(const PersonChipRow& row) const override { return row.leaving; }
    void markLeaving(PersonChipRow& row) const override {
        row.leaving = true;
        row.pick = -1;
    }
};

} // namespace brx::windows
