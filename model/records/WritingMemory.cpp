#include "model/records/WritingMemory.h"

#include "foundation/CodecImpl.h"

#include <algorithm>
#include <array>

namespace brx {

BRX_RECORD_IMPL(WritingMemory, BRX_WRITINGMEMORY_FIELDS)

namespace {

bool holds(const TextList& list, const QString& rule) {
    return std::find(list.begin(), list.end(), rule) != list.end();
}

} // namespace

TextList& WritingMemory::learned(WritingChannel channel) {
    return channel == WritingChannel::email ? emailRules : slackRules;
}

const TextList& WritingMemory::learned(WritingChannel channel) const {
    return channel == WritingChannel::email ? emailRules : slackRules;
}

void WritingMemory::insertEdit(DraftEdit edit) {
    edits.insert(edits.begin(), std::move(edit));
    std::array<int, enumCount<WritingChannel>()> seen{};
    std::erase_if(edits, [&](const DraftEdit& e) { return ++seen[std::size_t(e.channel)] > kEditsPerChannel; });
}

int WritingMemory::newEditCount(WritingChannel channel) const {
    const auto last = learnedAt.find(enumText(channel));
    return int(std::count_if(edits.begin(), edits.end(), [&](const DraftEdit& e) {
        return e.channel == channel && (last == learnedAt.end() || e.at > last->second);
    }));
}

void WritingMemory::teach(const QString& rule) {
    std::erase(removedRules, rule);
    TextList list = taught.value_or(TextList{});
    if (!holds(list, rule))
        list.push_back(rule);
    taught = std::move(list);
}

void WritingMemory::forgetTaught(const QString& rule) {
    if (taught)
        std::erase(*taught, rule);
}

void WritingMemory::removeRule(const QString& rule, WritingChannel channel) {
    std::erase(learned(channel), rule);
    if (!holds(removedRules, rule))
        removedRules.push_back(rule);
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
}

TextList WritingMemory::rulesForDrafter(WritingChannel channel) const {
    TextList rules = taught.value_or(TextList{});
    const TextList taughtRules = rules;
    for (const QString& rule : learned(channel))
        if (!holds(taughtRules, rule))
            rules.push_back(rule);
    return rules;
}

bool WritingMemory::isEmpty() const {
    return edits.empty() && emailRules.empty() && slackRules.empty() && (!taught || taught->empty());
}

} // namespace brx
