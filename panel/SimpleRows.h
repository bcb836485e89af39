#pragma once

// The simple look's list: which items it shows and in which order, which of
// them can wait, the follow-ups it watches below them, the name each row
// shows for its person, and how a keyboard step moves between rows. Main
// thread; every call reads the model afresh and keeps nothing.

#include "day/SimpleListSplit.h"
#include "foundation/Codec.h"
#include "model/Loop.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

// The list and its cut live with the day's texts, which lead with it.
using day::SimpleListSplit;
using day::simpleListItems;
using day::simpleListSplit;
using day::splitSimpleList;

// The follow-ups still open (one being sent is left out), then, unless the
// user chose the previous item view, the watched waits, earliest first.
std::vector<Loop> simpleWatchedRows(AppModel& model);

// Item id to the name its row shows: the short heading of its person (the
// full name where two people would share it, "For you" for a promise made
// for the user); for a counterpart that is an address, the stored name of
// that address, else the address itself.
TextMap<QString> simpleRowNames(AppModel& model);
// The same table for items already read.
TextMap<QString> rowNamesOf(const AppModel& model, const std::vector<Loop>& items);

// The ids of the list's items, folded or not, then of the watched rows.
QStringList simpleRowIDs(AppModel& model);

// The id `offset` rows from `current` in `ids`, held at either end; the
// first id when `current` is absent or gone; none for no ids.
std::optional<QString> steppedRowID(const QStringList& ids, const std::optional<QString>& current, int offset);

} // namespace brx::list
