#pragma once

// One next step after a meeting: who owes it ("Me" for the user), what, and
// when it is due in the notes' words. Lives only while a recap card is made
// (meetings/RecapRecipients.h reads them from a meeting's commitments).

#include <QString>
#include <optional>

namespace brx {

struct MeetingRecapStep {
    QString owner;
    QString what;
    std::optional<QString> due;
};

} // namespace brx
