#pragma once

// What the app knows of how the user writes: the recent drafts the user
// changed (newest first, at most 20 per channel), the rules learned for
// e-mail and for Slack, the rules the user removed (never learned again),
// when each channel's rules were last learned (keyed "email" or "slack"),
// the rules the user taught (absent until the first one), and whose edits
// each learned rule came from.
//
// `learnedFrom` maps a channel ("email" or "slack") and a learned rule to the
// accounts (lower-cased, sorted) of the edits read by the learning run that
// first stored it; later runs that keep the rule leave that as it is. A rule
// without an entry came from edits of unknown accounts (learned before the
// accounts were kept, or by another computer that did not keep them). The
// key is left out while no rule has an entry, so a memory without it reads
// and writes as before.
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

// Channel, then rule, to the accounts of the edits the rule came from.
using RuleSources = TextMap<TextMap<TextList>>;

struct WritingMemory {
#define BRX_WRITINGMEMORY_FIELDS(F)                                                                          \
    F(std::vector<DraftEdit>, edits)                                                                         \
    F(TextList, emailRules)                                                                                  \
    F(TextList, slackRules)                                                                                  \
    F(TextList, removedRules)                                                                                \
    F(TextMap<Timestamp>, learnedAt)                                                                         \
    F(std::optional<TextList>, taught)                                                                       \
    F(std::optional<RuleSources>, learnedFrom)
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
    // What a learning run stores: setRules with the run's newest edit's time;
    // a rule new to the channel is recorded as coming from `accounts` (those
    // of the edits the run read), one it already had keeps where it came
    // from (a rule of unknown accounts stays unknown).
    void learnRules(const TextList& rules, WritingChannel channel, Timestamp at, const TextList& accounts);
    // Forgets what came through `account` (compared lower-cased): its edits,
    // and the learned rules that came from its edits, with the learnedAt of
    // a channel that lost a rule, so that the edits left teach it again. A
    // rule of unknown accounts goes when its channel lost one of the
    // account's edits. Taught and removed rules stay. True when anything
    // changed.
    bool forgetAccount(const QString& account);
    // Takes another computer's rules (everything but the edits).
    void adoptRules(WritingMemory other);
    // The rules a draft of the channel follows: the taught rules, then the
    // learned ones that are not also taught.
    TextList rulesForDrafter(WritingChannel channel) const;
    // No edits, learned or taught rules (removed rules don't count).
    bool isEmpty() const;
};
BRX_RECORD(WritingMemory)

} // namespace brx
