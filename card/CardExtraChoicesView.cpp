/*
 * Gives the view a card's extra choices, waiting row and later menu, and passes presses back to
 * the list functions. The lists are built from the model at each read, and the model's signals all
 * lead to modelChanged(), which emits changed() only when a value differs from the last one told.
 * The later menu works differently: openLaterMenu() keeps the entries it returns, and
 * chooseLater() picks among them by index, so it must come after an opening.
 */
#include "card/CardExtraChoicesView.h"

#include "list/CardExtraChoices.h"
#include "list/WaitsRow.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "trackers/LinearCards.h"
#include <functional>
#include <vector>

namespace brx {

// Passing this as the context ends each connection with the object, so the lambda's captured
// pointer is not used after deletion.
LoopCardChoices::LoopCardChoices(AppModel& model, QString loopId, std::function<void()> motion, QObject* parent)
    : QObject(parent), model_(model), loopId_(std::move(loopId)), motion_(std::move(motion)) {
    auto again = [this] { modelChanged(); };
    CoreState& core = coreState(model_);
    connect(&core, &CoreState::loopsChanged, this, again);
    connect(&core, &CoreState::prefsChanged, this, again);
    connect(&core, &CoreState::shownNowChanged, this, again);
    connect(&core, &CoreState::editingLoopIDChanged, this, again);
    connect(&sourcesState(model_), &SourcesState::secretsChanged, this, again);
    AgentsState& agents = agentsState(model_);
    connect(&agents, &AgentsState::stoppingFixesChanged, this, again);
    connect(&agents, &AgentsState::addingToLinearChanged, this, again);
    connect(&agents, &AgentsState::linearWorkspaceChanged, this, again);
    connect(&listState(model_), &ListState::draftingLoopIDsChanged, this, again);
    connect(&listState(model_), &ListState::relationshipsChanged, this, again);
    connect(&dayState(model_), &DayState::handingOffChanged, this, again);
}

QVariantList LoopCardChoices::extras() const {
    const Loop* loop = findLoop(model_, loopId_);
    return loop ? list::extrasForView(list::cardExtras(model_, *loop)) : QVariantList();
}

QVariantList LoopCardChoices::waitsButtons() const {
    const Loop* loop = findLoop(model_, loopId_);
    return loop ? list::rowButtonsForView(list::waitsButtons(model_, *loop)) : QVariantList();
}

QVariantList LoopCardChoices::waitsExtras() const {
    const Loop* loop = findLoop(model_, loopId_);
    return loop ? list::extrasForView(list::waitsExtras(model_, *loop)) : QVariantList();
}

void LoopCardChoices::setPromiseRowShown(bool shown) {
    if (promiseRowShown_ == shown)
        return;
    promiseRowShown_ = shown;
    // Forgetting the earlier answer lets modelChanged() start the row's task again each time the
    // row comes to be shown.
    couldAddToLinear_ = false;
    modelChanged();
}

QVariantList LoopCardChoices::openLaterMenu() {
    const Loop* loop = findLoop(model_, loopId_);
    laterShown_ = loop ? list::laterEntries(model_, *loop) : std::vector<list::LaterEntry>{};
    return list::laterEntriesForView(laterShown_);
}

void LoopCardChoices::chooseLater(int index) {
    // The negative test comes before the cast, which would turn -1 into a huge index.
    if (index < 0 || std::size_t(index) >= laterShown_.size() || !findLoop(model_, loopId_)) return;
    // Copied, because the clear() below would leave a reference dangling. After it a second press
    // on the same menu finds no entry and does nothing until the menu is opened again.
    const list::LaterEntry entry = laterShown_[std::size_t(index)];
    laterShown_.clear();
    // An empty std::function throws when called, hence the test. The motion comes before the
    // change it is meant for.
    if (motion_)
        motion_();
    list::chooseLater(model_, loopId_, entry);
}

void LoopCardChoices::runExtra(const QString& title, const QString& choice) {
    runAmong(list::cardExtras, title, choice);
}

void LoopCardChoices::pressWaitsButton(const QString& buttonId) { list::pressWaitsButton(model_, loopId_, buttonId); }

void LoopCardChoices::runWaitsExtra(const QString& title, const QString& choice) {
    runAmong(list::waitsExtras, title, choice);
}

// Shared by both kinds of extras, with the function that builds the list passed in.
void LoopCardChoices::runAmong(std::vector<CardExtra> (*extras)(AppModel&, const Loop&), const QString& title,
                               const QString& choice) {
    // The extras as they are shown now: the press names one of them.
    const Loop* loop = findLoop(model_, loopId_);
    if (!loop)
        return;
    const std::vector<CardExtra> shown = extras(model_, *loop);
    list::runExtra(shown, title, choice, motion_);
}

void LoopCardChoices::modelChanged() {
    // The promise row's task: started when the row shows and again when the
    // card comes to be one that can go to Linear.
    if (promiseRowShown_) {
        const Loop* loop = findLoop(model_, loopId_);
        const bool can = loop && trackers::canMoveToLinear(model_, *loop);
        // Only the change to true starts the task: answers of true, true, false, true start it
        // twice, at the first and the last.
        if (can && !couldAddToLinear_)
            list::promiseRowTask(model_, *loop);
        couldAddToLinear_ = can;
    }
    // Told only when what the card's rows read differs: every card follows
    // every change of the list.
    QVariantList values{extras(), waitsButtons(), waitsExtras(), promiseRowShown_};
    // The list of values has four items even when the rows are empty, so an empty told_ means
    // nothing was told yet and the first call always emits.
    if (!told_.isEmpty() && values == told_)
        return;
    // Stored before the signal, so a call that comes back here from a handler compares with the
    // new values.
    told_ = std::move(values);
    emit changed();
}

} // namespace brx
