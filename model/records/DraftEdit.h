#pragma once

// One drafted message that the user changed before sending it: whom it went
// to (the person's key), on which channel, the draft as written, what went
// out instead, when it was recorded, and the account of the card if known.

#include "model/records/WritingChannel.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <optional>

namespace brx {

struct DraftEdit {
#define BRX_DRAFTEDIT_FIELDS(F)                                                                              \
    F(QString, person)                                                                                       \
    F(WritingChannel, channel)                                                                               \
    F(QString, drafted)                                                                                      \
    F(QString, sent)                                                                                         \
    F(Timestamp, at)                                                                                         \
    F(std::optional<QString>, account)
    BRX_FIELDS(BRX_DRAFTEDIT_FIELDS)
};
BRX_RECORD(DraftEdit)

} // namespace brx
