#pragma once

// The words of the due notice: the phrase that names one due card, the
// grouping of cards under equal phrases, and the English list that joins
// the phrases.

#include "foundation/Codec.h"
#include "model/Loop.h"

#include <vector>

namespace brx {

// One phrase and the ids of the cards it stands for (each id once).
struct DueGroup {
    QString label;
    TextList ids;
};
using DueGroupList = std::vector<DueGroup>;

// Joins items as an English "and" list with the serial comma: "a",
// "a and b", "a, b, and c". Empty for no items.
QString englishAndList(const TextList& items);

// The phrase for a due card: "an answer for Ann" for a reply; the title in
// curly quotes for any other card, followed by " for " and the first name
// unless the card is the user's own promise to themselves or the title
// already has the first name as one of its words (case matters).
QString dueItemLabel(const Loop& loop);

// Adds the card `id` under `label`: to the group with that label (once), or
// as a new group at the end.
void addToDueGroup(const QString& label, const QString& id, DueGroupList& groups);

// The groups as one list: with links each label followed by one
// "[[card:<id>]]" per card; without, the labels alone, and past three
// groups the first two and then "<n> more".
QString dueGroupsText(const DueGroupList& groups, bool withLinks);

} // namespace brx
