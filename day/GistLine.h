#pragma once

// The gist of a card: who waits on the user and for what, in one short line
// of runs, the run naming the person or thing strong. Beside it the gist line
// a reply draft ends with: the instruction the drafter adds, the split of the
// line off the draft, and its cleaning before a card shows it. Everything is
// a pure function of its inputs.

#include "ui/SentenceText.h"
#include "model/Loop.h"
#include "model/records/MarkerLine.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

namespace gist {

// The card's gist line: one to three runs, drawn in order on one line, the
// strong ones emphasised. The first rule that applies gives it: the card's
// own gist when it begins with the person's name; a meeting without notes; a
// coding agent's ask; else the wording of the card's kind.
std::vector<list::Phrase> phrase(const Loop& loop);

// The runs' texts of `phrase` joined with nothing between them.
QString gistText(const Loop& loop);

} // namespace gist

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
