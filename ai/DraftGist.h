#pragma once

// The gist line a reply draft ends with: the instruction the drafter adds,
// the split of the line off the draft, and its cleaning before a card shows
// it. Everything is a pure function of its inputs.

#include "model/records/MarkerLine.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace brx {

// One instruction line asking for a last line "Gist:" about what `name`
// ("the sender" when empty) needs. The name comes from outside: its line
// breaks become spaces, its double quotes go and it is cut to 60 characters.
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
