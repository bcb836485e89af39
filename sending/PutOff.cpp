/*
 * Puts a card off until a given time and tells the user when it will be back. keepAside only works
 * out that time and hands it to snoozeLoop, which changes the card through putOffChange, shows the
 * toast and then records the history entry.
 */
#include "sending/PutOff.h"

#include "data/ActivityLog.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/Toast.h"
#include "model/records/CalendarDayNumber.h"
#include "triage/Answers.h"
#include "triage/SnoozeOption.h"
#include <optional>

namespace brx {

// Changes only the Loop it is given, so a stored card has to be passed through changeLoop, as
// snoozeLoop does.
void sending::putOffChange(Loop& loop, Timestamp until) {
    loop.snoozedUntil = until;
    loop.setAsideForThem.reset();
    loop.wroteWhileAside.reset();
}

void sending::snoozeLoop(AppModel& model, const QString& id, Timestamp until) {
    if (isPlanDue(model)) markPlanStarted(model);
    const Loop* found = findLoop(model, id);
    // Copied before the focus moves and the card changes, as the undo and the history entry need
    // its earlier state.
    const std::optional<Loop> card = found ? std::optional<Loop>(*found) : std::nullopt;
    focusNextAfter(model, id);
    // A card that is gone (a stale id from a Slack reply, say) is not put
    // off: no toast claims it was.
    if (!card)
        return;
    const Loop& before = *card;
    changeLoop(model, id, [&](Loop& l) { putOffChange(l, until); });

    const Timestamp now = coreState(model).exactNow;
    const Calendar calendar = Calendar::current();
    QString words = whenWords(until, now, calendar);
    // For a later day the words already name the day; for today they are a bare time and need the
    // "at".
    if (calendar.dayNumber(until) == calendar.dayNumber(now))
        words = QStringLiteral("at ") + words;
    const std::optional<QString> name = list::personFirstName(before, model);
    const QString text = name ? QStringLiteral("Later: ") + *name + QStringLiteral(", back ") + words
                              : QStringLiteral("Later: back ") + words;
    Toast toast = Toast::plain(text, now);
    toast.undo = before;
    coreState(model).setToast(std::move(toast));

    ActivityDetails details;
    details.until = until;
    // Comes after setToast, so that the entry is tied to this toast and not to one shown before.
    list::logOnShownToast(model, data::recordActivity(model, Activity::Kind::snoozed, before, std::nullopt, details));
}

void sending::keepAside(AppModel& model, const QString& id) {
    const Loop* card = findLoop(model, id);
    if (!card)
        return;
    // Worked out before snoozeLoop runs, because that resets the card's set-aside fields.
    const std::optional<Timestamp> until = card->keepAsideUntil(coreState(model).exactNow);
    if (!until)
        return;
    snoozeLoop(model, id, *until);
}

} // namespace brx
