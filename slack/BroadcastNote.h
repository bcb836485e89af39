#pragma once

// A Slack reply that goes into a thread may also be posted to its channel;
// the card says so, and how many people that notifies, before anything is
// sent.

#include <QString>
#include <optional>

namespace brx {

struct Loop;

// The channel ("#name") an open reply or follow-up in a channel thread could
// also be posted to; none for any other card, a direct or group conversation
// and a coding agent's draft.
std::optional<QString> broadcastChannel(const Loop& loop);

// "Notifies everyone in #place", or "Notifies all 42 in #place" when the
// channel's member count is known; none unless the entry's Slack reply goes
// into a thread and is also posted in the channel.
std::optional<QString> broadcastNote(const Loop& loop);

} // namespace brx
