#pragma once

// The account a card belongs to, as the forgetting of a disconnected account
// names it.

#include "model/AppModel.h"
#include "model/Loop.h"

#include <QString>
#include <optional>

namespace brx {

// "slack", "github", "granola" and "linear" for those sources; the second
// colon-separated part of a calendar card's id (none without a colon); none
// for added cards; for mail and coding-agent cards the address of the Google
// account the card came through, else the account its mail reference names,
// else the account of its promise, else none.
std::optional<QString> accountOf(const AppModel& model, const Loop& loop);

} // namespace brx
