#pragma once

// One group of the accounts page's rows as a list model for its view (QML:
// AccountGroup). Each refresh of the page hands it the group's rows afresh;
// it follows them by row (inserts, removals, moves, and changes of the rows
// whose texts or controls changed), so the view keeps the delegates of the
// rows that stay.

#include "ui/FollowingRows.h"

#include <QAbstractListModel>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brx::windows {

// A row as the view draws it. `controls` are maps of title, help,
// prominent, enabled, destructive, key, menu and, for a menu, items (title,
// enabled, divider, key).
struct AccountRowItem {
    QString id;
    QString symbol;
    QString logo;
    bool ink = false;
    int kind = 0;
    QString title;
    QString detail;
    QString fullDetail;
    QVariantList controls;
    bool operator==(const AccountRowItem&) const = default;
};

class AccountRowList : public FollowingRows<AccountRowItem> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the accounts page")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

  public:
    enum Role {
        SymbolRole = Qt::UserRole + 1,
        LogoRole,
        InkRole,
        KindRole,
        TitleRole,
        DetailRole,
        FullDetailRole,
        ControlsRole,
    };

    using FollowingRows::FollowingRows;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(rows_.size()); }
    // Brings the rows to `fresh`. Rows are told apart by their title; a
    // second row of the same title is told apart by its place among them.
    void follow(std::vector<AccountRowItem> fresh);
    // The rows as maps of the role names (tests look at them so).
    QVariantList maps() const;

  signals:
    void countChanged();
};

} // namespace brx::windows
