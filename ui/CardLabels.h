#pragma once

// Texts a card builds from its loop that its rows share: the Return-key
// label of a primary button, the agent's work after its waiting sentence,
// and the one sentence a screen reader says for the card.

#include "foundation/Codec.h"
#include "model/FixRecords.h"

#include <QString>
#include <optional>

namespace brx {

class AppModel;
struct AgentDraft;
struct Loop;

namespace list {

// A primary button's label: its title, the key hint drawn beside it and a
// symbol.
struct PrimaryLabelText {
    QString title;
    std::optional<QString> shortcut;
    std::optional<QString> symbol;
    friend bool operator==(const PrimaryLabelText&, const PrimaryLabelText&) = default;
};

// The title with the Return hint "↩" and no symbol.
PrimaryLabelText returnKeyLabel(const QString& title);

// ": " and the texts of the turn's entries joined with ", ".
QString workSummarySuffix(const TurnWork& work);

// Who an agent draft goes to: for Slack the person or the channel (else
// "Slack"); for mail the names (the address for a nameless one), more than
// two as the first two names and the number of others.
QString agentDraftRecipientLine(const AgentDraft& draft);

// One sentence of who and what the card is, by kind ("Reply to Ana: Lunch",
// "Claude Code is waiting in brenvix: Changed a.cpp", ...).
QString spokenSummary(const Loop& loop, const TextMap<QString>& namesByAddress);

} // namespace list
} // namespace brx
