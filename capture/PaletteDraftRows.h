#pragma once

// The palette rows made from the situation: the rewrites of the focused
// item's reply draft, and the row that does what a typed line reads as (a
// writing rule, a wait, a reminder, time on the calendar, things owed).

#include "capture/PaletteItem.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::capture {

// One ready rewrite: the title shown and the instruction given.
struct ReadyRewrite {
    const char* title = "";
    const char* instruction = "";
};
// The four ready rewrites, in their order.
const std::vector<ReadyRewrite>& readyRewrites();

struct DraftRows {
    // The rows for the front of the list.
    std::vector<PaletteItem> front{};
    // The rewrite with the typed words as the instruction, for the end of the
    // list (before the typed-line rows); none when a ready rewrite matched or
    // nothing was typed.
    std::optional<PaletteItem> trailing{};
};

// The draft rows of the focused item for the query's words (lower case) and
// the query as typed; none unless the focused item is on the list, is a
// reply, follow-up or recap with a draft, and the day's plan is not due.
DraftRows draftRows(AppModel& model, const QStringList& words, QStringView query);

struct TypedLineRows {
    std::vector<PaletteItem> rows{};
    // A rule, a wait or a reminder was read: nothing else is read of the line.
    bool ends = false;
};

// The rows of what the typed line reads as, for the end of the list.
TypedLineRows typedLineRows(AppModel& model, QStringView query, const QStringList& words);

} // namespace brx::capture
