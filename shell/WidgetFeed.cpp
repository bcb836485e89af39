/*
 * Turns the model's current state and the cards that need the user into one `WidgetSnapshot`. Both
 * `buildWidgetSnapshot` overloads end in the pointer one, which fills the counts itself and leaves
 * the cards, the next meeting and the free stretch to helpers. The details preference is read once
 * and decides how much those parts tell: with it off there are no items, no owed line and no plan
 * by card. The card pointers are borrowed for the call and must not be null.
 */
#include "shell/WidgetFeed.h"
#include "model/records/DueDates.h"

#include "day/DaySummary.h"
#include "day/DaySummaryText.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/records/FirstName.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/NeedsYou.h"
#include "model/records/PromiseLens.h"
#include "model/records/Today.h"
#include "panel/GlanceDay.h"
#include "ui/SourceLogos.h"

#include <cmath>
#include <optional>
#include <set>
#include <vector>

namespace brx::shell {

namespace {

// Whole minutes of `cards`, halves rounded away from zero, at least 1.
qint64 wholeMinutes(const std::vector<const Loop*>& cards) {
    double sum = 0;
    for (const Loop* loop : cards)
        sum += loop->estimatedMinutes();
    // Rounded once, on the sum: 1.25 and 1.25 give 2.5 and so 3, where rounding each card first
    // would give 2. An empty list gives 1 too, so a caller that wants 0 must check for it.
    return std::max<qint64>(1, qint64(std::round(sum)));
}

WidgetSnapshot::Item itemOf(const AppModel& model, const Loop& loop) {
    WidgetSnapshot::Item item;
    item.id = loop.id;
    item.name = loop.counterpartLabel();
    item.title = loop.displayTitle();
    item.symbol = loop.kindSymbol();
    item.receivedAt = loop.receivedAt;
    // Stays empty for other kinds and for a promise card without its promise record; `due` is then
    // left unset.
    std::optional<Timestamp> dueDate;
    if (loop.kind == Loop::Kind::reply)
        dueDate = loop.askedBy;
    else if (loop.kind == Loop::Kind::promise && loop.promise)
        dueDate = loop.promise->dueDate;
    if (dueDate) item.due = dueWords(model, dueDate);
    if (const std::optional<LogoAsset> logo = logoAsset(loop)) {
        item.logo = logo->asset;
        item.logoInk = logo->ink;
    }
    return item;
}

std::optional<WidgetSnapshot::NextMeeting>
nextMeetingOf(const AppModel& model, const std::vector<const Loop*>& needsYou, bool showsDetails) {
    const std::optional<Meeting> meeting = day::nextMeetingToday(model);
    if (!meeting) return std::nullopt;
    WidgetSnapshot::NextMeeting next;
    const auto& attendees = meeting->attendees;
    // Only a meeting with exactly one attendee is named after the person; with none or several its
    // title is used.
    next.name =
        attendees.size() == 1 ? firstName(attendees.front().name, attendees.front().email) : meeting->title;
    next.start = meeting->start;
    // Past six attendees the search for an owed card is skipped; name and start are still given.
    if (!showsDetails || attendees.size() > 6) return next;
    std::set<QString> addresses;
    for (const auto& attendee : attendees)
        addresses.insert(attendee.email.toLower());
    // The first matching card in the order of `needsYou` wins. Both sides are lower-cased, so
    // addresses that differ only in case match.
    for (const Loop* card : needsYou) {
        const Loop& loop = *card;
        if (loop.kind != Loop::Kind::reply && loop.kind != Loop::Kind::promise) continue;
        if (!loop.counterpartEmail || !addresses.contains(loop.counterpartEmail->toLower())) continue;
        next.owed = QStringLiteral("You owe ") + firstName(loop.counterpart);
        break;
    }
    return next;
}

std::optional<WidgetSnapshot::Free> freeOf(const AppModel& model, const std::vector<const Loop*>& needsYou,
                                           bool showsDetails) {
    const std::optional<day::PlannedStretch> stretch = day::nextPlannedStretch(model, list::copiesOf(needsYou));
    if (!stretch) return std::nullopt;
    WidgetSnapshot::Free free;
    // A stretch that has begun, even at this very moment, gets the fixed past start instead of its
    // real one.
    free.start = stretch->start <= coreState(model).exactNow ? WidgetSnapshot::kDistantPast : stretch->start;
    free.end = stretch->end;
    free.untilWindDown = stretch->end == list::shutdownToday(model);
    if (showsDetails) {
        free.plan = freeStretchLine(stretch->cards);
    } else {
        // Without details only totals are told: cards of 10 and 15.5 minutes give "26 min for 2
        // things".
        const std::size_t count = stretch->cards.size();
        free.plan = QStringLiteral("%1 min for %2 %3")
                        .arg(wholeMinutes(list::pointersTo(stretch->cards)))
                        .arg(count)
                        .arg(count == 1 ? QStringLiteral("thing") : QStringLiteral("things"));
    }
    return free;
}

} // namespace

WidgetSnapshot buildWidgetSnapshot(AppModel& model, const std::vector<Loop>& needsYou) {
    return buildWidgetSnapshot(model, list::pointersTo(needsYou));
}

WidgetSnapshot buildWidgetSnapshot(AppModel& model, const std::vector<const Loop*>& needsYou) {
    const Preferences& prefs = coreState(model).prefs();
    WidgetSnapshot s;
    s.showsDetails = prefs.widgetShowsDetails;
    // Demo mode counts as connected even with no source.
    s.connected = prefs.demoMode || !list::connectedSourceNames(model).empty();
    s.needsYou = qint64(needsYou.size());
    // The empty list is caught here because `wholeMinutes` never returns less than 1.
    s.minutes = needsYou.empty() ? 0 : wholeMinutes(needsYou);
    s.waitingOn = qint64(list::followUpsNeedingYou(model).size());
    // Only the items are capped at `kMaxItems`; the count and minutes above cover the whole list.
    if (s.showsDetails)
        for (std::size_t i = 0; i < needsYou.size() && i < WidgetSnapshot::kMaxItems; ++i)
            s.items.push_back(itemOf(model, *needsYou[i]));
    s.nextMeeting = nextMeetingOf(model, needsYou, s.showsDetails);
    s.checkedAt = coreState(model).exactNow;
    s.free = freeOf(model, needsYou, s.showsDetails);
    if (const QString verdict = PromiseLens::dayHeadline(list::glanceDay(model, needsYou)); !verdict.isEmpty())
        s.verdict = verdict;
    s.glassSea = list::usesGlassSea(model);
    return s;
}

} // namespace brx::shell
