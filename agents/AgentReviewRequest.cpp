/*
 * Turns the JSON arguments of a review call into an AgentReviewRequest, giving none as soon as a
 * value has the wrong type; blank texts, lengths and the number of choices are left to
 * requestReview.
 */
#include "agents/AgentReviewRequest.h"

#include "agents/ToolArguments.h"

#include <QJsonArray>

namespace brx {

std::optional<agents::AgentReviewRequest> agents::readAgentReviewRequest(const QJsonObject& o) {
    AgentReviewRequest r;
    const QJsonValue title = o.value(QLatin1StringView("title"));
    if (!title.isString()) return std::nullopt;
    r.title = title.toString();
    const QJsonValue choices = o.value(QLatin1StringView("choices"));
    if (choices.isArray()) {
        TextList list;
        for (const QJsonValue& c : choices.toArray()) {
            if (!c.isString()) return std::nullopt;
            list.push_back(c.toString());
        }
        // An empty array becomes an empty list, not absent choices, so requestReview turns it down
        // instead of using its defaults.
        r.choices = std::move(list);
    } else if (!choices.isUndefined() && !choices.isNull()) {
        return std::nullopt;
    }
    if (!readOptionalText(o, "details", r.details) || !readOptionalText(o, "project", r.project) || !readOptionalText(o, "id", r.id) ||
        !readOptionalText(o, "card", r.card))
        return std::nullopt;
    return r;
}

} // namespace brx
