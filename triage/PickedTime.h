#pragma once

// Reading the other person's answer to a reply that offered meeting times:
// which offered time it accepts, whether it names another time zone, and
// whether a text names a slot's day. Pure functions of their inputs; the
// calendar is the user's (Gregorian, in their time zone).
//
// Day and month names are the fixed English ones ("tuesday", "tue", "march",
// "mar"), whatever the user's locale: the replies' patterns are English.

#include "foundation/Timestamp.h"
#include "model/records/CalendarDayNumber.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace brx::day {

// The offered time (one of `offered`, which keeps the order of the offer)
// that the reply `text` accepts, or none when it accepts none, more than one,
// or shows any sign of a counter-proposal, a refusal, a hedge, a question,
// another day or another time. `text` is already lower-cased, with
// typographic apostrophes made plain.
std::optional<DateInterval> pickedOfferedSlot(const QString& text, const std::vector<DateInterval>& offered,
                                              const Calendar& calendar);

// True when the lower-cased `text` names a time zone whose offset at `at`
// differs from the offset of `zone` then (times in brackets are left out).
bool mentionsOtherTimeZone(const QString& text, Timestamp at, const Calendar& calendar);

// True when `text` (in any case) names the day of the slot's start: its
// weekday in full or by its first three letters, or its day of the month
// ("4", "4th") beside any month name.
bool textNamesSlotDay(const DateInterval& slot, const QString& text, const Calendar& calendar);

// The steps of pickedOfferedSlot, for its callers' tests.

// The reply cut into trimmed, non-empty sentences: "3 p.m." stays inside its
// sentence (as "3 pm"), and "but", "however" and "although" start new ones.
QStringList replySentences(const QString& text);
// For each sentence, whether it answers: it mentions a time or agrees, it is
// the first one past the greetings, or it continues a sentence that answers.
std::vector<bool> answerSentenceFlags(const QStringList& sentences);

} // namespace brx::day
