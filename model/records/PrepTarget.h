#pragma once

// What a preparation is for: a meeting, or a person (with a domain, everyone
// at that company).

#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"

#include <optional>

namespace brx {

// Only the payload of its case is set: `meeting` for a meeting, `person` for
// a person.
//
// Its prep key and its tag towards agents: model/records/PrepKey.h;
// starting a prep: people/PrepStart.h.
struct PrepTarget {
    enum class Kind { meeting, person };

#define BRX_PREPTARGET_FIELDS(F)                                                                             \
    F(PrepTarget::Kind, kind) F(std::optional<Meeting>, meeting) F(std::optional<Person>, person)
    BRX_FIELDS(BRX_PREPTARGET_FIELDS)

    static PrepTarget forMeeting(Meeting meeting);
    static PrepTarget forPerson(Person person);
};
BRX_ENUM(PrepTarget::Kind, "meeting", "person")
BRX_RECORD(PrepTarget)

} // namespace brx
