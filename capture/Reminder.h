#pragma once

// The words of a reminder that waits for a person (capture/Reminder.cpp).

#include "model/MailRefs.h"

#include <QString>

namespace brx::capture {

struct Reminder {
    friend bool operator==(const Reminder&, const Reminder&) = default;

    // When the reminder tied to `name` comes up: "when <first name> next
    // writes", or "when you next meet <first name>".
    static QString whenPhrase(ReminderRef::Moment moment, const QString& name);
};

} // namespace brx::capture
