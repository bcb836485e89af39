#pragma once

// What the agent tools read of meeting prep, which lives above this area:
// the brief tool's answer, and the prep a tool call's card value names. The
// composition root sets both; unset, get_brief is not offered and no call
// is tied to a prep.

#include "model/LoopEnums.h"
#include "model/MailRefs.h"

#include <QString>
#include <functional>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::agents {

struct PrepTools {
    // The answer for a tag, meeting words or person words.
    std::function<QString(AppModel&, const std::optional<QString>& tag, const std::optional<QString>& meeting,
                          const std::optional<QString>& person)>
        brief;
    // The calling agent is kept as the one the prep runs in; a meeting's prep
    // gives the reference its new item carries.
    std::function<std::optional<PrepRef>(AppModel&, const std::optional<QString>& card, LoopSource agent)> refForCard;
};

PrepTools& prepTools();

// The prep reference for a new item from a tool call's card value; none
// when the value names no meeting's prep.
inline std::optional<PrepRef> prepRefForCard(AppModel& model, const std::optional<QString>& card, LoopSource agent) {
    return prepTools().refForCard ? prepTools().refForCard(model, card, agent) : std::nullopt;
}

} // namespace brx::agents
