#pragma once

// What an entry asks of the user, in one short line, and the headings that
// group entries by who they are with.

#include "foundation/Codec.h"

#include <QString>
#include <vector>

namespace brx {

struct Loop;

// For each entry (by id) the heading of its group: the person it is with,
// or "For you" where none applies.
// Still missing: headings read from the entry's text; this least version
// groups by the counterpart label alone.
TextMap<QString> groupHeadings(const std::vector<Loop>& loops);

// One short line of what the entry asks of the user: the first sentence of
// its message that asks a question, else its shown title.
// Still missing: a coding agent's state phrase and the full finder of the
// request sentence in the message.
QString askText(const Loop& loop);

// The ask line without the counterpart's name (whole or first name), its
// possessive forms and a "with" left dangling at the end.
QString shortenAsk(const QString& ask, const QString& counterpart);

// The entry's ask line: for a hand-off with a step left, "Next: " and that
// step's title; else the ask shortened against its counterpart.
QString askLine(const Loop& loop);

// What an entry waits on, said with the person's first name: "<name>'s
// waiting: <title>", and for reviews "<name> invited you: " (calendar),
// "<name> in Linear: ", "<name> requested changes: " (GitHub changes) or
// "<name>'s waiting on your review: ", then the title.
QString reviewLine(const Loop& loop, const QString& firstName);

} // namespace brx
