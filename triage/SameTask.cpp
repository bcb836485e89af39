#include "triage/SameTask.h"

#include "model/AppModel.h"

namespace brx {

// Still missing: the AI's same-task check; until it exists no card is the
// same task as another.
QCoro::Task<std::optional<QString>> people::findSameTask(AppModel&, Loop) { co_return std::nullopt; }

} // namespace brx
