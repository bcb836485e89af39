/*
 * Keeps what is known of the user's writing: recent draft edits, the rules learned from them per
 * channel, the rules taught directly and the rules removed. `learnRules` replaces a channel's
 * rules through `setRules`, which filters out removed ones, and then notes which accounts each new
 * rule came from. Changes to learned rules through `removeRule`, `setRules`, `learnRules` and
 * `forgetAccount` end in `keepSourcesOfLearned`, so `learnedFrom` names no rule that has gone.
 * `rulesForDrafter` joins the taught and learned rules for use.
 */
#include "model/records/WritingMemory.h"

#include "foundation/CodecImpl.h"
#include "foundation/Text.h"

#include <algorithm>
#include <array>
#include <set>

namespace brx {

BRX_RECORD_IMPL(WritingMemory, BRX_WRITINGMEMORY_FIELDS)

namespace {

bool holds(const TextList& list, const QString& rule) {
    // Rules match as exact text, so two that differ only in case count as different rules.
    return std::find(list.begin(), list.end(), rule) != list.end();
}

constexpr WritingChannel kChannels[] = {WritingChannel::email, WritingChannel::slack};

// The accounts lower-cased, sorted, each once.
TextList accountSet(TextList accounts) {
    // The order of steps matters: lower-casing makes "Work" and "work" equal, and sorting puts
    // them side by side, as `std::unique` drops only neighbouring repeats.
    for (QString& account : accounts)
        account = lowercased(account);
    std::sort(accounts.begin(), accounts.end());
    accounts.erase(std::unique(accounts.begin(), accounts.end()), accounts.end());
    return accounts;
}

// Where the channel's rules came from; empty when nothing is recorded.
TextMap<TextList> sourcesOf(const WritingMemory& memory, WritingChannel channel) {
    // Returns a copy, so callers can go on using it while they change the memory.
    if (memory.learnedFrom)
        if (const auto it = memory.learnedFrom->find(enumText(channel)); it != memory.learnedFrom->end())
            return it->second;
    return {};
}

// Keeps the sources of the rules still learned, and leaves the key out once
// none is left.
void keepSourcesOfLearned(WritingMemory& memory) {
    if (!memory.learnedFrom)
        return;
    RuleSources kept;
    for (const WritingChannel channel : kChannels) {
        TextMap<TextList> sources = sourcesOf(memory, channel);
        std::erase_if(sources, [&](const auto& entry) { return !holds(memory.learned(channel), entry.first); });
        if (!sources.empty())
            kept[enumText(channel)] = std::move(sources);
    }
    // An empty result is stored as no value, so that "nothing recorded" has a single form.
    memory.learnedFrom = kept.empty() ? std::nullopt : std::optional<RuleSources>(std::move(kept));
}

} // namespace

TextList& WritingMemory::learned(WritingChannel channel) {
    return channel == WritingChannel::email ? emailRules : slackRules;
}

const TextList& WritingMemory::learned(WritingChannel channel) const {
    return channel == WritingChannel::email ? emailRules : slackRules;
}

void WritingMemory::insertEdit(DraftEdit edit) {
    // New edits go in front, which lets the count below keep the newest and drop the oldest.
    edits.insert(edits.begin(), std::move(edit));
    std::array<int, enumCount<WritingChannel>()> seen{};
    // Counts from the front for each channel separately, so a burst of e-mail edits cannot push
    // out Slack ones. `seen` is captured by reference, so the count holds even if the algorithm
    // copies the predicate.
    std::erase_if(edits, [&](const DraftEdit& e) { return ++seen[std::size_t(e.channel)] > kEditsPerChannel; });
}

int WritingMemory::newEditCount(WritingChannel channel) const {
    // A channel with no learning time counts all its edits as new. An edit made at exactly the
    // learning time is not new.
    const auto last = learnedAt.find(enumText(channel));
    return int(std::count_if(edits.begin(), edits.end(), [&](const DraftEdit& e) {
        return e.channel == channel && (last == learnedAt.end() || e.at > last->second);
    }));
}

void WritingMemory::teach(const QString& rule) {
    // Teaching a rule lifts its earlier removal, so `setRules` will accept it again too.
    std::erase(removedRules, rule);
    TextList list = taught.value_or(TextList{});
    if (!holds(list, rule))
        list.push_back(rule);
    taught = std::move(list);
}

// Leaves `removedRules` alone, so the same rule, if also learned, still reaches the drafter.
void WritingMemory::forgetTaught(const QString& rule) {
    if (taught)
        std::erase(*taught, rule);
}

void WritingMemory::removeRule(const QString& rule, WritingChannel channel) {
    std::erase(learned(channel), rule);
    // `removedRules` is shared by both channels: the rule leaves only this channel's list now, but
    // the next `setRules` for the other channel will drop it there as well.
    if (!holds(removedRules, rule))
        removedRules.push_back(rule);
    keepSourcesOfLearned(*this);
}

void WritingMemory::setRules(const TextList& rules, WritingChannel channel, std::optional<Timestamp> at) {
    TextList kept;
    for (const QString& rule : rules)
        if (!holds(removedRules, rule))
            kept.push_back(rule);
    learned(channel) = std::move(kept);
    if (at)
        learnedAt[enumText(channel)] = *at;
    else
        learnedAt.erase(enumText(channel));
    keepSourcesOfLearned(*this);
}

void WritingMemory::learnRules(const TextList& rules, WritingChannel channel, Timestamp at,
                               const TextList& accounts) {
    // Both copies must be taken before `setRules`, which replaces the list and prunes the sources
    // of rules that are gone.
    const TextList before = learned(channel);
    const TextMap<TextList> earlier = sourcesOf(*this, channel);
    setRules(rules, channel, at);
    const TextList read = accountSet(accounts);
    TextMap<TextList> sources;
    // Goes through the rules that survived the filter, not the ones passed in. With A and B
    // learned before and B and C now, B keeps its earlier sources, C gets the accounts just read
    // and A's entry disappears. A kept rule with no recorded sources stays without any.
    for (const QString& rule : learned(channel)) {
        if (!holds(before, rule))
            sources[rule] = read;
        else if (const auto it = earlier.find(rule); it != earlier.end())
            sources[rule] = it->second;
    }
    RuleSources all = learnedFrom.value_or(RuleSources{});
    all[enumText(channel)] = std::move(sources);
    learnedFrom = std::move(all);
    keepSourcesOfLearned(*this);
}

bool WritingMemory::forgetAccount(const QString& account) {
    const QString wanted = lowercased(account);
    const auto through = [&](const DraftEdit& e) { return e.account && lowercased(*e.account) == wanted; };
    // Gathered before the edits are erased, because rules without recorded sources are judged by
    // these channels.
    std::set<WritingChannel> lostEdits;
    for (const DraftEdit& e : edits)
        if (through(e))
            lostEdits.insert(e.channel);
    bool changed = std::erase_if(edits, through) > 0;
    for (const WritingChannel channel : kChannels) {
        const TextMap<TextList> sources = sourcesOf(*this, channel);
        const auto cameFromIt = [&](const QString& rule) {
            const auto it = sources.find(rule);
            // A rule with recorded sources goes if this account is among them, even when others
            // contributed. One without goes if the channel lost an edit of this account. The
            // lower-cased `wanted` matches because `accountSet` lower-cases what `learnRules`
            // stores.
            return it == sources.end() ? lostEdits.contains(channel) : holds(it->second, wanted);
        };
        if (std::erase_if(learned(channel), cameFromIt) == 0)
            continue;
        // Dropping the learning time makes the channel's remaining edits count as new.
        learnedAt.erase(enumText(channel));
        changed = true;
    }
    keepSourcesOfLearned(*this);
    return changed;
}

// Takes over all the rule data but not `edits`, so this memory keeps its own.
void WritingMemory::adoptRules(WritingMemory other) {
    emailRules = std::move(other.emailRules);
    slackRules = std::move(other.slackRules);
    taught = std::move(other.taught);
    removedRules = std::move(other.removedRules);
    learnedAt = std::move(other.learnedAt);
    learnedFrom = std::move(other.learnedFrom);
}

TextList WritingMemory::rulesForDrafter(WritingChannel channel) const {
    // Taught rules come first, and a learned rule with the same text is not repeated.
    TextList rules = taught.value_or(TextList{});
    const TextList taughtRules = rules;
    for (const QString& rule : learned(channel))
        if (!holds(taughtRules, rule))
            rules.push_back(rule);
    return rules;
}

// Removed rules, learning times and sources do not count, so a memory holding only those is still
// empty.
bool WritingMemory::isEmpty() const {
    return edits.empty() && emailRules.empty() && slackRules.empty() && (!taught || taught->empty());
}

} // namespace brx
