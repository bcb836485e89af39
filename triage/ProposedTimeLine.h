#pragma once

// The sentence a reply draft is given about the one time the latest message
// proposes. Still missing: reading that time from a message and checking it
// against the calendars (proposedTimesNote).

#include "ai/Drafter.h"

#include <optional>

namespace brx {

// None without a proposed time; else "They proposed <words>" and what the
// user's calendar says of it.
std::optional<QString> proposedTimeLine(const std::optional<Drafter::ProposedTime>& time);

} // namespace brx
