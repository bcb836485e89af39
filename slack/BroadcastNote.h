#pragma once

// The note shown before sending a Slack thread reply that is also posted to
// the whole channel.

#include <QString>
#include <optional>

namespace brx {

struct Loop;

// "Notifies everyone in #place", or "Notifies all 42 in #place" when the
// channel's member count is known; none unless the entry's Slack reply goes
// into a thread and is also posted in the channel.
std::optional<QString> broadcastNote(const Loop& loop);

} // namespace brx
