#pragma once

// Lines the user types or says ("remind me to send Ann the deck by Friday",
// "pay rent every month", "I told Ben I'd look at his notes") read as things
// the user owes: to whom, what, by when and whether it repeats. Adding such a
// thing to the list as a promise item: capture/AddOwed.h.

#include "foundation/IcuRegex.h"
#include "model/KnownPeople.h"
#include "model/records/Person.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace brx::capture {

// A thing the user owes, as read out of a line.
struct Owed {
    // Whom it is owed to; none when it is for the user alone.
    std::optional<Person> person;
    // The thing owed, without lead-in, repeat and due words, its first
    // character upper-cased.
    QString what;
    // The due words exactly as written ("Friday", "tomorrow"); the day is
    // worked out only when the item is added.
    std::optional<QString> due;
    // "weekly" or "monthly" ("monthly:" and a day of the month on an item
    // that came back); none for a one-off.
    std::optional<QString> repeats;

    friend bool operator==(const Owed&, const Owed&) = default;

    // The things owed that the text holds, in order: one per named person
    // among `people` (at most three), or one for nobody, or none at all.
    // `meantAsOwed`: the caller vouches that the text is meant as something
    // owed, so it need not begin with an action verb or a lead-in such as
    // "remind me to". Pure; never fails.
    static std::vector<Owed> parse(QStringView text, const std::vector<Person>& people, bool meantAsOwed);

    // The text without its repeat phrase ("every week", "monthly", "on
    // Sundays", the last left as the weekday "Sunday"), and the repeat.
    static std::pair<QString, std::optional<QString>> splitRepeat(QStringView text);

    // The text without the due phrase at `range` (and without a "by", "on",
    // "before", "until", "due" or "for" just before it), and the phrase as
    // written.
    static std::pair<QString, QString> splitDue(TextRange range, QStringView text);

    // The lower-case verbs a line may begin with to read as something owed.
    static const QSet<QString>& actionVerbs();
};

// Lines from outside (agents' proposals, phone captures, cards) are read
// only this far.
inline constexpr qsizetype kReadLineLength = 500;

// The first kReadLineLength characters of the text (a character that
// straddles the limit is left out whole).
QStringView outsideLine(QStringView text);

// The letters of the text, in the Unicode sense.
qsizetype letterCount(QStringView text);

// The people of `people` the text names, in their order: those named by a
// full name of two words or more when there are any, else those named by a
// word that is their first name (a company's whole name).
std::vector<Person> mentioned(QStringView text, const std::vector<Person>& people);


} // namespace brx::capture
