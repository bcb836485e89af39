#pragma once

// The sending row of a card: while a reply waits out its undo window the
// seconds left beside a ring, the words of what goes out, and Undo; once the
// window is over, "Sending…". Also the words that say what a pending send
// does, which the simple look's sending line shows too.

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

// What a pending send of the card does: "Accepting", "Answering maybe",
// "Declining"; "Sending to Ana and declining"; "Handing to Bo"; "Posting in
// #design"; the recap's "Sending the recap and posting in #team"; "Sending
// to " the introduced people; "Nudging"/"Sending" when the reply goes
// elsewhere or to all; "Nudging Ana"; else "Sending to " and the reply's
// names ("Ana and Bo", "all 5").
// Still missing: the words of a customer note going to several reporters
// and an introduction's own progress line; those cards get the general
// words.
QString sendingWords(const Loop& loop, const AppModel& model);

// The help of Undo: for an answer to an invitation "Stop the answer before
// it goes", else "Stop it before it goes, and keep the draft".
QString undoHelp(const Loop& loop);

// Undo of the card `id`'s send: reports the usage event "undone" (what:
// sent, via: send) and takes the send back while its window is open.
void undoCardSend(AppModel& model, const QString& id);

} // namespace list
} // namespace brx
