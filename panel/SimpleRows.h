#pragma once

// The simple look's list: which items it shows and in which order, which of
// them can wait, the follow-ups it watches below them, the name each row
// shows for its person, and how a keyboard step moves between rows. Main
// thread; every call reads the model afresh and keeps nothing.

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

// The items that prepare the meeting of the moment first, then the rest of
// the needs-you list in its order; only open items remain.
std::vector<Loop> simpleListItems(AppModel& model);

// `simpleListItems` cut in two: what shows now and what can wait. Past ten
// items, the items after the last one that leads the morning can wait when
// there are at least two of them; otherwise everything shows now.
struct SimpleListSplit {
    std::vector<Loop> now;
    std::vector<Loop> canWait;
};
SimpleListSplit simpleListSplit(AppModel& model);
// The same cut of a list already read.
SimpleListSplit splitSimpleList(const AppModel& model, std::vector<Loop> items);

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
