#pragma once

// The rows the settings show of the service's reading of Gmail: one per
// mailbox the service reads (its address and status line), and one per
// message on which the service's decision and this computer's differ (its
// title and the one-line account of both sides).

#include "service/ServerReading.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brx {

// Rows of a title and a detail line, each with a key that stays with the
// row.
class ServerReadingRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("filled by the settings")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { KeyRole = Qt::UserRole + 1, TitleRole, DetailRole };

    struct Row {
        QString key;
        QString title;
        QString detail;
        friend bool operator==(const Row&, const Row&) = default;
    };

    using QAbstractListModel::QAbstractListModel;

    // One row per mailbox: its address over its status line at `now`.
    void showInboxes(const std::vector<BrenvixServer::ServerInbox>& inboxes, Timestamp now);
    // One row per difference: its title over its detail.
    void showDifferences(const std::vector<service::ServerDifferenceRow>& rows);

    const std::vector<Row>& rows() const { return rows_; }
    int count() const { return int(rows_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    void show(std::vector<Row> rows);

    std::vector<Row> rows_;
};

} // namespace brx
