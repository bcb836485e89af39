#pragma once

// The kinds of notification the user can turn off, one setting each.

#include "foundation/Enum.h"

#include <set>

namespace brx {

class AppModel;

// Meeting reminders, mail from people the user waits on ("they wrote"), items
// found in meetings, and calendar holds. The texts are the values kept in the
// settings' `mutedNotifications`.
enum class NotifierKind { meetings, theyWrote, fromMeetings, heldTime };
BRX_ENUM(NotifierKind, "meetings", "theyWrote", "fromMeetings", "heldTime")

// The kinds the user turned off: the settings' `mutedNotifications` read as
// kinds, names of no kind skipped. The notifier asks it before it posts
// (ui/NotifierKind.cpp).
std::set<NotifierKind> mutedNotificationKinds(const AppModel& model);

} // namespace brx
