/*
 * Puts the cards still waiting today off to one shared moment in the morning. leaveForTomorrow
 * collects them through cardsForTomorrow, which uses tomorrowMorning as its limit, and then writes
 * that moment on each card. The collected cards are copies from before the change, and the toast's
 * undo and the history entry are both built from them.
 */
#include "sending/RestForTomorrow.h"

#include "data/ActivityLog.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/Toast.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/FirstThing.h"
#include "model/records/LocalTime.h"
#include "sending/FirstThing.h"
#include "state/Preferences.h"
#include "triage/Answers.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

// Cards left for tomorrow are back by 05:00 however late the plan starts.
constexpr qint64 kLatestBackMinutes = 5 * 60;

bool leftWhereItIs(const Loop& loop, const std::optional<QString>& editing) {
    return loop.isCodingAgentTurn() || loop.status != Loop::Status::open || (editing && loop.id == *editing);
}

} // namespace

std::optional<Timestamp> sending::tomorrowMorning(const AppModel& model) {
    const Preferences& prefs = coreState(model).prefs();
    // Counted in minutes after midnight: a morning of 08:30 is 510 and is cut to 300, which is
    // 05:00, while 04:15 is 255 and stays.
    const qint64 minutes = std::min(prefs.morningHour * 60 + prefs.morningMinute, kLatestBackMinutes);
    if (minutes < 0)
        return std::nullopt;
    const QTime time(int(minutes / 60), int(minutes % 60));
    const Timestamp now = coreState(model).exactNow;
    const QTimeZone zone = Calendar::current().timeZone;
    const QDate today = localDate(now, zone);
    const std::optional<Timestamp> candidate = localMoment(today, time, zone);
    if (!candidate)
        return std::nullopt;
    // With a morning of 04:00, leaving at 01:00 brings the cards back at 04:00 on the same date.
    // At 04:00 sharp the moment is no longer ahead, so the next day is taken.
    if (*candidate > now)
        return candidate;
    return localMoment(today.addDays(1), time, zone);
}

std::vector<Loop> sending::cardsForTomorrow(AppModel& model) {
    const std::optional<Timestamp> morning = tomorrowMorning(model);
    if (!morning)
        return {};
    const std::optional<QString> editing = coreState(model).editingLoopID();
    std::vector<Loop> cards;
    for (const Loop& loop : needsYou(model))
        if (!leftWhereItIs(loop, editing))
            cards.push_back(loop);
    const Timestamp now = coreState(model).exactNow;
    for (const Loop& loop : coreState(model).loops()) {
        if (leftWhereItIs(loop, editing) || loop.kind == Loop::Kind::followUp || loop.source == Loop::Source::linear)
            continue;
        // Strict at both ends: a card due back at the morning moment or later keeps its own time
        // instead of being pulled earlier or written again.
        if (loop.snoozedUntil && *loop.snoozedUntil > now && *loop.snoozedUntil < *morning)
            cards.push_back(loop);
    }
    return cards;
}

// Looks at the needs-you list alone, so cards put off to later today don't make it true, even
// though cardsForTomorrow would return them.
bool sending::editingLoopIsListed(AppModel& model) {
    const std::optional<QString> editing = coreState(model).editingLoopID();
    const std::vector<const Loop*> needs = needsYouPointers(model);
    return std::any_of(needs.begin(), needs.end(), [&](const Loop* l) { return !leftWhereItIs(*l, editing); });
}

void sending::leaveForTomorrow(AppModel& model) {
    const std::vector<Loop> cards = cardsForTomorrow(model);
    if (cards.empty())
        return;
    const std::optional<Timestamp> until = tomorrowMorning(model);
    if (!until)
        return;
    // Asked for while the cards are still unchanged, and kept as a copy for use after they have
    // been put off.
    const std::optional<Loop> first = day::suggestedFirstThing(model);
    for (const Loop& card : cards)
        changeLoop(model, card.id, [&](Loop& l) {
            l.snoozedUntil = *until;
            l.setAsideForThem.reset();
        });
    coreState(model).setFocusedLoopID(std::nullopt);
    const QString count =
        cards.size() == 1 ? QStringLiteral("1 thing") : QString::number(cards.size()) + QStringLiteral(" things");
    Toast toast =
        Toast::plain(count + QStringLiteral(" back with tomorrow's plan"), coreState(model).exactNow);
    // These copies still hold the old `snoozedUntil` and `setAsideForThem`, the two fields
    // overwritten above, so an undo has them to go back to.
    toast.undoAlso = cards;
    if (first) {
        // Must be read before setFirstThing writes the suggestion, or the toast would remember the
        // suggestion itself as the earlier choice.
        toast.firstThingBefore = dayState(model).firstThing();
        day::setFirstThing(model, first->id, /*suggested=*/true);
    }
    showToast(model, std::move(toast));
    // Comes after showToast because the recorded entry is handed over for the toast being shown.
    list::logOnShownToast(model, data::recordGroupActivity(model, Activity::Kind::snoozed, cards,
                                                           QStringLiteral("Everything left for tomorrow"), until));
    scheduleSave(model);
}

} // namespace brx
