#pragma once

// A plan a coding agent wrote, as the rows a card shows: at most a given
// number of its non-empty lines, headings told apart, each row's inline
// Markdown read by our own escaping reader, and a muted last row that says
// how many lines are not shown.

#include <QString>
#include <optional>
#include <vector>

namespace brx::list {

// "1 more line" for one, else the number and " more lines".
QString moreLinesText(qint64 hidden);

struct PlanRow {
    // Styled text (Text.StyledText): every character of the line escaped,
    // only our own emphasis, code and link tags.
    QString text;
    // A line that began with "#": shown without its marks, in the strong
    // label font.
    bool heading = false;
};

struct PlanDetail {
    std::vector<PlanRow> rows;
    // The count row; none when every line is shown.
    std::optional<QString> more;
};

// The rows of `text` (lines split at "\n", empty ones dropped), at most
// `lines` of them (none when `lines` is not above 0).
PlanDetail planDetail(const QString& text, int lines);

} // namespace brx::list
