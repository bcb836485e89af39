/*
 * Ticks off, finishes and removes the steps an agent handed over. Ticking the last open step of a
 * hand-off card closes the card, while promises and agent-run cards just get their steps marked
 * and are not closed here. Once all steps are done, goAheadIfWanted gets its chance to tell the
 * agent. Cards are looked up by id again after calls that change the model, because the pointers
 * lead into its list.
 */
#include "agents/HandoffSteps.h"

#include "agents/GoAhead.h"
#include "data/ActivityLog.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "model/Activity.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/Toast.h"

#include <optional>
#include <vector>


namespace brx {

namespace {

// Callers run this before they look up a card, so that no card pointer is held across the change
// it may make.
void startPlanWhenDue(AppModel& model) {
    if (isPlanDue(model)) markPlanStarted(model);
}

// The open card `id` whose steps the user works through.
const Loop* openStepCard(const AppModel& model, const QString& id) {
    const Loop* loop = findLoop(model, id);
    if (!loop || loop->status != Loop::Status::open)
        return nullptr;
    const bool steps = loop->kind == Loop::Kind::handoff || loop->kind == Loop::Kind::promise || loop->agentRun;
    return steps ? loop : nullptr;
}

} // namespace

void agents::setHandoffStep(AppModel& model, const QString& id, qsizetype index, bool done) {
    startPlanWhenDue(model);
    const Loop* card = openStepCard(model, id);
    if (!card || !card->steps || index < 0 || index >= qsizetype(card->steps->size()))
        return;
    const std::vector<HandoffStep>& steps = *card->steps;
    // Counts the open steps apart from this one. With steps 0 and 1 done, ticking 2 finds none and
    // is the last; unticking never is, as `done` is false.
    qsizetype otherOpen = 0;
    for (qsizetype i = 0; i < qsizetype(steps.size()); ++i)
        if (i != index && !steps[std::size_t(i)].doneAt)
            ++otherOpen;
    const bool last = done && otherOpen == 0;
    if (last && card->kind == Loop::Kind::handoff)
        finishHandoff(model, id);
    else
        list::stampHandoffStep(model, id, index, done);
    // After the stamping or closing above, so the go-ahead finds the steps done.
    if (last)
        goAheadIfWanted(model, id);
}

// The plan start and the closing on the last step come from setHandoffStep; with no step left,
// nothing happens.
void agents::doNextHandoffStep(AppModel& model, const QString& id) {
    const Loop* card = findLoop(model, id);
    if (!card || card->kind != Loop::Kind::handoff || card->status != Loop::Status::open)
        return;
    if (const std::optional<qsizetype> next = card->nextStepIndex())
        setHandoffStep(model, id, *next, true);
}

void agents::finishAllSteps(AppModel& model, const QString& id) {
    startPlanWhenDue(model);
    const Loop* card = findLoop(model, id);
    if (!card || card->status != Loop::Status::open || !card->steps || card->steps->empty())
        return;
    // Hand-offs close, promises and agent-run cards stay open, and other kinds return before the
    // go-ahead.
    if (card->kind == Loop::Kind::handoff)
        finishHandoff(model, id);
    else if (card->kind == Loop::Kind::promise || card->agentRun)
        list::finishHandoffSteps(model, id);
    else
        return;
    goAheadIfWanted(model, id);
}

void agents::finishHandoff(AppModel& model, const QString& id) {
    const Loop* card = findLoop(model, id);
    if (!card)
        return;
    // Read before closeLoop, which may change the list `card` points into.
    const qsizetype count = card->steps ? qsizetype(card->steps->size()) : 0;
    const QString text = count == 1 ? QStringLiteral("Done")
                                    : QStringLiteral("All ") + QString::number(count) + QStringLiteral(" steps done");
    closeLoop(model, id, text, /*undoable=*/true, /*toast=*/true);
    // After the close, so that Undo brings the card back as it was.
    list::finishHandoffSteps(model, id);
    const Loop* closed = findLoop(model, id);
    if (!closed)
        return;
    // Logged from the closed card looked up afresh, with its step lines as the entry's text.
    const std::optional<QString> logged =
        data::recordActivity(model, Activity::Kind::markedDone, *closed, checkedStepLines(*closed));
    // closeLoop was asked for a toast, and this ties the new log entry to it; without an entry or
    // a toast there is nothing to tie.
    if (logged && coreState(model).toast())
        coreState(model).mutateToast([&](std::optional<Toast>& toast) {
            if (toast)
                toast->logged = TextList{*logged};
        });
}

// Closes the card without marking its steps done, logging them here or giving a go-ahead, since
// the work was dropped and not finished.
void agents::removeHandoff(AppModel& model, const QString& id) {
    startPlanWhenDue(model);
    const Loop* card = findLoop(model, id);
    if (!card || card->kind != Loop::Kind::handoff || card->status != Loop::Status::open)
        return;
    closeLoop(model, id, QStringLiteral("Removed"), /*undoable=*/true, /*toast=*/true);
}

} // namespace brx
