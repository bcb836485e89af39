#pragma once

#include "model/Loop.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::ai {

// Whether the AI may draft the card now: there is a drafter, drafting is not
// paused, and the card is an open reply or follow-up without a draft, not a
// sample, not answering a no-reply address, with a Slack message or a
// connected Google account (with an address) to answer from.
bool canDraft(const AppModel& model, const Loop& card);
// Asks the AI for a draft of the card `id` and puts it on the card, unless
// the card changed meanwhile (closed, drafted by the user, or a newer message
// arrived): then the result is dropped without a word. One request per card
// at a time; a second one while it runs does nothing. A failure is reported
// as a failed draft (aiErrorNote). Never fails.
QCoro::Task<> requestDraft(AppModel& model, QString id);
// Starts a draft request of the card `id` on the main thread (the main key
// action's drafting).
void draftCard(AppModel& model, const QString& id);
// Starts building the Gmail compose link of the card `id`'s short e-mail
// (drafted first when it has no draft), and opens it when one is given.
void openFollowUpProof(AppModel& model, const QString& id);

} // namespace brx::ai
