#pragma once

// The first card of a new user's inbox: the first real reply the app found,
// with the reply it already wrote and nothing sent.
//
// Still missing: the card's own view (logo, reason line, stance); until it
// is built the first-run page draws who, title and draft itself.

#include "model/Loop.h"

#include <optional>
#include <vector>

namespace brx::capture {

// The first card in list order that is a reply, not a sample, not marked
// new to the user, with a draft that is not blank and holds no bracketed
// placeholder the model left in it; none when no card qualifies.
std::optional<Loop> pickQuickFirstCard(const std::vector<Loop>& cards);

} // namespace brx::capture
