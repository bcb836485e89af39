#include "todo/TodoRows.h"

#include "model/records/CalendarDayNumber.h"
#include "todo/OriginLine.h"
#include "todo/TodoLabels.h"
#include "triage/TodoLine.h"
#include "triage/CardTexts.h"

#include <QLocale>
#include <QSet>
#include <algorithm>

namespace brx::list {

TodoRowTexts todoRowTexts(const Loop& loop, const std::vector<Loop>& also, TodoRowKind kind, Timestamp now) {
    TodoRowTexts row;
    row.id = loop.id;
    row.line = todoLine(loop);
    // The plain text is kept besides the map for drawing, because the spoken text below needs it
    // as a string.
    QString origin = originLine(loop, also);
    // Only a to-do row gets due words; maybe and done rows pass none.
    row.origin = todoOrigin(loop, also,
                            kind == TodoRowKind::todo ? todoDue(loop, now, Calendar::current()) : std::nullopt);
    // A card closed by the user's own reply says when, in place of where it
    // came from.
    if (kind == TodoRowKind::done)
        if (const std::optional<Timestamp> replied = repliedElsewhereAt(loop)) {
            origin = youRepliedLine(*replied, QLocale(), Calendar::current().timeZone);
            row.origin = {{QStringLiteral("marks"), QVariantList()}, {QStringLiteral("line"), origin}};
        }
    row.canOpen = canOpen(loop);
    row.tooltip = row.canOpen ? row.line + QStringLiteral("\nOpen it in ") + loop.sourceLabel() : row.line;
    row.arrow = row.canOpen ? QStringLiteral("arrow.up.right") : QStringLiteral("chevron.right");
    row.spoken = (kind == TodoRowKind::maybe ? QStringLiteral("Might need you: ") : QString()) + row.line +
                 QStringLiteral(", ") + origin;
    // No role carries this value: the window reads it from the row itself before it lets Delete
    // dismiss the card.
    row.dismissible = triage::isOpenForTodo(loop);
    return row;
}

QVariant TodoRowList::data(const QModelIndex& index, int role) const {
    // An index past the end, such as one a view kept from a longer list, yields an empty value
    // instead of reading outside rows_.
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const TodoRowTexts& row = rows_[std::size_t(index.row())];
    switch (role) {
    case IdRole:
        return row.id;
    case Qt::DisplayRole:
    case LineRole:
        return row.line;
    case OriginRole:
        return row.origin;
    case TooltipRole:
        return row.tooltip;
    case SpokenRole:
        return row.spoken;
    case ArrowRole:
        return row.arrow;
    case CanOpenRole:
        return row.canOpen;
    case SelectedRole:
        // An empty selected_ means that no row is selected, so it must not match a row by
        // comparison alone.
        return !selected_.isEmpty() && row.id == selected_;
    case TickedRole:
        return ticked_.contains(row.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> TodoRowList::roleNames() const {
    return {{IdRole, "rowId"},         {LineRole, "line"},       {OriginRole, "origin"},
            {TooltipRole, "tooltip"}, {SpokenRole, "spoken"},
            {ArrowRole, "arrow"},      {CanOpenRole, "canOpen"}, {SelectedRole, "selected"},
            {TickedRole, "ticked"}};
}

std::vector<QString> TodoRowList::ids() const {
    std::vector<QString> ids;
    ids.reserve(rows_.size());
    for (const TodoRowTexts& row : rows_)
        ids.push_back(row.id);
    return ids;
}

int TodoRowList::indexOf(const QString& id) const {
    const auto at = std::find_if(rows_.begin(), rows_.end(), [&](const TodoRowTexts& r) { return r.id == id; });
    return at == rows_.end() ? -1 : int(at - rows_.begin());
}

void TodoRowList::touch(int row, const QList<int>& roles) {
    emit dataChanged(index(row), index(row), roles);
}

// The count is read before the base class changes the rows, and countChanged goes out only when
// the number differs. Rows that merely move or change their texts leave bindings on `count` alone.
void TodoRowList::follow(std::vector<TodoRowTexts> fresh) {
    const int before = count();
    FollowingRows::follow(std::move(fresh));
    if (before != count())
        emit countChanged();
}

void TodoRowList::rowChanged(int row) {
    // Lists the roles that come from a row's texts. The selected and ticked roles are missing
    // because setMarks announces them.
    static const QList<int> textRoles{Qt::DisplayRole, LineRole,  OriginRole, TooltipRole,
                                      SpokenRole,      ArrowRole, CanOpenRole};
    touch(row, textRoles);
}

// The old marks are copied first to find which rows differ, and the new ones are stored before any
// signal, since a view may call data from within dataChanged. Moving the selection from one listed
// row to another touches just those two rows.
void TodoRowList::setMarks(const QString& selected, const QSet<QString>& ticked) {
    const QString wasSelected = selected_;
    const QSet<QString> wasTicked = ticked_;
    selected_ = selected;
    ticked_ = ticked;
    for (int i = 0; i < count(); ++i) {
        const QString& id = rows_[std::size_t(i)].id;
        QList<int> roles;
        if ((id == wasSelected) != (id == selected))
            roles << SelectedRole;
        if (wasTicked.contains(id) != ticked.contains(id))
            roles << TickedRole;
        if (!roles.isEmpty())
            touch(i, roles);
    }
}

} // namespace brx::list
