/*
 * Picks the words of the fold button from the size of the needs-you list and the ids of cards that
 * must not be called able to wait. foldLeads gathers those ids over a given list for foldLabelFor,
 * while showMoreTitle does both steps from the model and tests only the hidden cards. Below the
 * threshold the per-card tests are skipped, since the label reads "more" there whatever the ids
 * are.
 */
#include "day/FoldLabel.h"

#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/MorningLead.h"

#include <algorithm>
#include <vector>

namespace brx {

namespace {

// foldLeads and foldLabelFor must share this bound: the first returns no ids below it, and the
// second then decides by the count alone.
constexpr std::size_t kBusyList = 11;

const Loop& foldCardOf(const Loop& loop) { return loop; }
const Loop& foldCardOf(const Loop* loop) { return *loop; }

} // namespace

// The ids of the cards of `cards` (loops or pointers to them) that keep a
// fold from reading "that can wait", the calendar found once.
template <class Cards> static QSet<QString> foldLeadsAmong(const AppModel& model, const Cards& cards) {
    QSet<QString> leads;
    const Calendar calendar = Calendar::current();
    const qint64 today = calendar.dayNumber(coreState(model).exactNow);
    for (const auto& card : cards) {
        const Loop& loop = foldCardOf(card);
        if (day::leadsOrRecapOfTodayOn(model, loop, today, calendar))
            leads.insert(loop.id);
    }
    return leads;
}

bool day::leadsOrRecapOfTodayOn(const AppModel& model, const Loop& loop, qint64 today, const Calendar& calendar) {
    return isRecapOfToday(loop, coreState(model).exactNow, today, calendar) ||
           leadsTheMorningOn(model, loop, today, calendar);
}

QSet<QString> day::foldLeads(const AppModel& model, const std::vector<Loop>& needs) {
    std::vector<const Loop*> pointers;
    // The pointers borrow from `needs` and live only for this call.
    pointers.reserve(needs.size());
    for (const Loop& loop : needs)
        pointers.push_back(&loop);
    return foldLeads(model, pointers);
}

QSet<QString> day::foldLeads(const AppModel& model, const std::vector<const Loop*>& needs) {
    if (needs.size() < kBusyList)
        return {};
    return foldLeadsAmong(model, needs);
}

QString day::foldLabelFor(const std::vector<Loop>& hidden, std::size_t needsYouCount, const QSet<QString>& leads) {
    if (hidden.empty())
        return QStringLiteral("Show more");
    const QString count = QString::number(hidden.size());
    // With 12 cards in the list and 4 hidden, none of them in `leads`, this gives "Show 4 that can
    // wait"; one hidden lead, or a list of 10, gives "Show 4 more".
    const bool more = needsYouCount < kBusyList ||
                      std::any_of(hidden.begin(), hidden.end(), [&](const Loop& l) { return leads.contains(l.id); });
    return QStringLiteral("Show ") + count + (more ? QStringLiteral(" more") : QStringLiteral(" that can wait"));
}

QString day::showMoreTitle(AppModel& model, const std::vector<Loop>& hidden) {
    const std::size_t needs = needsYouPointers(model).size();
    return foldLabelFor(hidden, needs, needs < kBusyList ? QSet<QString>() : foldLeadsAmong(model, hidden));
}

} // namespace brx
