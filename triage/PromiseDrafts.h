#pragma once

// The e-mail that goes with an open promise card, written by the AI model
// and stored as the card's draft: an introduction the user promised, a
// guest who has not answered the user's invitation, something another
// person said they would do, or any other promise (one made in a meeting, a
// note back to a customer who reported a bug or asked for a feature, a
// candidate the user interviewed).

#include "foundation/Codec.h"
#include "model/Loop.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// The model's instructions for a promise the user keeps (and for an
// introduction), for a guest who has not answered, and for asking about
// what someone said they would do.
const QString& promiseDraftInstructions();
const QString& invitationDraftInstructions();
const QString& askAboutDraftInstructions();

// What the model is told about any other promise card, lines joined by line
// feeds: who the user is, how they write (`examples`, at most three), their
// `rules`, the meeting `notes`, the promise itself (or the interview, or the
// customer's report), the Drive `files` that may be it, whether the work is
// done in Linear or merged, and the request.
QString promiseDraftMessage(const Loop& card, const QString& userFirstName, const TextList& examples,
                            const TextList& rules, const std::optional<QString>& notes, const QStringList& files);

// Writes the e-mail of the open promise card `id` and stores it as the
// card's draft (the id in the model's draftingLoopIDs meanwhile), giving the
// text stored. Nothing for a card that has a draft (an empty one too) or no
// counterpart address, without a drafter, or while the card is drafted
// already; nothing is stored when the card closed, went or got a draft
// meanwhile. A failed request is recorded as "Couldn't draft: " and its
// description.
QCoro::Task<std::optional<QString>> draftPromiseFollowUp(AppModel& model, QString id);

} // namespace brx::triage
