#pragma once

#include "model/Loop.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

// Gives the keyboard focus to the item `id` (or to the meeting recap card a
// promise belongs with): starts the day's plan when due, opens the team
// inboxes for a team-inbox card, ends editing of any other item, hides the
// shown detail, reports the opening, and drops a source filter that would
// hide the item.
void focusLoop(AppModel& model, const QString& id);
// Moves the focus by `step` within `list` (the shown list of the chosen
// source when none), held at both ends; with nothing focused in it, a step
// below 1 takes the last item and any other step the first. The first move
// of a day whose plan is due only starts the plan.
void moveFocus(AppModel& model, qint64 step, const std::optional<std::vector<Loop>>& list = std::nullopt);

} // namespace brx::list
