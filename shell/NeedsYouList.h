#pragma once

// The needs-you list as a list model for the views: one row per item, in the
// list's order. It follows the model's list with row inserts, removals, moves
// and changes (never a reset), so that what a view shows of a row it keeps
// holds while other rows come and go.

#include "ui/FollowingRows.h"

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brx {

class AppModel;

struct NeedsYouRow {
    QString id;
    QString title;
    bool operator==(const NeedsYouRow&) const = default;
};

class NeedsYouList : public FollowingRows<NeedsYouRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the shell for its windows")
    Q_PROPERTY(bool empty READ empty NOTIFY emptyChanged)

  public:
    enum Role { IdRole = Qt::UserRole + 1, TitleRole };

    explicit NeedsYouList(AppModel& model, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool empty() const { return rows_.empty(); }

    using Row = NeedsYouRow;
    // Brings the rows to `fresh` with the fewest row signals.
    void follow(std::vector<Row> fresh);

  signals:
    void emptyChanged();

  private:
    void refresh();
    void rowChanged(int row) override;

    AppModel& model_;
};

} // namespace brx
