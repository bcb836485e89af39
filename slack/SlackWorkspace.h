#pragma once

// Which Slack workspace, and which user in it, the Slack connection belongs
// to; kept in the settings as "<team id>:<user id>".

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// Notes the identity the Slack connection reports. The same workspace and
// user again changes nothing. Another one than before first forgets what
// was read from the earlier workspace and notes the synced Slack
// connections of every other workspace as removed, so that the next pass
// of the connection sync deletes them from the account; the first one
// forgets nothing. The
// key is then stored, the managed settings, the pill and the context-index
// gate follow, and the settings are saved. An identity without a team or
// user id is no identity and changes nothing.
void noteSlackWorkspace(AppModel& model, const QString& userId, const QString& teamId);

} // namespace brx::slack
