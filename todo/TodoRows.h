#pragma once

// The rows of the to-do window's three lists (today's to-dos, those that
// might need the user, and those done today) as list models for the views.
// Each row carries every text its view draws; the window's selection and
// ticking are roles of the row too. A list follows the model with row
// inserts, removals, moves and changes (never a reset), so that focus and
// scrolling hold while rows come and go.

#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "ui/FollowingRows.h"

#include <QAbstractListModel>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brx::list {

// What one row shows.
struct TodoRowTexts {
    QString id;
    // The short to-do line.
    QString line;
    // The line under it as TodoOrigin draws it (todoOrigin): the source
    // marks, the origin text and the due words beside it (never cut). A done
    // row closed by the user's own reply says when instead, without marks.
    QVariantMap origin;
    // The text block's tooltip: the line, and where it opens.
    QString tooltip;
    // What a screen reader says for the whole row.
    QString spoken;
    // The hover arrow: "arrow.up.right" when it opens in its source, else
    // "chevron.right".
    QString arrow;
    bool canOpen = false;
    // Delete may dismiss the row: open, and neither an approval nor a question.
    bool dismissible = false;
    bool operator==(const TodoRowTexts&) const = default;
};

enum class TodoRowKind { todo, maybe, done };

// The texts of the row of `loop` (with its same-task cards `also`) at `now`.
TodoRowTexts todoRowTexts(const Loop& loop, const std::vector<Loop>& also, TodoRowKind kind, Timestamp now);

class TodoRowList : public FollowingRows<TodoRowTexts> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the to-do window")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

  public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        LineRole,
        OriginRole,
        TooltipRole,
        SpokenRole,
        ArrowRole,
        CanOpenRole,
        SelectedRole,
        TickedRole,
    };

    using FollowingRows::FollowingRows;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(rows_.size()); }
    // The ids in order.
    std::vector<QString> ids() const;
    // The row of `id`, or -1.
    Q_INVOKABLE int indexOf(const QString& id) const;

    // Brings the rows to `fresh` with the fewest row signals.
    void follow(std::vector<TodoRowTexts> fresh);
    // The row drawn selected and the rows drawn ticked; changed rows only.
    void setMarks(const QString& selected, const QSet<QString>& ticked);

  signals:
    void countChanged();

  private:
    void touch(int row, const QList<int>& roles);
    void rowChanged(int row) override;

    QString selected_;
    QSet<QString> ticked_;
};

// The constant words of the rows, for the views.
class TodoWords : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString done READ done CONSTANT)
    Q_PROPERTY(QString doneHelp READ doneHelp CONSTANT)
    Q_PROPERTY(QString markDone READ markDone CONSTANT)
    Q_PROPERTY(QString open READ open CONSTANT)
    Q_PROPERTY(QString makeTodo READ makeTodo CONSTANT)
    Q_PROPERTY(QString notATodo READ notATodo CONSTANT)
    Q_PROPERTY(QString undo READ undo CONSTANT)

  public:
    using QObject::QObject;
    static QString done() { return QStringLiteral("Done"); }
    static QString doneHelp() { return QStringLiteral("Done (space)"); }
    static QString markDone() { return QStringLiteral("Mark done"); }
    static QString open() { return QStringLiteral("Open"); }
    static QString makeTodo() { return QStringLiteral("Make it a to-do"); }
    static QString notATodo() { return QStringLiteral("Not a to-do"); }
    static QString undo() { return QStringLiteral("Undo"); }
};

} // namespace brx::list
