/*
 * Builds the stance row under a card's draft and keeps it current for QML. draftStanceRow derives
 * a fresh row from the card alone, while DraftStanceView holds the card's id and looks the card up
 * again on each loopsChanged, so it keeps no pointer to a card that may go. Presses flow the other
 * way: swap picks one of the two requests by the row's swap, and each passes the id on to the day
 * namespace.
 */
#include "day/StanceLines.h"

#include "ai/StanceReadYes.h"
#include "day/StanceSwaps.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/Stance.h"
#include <optional>

namespace brx {

QString stanceSpokenLabel(const QString& text, bool commits) {
    return (commits ? QStringLiteral("Your reply commits you: ") : QStringLiteral("Your reply: ")) + text;
}

QString reasonSpokenLabel(const QString& text) { return QStringLiteral("Why it's here: ") + text; }

DraftStanceRow draftStanceRow(const Loop& loop) {
    DraftStanceRow row;
    if (loop.agentDraft || loop.status != LoopStatus::open)
        return row;
    const std::optional<Stance> stance = currentStance(loop);
    if (!stance)
        return row;
    row.shown = true;
    row.stance = *stance;
    if (stance->commits) {
        row.swap = StanceSwap::holdInstead;
        row.swapTitle = QStringLiteral("Hold instead");
        row.swapHelp = QStringLiteral("Swap the draft for one that checks first and comes back by a set day");
    } else if (stance->yes) {
        row.swap = StanceSwap::sayYesInstead;
        row.swapTitle = QStringLiteral("Say yes instead");
        row.swapHelp = QStringLiteral("Swap the draft for the reply that agrees, written beside it");
    }
    return row;
}

DraftStanceView::DraftStanceView(AppModel& model, QString loopId, QObject* parent)
    : QObject(parent), model_(model), loopId_(std::move(loopId)) {
    connect(&coreState(model_), &CoreState::loopsChanged, this, &DraftStanceView::refresh);
    refresh();
}

// A missing card takes the same path as a card with nothing to show, because the default row has
// shown false. changed is emitted on every run, even when the new row equals the old one.
void DraftStanceView::refresh() {
    const Loop* loop = findLoop(model_, loopId_);
    DraftStanceRow next = loop ? draftStanceRow(*loop) : DraftStanceRow{};
    // A row that goes keeps its words while it fades out; only `shown`
    // changes, and its swap no longer answers (the view reads `shown`).
    if (!next.shown) {
        next = row_;
        next.shown = false;
    }
    row_ = std::move(next);
    emit changed();
}

void DraftStanceView::holdInstead() { day::holdInstead(model_, loopId_); }

void DraftStanceView::sayYesInstead() { day::sayYesInstead(model_, loopId_); }

void DraftStanceView::swap() {
    // A hidden row still carries the swap it last offered, so without this check a press during
    // the fade would run it.
    if (!row_.shown)
        return;
    switch (row_.swap) {
    case StanceSwap::holdInstead: holdInstead(); break;
    case StanceSwap::sayYesInstead: sayYesInstead(); break;
    case StanceSwap::none: break;
    }
}

} // namespace brx
