#pragma once

// The names a card gives the other side: the counterpart as shown, and the
// names a reply goes to in the simple look's words.

#include "foundation/Codec.h"

#include <QString>

namespace brx {

class AppModel;
struct Loop;

// The counterpart's name as the card shows it: for a counterpart that is an
// address, the known person's name (`namesByAddress`: lowercased address to
// stored name), else a name guessed from the address; a promise to oneself
// and every other counterpart unchanged.
// Still missing: the whole rule of the people book (a one-word stored name
// giving way to the guessed one).
QString shownCounterpart(const Loop& loop, const TextMap<QString>& namesByAddress);

// The first name of the shown counterpart, followed for a reply by a name
// for each To and Cc person: "Ana", "Ana and Bo", "Ana, Bo and Cy" while
// every name is known and there are fewer than four; else "all " and the
// number of people, the sender counted.
QString replyNamesPhrase(const Loop& loop, const AppModel& model);

} // namespace brx
