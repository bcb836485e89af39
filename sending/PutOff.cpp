#include "sending/PutOff.h"

#include "data/ActivityLog.h"
#include "model/records/CalendarDayNumber.h"
#include "triage/Answers.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "triage/SnoozeOption.h"

namespace brx {

void sending::putOffChange(Loop& loop, Timestamp until) {
    loop.snoozedUntil = until;
    loop.setAsideForThem.reset();
    loop.wroteWhileAside.reset();
}

void sending::snoozeLoop(AppModel& model, const QString& id, Timestamp until) {
    if (model.isPlanDue())
        model.markPlanStarted();
    const Loop* found = model.findLoop(id);
    const std::optional<Loop> card = found ? std::optional<Loop>(*found) : std::nullopt;
    model.focusNextAfter(id);
    // A card that is gone (a stale id from a Slack reply, say) is not put
    // off: no toast claims it was.
    if (!card)
        return;
    const Loop& before = *card;
    model.changeLoop(id, [&](Loop& l) { putOffChange(l, until); });

    const Timestamp now = model.core().exactNow;
    const Calendar calendar = Calendar::current();
    QString words = whenWords(until, now, calendar);
    if (calendar.dayNumber(until) == calendar.dayNumber(now))
        words = QStringLiteral("at ") + words;
    const std::optional<QString> name = list::personFirstName(before, model);
    const QString text = name ? QStringLiteral("Later: ") + *name + QStringLiteral(", back ") + words
                              : QStringLiteral("Later: back ") + words;
    Toast toast = Toast::plain(text, now);
    toast.undo = before;
    model.core().setToast(std::move(toast));

    ActivityDetails details;
    details.until = until;
    list::logOnShownToast(model, data::recordActivity(model, Activity::Kind::snoozed, before, std::nullopt, details));
}

void sending::keepAside(AppModel& model, const QString& id) {
    const Loop* card = model.findLoop(id);
    if (!card)
        return;
    const std::optional<Timestamp> until = card->keepAsideUntil(model.core().exactNow);
    if (!until)
        return;
    snoozeLoop(model, id, *until);
}

} // namespace brx
