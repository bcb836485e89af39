#pragma once

// A coding agent's proposal of an e-mail or a Slack message, as its tool
// call brings it, and the checks that answer the agent in one sentence when
// the request cannot become a draft.

#include "foundation/Codec.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace brx::agents {

struct AgentDraftRequest {
    QString via;
    TextList to;
    std::optional<QString> subject;
    QString text;
    std::optional<QString> thread;
    std::optional<QString> project;
    std::optional<QString> card;
    std::optional<QString> id;
    friend bool operator==(const AgentDraftRequest&, const AgentDraftRequest&) = default;

    // The limits the checks hold, in user-perceived characters and people.
    static constexpr qsizetype kMaxText = 8000;
    static constexpr qsizetype kMaxPeople = 10;
    static constexpr qsizetype kMaxSubject = 200;

    // "email" or "slack" once trimmed and lower-cased; anything else stays
    // as it reads.
    QString channel() const;
    bool isSlack() const { return channel() == QLatin1StringView("slack"); }
    // The `to` entries trimmed, the empty ones dropped.
    TextList recipients() const;
    // The trimmed thread id and request id; none when absent or blank.
    std::optional<QString> threadID() const;
    std::optional<QString> requestID() const;
    // The first check the request fails, as the sentence for the agent; none
    // for a request that can be built.
    std::optional<QString> problem() const;
};

// Reads the tool's arguments: "via", "to" and "text" are required ("to" as
// an array of texts, or one text split at its commas), the others optional
// texts (null reads as absent). None when a required key is missing or has
// another type, or an optional one is neither a text nor null.
std::optional<AgentDraftRequest> readAgentDraftRequest(const QJsonObject& arguments);

} // namespace brx::agents
