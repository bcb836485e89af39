/*
 * Serves the rows held by the FollowingRows base to a view by role, and gives each fresh row an id
 * before the base brings the old rows to the new ones. maps() reads through data() as the view
 * does, so both give the same values.
 */
#include "windows/AccountRowList.h"

#include <QHash>

namespace brx::windows {

QVariant AccountRowList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const AccountRowItem& row = rows_[std::size_t(index.row())];
    switch (role) {
    case SymbolRole: return row.symbol;
    case LogoRole: return row.logo;
    case InkRole: return row.ink;
    case KindRole: return row.kind;
    case TitleRole:
    case Qt::DisplayRole: return row.title;
    case DetailRole: return row.detail;
    case FullDetailRole: return row.fullDetail;
    case ControlsRole: return row.controls;
    default: return {};
    }
}

QHash<int, QByteArray> AccountRowList::roleNames() const {
    return {{SymbolRole, "symbol"}, {LogoRole, "logo"},          {InkRole, "ink"},
            {KindRole, "kind"},     {TitleRole, "title"},        {DetailRole, "detail"},
            {FullDetailRole, "fullDetail"}, {ControlsRole, "controls"}};
}

void AccountRowList::follow(std::vector<AccountRowItem> fresh) {
    QHash<QString, int> seen;
    for (AccountRowItem& row : fresh) {
        const int before = seen.value(row.title);
        seen.insert(row.title, before + 1);
        // The first row of a title has the title as its id; later ones add a line break and their
        // number, so three rows titled "Mail" get "Mail", "Mail\n1" and "Mail\n2". If the first
        // goes, the second takes over its id.
        row.id = before == 0 ? row.title : row.title + QLatin1Char('\n') + QString::number(before);
    }
    const int was = count();
    FollowingRows::follow(std::move(fresh));
    // A refresh that only moves or changes rows sends no countChanged().
    if (count() != was)
        emit countChanged();
}

QVariantList AccountRowList::maps() const {
    QVariantList out;
    const QHash<int, QByteArray> names = roleNames();
    for (int i = 0; i < count(); ++i) {
        QVariantMap map;
        for (auto it = names.begin(); it != names.end(); ++it)
            map.insert(QString::fromLatin1(it.value()), data(index(i), it.key()));
        out << map;
    }
    return out;
}

} // namespace brx::windows
