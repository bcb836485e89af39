#pragma once

#include "model/Loop.h"

#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// The open replies that came through a team inbox, and the name to show for
// them: the one inbox's address, or "Team inboxes" (triage/TeamInbox.cpp).
std::vector<Loop> teamInboxCards(const AppModel& model);
QString teamInboxName(const AppModel& model);

} // namespace brx::triage
