#pragma once

#include "model/Loop.h"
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

namespace brx::list {

// The name of the place the item opens in ("Gmail", "Slack", "GitHub", a
// connector's name); none for coding-agent items, recaps and items with
// nowhere to open.
std::optional<QString> openInPlace(const Loop& card);

} // namespace brx::list
