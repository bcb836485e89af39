#pragma once

// The steps of a hand-off as plain text, to paste elsewhere.

#include <QString>

namespace brx {

struct HandoffStep;
struct Loop;

namespace list {

// One step: "3. Paste the key" while open, "✓ Paste the key" once done,
// followed by a line break and its detail when it has one.
QString stepCopyLine(const HandoffStep& step, qsizetype index);
// The card's title, then each step as its copy line, the parts separated by
// a blank line; the title alone for a card without steps.
QString stepsText(const Loop& loop);

} // namespace list
} // namespace brx
