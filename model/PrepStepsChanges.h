#pragma once

// Changing the user's prep steps: what the user saves in the editor, and the
// facts of the user's other computers taken from the graph. Every change
// writes prep-steps.json whole at once (model/records/PrepStepsFile.h); the
// state file never holds the steps.

#include "model/records/Person.h"
#include "model/records/PrepSteps.h"
#include "model/records/PrepStepsFact.h"

#include <QString>
#include <utility>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::prep {

// The stored text under the owner's key; empty without an entry.
QString prepStepsText(const AppModel& model, const Person& owner);

// The text as it is stored: invisibles removed, trimmed, cut to the
// character and code-unit limits, trimmed again.
QString cleanedPrepSteps(QStringView text);

// Stores what the user wrote for `owner`, cleaned, at the model's now. An
// equal text stores nothing; an empty one keeps the entry with a fresh time,
// so that the clearing wins on the user's other computers. True when it
// stored.
bool setPrepSteps(AppModel& model, const QString& text, const Person& owner);

// Every entry, empty texts too, by owner key in code point order, with the
// graph id each is pushed under.
std::vector<std::pair<QString, PrepStepsFact>> prepStepsFacts(const AppModel& model);

// Takes a fact pulled under `id`: only when the id is its owner's graph id,
// its text within the limits, its time finite, not more than a day after
// now and later than the stored one. The text is stored with invisibles
// removed, with the fact's own time. True when it changed the stored steps.
bool applyPrepStepsFact(AppModel& model, const PrepStepsFact& fact, const QString& id);

} // namespace brx::prep
