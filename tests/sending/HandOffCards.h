#pragma once

// The cards of the hand-off tests: a mail from a given person makes that
// person one the system knows.

#include "tests/support/ActingModel.h"

namespace brx::test {

// An open mail reply "gmail:…" from `name` <`email`>.
inline Loop mailFrom(const QString& id, const QString& name, const QString& email) {
    Loop card = gmailReply(id);
    card.counterpart = name;
    card.counterpartEmail = email;
    card.gmail->replyTo = email;
    return card;
}

} // namespace brx::test
