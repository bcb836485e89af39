#include "ai/WritingRules.h"

#include <algorithm>

namespace brx {

TextList writingRules(WritingChannel channel, const WritingMemory& memory) {
    TextList rules = memory.taught.value_or(TextList{});
    const TextList& learned = channel == WritingChannel::email ? memory.emailRules : memory.slackRules;
    const TextList taught = rules;
    for (const QString& rule : learned)
        if (std::find(taught.begin(), taught.end(), rule) == taught.end())
            rules.push_back(rule);
    return rules;
}

} // namespace brx
