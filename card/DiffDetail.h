#pragma once

// A list of changes a coding agent asks leave to write, as the rows a card
// shows: its header line, then the added ("+ ") and changed ("→ ") entries,
// at most a given number of them, and a muted last row that says how many
// lines are not shown, counting the "N more lines" the agent itself wrote
// at the end.

#include <QString>
#include <optional>
#include <vector>

namespace brx::list {

struct DiffRow {
    // Plain text, as the agent wrote it.
    QString text;
    // An entry that began with "+ " (green); any other is a change
    // (terracotta).
    bool added = false;
};

struct DiffDetail {
    // The first line, verbatim (empty for an empty text).
    QString header;
    std::vector<DiffRow> rows;
    // The count row; none when nothing is hidden.
    std::optional<QString> more;
    // What a screen reader says for the whole view: its rows' texts.
    QString spoken;
};

// The rows of `text` (lines split at "\n", empty ones kept), at most
// `lines` entries (none when `lines` is not above 0). A count the agent
// wrote that is no whole number, or too large to be one, adds nothing.
DiffDetail diffDetail(const QString& text, int lines);

} // namespace brx::list
