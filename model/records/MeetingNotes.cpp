/*
 * Builds each case of a notes answer through its own factory, which starts from a default record
 * and sets just that case's fields, leaving the others absent.
 */
#include "model/records/MeetingNotes.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(MeetingNotes, BRX_MEETINGNOTES_FIELDS)

MeetingNotes MeetingNotes::found(QString text, Timestamp read) {
    MeetingNotes n;
    n.kind = Kind::found;
    n.text = std::move(text);
    n.at = read;
    return n;
}

MeetingNotes MeetingNotes::nothing(Timestamp read) {
    MeetingNotes n;
    n.kind = Kind::nothing;
    n.at = read;
    return n;
}

MeetingNotes MeetingNotes::failed(Timestamp at) {
    MeetingNotes n;
    n.kind = Kind::failed;
    n.at = at;
    return n;
}

MeetingNotes MeetingNotes::reading() {
    // The field list's default kind is `reading`, so a change to that default would change this
    // result.
    return MeetingNotes{};
}

} // namespace brx
