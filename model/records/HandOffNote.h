#pragma once

// The note of a hand-off: to whom an item goes, what the user tells them,
// and where it goes when it is sent through Slack.

#include "foundation/Codec.h"
#include "model/records/Person.h"
#include "model/records/SlackHandOff.h"

#include <optional>

namespace brx {

// `person`: the receiver; `text`: the note to them; `slack`: present when the
// note goes as a Slack direct message, absent when it goes by Gmail.
struct HandOffNote {
#define BRX_HANDOFFNOTE_FIELDS(F) F(Person, person) F(QString, text) F(std::optional<SlackHandOff>, slack)
    BRX_FIELDS(BRX_HANDOFFNOTE_FIELDS)
};
BRX_RECORD(HandOffNote)

} // namespace brx
