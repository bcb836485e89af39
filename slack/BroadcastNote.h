#pragma once

// A Slack reply that goes into a thread may also be posted to its channel;
// the card says so, and how many people that notifies, before anything is
// sent.

#include "foundation/TaskHandle.h"

#include <QString>
#include <optional>

namespace brx {

class AppModel;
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

namespace brx::slack {

// Posts the reply of card `id` to its channel too (`on`) or only in its
// thread. Nothing changes for a card that offers no such choice. Switching on
// asks Slack for the channel's member count when it is not known yet (not
// for a sample card, nor without a Slack token): the work that asks is
// returned, else none; callers may let it run on its own. A count that does
// not come leaves the note without a number, silently.
std::optional<TaskHandle> setSlackBroadcast(AppModel& model, const QString& id, bool on);

} // namespace brx::slack
