#pragma once

// The user's answer to a coding agent that waits on them: what the agent's
// held hook request is resumed with. Every answer path (the card, the
// notification, the panel and list keys, the next-prompt composer, Slack,
// the phone) gives it to agents::answerAgentAsk, which hands it to the
// waiting request, closes the ask's card and logs it; the waiting ask builds
// the hook's reply from it (agents::approvalReply for a permission request,
// the answers for the agent's questions, the next prompt for a held stop).

#include "foundation/Codec.h"

#include <variant>

namespace brx {

class AgentDecision {
  public:
    enum class Case { answers, next, allow, allowAlways, deny };

    // Answers to the agent's questions, each keyed by the question's text.
    struct Answers {
#define BRX_AGENTDECISION_ANSWERS_FIELDS(F) F(TextMap<QString>, byQuestion)
        BRX_FIELDS(BRX_AGENTDECISION_ANSWERS_FIELDS)
    };
    // The agent's next instruction, as the user typed it.
    struct Next {
#define BRX_AGENTDECISION_NEXT_FIELDS(F) F(QString, prompt)
        BRX_FIELDS(BRX_AGENTDECISION_NEXT_FIELDS)
    };
    // Allow this one request.
    struct Allow {
        friend bool operator==(const Allow&, const Allow&) = default;
    };
    // Allow it, and its kind in this project from now on.
    struct AllowAlways {
        friend bool operator==(const AllowAlways&, const AllowAlways&) = default;
    };
    // Refuse the request.
    struct Deny {
        friend bool operator==(const Deny&, const Deny&) = default;
    };

    // The alternatives in the order of `Case`.
    using Payload = std::variant<Answers, Next, Allow, AllowAlways, Deny>;

    AgentDecision(Answers v) : payload_(std::move(v)) {}
    AgentDecision(Next v) : payload_(std::move(v)) {}
    AgentDecision(Allow v) : payload_(v) {}
    AgentDecision(AllowAlways v) : payload_(v) {}
    AgentDecision(Deny v) : payload_(v) {}

    static AgentDecision answers(TextMap<QString> byQuestion);
    static AgentDecision next(QString prompt);
    static AgentDecision allow();
    static AgentDecision allowAlways();
    static AgentDecision deny();

    Case kind() const { return static_cast<Case>(payload_.index()); }
    const Payload& payload() const { return payload_; }
    // The payload when the decision is of that case, else null.
    template <class C> const C* as() const { return std::get_if<C>(&payload_); }

    // Same case and equal payloads.
    friend bool operator==(const AgentDecision& a, const AgentDecision& b);

  private:
    Payload payload_;
};

BRX_RECORD(AgentDecision::Answers)
BRX_RECORD(AgentDecision::Next)

} // namespace brx
