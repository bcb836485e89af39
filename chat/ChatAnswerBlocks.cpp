/*
 * Flattens an answer's blocks into rows and serves them to a view by role. setBlocks builds the
 * complete new row list first, then compares it with rows_ place by place and reports only the
 * differences through the model's signals. Rows are matched by position, not identity, so a block
 * inserted in the middle changes the rows from there on and adds one at the end.
 */
#include "chat/ChatAnswerBlocks.h"

#include <QVariantMap>
#include <algorithm>

namespace brx::chat {

ChatAnswerBlocks::ChatAnswerBlocks(QObject* parent) : QAbstractListModel(parent) {}

// The list is flat, so a valid parent, which would be a row, has no children.
int ChatAnswerBlocks::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QHash<int, QByteArray> ChatAnswerBlocks::roleNames() const {
    return {{kindRole, "kind"},     {textRole, "text"},     {largeRole, "large"}, {codeRole, "code"},
            {markerRole, "marker"}, {indentRole, "indent"}, {gapRole, "gap"}};
}

QVariant ChatAnswerBlocks::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) return {};
    const Row& row = rows_[std::size_t(index.row())];
    switch (role) {
    case kindRole: return row.kind;
    case textRole: return row.text;
    case largeRole: return row.large;
    case codeRole: return row.code;
    case markerRole: return row.marker;
    case indentRole: return row.indent;
    case gapRole: return row.gap;
    default: return {};
    }
}

void ChatAnswerBlocks::setBlocks(const QVariantList& blocks) {
    std::vector<Row> rows;
    for (const QVariant& value : blocks) {
        const QVariantMap block = value.toMap();
        // Taken from the rows made so far, not the block's place: a leading list without items
        // adds no row, and the block after it still gets 0. A paragraph followed by a list of two
        // items gets the gaps 0, 8 and 4.
        const int gap = rows.empty() ? 0 : blockGap;
        const QString kind = block.value(QStringLiteral("kind")).toString();
        if (kind == u"bullets" || kind == u"numbered") {
            bool first = true;
            for (const QVariant& entry : block.value(QStringLiteral("items")).toList()) {
                const QVariantMap item = entry.toMap();
                Row row;
                row.kind = QStringLiteral("item");
                row.text = item.value(QStringLiteral("text")).toString();
                row.marker = item.value(QStringLiteral("marker")).toString();
                row.indent = item.value(QStringLiteral("indent")).toInt();
                row.gap = first ? gap : itemGap;
                rows.push_back(std::move(row));
                first = false;
            }
            continue;
        }
        Row row;
        row.kind = kind;
        row.text = block.value(QStringLiteral("text")).toString();
        row.large = block.value(QStringLiteral("large")).toBool();
        row.code = block.value(QStringLiteral("code")).toString();
        row.gap = gap;
        rows.push_back(std::move(row));
    }
    // Only the places both lists share are compared; the rest is handled as one insert or remove
    // at the end.
    const std::size_t kept = std::min(rows_.size(), rows.size());
    for (std::size_t at = 0; at < kept; ++at)
        if (!(rows_[at] == rows[at])) {
            rows_[at] = std::move(rows[at]);
            emit dataChanged(index(int(at)), index(int(at)));
        }
    if (rows.size() > rows_.size()) {
        // The bounds are inclusive, hence the minus one: going from 3 rows to 5 announces rows 3
        // to 4. rows_ may change only between the begin and end calls, or attached views lose step
        // with it.
        beginInsertRows({}, int(rows_.size()), int(rows.size()) - 1);
        for (std::size_t at = rows_.size(); at < rows.size(); ++at) rows_.push_back(std::move(rows[at]));
        endInsertRows();
        emit countChanged();
    } else if (rows.size() < rows_.size()) {
        beginRemoveRows({}, int(rows.size()), int(rows_.size()) - 1);
        rows_.resize(rows.size());
        endRemoveRows();
        emit countChanged();
    }
}

} // namespace brx::chat
