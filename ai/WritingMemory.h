#pragma once

// What the app knows of how the user writes: the recent drafts the user
// changed (newest first), the rules learned for e-mail and for Slack, the
// rules the user removed (never learned again), when each channel's rules
// were last learned (keyed "email" or "slack"), and the rules the user taught.
//
// Still missing: recording edits, the rule lists' operations, the learning
// of rules, and the writing file.

#include "ai/DraftEdit.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <optional>
#include <vector>

namespace brx {

struct WritingMemory {
#define BRX_WRITINGMEMORY_FIELDS(F)                                                                          \
    F(std::vector<DraftEdit>, edits)                                                                         \
    F(TextList, emailRules)                                                                                  \
    F(TextList, slackRules)                                                                                  \
    F(TextList, removedRules)                                                                                \
    F(TextMap<Timestamp>, learnedAt)                                                                         \
    F(std::optional<TextList>, taught)
    BRX_FIELDS(BRX_WRITINGMEMORY_FIELDS)
};
BRX_RECORD(WritingMemory)

} // namespace brx
