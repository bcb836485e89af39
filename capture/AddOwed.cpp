/*
 * Turns an owed thing into an open promise item and puts it on the list. The item is filled in
 * completely before it is handed over, with one reading of the model's clock used for all its
 * times. Both ways of adding ask for a save; only the noticed one goes on to the plan, the focus
 * and the toast.
 */
#include "capture/AddOwed.h"

#include "data/Focus.h"
#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/ModelToasts.h"
#include "model/PromiseRef.h"
#include "model/Toast.h"
#include "model/records/DueDates.h"
#include "model/records/RecipientName.h"
#include "model/records/TitleVoice.h"

#include <QUuid>
#include <optional>

namespace brx::capture {

QString addOwed(AppModel& model, const Owed& owed, bool quietly) {
    const Timestamp now = coreState(model).exactNow;
    Loop loop;
    loop.id = QStringLiteral("added:") + uppercased(QUuid::createUuid().toString(QUuid::WithoutBraces));
    loop.source = Loop::Source::added;
    loop.kind = Loop::Kind::promise;
    loop.status = Loop::Status::open;
    // The voice of a thing the user owes.
    Loop voiced;
    // A throwaway item that is never added: it carries just the kind and an empty promise, from
    // which `titleVoice` picks the voice. Without a voice the title keeps the user's words.
    voiced.id = QStringLiteral("owed:");
    voiced.kind = Loop::Kind::promise;
    voiced.promise = PromiseRef{};
    const std::optional<TitleVoice> voice = titleVoice(voiced);
    loop.title = voice ? rewritePronouns(owed.what, *voice) : owed.what;
    loop.counterpart = owed.person ? owed.person->name : QString();
    loop.counterpartEmail = owed.person ? owed.person->email : std::nullopt;
    // No due words give 2.0, due words that name a soon deadline 3.2, and other due words 2.4.
    loop.rank = !owed.due ? 2.0 : mentionsSoonDeadline(*owed.due) ? 3.2 : 2.4;
    loop.receivedAt = now;
    loop.isDemo = coreState(model).prefs().demoMode;
    PromiseRef promise;
    promise.meetingEnd = now;
    promise.due = owed.due;
    if (owed.due)
        promise.dueDate = parseDueDate(QStringView(*owed.due), now, Calendar::current());
    if (!owed.person)
        promise.forMe = true;
    promise.repeats = owed.repeats;
    loop.promise = std::move(promise);
    // Set, so that adding does not stamp it with the time.
    loop.addedAt = kDistantPast;
    // Copied first, as the item is moved into the list on the next line and the focus, the undo
    // and the caller still need its id.
    const QString id = loop.id;
    addLoop(model, std::move(loop));
    // Adding schedules no save of its own; a noticed add is saved as well.
    scheduleSave(model);
    if (quietly)
        return id;
    if (isPlanDue(model)) markPlanStarted(model);
    list::focusLoop(model, id);
    Toast toast = Toast::plain(owed.person ? QStringLiteral("Added for ") + calledName(*owed.person)
                                           : QStringLiteral("Added to your list"),
                               now);
    toast.undoAdded = id;
    showToast(model, std::move(toast));
    return id;
}

} // namespace brx::capture
