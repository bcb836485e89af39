/*
 * Fits the open cards into what is left of today and moves the rest to tomorrow. freeStretches
 * finds the gaps, freeTimePlan fills them in order, unplannedToday lists the plannable cards that
 * found no place, and leftoversForTomorrow narrows those to what may be moved. No plan is stored:
 * each call works from the model and the current time again, so the answers shift as the day
 * passes. Durations are in seconds throughout.
 */
#include "day/FreeTimePlan.h"

#include "data/ActivityLog.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/BusyBlock.h"
#include "model/records/DueDates.h"
#include "model/records/HeldTime.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/Today.h"
#include "sending/RestForTomorrow.h"
#include "state/Preferences.h"
#include "triage/Answers.h"

#include <QSet>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

// The shortest free stretch.
constexpr double kPlanShortestStretch = 2700;
// The most a stretch's cards may take, in seconds.
constexpr double kPlanLongestBudget = 3600;
// The day is nearly over with this much of it left.
constexpr double kPlanNearlyOver = 7200;
// The history's reason code of a move to tomorrow's plan.
constexpr qint64 kPlanMovedReason = 5;

// The day's end: closed by the user, or past the wind-down time when the
// user did not say otherwise.
bool planDayEnded(const AppModel& model) {
    // The user's choice wins both ways: an explicit "not closed" keeps the day open even after the
    // wind-down time.
    const std::optional<bool> closed = list::shutdownOverrideForToday(model);
    if (closed) return *closed;
    return !(coreState(model).exactNow < list::shutdownToday(model));
}

// A connected Google calendar not read yet, outside demo mode.
bool planCalendarUnknown(const AppModel& model) {
    return !coreState(model).prefs().demoMode && !dayState(model).calendarRead() &&
           !sourcesState(model).googleAccounts().empty();
}

bool planFirstInboxRunning(const AppModel& model) {
    return !sourcesState(model).googleAccounts().empty() && sourcesState(model).readingFirstInbox();
}

std::vector<Loop> plannableOf(const std::vector<Loop>& cards) {
    std::vector<Loop> out;
    std::copy_if(cards.begin(), cards.end(), std::back_inserter(out), &day::isPlannableCard);
    return out;
}

} // namespace

// Of a coding agent's cards only handoffs take up the user's time here. Reminders tied to a
// meeting are left out, while a reminder without details still counts.
bool day::isPlannableCard(const Loop& card) {
    if (card.status != LoopStatus::open) return false;
    if (card.isFromCodingAgent()) return card.kind == LoopKind::handoff;
    return !(card.kind == LoopKind::reminder && card.reminder &&
             card.reminder->moment == ReminderRef::Moment::meeting);
}

bool day::isDueNow(const AppModel& model, const Loop& card) {
    std::optional<Timestamp> date;
    if (card.kind == LoopKind::promise)
        date = card.promise ? card.promise->dueDate : std::nullopt;
    else if (card.kind == LoopKind::reply)
        date = card.askedBy;
    else
        return false;
    // The test goes by the wording dueWords returns, so a change to either phrase there must be
    // made here too, or due cards lose their precedence and become movable.
    const std::optional<QString> words = dueWords(model, date);
    return words && (*words == QStringLiteral("Due today") || *words == QStringLiteral("Overdue"));
}

double day::planningCost(const Loop& card) {
    return card.estimatedMinutes() * 60;
}

std::vector<DayTimeline::Free> day::freeStretches(const AppModel& model) {
    // An unread calendar counts as no free time, not as an empty day, so cards are not planned
    // over meetings still unknown.
    if (planCalendarUnknown(model) || planDayEnded(model)) return {};
    const Timestamp now = coreState(model).exactNow;
    const Timestamp windDown = list::shutdownToday(model);
    const Timestamp morning = morningTimeToday(model);
    const std::vector<Meeting> meetings = list::meetingsLeftToday(model);
    const std::vector<HeldTime> held = heldTimesToday(model);
    const std::vector<BusyBlock> blocks = busyBlocksToday(model);
    // With nothing in the day there is a single stretch, from now or the morning time, whichever
    // is later, to wind-down. At 17:20 with wind-down at 18:00 only 2400 seconds remain, below the
    // 2700 needed, so there is none.
    if (meetings.empty() && held.empty() && blocks.empty()) {
        const Timestamp start = std::max(now, morning);
        if (windDown - start >= kPlanShortestStretch) return {{start, windDown}};
        return {};
    }
    std::vector<DayTimeline::Free> out;
    for (const DayTimeline& row : DayTimeline::build(meetings, held, blocks, now, windDown, morning))
        if (const std::optional<DayTimeline::Free> free = row.free()) out.push_back(*free);
    return out;
}

FreeTimePlan day::freeTimePlan(const AppModel& model, const std::vector<Loop>& cards) {
    if (planDayEnded(model)) return {};
    const std::vector<DayTimeline::Free> stretches = freeStretches(model);
    if (stretches.empty()) return {};
    std::vector<Loop> queue = plannableOf(cards);
    // Due cards get the first pick of the time; the stable form keeps the given order within both
    // groups.
    std::stable_partition(queue.begin(), queue.end(),
                          [&](const Loop& card) { return isDueNow(model, card); });

    FreeTimePlan plan;
    for (const DayTimeline::Free& stretch : stretches) {
        // Cards may fill half a stretch, up to an hour: 90 minutes allow 45, and three hours allow
        // 60.
        double left = std::min(kPlanLongestBudget, (stretch.end - stretch.start) / 2);
        std::vector<Loop> taken;
        QSet<QString> takenIds;
        for (const Loop& card : queue) {
            const double cost = planningCost(card);
            // A card too long for what is left is passed over, not a stopping point. With 45
            // minutes to fill and cards of 30, 20 and 15, the first and third are taken.
            if (cost <= left) {
                left -= cost;
                taken.push_back(card);
                takenIds.insert(card.id);
            }
        }
        if (taken.empty()) continue;
        // Taken cards leave the queue so that a later stretch cannot plan them again. This waits
        // until the loop over the queue has ended, as erasing inside it would invalidate its
        // iterator.
        std::erase_if(queue, [&](const Loop& card) { return takenIds.contains(card.id); });
        plan.emplace(stretch.end, std::move(taken));
    }
    return plan;
}

FreeTimePlan day::freeTimePlan(AppModel& model) {
    return freeTimePlan(model, needsYou(model));
}

std::vector<Loop> day::unplannedToday(AppModel& model) {
    // In these states the plan is empty or rests on an unfinished inbox, and without this exit
    // cards would be reported as not fitting when that is not known.
    if (planDayEnded(model) || planFirstInboxRunning(model) || planCalendarUnknown(model)) return {};
    QSet<QString> planned;
    for (const auto& [end, cards] : freeTimePlan(model))
        for (const Loop& card : cards)
            planned.insert(card.id);
    std::vector<Loop> out;
    for (const Loop& card : needsYou(model))
        if (isPlannableCard(card) && !planned.contains(card.id)) out.push_back(card);
    return out;
}

bool day::everythingFitsToday(AppModel& model) {
    if (planFirstInboxRunning(model)) return false;
    std::size_t planned = 0;
    for (const auto& [end, cards] : freeTimePlan(model))
        planned += cards.size();
    const std::vector<Loop>& needs = needsYou(model);
    const auto plannable = std::count_if(needs.begin(), needs.end(), &isPlannableCard);
    // Agent cards that are not handoffs are missing from the plannable count, so they are looked
    // for separately; one is enough to make the answer false. With no cards at all, 0 equals 0 and
    // everything fits.
    const bool agentsTurn = std::any_of(needs.begin(), needs.end(), [](const Loop& card) {
        return card.isFromCodingAgent() && card.kind != LoopKind::handoff;
    });
    return planned == std::size_t(plannable) && !agentsTurn;
}

std::vector<Loop> day::leftoversForTomorrow(AppModel& model) {
    const std::optional<QString> editing = coreState(model).editingLoopID();
    std::vector<Loop> out;
    // A due card stays in today's list, and the card being edited is not moved away under the
    // user.
    for (Loop& card : unplannedToday(model))
        if (!isDueNow(model, card) && !(editing && card.id == *editing)) out.push_back(std::move(card));
    return out;
}

bool day::dayNearlyOver(const AppModel& model) {
    if (planDayEnded(model)) return true;
    return list::shutdownToday(model) - coreState(model).exactNow <= kPlanNearlyOver;
}

void day::moveLeftoversToTomorrow(AppModel& model) {
    // These copies are taken before the change, so the toast's undo below receives the cards as
    // they were.
    const std::vector<Loop> cards = leftoversForTomorrow(model);
    if (cards.empty()) return;
    const std::optional<Timestamp> morning = sending::tomorrowMorning(model);
    // Without a time for tomorrow morning nothing is changed and no toast appears.
    if (!morning) return;
    for (const Loop& card : cards)
        changeLoop(model, card.id, [&](Loop& l) {
            l.snoozedUntil = *morning;
            l.setAsideForThem.reset();
        });
    const QString count = cards.size() == 1 ? QStringLiteral("1 thing")
                                            : QString::number(cards.size()) + QStringLiteral(" things");
    Toast toast =
        Toast::plain(count + QStringLiteral(" moved to tomorrow's plan"), coreState(model).exactNow);
    toast.undoAlso = cards;
    showToast(model, std::move(toast));
    // Comes after showToast because the history entry is tied to the toast on show.
    list::logOnShownToast(model, data::recordGroupActivity(model, Activity::Kind::snoozed, cards,
                                                           QStringLiteral("What didn't fit today"), morning,
                                                           kPlanMovedReason));
    scheduleSave(model);
}

} // namespace brx
