// Feeds arbitrary text to the reader of replies in the thread of a card
// relayed to Slack; the first byte picks the questions asked (none, one
// single-select, one multi-select, two), the rest is the reply (UTF-8).
// Nothing may crash; a reply to no question is an allow or a deny; every
// answer belongs to a question asked and is not empty; nothing is ever
// allowed always.
#include "fuzz/FuzzCheck.h"
#include "slack/AgentRelayReplies.h"

#include <QStringList>
#include <algorithm>

namespace {

using namespace brx;
using fuzz::check;

AgentQuestion question(const char* text, QStringList labels, bool multi) {
    AgentQuestion q;
    q.question = QString::fromUtf8(text);
    q.multiSelect = multi;
    for (const QString& label : labels)
        q.options.push_back({label, std::nullopt});
    return q;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const AgentQuestion single = question("Which?", {"A", "B", "C"}, false);
    const AgentQuestion multi = question("Which ones?", {"A", "B", "C"}, true);
    const AgentQuestion name = question("Name?", {"api"}, false);
    std::optional<AgentQuestionList> questions;
    switch (data[0] % 4) {
    case 0: break;
    case 1: questions = AgentQuestionList{single}; break;
    case 2: questions = AgentQuestionList{multi}; break;
    default: questions = AgentQuestionList{single, name}; break;
    }

    const std::optional<AgentDecision> decision = slack::parseRelayAnswer(text, questions);
    if (!decision)
        return 0;
    check(decision->kind() != AgentDecision::Case::allowAlways && decision->kind() != AgentDecision::Case::next);
    if (!questions) {
        check(decision->kind() == AgentDecision::Case::allow || decision->kind() == AgentDecision::Case::deny);
        return 0;
    }
    const AgentDecision::Answers* answers = decision->as<AgentDecision::Answers>();
    check(answers != nullptr && answers->byQuestion.size() <= questions->size());
    for (const auto& [asked, answer] : answers->byQuestion) {
        const auto found = std::find_if(questions->begin(), questions->end(),
                                        [&](const AgentQuestion& q) { return q.question == asked; });
        check(found != questions->end() && !answer.isEmpty());
    }
    return 0;
}
