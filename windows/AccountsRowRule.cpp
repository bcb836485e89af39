/*
 * Turns a failure's text into a row state, and reads a source's failure from the model, keeping
 * only its text.
 */
#include "windows/AccountsRowRule.h"

namespace brx::accounts {

RowState stateFromProblem(const QString& problem) {
    return windows::problemState(Problem{problem, {}});
}

std::optional<QString> problemText(const AppModel& model, const ErrorSource& source) {
    const std::optional<Problem> problem = windows::sourceProblem(model, source);
    if (!problem)
        return std::nullopt;
    return problem->text;
}

} // namespace brx::accounts
