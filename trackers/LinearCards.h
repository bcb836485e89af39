#pragma once

// Making a card a Linear issue, and the teams it can go to.

#include "foundation/APIError.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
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

// What the may-have-gone record of a card's issueCreate is kept as.
inline const QString kLinearAddMayHaveGone = QStringLiteral("linear:add");

// True for an open promise card that is not a sample, whose id has none of
// the prefixes "nonotes:", "update:", "circleback:", "quiet:", "candidate:"
// and "health:", not yet linked to a Linear issue, while a Linear API key is
// stored.
bool canMoveToLinear(const AppModel& model, const Loop& loop);

// The Linear teams cached for the stored key; none when none were read with
// that key.
std::optional<std::vector<LinearTeam>> linearTeams(const AppModel& model);

// The issue's description: where the promise came from, its due words when
// it has no due date, "Added from Brenvix.", and the card's mark (the line
// "Filed from Brenvix · " and the card's work id), as paragraphs.
QString linearIssueDescription(const Loop& card);
// "From your <connector> list[, for <counterpart>]." for a connector's card.
QString connectorSourceLine(const Loop& card);
// The sentence for a Linear refusal for want of permission; none otherwise.
std::optional<QString> linearPermissionProblem(const RequestError& error);

// Makes the card `id` a Linear issue assigned to the user, due when the card
// is due, in `team` or the only one, and closes the card with an undoable
// notice; the id is in the model's addingToLinear set while it runs, and a
// second press meanwhile does nothing. An issueCreate that got no answer
// is looked for in Linear by the card's mark at once; not found, the card
// stays as it was, the toast says the issue may be in Linear, and a record
// is kept by which the next ask looks for it again before it creates one.
// An issue found is taken as the one made: the card closes linked to it.
QCoro::Task<> moveToLinear(ModelPointer model, QString id, std::optional<LinearTeam> team);

// Reads the teams of the stored key when none are cached for it; a failed
// read changes nothing and reports nothing.
QCoro::Task<> loadLinearTeams(ModelPointer model);

} // namespace brx::trackers
