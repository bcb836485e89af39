/*
 * Turns the model's current toast line into the row a page draws, and carries presses on that row
 * back to the model. Changes of the loops, the toast or the shown time all lead to refresh, which
 * fetches the line, notes when a sending line began, builds the row and emits changed only if the
 * row or the sending id moved. undo and acceptOffer act on the line kept by the last refresh.
 */
#include "windows/SimpleToast.h"

#include "card/SendCountdown.h"
#include "day/ToastOffers.h"
#include "day/UndoLast.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "list/SimpleActions.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include <optional>

namespace brx::windows {

QString sendingUndoHelp() { return QStringLiteral("Stop it before it goes, and keep the draft   Ctrl+Z"); }

SimpleToastRow simpleToastRow(const AppModel& model, const std::optional<list::SimpleToastLine>& line,
                              bool showsSending) {
    SimpleToastRow row;
    if (!line)
        return row;
    if (line->kind == list::SimpleToastLine::Kind::sending) {
        // A page that does not show sending, or a card no longer found, gets an empty row, not the
        // toast underneath.
        const Loop* card = showsSending ? findLoop(model, line->id) : nullptr;
        if (!card)
            return row;
        row.kind = SimpleToastRow::Kind::sending;
        row.text = list::progressLine(*card, model);
        row.identity = QStringLiteral("sending:") + card->id;
        row.showsUndo = true;
        row.undoHelp = sendingUndoHelp();
        row.trailing = 10;
        return row;
    }
    const Toast& toast = line->toast;
    row.kind = SimpleToastRow::Kind::done;
    row.text = toast.text;
    row.identity = toast.id;
    row.showsUndo = toast.canUndo();
    row.undoHelp = QStringLiteral("Take it back");
    if (toast.offer) {
        row.offerTitle = toast.offer->buttonText();
        row.offerHelp = toast.offer->helpText();
    }
    // The margin is 10 beside a button, for undo or an offer, and 16 after bare text.
    row.trailing = row.showsUndo || row.offerTitle ? 10 : 16;
    return row;
}

SimpleToastModel::SimpleToastModel(AppModel& model, QObject* parent) : QObject(parent), model_(model) {
    CoreState& core = coreState(model_);
    connect(&core, &CoreState::loopsChanged, this, &SimpleToastModel::refresh);
    connect(&core, &CoreState::toastChanged, this, &SimpleToastModel::refresh);
    // Toasts run out on the clock's tick.
    connect(&core, &CoreState::shownNowChanged, this, &SimpleToastModel::refresh);
    refresh();
}

void SimpleToastModel::setShowsSending(bool on) {
    if (on == showsSending_)
        return;
    showsSending_ = on;
    refresh();
}

void SimpleToastModel::refresh() {
    std::optional<list::SimpleToastLine> line = list::simpleToastLine(model_);
    // The countdown follows the line itself, whether or not this page draws
    // the sending line.
    const bool nowSending = line && line->kind == list::SimpleToastLine::Kind::sending;
    // Set only on the first refresh that sees a sending line; later ticks keep that start.
    if (nowSending && !countdownFrom_) {
        countdownFrom_ = coreState(model_).exactNow;
    } else if (!nowSending && countdownFrom_) {
        const Timestamp from = *countdownFrom_;
        // Cleared before the restart, whose change can call refresh again from within; still set,
        // it would send that call into this branch too.
        countdownFrom_.reset();
        // Gives the covered toast its lifetime again; its change comes back
        // here and redraws the row.
        list::restartToastIfAlive(model_, from, /*allowNegativeAge=*/true);
        // The restart may have altered the toast, so the line fetched earlier is out of date.
        line = list::simpleToastLine(model_);
    }
    SimpleToastRow row = simpleToastRow(model_, line, showsSending_);
    QString sendingId =
        line && line->kind == list::SimpleToastLine::Kind::sending ? line->id : QString();
    // Stored before the early return, so that presses use the newest line even when the row looks
    // the same.
    line_ = std::move(line);
    if (row == row_ && sendingId == sendingId_)
        return;
    row_ = std::move(row);
    sendingId_ = std::move(sendingId);
    emit changed();
}

void SimpleToastModel::undo() {
    if (!line_)
        return;
    if (line_->kind == list::SimpleToastLine::Kind::sending) {
        list::undoCardSend(model_, line_->id);
        return;
    }
    sending::undoLast(model_);
}

void SimpleToastModel::acceptOffer() {
    if (!line_ || line_->kind != list::SimpleToastLine::Kind::done || !line_->toast.offer)
        return;
    // A copy, because accepting may change the toast and so replace line_ while the offer is still
    // in use.
    const ToastOffer offer = *line_->toast.offer;
    day::acceptOffer(model_, offer);
}

bool SimpleToastModel::undoKey() {
    // Tests the drawn row rather than the line, so a page that hides the sending line leaves the
    // key unhandled.
    if (row_.kind != SimpleToastRow::Kind::sending)
        return false;
    undo();
    return true;
}

} // namespace brx::windows
