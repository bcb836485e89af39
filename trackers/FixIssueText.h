#pragma once

// The texts of the issue filed for a fix card: its title and body, and the
// sentence for GitHub refusing to file for want of permission.

#include "foundation/APIError.h"
#include "model/Loop.h"

#include <QString>
#include <optional>

namespace brx::trackers {

// The issue's title.
QString fixIssueTitle(const Loop& card);

// The issue's body; `request`, when given, stands as its own paragraph
// before the closing lines. The body's last line is always the filed mark
// followed by the card's work id.
QString fixIssueBody(const Loop& card, const std::optional<QString>& request);

// The sentence for GitHub refusing to file in `repo` for want of the app's
// Issues permission (a 403 naming it, or any 404); none otherwise.
std::optional<QString> githubPermissionProblem(const RequestError& error, const QString& repo);

} // namespace brx::trackers
