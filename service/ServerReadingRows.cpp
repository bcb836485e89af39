/*
 * Holds the settings' rows as a flat Qt list model. Both `show...` methods build a complete new
 * set of rows and pass it to `show`, which replaces whatever was there, so one instance displays
 * either mailboxes or differences at a time.
 */
#include "service/ServerReadingRows.h"

namespace brx {

void ServerReadingRows::showInboxes(const std::vector<BrenvixServer::ServerInbox>& inboxes, Timestamp now) {
    std::vector<Row> rows;
    // The address is both key and title, so a mailbox keeps its key while its status line changes.
    for (const BrenvixServer::ServerInbox& inbox : inboxes)
        rows.push_back({inbox.address, inbox.address, inbox.line(now)});
    show(std::move(rows));
}

void ServerReadingRows::showDifferences(const std::vector<service::ServerDifferenceRow>& differences) {
    std::vector<Row> rows;
    for (const service::ServerDifferenceRow& row : differences)
        rows.push_back({row.id(), row.title, row.detail()});
    show(std::move(rows));
}

void ServerReadingRows::show(std::vector<Row> rows) {
    // An unchanged set causes no reset, so views don't rebuild their items for nothing.
    if (rows == rows_)
        return;
    // The rows are fetched whole each time; nothing typed lives in them.
    beginResetModel();
    // The swap has to sit between the begin and end calls, which tell views to drop their old
    // indexes and read again.
    rows_ = std::move(rows);
    endResetModel();
    emit countChanged();
}

// A valid parent is a row, and rows in a flat list have no children.
int ServerReadingRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant ServerReadingRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const Row& row = rows_[std::size_t(index.row())];
    switch (role) {
    case KeyRole:
        return row.key;
    case TitleRole:
        return row.title;
    case DetailRole:
        return row.detail;
    default:
        return {};
    }
}

// These are the names QML delegates use, so renaming one breaks the bindings to it.
QHash<int, QByteArray> ServerReadingRows::roleNames() const {
    return {{KeyRole, "key"}, {TitleRole, "title"}, {DetailRole, "detail"}};
}

} // namespace brx
