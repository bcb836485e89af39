/*
 * Decides whether a card can wait for its person to write, and sets it aside. Setting aside builds
 * on the ordinary put-off: the card is snoozed first, then marked, and the notice is reworded
 * last.
 */
#include "triage/WhenTheyWrite.h"

#include "foundation/Text.h"
#include "model/records/FirstName.h"
#include "list/CardNames.h"
#include "list/LoopChanges.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "sending/PutOff.h"

namespace brx {

bool triage::offersWhenTheyWrite(const Loop& loop) {
    if (loop.kind != Loop::Kind::reply && loop.kind != Loop::Kind::promise)
        return false;
    if (loop.promiseForMe() || loop.isFromCodingAgent() || loop.counterpart.isEmpty())
        return false;
    return loop.counterpartEmail.has_value() || loop.source == Loop::Source::slack;
}

void triage::waitUntilTheyWrite(AppModel& model, const QString& id) {
    const Loop* found = model.findLoop(id);
    if (!found)
        return;
    // The name is taken before the card changes, since `found` points into the model's list.
    const QString first = firstName(shownCounterpart(*found, *model.displayNamesByAddressTable()), QString());
    // 604800 seconds are seven days.
    sending::snoozeLoop(model, id, model.core().exactNow + 604800);
    list::markSetAsideForThem(model, id);
    // Without a notice on show, nothing is worded.
    model.core().mutateToast([&](std::optional<Toast>& toast) {
        if (toast)
            toast->text = QStringLiteral("Back when ") + first + QStringLiteral(" next writes");
    });
}

} // namespace brx
