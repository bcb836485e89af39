/*
 * Counts, over the open cards handed in, what the headline needs: who asks, what is late, what is
 * owed and what matters today. One card can add to several counts, so they overlap and need not
 * sum to the number of cards. The remaining facts of the day come from the model as a whole, not
 * from the cards.
 */
#include "panel/GlanceDay.h"

#include "day/AllClearDays.h"
#include "day/FreeTimePlan.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/DueDates.h"
#include "model/records/Moment.h"
#include "model/records/MorningLead.h"
#include "model/records/NeedsYou.h"
#include "model/records/PromiseLens.h"
#include <optional>
#include <vector>

namespace brx::list {

namespace {

// A question mark that ends a question: followed by white space, by a
// closing mark of emphasis, a bracket or a quote, or by the end.
bool putsAQuestion(const QString& text) {
    // Tries each question mark in turn, since an early one may sit inside a word: "see a?b=1" puts
    // no question, "see a?b=1, ok?" does.
    for (qsizetype i = text.indexOf(u'?'); i >= 0; i = text.indexOf(u'?', i + 1)) {
        if (i + 1 == text.size())
            return true;
        const QChar next = text[i + 1];
        if (next.isSpace() || QStringView(u"*_)\"'\u201d\u2019").contains(next))
            return true;
    }
    return false;
}

bool isOverdue(const AppModel& model, const Loop& card) {
    std::optional<Timestamp> due;
    if (card.kind == LoopKind::promise && card.promise)
        due = card.promise->dueDate;
    else if (card.kind == LoopKind::reply)
        due = card.askedBy;
    else
        return false;
    // Relies on the exact word dueWords gives, so rewording it there would leave the late count at
    // 0 unnoticed. No due date means not late.
    return due && dueWords(model, due) == QStringLiteral("Overdue");
}

} // namespace

bool asksTheUser(const Loop& card) {
    if (card.kind == LoopKind::approval || card.kind == LoopKind::question)
        return true;
    if (card.kind != LoopKind::waiting || !card.isFromCodingAgent() || !card.agent)
        return false;
    const AgentRef& agent = *card.agent;
    return agent.tool != QStringLiteral("terminal") && agent.detail && putsAQuestion(*agent.detail);
}

PromiseLens::Day glanceDay(AppModel& model, const std::vector<Loop>& cards) {
    return glanceDay(model, pointersTo(cards));
}

PromiseLens::Day glanceDay(AppModel& model, const std::vector<const Loop*>& cards) {
    PromiseLens::Day day;
    (void)coreState(model).shownNow(); // a read of now: the counts follow the clock
    const Calendar calendar = Calendar::current();
    // Worked out once, before the loop, so that all cards are measured against the same day even
    // if midnight passes meanwhile.
    const qint64 today = calendar.dayNumber(coreState(model).exactNow);
    for (const Loop* each : cards) {
        const Loop& card = *each;
        if (card.status != LoopStatus::open)
            continue;
        if (asksTheUser(card)) {
            // The test sees the value before the increment, so the first asking card names
            // firstAgent and later ones are just counted.
            if (day.agentsAsking++ == 0)
                day.firstAgent = sourceDisplayName(card.source);
        }
        if (isOverdue(model, card))
            ++day.late;
        if (lensDirection(model, card) == PromiseLens::Direction::youOwe)
            ++day.owed;
        if (!card.isCodingAgentTurn() && day::leadsTheMorningOn(model, card, today, calendar))
            ++day.mattersToday;
    }
    day.brenvix = day::isBrenvixNow(model);
    day.windDown = dayHasWoundDown(model);
    day.wontFit = day::dayNearlyOver(model) ? int(day::unplannedToday(model).size()) : 0;
    day.connected = coreState(model).prefs().demoMode || !connectedSourceNames(model).empty();
    return day;
}

} // namespace brx::list
