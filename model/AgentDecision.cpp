/*
 * Builds the user's answer to a coding agent as a variant with one alternative per case. kind
 * casts the variant's index to Case, so the alternatives and the enum must keep the same order.
 */
#include "model/AgentDecision.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(AgentDecision::Answers, BRX_AGENTDECISION_ANSWERS_FIELDS)
BRX_RECORD_IMPL(AgentDecision::Next, BRX_AGENTDECISION_NEXT_FIELDS)

AgentDecision AgentDecision::answers(TextMap<QString> byQuestion) {
    return Answers{std::move(byQuestion)};
}

AgentDecision AgentDecision::next(QString prompt) {
    return Next{std::move(prompt)};
}

AgentDecision AgentDecision::allow() {
    return Allow{};
}

AgentDecision AgentDecision::allowAlways() {
    return AllowAlways{};
}

AgentDecision AgentDecision::deny() {
    return Deny{};
}

bool operator==(const AgentDecision& a, const AgentDecision& b) {
    // The variant compares the alternative first, so allow never equals allowAlways, though both
    // are empty.
    return a.payload_ == b.payload_;
}

} // namespace brx
