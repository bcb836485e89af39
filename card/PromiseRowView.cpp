/*
 * Keeps the view's copy of a promise or recap row and passes its presses on. refresh() rebuilds
 * the buttons, extras and notes together from the card's loop, and runs on a change of row kind
 * and on the signals joined in wire(). Presses go by the card's loop id to the promise or the
 * recap functions, depending on row_, and where the button moves the list the card is first told
 * to choose its motion.
 */
#include "card/PromiseRowView.h"

#include "card/PromiseNotes.h"
#include "card/PromiseRow.h"
#include "card/RecapRow.h"
#include "list/CardExtraChoices.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/PeopleBook.h"
#include <vector>

namespace brx {

PromiseRowView::PromiseRowView(QObject* parent) : CardRowObject(parent) {}

// Setting the same kind again does nothing. Otherwise rowChanged goes out before the refresh, so
// its handlers still see the buttons of the former kind until changed follows.
void PromiseRowView::setRow(Row row) {
    if (row_ == row)
        return;
    row_ = row;
    emit rowChanged();
    refresh();
}

void PromiseRowView::wire(LoopCardView& card) {
    AppModel* m = &card.model();
    const auto again = [this] { refresh(); };
    AgentsState& agents = agentsState(*m);
    // Besides the card's own signal, these cover state kept outside the loop that the row depends
    // on. For example, filingIssuesChanged is what turns "File issue" into "Filing…" and back.
    wiring_ << connect(&card, &LoopCardView::readAgain, this, again)
            << connect(&listState(*m), &ListState::draftingLoopIDsChanged, this, again)
            << connect(&listState(*m), &ListState::rewritingLoopIDChanged, this, again)
            << connect(&agents, &AgentsState::filingIssuesChanged, this, again)
            << connect(&agents, &AgentsState::stoppingFixesChanged, this, again)
            << connect(&agents, &AgentsState::addingToLinearChanged, this, again)
            << connect(&agents, &AgentsState::linearWorkspaceChanged, this, again)
            << connect(&sourcesState(*m), &SourcesState::secretsChanged, this, again)
            << connect(&sourcesState(*m), &SourcesState::googleAccountsChanged, this, again);
}

void PromiseRowView::refresh() {
    AppModel* m = model();
    const Loop* found = m ? findLoop(*m, card_->loopId()) : nullptr;
    // Everything is cleared first, so a card whose loop is gone shows an empty row, and a recap
    // row carries no extras or notes left from a promise row.
    rowData_ = {};
    promiseExtras_.clear();
    readyLine_.clear();
    caption_.clear();
    if (found) {
        // A copy, so the builders below all read the same loop whatever happens to the model's
        // own.
        const Loop loop = *found;
        if (row_ == Recap) {
            rowData_ = list::recapActions(loop, list::recapRowFacts(loop, *m));
        } else {
            rowData_ = list::promiseActions(loop, *m);
            promiseExtras_ = list::extrasForView(list::promiseRowExtras(*m, loop));
            readyLine_ = list::promiseReadyLine(loop).value_or(QString());
            caption_ = list::promiseCaption(loop, list::promiseCaptionFacts(loop, *m)).value_or(QString());
        }
    }
    if (differsFromTold())
        emit changed();
}

void PromiseRowView::press(const QString& id) {
    AppModel* m = model();
    if (!m)
        return;
    const QString loopId = card_->loopId();
    if (row_ == Recap) {
        // The motion is chosen before the press, because the press itself may change the list.
        // Sending a recap is named here in addition to the buttons pressIsAnimated() knows.
        if (id == QLatin1String(list::kRecapSend) || list::pressIsAnimated(id))
            card_->chooseMotion();
        list::pressRecapButton(*m, loopId, id);
        return;
    }
    if (list::promisePressIsAnimated(id))
        card_->chooseMotion();
    list::pressPromiseButton(*m, loopId, id);
}

void PromiseRowView::runExtra(const QString& title, const QString& choice) {
    AppModel* m = model();
    const Loop* found = m ? findLoop(*m, card_->loopId()) : nullptr;
    // Only the promise row has extras of its own, so a call on a recap row is ignored.
    if (!found || row_ != Promise)
        return;
    const Loop loop = *found;
    // Built afresh, since promiseExtras_ holds only the form made for the view, and so an extra
    // that no longer applies is not among those that can run.
    const std::vector<CardExtra> shown = list::promiseRowExtras(*m, loop);
    LoopCardView* card = card_;
    list::runExtra(shown, title, choice, [card] {
        if (card)
            card->chooseMotion();
    });
}

} // namespace brx
