#pragma once

// The blocks of the person page as the view draws them. A block keeps its
// place while the page changes (one arriving, such as the meetings
// together, is inserted beside the others), and the rows of a block are
// kept by place: giving the page another person changes the texts of the
// rows already drawn, and only rows past the old or the new end are made
// or dropped. The rows keep no state of their own (only the pointer's
// hover, which follows the pointer), so a row may show another item.

#include "ui/FollowingRows.h"

#include <QAbstractListModel>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <map>

namespace brx::people {

// The rows of one block, each a map of its texts under the role "row".
class PageBlockRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the person page for each of its blocks")

  public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Brings the rows to `rows`: a changed row at a kept place is told as
    // changed, then the rows past the new end are removed or the new ones
    // added at the end.
    void follow(const QVariantList& rows);
    const QVariantList& rows() const { return rows_; }

  private:
    QVariantList rows_;
};

struct PageBlock {
    // Which block it is ("owe", "waits", "lately", ...): one of each at most.
    QString id;
    QString kind;
    QString title;
    bool operator==(const PageBlock&) const = default;
};

// The page's blocks, top to bottom, with the roles "kind", "title" and
// "rows" (the block's PageBlockRows).
class PageBlocks : public FollowingRows<PageBlock> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the person page")

  public:
    enum Role { KindRole = Qt::UserRole + 1, TitleRole, RowsRole };

    using FollowingRows::FollowingRows;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Brings the blocks to `sections`, maps of "id", "kind", "title" and
    // "rows" (a list of row maps), with the fewest row signals.
    void follow(const QVariantList& sections);
    // The rows of the block `id`; every block id keeps one rows model for
    // as long as the blocks live, so a block that comes back reuses it.
    PageBlockRows* rowsOf(const QString& id);

  private:
    std::map<QString, PageBlockRows*> blockRows_;
};

} // namespace brx::people
