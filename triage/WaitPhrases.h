#pragma once

// Waits typed in plain words: "if Dana hasn't replied by Friday" asks the
// system to wait for one person's answer until a day. The command palette and
// quick add read such a phrase and hand the wait to startWait.

#include "foundation/Timestamp.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Person.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace brx::triage {

// `person`: the one person waited on (with an address, not a company);
// `by`: the start of the day the answer is expected by; `words`: that day as
// the user wrote it, trimmed, its first character upper-cased.
struct WaitFor {
    Person person;
    Timestamp by;
    QString words;

    // Reads a wait out of typed text with the people the caller knows, at
    // `now`: "if <who> <hasn't|won't|…> <replied|get back|…> [to me|to us]
    // by <day>", optionally followed by "or …", "and …", "so …", "then …" or
    // "otherwise …". None when the text is no such phrase, names nobody or
    // several people, or gives no day from today on.
    static std::optional<WaitFor> parse(QStringView text, const std::vector<Person>& people, Timestamp now,
                                        const Calendar& calendar = Calendar::current());

    friend bool operator==(const WaitFor&, const WaitFor&) = default;
};

} // namespace brx::triage
