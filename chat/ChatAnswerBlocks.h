#pragma once

// The blocks of one answer as a list the view draws row by row, a row for
// each block and for each item of a list: while an answer streams only its
// last row changes (one row redrawn) and a block or item that starts is one
// row inserted, so a growing answer never hands the view its whole text
// again, nor a growing list all its items.

#include <QAbstractListModel>
#include <QVariantList>

namespace brx::chat {

class ChatAnswerBlocks : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

  public:
    // `kind` is the block's ("paragraph", "heading", "quote", "code",
    // "rule") or "item" for an item of a list, with its `marker` and
    // `indent`; `gap` is the room above the row.
    enum Role { kindRole = Qt::UserRole + 1, textRole, largeRole, codeRole, markerRole, indentRole, gapRole };

    // The room above a block, and above an item after the first of its list.
    static constexpr int blockGap = 8;
    static constexpr int itemGap = 4;

    explicit ChatAnswerBlocks(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(rows_.size()); }
    // Takes the blocks as drawn now (chat/ChatTranscript.h's answerBlocks):
    // a row that differs from the one at its place is redrawn, new ones at
    // the end are inserted and gone ones removed.
    void setBlocks(const QVariantList& blocks);

  signals:
    void countChanged();

  private:
    struct Row {
        QString kind;
        QString text;
        bool large = false;
        QString code;
        QString marker;
        int indent = 0;
        int gap = 0;
        friend bool operator==(const Row&, const Row&) = default;
    };
    std::vector<Row> rows_;
};

} // namespace brx::chat
