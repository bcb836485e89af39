#pragma once

// How many separate times a person has asked the user the same thing, the
// words a card shows for it and the weight it gives in the list's order.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/EmailMessage.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx::triage {

// The number of asks among `dates` (ascending): a date an hour or more after
// the one before it starts a new ask, a closer one belongs to the same ask;
// none below 2.
std::optional<qint64> askClusterCount(const std::vector<Timestamp>& dates);

// The asks of a mail thread (oldest first): the messages of the last
// message's sender addressed to the user (in to or cc), after the user's own
// last message; `ownAddresses` are lower-cased. None below 2.
std::optional<qint64> threadAskCount(const std::vector<EmailMessage>& thread, const TextSet& ownAddresses);

// The ask count of the card a Slack message of `sender` at `at` refreshes:
// none unless `earlier` is an open reply card whose counterpart is exactly
// `sender`; else the earlier count (1 when it has none), one more when the
// message came an hour or more after the earlier card's; none below 2.
std::optional<qint64> slackAskCount(const Loop* earlier, const QString& sender, Timestamp at);

// "Asked twice", "Asked 3 times", ... for a reply card asked two or more
// times; none for any other card.
std::optional<QString> askedAgainLabel(const Loop& loop);

// The factor a repeated ask gives a reply card in the list's order: 1.35
// above two asks, 1.2 for two, else 1.0.
double askedAgainWeight(const Loop& loop);

} // namespace brx::triage
