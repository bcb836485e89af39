#pragma once

// The sending row of a card: while a reply waits out its undo window the
// seconds left beside a ring, the words of what goes out, and Undo; once the
// window is over, "Sending…". The words of what goes out are the
// progress line of list/SimpleActions.

#include "foundation/Timestamp.h"

#include <QString>

namespace brx {

class AppModel;
struct Loop;

namespace list {

// The share of the 8-second window left at `now`: (sendAt − now) × 0.125,
// 0 once past (not capped at 1; the ring clamps when it draws).
double countdownFraction(Timestamp sendAt, Timestamp now);

// The whole seconds left at `now`, rounded up; 0 once past.
int countdownSeconds(Timestamp sendAt, Timestamp now);

// "<words>[ (sample)] in <seconds>s".
QString countdownText(const QString& words, bool sample, int seconds);

// The help of Undo: for an answer to an invitation "Stop the answer before
// it goes", else "Stop it before it goes, and keep the draft".
QString undoHelp(const Loop& loop);

// Undo of the card `id`'s send while its window is open: takes it back and
// then reports the usage event "undone" (what: sent, via: send). Answers
// whether it took the send back; a send already going out is left alone
// and nothing is reported.
bool undoCardSend(AppModel& model, const QString& id);

} // namespace list
} // namespace brx
