/*
 * Closes a to-do together with the cards that name it in `sameAs`. finishTodo copies those cards
 * while they are still open, closes the lead, then closes each of the others without a toast, and
 * finally adds the copies to the toast that is up. That order lets a single undo restore the whole
 * task.
 */
#include "todo/FinishTodo.h"

#include "connectors/ConnectorWrites.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "triage/Answers.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx::list {

std::vector<Loop> todoAlso(const QString& id, const std::vector<Loop>& loops) {
    std::vector<Loop> also;
    for (const Loop& loop : loops)
        if (loop.status == Loop::Status::open && !loop.isDemo && loop.id != id && loop.sameAs == id)
            also.push_back(loop);
    // Cards received in the same second keep their order in `loops`.
    std::stable_sort(also.begin(), also.end(),
                     [](const Loop& a, const Loop& b) { return a.receivedAt.seconds < b.receivedAt.seconds; });
    return also;
}

void finishTodo(AppModel& model, const QString& id, bool done) {
    // A row ticked off after its card was closed elsewhere (a stale row, a
    // second click) leaves that close and its task as they are.
    const Loop* lead = findLoop(model, id);
    if (!lead || lead->status == Loop::Status::done) return;
    // Taken before anything closes: afterwards the open filter would drop cards, and undo needs
    // them as they were.
    const std::vector<Loop> also = todoAlso(id, coreState(model).loops());
    if (done)
        markDone(model, id);
    else
        dismissLoop(model, id, /*not for me*/ 0);
    if (also.empty())
        return;
    const QString resolution = done ? QStringLiteral("Marked done") : QStringLiteral("Dismissed");
    for (const Loop& loop : also) {
        closeLoop(model, loop.id, resolution, /*undoable=*/false, /*toast=*/false);
        if (done && loop.connector && !loop.isDemo)
            connectors::startConnectorItemWrite(model, *loop.connector, /*reopen=*/false);
    }
    // With no toast up there is no undo to extend, and the cards simply stay closed.
    if (std::optional<Toast> toast = coreState(model).toast()) {
        toast->undoAlso.insert(toast->undoAlso.end(), also.begin(), also.end());
        coreState(model).setToast(std::move(toast));
    }
}

} // namespace brx::list
