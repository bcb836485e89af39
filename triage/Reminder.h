#pragma once

// Something to bring up with one person: at the next meeting with them, or
// when they next write.

#include "model/MailRefs.h"
#include "model/records/Person.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx::capture {

struct Reminder {
    Person person;
    // The thing to bring up, its first character upper-cased.
    QString what;
    ReminderRef::Moment moment = ReminderRef::Moment::meeting;

    friend bool operator==(const Reminder&, const Reminder&) = default;

    // The reminder one sentence asks for ("ask Ann about the budget in our
    // next 1:1 with her", "when Ben replies, remind me to send the deck"),
    // naming exactly one of `people`; none for a question, no such sentence,
    // nobody or several people named, or too little left to bring up. Pure.
    static std::optional<Reminder> parse(QStringView text, const std::vector<Person>& people);

    // When the reminder tied to `name` comes up: "when <first name> next
    // writes", or "when you next meet <first name>".
    static QString whenPhrase(ReminderRef::Moment moment, const QString& name);
};

} // namespace brx::capture
