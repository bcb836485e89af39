/*
 * Builds the two kinds of target, each factory setting `kind` together with its own payload and
 * leaving the other optional empty.
 */
#include "model/records/PrepTarget.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(PrepTarget, BRX_PREPTARGET_FIELDS)

PrepTarget PrepTarget::forMeeting(Meeting meeting) {
    PrepTarget t;
    t.kind = Kind::meeting;
    t.meeting = std::move(meeting);
    return t;
}

PrepTarget PrepTarget::forPerson(Person person) {
    PrepTarget t;
    t.kind = Kind::person;
    t.person = std::move(person);
    return t;
}

} // namespace brx
