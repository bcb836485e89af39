/*
 * Tests whether an agent's draft and a card belong to the same conversation and, when they do,
 * rewrites the draft in place to continue it. The three tests only read. adoptThread is the one
 * that changes the draft, and its e-mail path goes through isToCounterpart.
 */
#include "agents/DraftConversation.h"

#include "foundation/Text.h"

#include <algorithm>

namespace brx {

bool agents::isToCounterpart(const AgentDraft& draft, const Loop& card) {
    if (draft.via == AgentDraft::Via::email)
        return mailsCounterpart(draft, card);
    if (draft.slack && card.slack && draft.slack->channel == card.slack->channel)
        return true;
    return messagesCounterpart(draft, card);
}

bool agents::mailsCounterpart(const AgentDraft& draft, const Loop& card) {
    if (!card.counterpartEmail)
        return false;
    const QString address = lowercased(*card.counterpartEmail);
    return std::ranges::any_of(draft.to, [&](const AgentDraft::Recipient& r) { return lowercased(r.email) == address; });
}

bool agents::messagesCounterpart(const AgentDraft& draft, const Loop& card) {
    return draft.slackPerson && *draft.slackPerson == card.counterpart;
}

void agents::adoptThread(AgentDraft& draft, const Loop& card) {
    if (draft.via == AgentDraft::Via::slack) {
        if (!card.slack || !draft.slack || draft.slack->channel != card.slack->channel)
            return;
        SlackRef joined = *card.slack;
        // The card's whole reference replaces the draft's, so a field that must not carry over has
        // to be reset here.
        joined.broadcast.reset();
        joined.members.reset();
        draft.slack = std::move(joined);
        return;
    }
    // A draft with a thread keeps it, so a second call changes nothing.
    if (draft.thread || !card.gmail || !isToCounterpart(draft, card))
        return;
    draft.thread = *card.gmail;
    draft.subject.reset();
    if (card.gmail->account)
        draft.account = card.gmail->account;
}

} // namespace brx
