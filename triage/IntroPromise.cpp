/*
 * Picks the label of a promise card's write action from the ask stored in `introTo`. Without a
 * stored ask, with a draft already on the card or with no drafter for the model, there is no
 * label.
 */
#include "triage/IntroPromise.h"

#include "ai/AIClients.h"
#include "ai/Drafter.h"
#include "model/records/FirstName.h"
#include "list/CardNames.h"
#include "model/AppModel.h"
#include "model/Loop.h"

namespace brx {

std::optional<QString> triage::introWriteTitle(const Loop& loop, const AppModel& model) {
    if (loop.kind != Loop::Kind::promise || !loop.promise || !loop.promise->introTo || loop.hasDraft() ||
        !ai::drafter(model))
        return std::nullopt;
    const IntroAsk& ask = *loop.promise->introTo;
    // Declined is tested first, so an ask that also carries `answeredAt` is not labelled as ready
    // to introduce.
    if (ask.declined == true)
        return QStringLiteral("Write to ") + cardFirstName(loop, model);
    if (ask.answeredAt)
        return QStringLiteral("Introduce them");
    const QString asked = QStringLiteral("Ask ") + firstName(ask.name, ask.email);
    return ask.askedAt ? asked + QStringLiteral(" again") : asked;
}

std::optional<QString> triage::introStatusNote(const Loop&, const AppModel&) { return std::nullopt; }

} // namespace brx
