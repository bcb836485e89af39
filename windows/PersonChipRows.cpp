/*
 * Builds the chip rows for either list of people and serves their fields to QML by role. Both
 * follow methods make a complete new list and hand it to the base class's followLeaving.
 */
#include "windows/PersonChipRows.h"

namespace brx::windows {

QVariant PersonChipRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= int(rows_.size()))
        return {};
    const PersonChipRow& row = rows_[std::size_t(index.row())];
    switch (role) {
    case RowIdRole: return row.id;
    case NameRole: return row.name;
    case KeyRole: return row.key;
    case PickRole: return row.pick;
    case LeavingRole: return row.leaving;
    default: return {};
    }
}

QHash<int, QByteArray> PersonChipRows::roleNames() const {
    return {{RowIdRole, "rowId"}, {NameRole, "name"}, {KeyRole, "key"}, {PickRole, "pick"}, {LeavingRole, "leaving"}};
}

void PersonChipRows::followChosen(const std::vector<Person>& persons, const TextList& keys) {
    std::vector<PersonChipRow> fresh;
    // The shorter list sets the length: three persons with two keys give two rows. The key is also
    // the row's id.
    for (std::size_t i = 0; i < persons.size() && i < keys.size(); ++i)
        fresh.push_back({keys[i], persons[i].name, keys[i]});
    followLeaving(std::move(fresh));
}

void PersonChipRows::followSuggested(const std::vector<Person>& people) {
    std::vector<PersonChipRow> fresh;
    // The loop index becomes pick, so it points into this very list.
    for (std::size_t i = 0; i < people.size(); ++i)
        fresh.push_back({people[i].key(), people[i].name, {}, int(i)});
    followLeaving(std::move(fresh));
}

} // namespace brx::windows
