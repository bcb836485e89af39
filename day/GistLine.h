#pragma once

// The gist line a reply draft ends with: what the sender needs from the
// user, in one short sentence. The instruction the drafter adds, the split
// of the line off the draft, and its cleaning before a card shows it.
// Still missing: the card's gist phrases built from it (Loop.phrase).

#include "model/records/MarkerLine.h"

#include <QString>
#include <optional>

namespace brx {

// One instruction line asking for a last line "Gist:" about what `name`
// ("the sender" when empty) needs.
QString gistInstruction(const QString& name);

// The reply without its "Gist:" lines (the last one's text counts).
MarkerSplit splitGist(QStringView reply);

// The gist made safe to show, or none when it fails a check: too long, not
// about `name`, speaking of "the user", or repeating a number or a date.
std::optional<QString> cleanGist(const std::optional<QString>& gist, const QString& name);

// True for a decimal digit, a currency sign of "$€£¥₹", or a word of the
// date-and-number list.
bool mentionsNumberOrDate(QStringView text);

} // namespace brx
