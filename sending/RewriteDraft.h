#pragma once

// Rewriting a card's draft by the AI along the user's own instruction
// ("make it shorter"). Typing in a draft is list::editDraftByHand.

#include "model/Loop.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {
class AppModel;
struct Drafter;
} // namespace brx

namespace brx::sending {

// The request a rewrite sends: the user's text around the card's draft and
// the instruction as typed. The system text is the drafter's reply rules.
QString rewriteInput(const Loop& card, const QString& userFirstName, const QString& instruction);

// Asks the AI to rewrite the draft of the card `id` along `instruction`, and
// puts the answer on the card (applyRewrite). Nothing happens without a
// drafter, a card, a draft, or for a card replying to a no-reply address. A
// failure is the problem "Couldn't rewrite: …" of the AI; the draft stays.
// The card shows a rewriting state meanwhile (`rewritingLoopID`).
QCoro::Task<> rewriteDraft(AppModel& model, QString id, QString instruction);
// The same with the given drafter.
QCoro::Task<> rewriteDraftWith(AppModel& model, QString id, QString instruction, Drafter drafter);

// Puts the rewritten `text` on the card `id` with an undoable "Draft
// rewritten"; keeps the user's version ("Kept your version; …") when the card
// is gone, no longer open, or its draft is no longer that of `before`.
void applyRewrite(AppModel& model, const QString& id, const Loop& before, const QString& text);

} // namespace brx::sending
