#pragma once

// The names a card gives the other side: the counterpart as shown, and the
// names a reply goes to in the simple look's words; and the card's title as
// shown under its name line.

#include "foundation/Codec.h"

#include <QString>
#include <optional>

namespace brx {

class AppModel;
struct Loop;

// The counterpart's name as the card shows it: a promise to oneself as
// stored; a counterpart with an at sign by the people book's name when it
// has one (`namesByAddress`: AppModel::namesByAddress, the stored names);
// else as stored.
QString shownCounterpart(const Loop& loop, const TextMap<QString>& namesByAddress);

// The first name a card's help texts and captions call the other side:
// that of the shown counterpart, with the counterpart's address (or "") as
// the fallback.
QString cardFirstName(const Loop& loop, const AppModel& model);

// The name line of a card, for `name` (the shown counterpart): "Recap of "
// and the stored counterpart, "Investor update", "After <first>'s
// interview", "Your task"/"Your reminder" (with " for <first>"), "You
// promised yourself", "You promised <first>", "When you meet <first>" or
// "<first> wrote back", else the name itself.
QString kindLabel(const Loop& loop, const QString& name);

// The text after a leading `word` (any case) and the spaces, colon or dash
// after it ("Review: faster start-up" → "faster start-up"); the text itself
// when it does not start with the whole word or nothing would be left.
QString withoutLeadingWord(const QString& text, QStringView word);

// Whether the card's title only says again what its name line says: a
// recap titled after its meeting ("Recap: design review" under "Recap of
// Design review").
bool titleRestatesName(const Loop& loop);

// The title the card shows under its name line: the display title, or
// nothing when it restates the name line.
QString shownTitle(const Loop& loop);

} // namespace brx
