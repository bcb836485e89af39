#pragma once

// The gist of a card: who waits on the user and for what, in one short line
// of runs, the run naming the person or thing strong. Everything is a pure
// function of its inputs.

#include "ui/SentenceText.h"
#include "model/Loop.h"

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

} // namespace brx
