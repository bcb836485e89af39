#pragma once

// What the meeting-notes service said under one notes key ("meeting:" and a
// meeting's id, or "person:" and a person's address or name).

#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/Timestamp.h"

#include <optional>

namespace brx {

// Only the payload of its case is set: `found` the notes text (`text`) and
// when it was read (`at`); `nothing` when the service was asked (`at`);
// `failed` when the read failed (`at`); `reading` none.
struct MeetingNotes {
    enum class Kind { found, nothing, failed, reading };

#define BRX_MEETINGNOTES_FIELDS(F)                                                                           \
    F(MeetingNotes::Kind, kind, MeetingNotes::Kind::reading)                                                 \
    F(std::optional<QString>, text)                                                                          \
    F(std::optional<Timestamp>, at)
    BRX_FIELDS(BRX_MEETINGNOTES_FIELDS)

    static MeetingNotes found(QString text, Timestamp read);
    static MeetingNotes nothing(Timestamp read);
    static MeetingNotes failed(Timestamp at);
    static MeetingNotes reading();
};
BRX_ENUM(MeetingNotes::Kind, "found", "nothing", "failed", "reading")
BRX_RECORD(MeetingNotes)

} // namespace brx
