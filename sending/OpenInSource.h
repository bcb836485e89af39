#pragma once

#include "model/MailRefs.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// Opens the item `id` where it came from: its own link, else the Slack
// message or the Gmail thread. Samples only say there is nothing to open;
// links whose scheme is not allowed are refused and logged.
void openInSource(AppModel& model, const QString& id);
// Opens the Slack message (its permalink, asked of Slack in a task) or else
// the Gmail thread for the account (sending/OpenOriginal.cpp).
void openOriginal(AppModel& model, const std::optional<SlackRef>& slack,
                  const std::optional<QString>& threadId, const std::optional<QString>& account);

} // namespace brx::sending
