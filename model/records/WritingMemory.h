#pragma once

// What the app knows of how the user writes: the recent drafts the user
// changed (newest first, at most 20 per channel), the rules learned for
// e-mail and for Slack, the rules the user removed (never learned again),
// when each channel's rules were last learned (keyed "email" or "slack"),
// and the rules the user taught (absent until the first one).
//
// The operations here change the record only; the app model's operations
// (ai/WritingMemoryActions.h) save it. Rules are compared exactly and
// case-sensitively.

#include "model/records/DraftEdit.h"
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

    // The edits kept of each channel.
    static constexpr int kEditsPerChannel = 20;

    // The channel's learned rules.
    TextList& learned(WritingChannel channel);
    const TextList& learned(WritingChannel channel) const;

    // Puts the edit first; only the newest 20 of each channel stay.
    void insertEdit(DraftEdit edit);
    // The edits of the channel recorded after its last learning run.
    int newEditCount(WritingChannel channel) const;
    // Adds a rule the user taught (once) and takes it out of the removed
    // rules.
    void teach(const QString& rule);
    // Takes a taught rule out; the list stays present even when empty.
    void forgetTaught(const QString& rule);
    // Takes a learned rule out of the channel for good: it joins the removed
    // rules (once), which no learning run stores again.
    void removeRule(const QString& rule, WritingChannel channel);
    // Replaces the channel's learned rules with `rules` minus the removed
    // ones, and sets (or, without a date, removes) the channel's learnedAt.
    void setRules(const TextList& rules, WritingChannel channel, std::optional<Timestamp> at);
    // The rules a draft of the channel follows: the taught rules, then the
    // learned ones that are not also taught.
    TextList rulesForDrafter(WritingChannel channel) const;
    // No edits, learned or taught rules (removed rules don't count).
    bool isEmpty() const;
};
BRX_RECORD(WritingMemory)

} // namespace brx
