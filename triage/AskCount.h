#pragma once

// How many times a person has asked the user the same thing: a new message
// from them that refreshes their open reply card.

#include "foundation/Timestamp.h"
#include "model/Loop.h"

#include <QString>
#include <optional>

namespace brx::triage {

// The ask count of the card a message of `counterpart` at `at` refreshes:
// none unless `earlier` is an open reply card of the same counterpart; else
// the earlier count (1 when it has none), one more when the message came at
// least an hour after the earlier card's; none below 2.
std::optional<qint64> askCount(const Loop* earlier, const QString& counterpart, Timestamp at);

} // namespace brx::triage
