#pragma once

// A coding agent's request that the user review or decide something, as its
// tool call brings it.

#include "foundation/Codec.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace brx::agents {

struct AgentReviewRequest {
    QString title;
    std::optional<QString> details;
    std::optional<TextList> choices;
    std::optional<QString> project;
    std::optional<QString> id;
    std::optional<QString> card;
    friend bool operator==(const AgentReviewRequest&, const AgentReviewRequest&) = default;
};

// Reads the tool's arguments: "title" a required text, "choices" an array
// of texts, the others texts; null reads as absent. None for a missing
// title or a key of another type.
std::optional<AgentReviewRequest> readAgentReviewRequest(const QJsonObject& arguments);

} // namespace brx::agents
