#pragma once

// Requests to come back to someone later ("feel free to circle back in two
// weeks", "let's reconnect in Q3", "ping me early March"): the mail raises a
// "circleback:" card at once, snoozed until the asked-for time, so that it
// shows in the list when the follow-up is due.

#include "foundation/Timestamp.h"
#include "model/records/CalendarDayNumber.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace brx {
class AppModel;
struct EmailMessage;
} // namespace brx

namespace brx::triage {

// A request found in a text: what the writer asked for with its time phrase,
// as written from the verb to the end of the phrase with its first character
// lower-cased ("circle back in two weeks"), and when the card should show.
struct CircleBackAsk {
    QString what;
    Timestamp due;
    friend bool operator==(const CircleBackAsk&, const CircleBackAsk&) = default;
};

// The first sentence of the text that invites the user to come back later
// with a time phrase, unless that sentence holds a negation or a condition
// ("don't", "if", "unless", "before"...); later sentences are never tried.
// Nothing when there is no such sentence, its time names no usable day, or
// the text changes its length when lower-cased. Pure.
std::optional<CircleBackAsk> circleBackAsk(QStringView text, Timestamp sent, const Calendar& calendar);

// The day a lower-cased time phrase names, counted from the start of the day
// of `sent` in `calendar`: a month name (its first day, a year later when
// that is under 7 days away), a quarter "q1"–"q4" (likewise), the new year,
// next year or the holidays (January 5), next quarter, a month, or a number
// of weeks or months. Only a day at least 7 days and under 400 days after
// that start counts; a weekend day or January 1 moves to the next day that is
// neither. The start of that day, or nothing. Pure.
std::optional<Timestamp> circleBackDue(QStringView phrase, Timestamp sent, const Calendar& calendar);

// Raises the snoozed circle-back card for an incoming message read from
// `account`, when its fresh text asks for one and it came from someone other
// than the user or a no-reply sender. A message gives at most one card, even
// after that card is closed; one that asks nothing is not remembered. Main
// thread; never waits.
void checkCircleBack(AppModel& model, const EmailMessage& message, const QString& account);

} // namespace brx::triage
