/*
 * Keeps one row of a card up to date for QML and runs the presses on it. wire subscribes to the
 * card and to the list and day states; those signals, a clock tick and a new row kind all lead to
 * refresh, which rebuilds the buttons and the countdown from the loop. The getters and press work
 * from that last result, so a press is checked against the same buttons the view was given.
 */
#include "card/ReplyRowView.h"

#include "card/ClosingRows.h"
#include "card/EditBar.h"
#include "card/SendCountdown.h"
#include "foundation/Timestamp.h"
#include "list/ActionRow.h"
#include "list/SimpleActions.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/TickGate.h"
#include "model/records/PeopleBook.h"

#include <QVariantMap>
#include <algorithm>
#include <utility>
#include <vector>

namespace brx {

ReplyRowView::ReplyRowView(QObject* parent) : CardRowObject(parent) {
    // Ticks are needed only during a countdown; refresh starts the clock when it finds one.
    clock_.setRunning(false);
    connect(&clock_, &SecondsClock::ticked, this, &ReplyRowView::refresh);
}

void ReplyRowView::setRow(Row row) {
    if (row_ == row)
        return;
    row_ = row;
    // row and spacing are announced by this signal, so it goes out even if refresh then finds
    // nothing to tell.
    emit rowChanged();
    refresh();
}

QString ReplyRowView::hint() { return list::editBarHint(); }

void ReplyRowView::wire(LoopCardView& card) {
    AppModel* m = &card.model();
    // The same environment clock gives refresh its current time, so the ticks and the seconds
    // shown follow one source.
    clock_.setClock(*envOf(*m).clock);
    const auto again = [this] { refresh(); };
    wiring_ << connect(&card, &LoopCardView::readAgain, this, again)
            << connect(&listState(*m), &ListState::draftingLoopIDsChanged, this, again)
            << connect(&listState(*m), &ListState::rewritingLoopIDChanged, this, again)
            << connect(&dayState(*m), &DayState::handOffNotesChanged, this, again)
            << connect(&dayState(*m), &DayState::handOffSendsChanged, this, again);
}

void ReplyRowView::refresh() {
    AppModel* m = model();
    const Loop* loop = m ? findLoop(*m, card_->loopId()) : nullptr;
    // Cleared before the lookup, so a card whose loop is gone ends up with no buttons and no
    // countdown, and press then does nothing.
    rowData_ = {};
    counting_ = false;
    if (loop) {
        switch (row_) {
        case Reply:
            // Send's key hint is the card's own, worked out from its look-first reasons.
            rowData_ = list::mainActionRow(*loop, *m).row == list::ActionRow::bounced
                           ? list::bouncedActions(*loop, *m)
                           : list::replyActions(*loop, *m, card_->sendKeyHint());
            break;
        case Sending:
            // Without a send time counting_ stays false. The fraction and the texts below then
            // keep their last values, so they mean something only while counting_ is true.
            if (loop->sendAt) {
                const Timestamp now = envOf(*m).clock->now();
                counting_ = true;
                fraction_ = list::countdownFraction(*loop->sendAt, now);
                countdownText_ = list::countdownText(list::progressLine(*loop, *m), loop->isDemo,
                                                     list::countdownSeconds(*loop->sendAt, now));
                undoHelp_ = list::undoHelp(*loop);
                clock_.setToward(loop->sendAt->seconds);
            }
            break;
        case EditBar: rowData_.lead = list::editBarButtons(); break;
        case Closing:
            rowData_ = list::mainActionRow(*loop, *m).row == list::ActionRow::promiseFollowUp
                           ? list::promiseFollowUpRow(*loop, *m)
                           : list::noReplyRow(*loop, *m);
            break;
        }
    }
    // Runs after every rebuild, so the clock also stops when the loop disappears or the row is
    // switched away from Sending.
    clock_.setRunning(counting_);
    if (differsFromTold())
        emit changed();
}

void ReplyRowView::press(const QString& action) {
    AppModel* m = model();
    if (!m)
        return;
    // Held as a copy, so the operations below have a steady id whatever they do to the card.
    const QString id = card_->loopId();
    // This row puts nothing in rowData_, so Undo is checked against counting_ here, and the return
    // keeps other actions from going further.
    if (row_ == Sending) {
        if (action == QLatin1String(list::SendButton::undo) && counting_) {
            card_->chooseMotion();
            list::undoCardSend(*m, id);
        }
        return;
    }
    const auto offered = [&](const std::vector<list::RowButton>& buttons) {
        return std::ranges::any_of(buttons, [&](const list::RowButton& b) { return b.id == action && b.enabled; });
    };
    if (!offered(rowData_.lead) && !offered(rowData_.closing))
        return;
    // The motion is chosen before the model changes, so that the change takes place inside it.
    if (list::pressIsAnimated(action))
        card_->chooseMotion();
    // These three ids have operations of their own; the remaining ones share pressRowButton.
    if (action == QLatin1String(list::SendButton::save))
        list::saveEdit(*m, id);
    else if (action == QLatin1String(list::SendButton::cancel))
        list::cancelEdit(*m, id);
    else if (action == QLatin1String(list::SendButton::writeTo))
        handOff(list::writeDraftedEmail(*m, id), "write to");
    else
        list::pressRowButton(*m, id, action);
}

} // namespace brx
