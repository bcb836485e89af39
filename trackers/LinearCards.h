#pragma once

// Making a card a Linear issue, and the teams it can go to.

#include "model/Loop.h"
#include "model/records/LinearTeam.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::trackers {

// True for an open promise card that is not a sample, whose id has none of
// the prefixes "nonotes:", "update:", "circleback:", "quiet:", "candidate:"
// and "health:", not yet linked to a Linear issue, while a Linear API key is
// stored.
bool canAddToLinear(const AppModel& model, const Loop& loop);

// The Linear teams cached for the stored key; none when none were read with
// that key.
std::optional<std::vector<LinearTeam>> linearTeams(const AppModel& model);

// Makes the card `id` a Linear issue assigned to the user, due when the card
// is due, in `team` or the default one, and closes the card with an undoable
// notice; the id is in the model's addingToLinear set while it runs.
QCoro::Task<> addToLinear(QPointer<AppModel> model, QString id, std::optional<LinearTeam> team);

// Reads the teams of the stored key when none are cached for it; a failed
// read changes nothing and reports nothing.
QCoro::Task<> loadLinearTeams(QPointer<AppModel> model);

} // namespace brx::trackers
